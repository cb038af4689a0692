// Opening and exporting large data files. Run from a Release build:
//   bench_viewer_engine --benchmark_filter=Open1M   (and Open2GB, Export1M)
// The files are generated into the temporary folder and deleted at exit.
#include "viewer/engine/TextExport.h"
#include "viewer/engine/ViewProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// n records, one second apart from 2025/01/01 00:00:00, 12 slowly varying values.
fs::path generated(std::uint64_t n)
{
    static std::map<std::uint64_t, fs::path> files;
    if (auto it = files.find(n); it != files.end())
        return it->second;
    const fs::path path = fs::temp_directory_path() / ("vx-viewer-bench-" + std::to_string(n) + ".vxg");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> header(512, 0);
    const char sig[] = "VX300 LOG DATA";
    std::copy(sig, sig + 14, header.begin());
    header[16] = 2;
    out.write(reinterpret_cast<const char*>(header.data()), 512);

    static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    int y = 2025, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    std::vector<std::uint8_t> block;
    block.reserve(65536 * 64);
    for (std::uint64_t k = 0; k < n; ++k) {
        std::uint8_t rec[64] = {};
        putBE32(rec, static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26));
        for (int c = 0; c < 12; ++c) {
            const float v = static_cast<float>(k % 7200) * 0.037f - 100.0f + static_cast<float>(c);
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            putBE32(rec + 4 + 4 * c, b);
        }
        block.insert(block.end(), rec, rec + 64);
        if (block.size() >= 65536 * 64) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
        if (++s == 60 && (s = 0, ++mi == 60) && (mi = 0, ++h == 24) && (h = 0, ++d > kDays[mo - 1] + (mo == 2 && y % 4 == 0)))
            if (d = 1, ++mo == 13)
                mo = 1, ++y;
    }
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.close();
    if (files.empty())
        std::atexit([] {
            for (const auto& [count, p] : files)
                fs::remove(p);
        });
    files[n] = path;
    return path;
}

void openFile(benchmark::State& state, std::uint64_t n)
{
    const fs::path path = generated(n);
    for (auto _ : state) {
        mdlViewProcess view;
        if (!view.OpenDataFile(path.string()) || view.RecordCount() != n)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(view.m_dMaxValue);
    }
    state.counters["records"] = static_cast<double>(n);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_Open1M(benchmark::State& state) { openFile(state, 1'000'000); }
void BM_Open2GB(benchmark::State& state) { openFile(state, 31'500'000); }

void BM_Export1M(benchmark::State& state)
{
    const fs::path path = generated(1'000'000);
    mdlViewProcess view;
    if (!view.OpenDataFile(path.string())) {
        state.SkipWithError("open failed");
        return;
    }
    const fs::path out = fs::temp_directory_path() / "vx-viewer-bench-export";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const ExportResult r = view.SaveAsTextFile(out.string());
        if (!r.ok())
            state.SkipWithError("export failed");
        state.PauseTiming();
        bytes = fs::file_size(r.path);
        fs::remove(r.path);
        state.ResumeTiming();
    }
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_Open1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export1M)->Unit(benchmark::kMillisecond);
