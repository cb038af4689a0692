// Opening and exporting large data files. Run from a Release build:
//   bench_viewer_engine --benchmark_filter=Open1M   (and Open2GB, Export1M)
// The files are generated into the temporary folder and deleted at exit, also when the
// program is interrupted.
#include "viewer/engine/TextExport.h"
#include "viewer/engine/ViewProcess.h"
#include "BenchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

using namespace vx::viewer;
using namespace vx::viewer::bench;
namespace fs = std::filesystem;

namespace {

// Each iteration builds a fresh view and opens the whole generated file, so the time covers one
// complete open. A failed open, or a record count other than n, marks the run as skipped, but the
// loop keeps running. Passing m_dMaxValue to DoNotOptimize keeps the open's result in use.
void openFile(benchmark::State& state, std::uint64_t n)
{
    const fs::path path = generated(n, "vx-viewer-bench");
    for (auto _ : state) {
        mdlViewProcess view;
        if (!view.OpenDataFile(path.string()) || view.RecordCount() != n)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(view.m_dMaxValue);
    }
    // Set once after the loop: the record count, and the file size in megabytes of 1e6 bytes.
    state.counters["records"] = static_cast<double>(n);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_Open1M(benchmark::State& state) { openFile(state, 1'000'000); }
// Per the zoom benchmark's notes, 31,500,000 records make the 2 GB file.
void BM_Open2GB(benchmark::State& state) { openFile(state, 31'500'000); }

void BM_Export1M(benchmark::State& state)
{
    // The file is opened once before the loop, so only SaveAsTextFile is timed.
    const fs::path path = generated(1'000'000, "vx-viewer-bench");
    mdlViewProcess view;
    if (!view.OpenDataFile(path.string())) {
        state.SkipWithError("open failed");
        return;
    }
    const fs::path out = fs::temp_directory_path() / "vx-viewer-bench-export";
    // The export path is registered for deletion in case a run stops before the remove inside the
    // loop.
    vx::test::removeWhenDone(out.string() + ".txt");
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const ExportResult r = view.SaveAsTextFile(out.string());
        if (!r.ok())
            state.SkipWithError("export failed");
        // Reading the size and deleting the output are kept out of the timing. Each export
        // therefore writes a new file, and bytes ends up holding the last iteration's size.
        state.PauseTiming();
        bytes = fs::file_size(r.path);
        fs::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_Open1M)->Unit(benchmark::kMillisecond);
// The run is fixed at three iterations instead of the library choosing how many.
BENCHMARK(BM_Open2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export1M)->Unit(benchmark::kMillisecond);
