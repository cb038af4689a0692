// The full-view paint of large files, and open plus first paint against reading the file
// with cat. Run from a Release build:
//   bench_viewer_graph --benchmark_filter=1M     (1,000,000 records x 12 channels; also a
//                                                 damaged file of infinite values)
//   bench_viewer_graph --benchmark_filter=2GB    (31,500,000 records, a 2 GB file)
// Report open + first paint as a ratio to Cat of the same file in the same run; the peak
// memory comes from /usr/bin/time -v of one run (the counter peak_MB gives it too).
// The files are generated into the temporary folder and deleted at exit, also when the
// program is interrupted.
#include "platform/drawing/PainterSurface.h"
#include "viewer/engine/ViewProcess.h"
#include "BenchFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

using namespace vx::viewer;
using namespace vx::viewer::bench;
namespace fs = std::filesystem;

namespace {




void scaleAll(mdlViewProcess& g)
{
    for (int c = 0; c < kChannelSlots; ++c) {
        std::snprintf(g.m_channels[c].szScaleMax, sizeof g.m_channels[c].szScaleMax, "100");
        std::snprintf(g.m_channels[c].szScaleMin, sizeof g.m_channels[c].szScaleMin, "0");
        g.m_crChannel[c] = 0x101010 * (c + 1);
    }
}

void paint(mdlViewProcess& g, QImage& image)
{
    image.fill(Qt::white);
    QPainter p(&image);
    vx::drawing::PainterSurface s(p);
    g.m_nDrawRequest = kDrawFull;
    g.DrawGraph(s, { 0, 0, image.width(), image.height() });
}


// The full view of the whole file at 1600 x 1000, the file already open.
void fullViewPaint(benchmark::State& state, std::uint64_t n, Values values = Values::Waves)
{
    ensureApp();
    const fs::path path = generated(n, "vx-viewer-graph-bench", values);
    mdlViewProcess g;
    if (!g.OpenDataFile(path.string())) {
        state.SkipWithError("open failed");
        return;
    }
    scaleAll(g);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state)
        paint(g, image);
    state.counters["records"] = static_cast<double>(n);
}

// Open and the first paint together.
void openAndPaint(benchmark::State& state, std::uint64_t n)
{
    ensureApp();
    const fs::path path = generated(n, "vx-viewer-graph-bench");
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        auto g = std::make_unique<mdlViewProcess>();
        if (!g->OpenDataFile(path.string())) {
            state.SkipWithError("open failed");
            break;
        }
        scaleAll(*g);
        paint(*g, image);
        // Giving the records back belongs to whatever comes next, not to this open.
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_Cat1M(benchmark::State& s) { catFile(s, generated(1'000'000, "vx-viewer-graph-bench")); }
void BM_OpenPaint1M(benchmark::State& s) { openAndPaint(s, 1'000'000); }
void BM_FullViewPaint1M(benchmark::State& s) { fullViewPaint(s, 1'000'000); }
// A damaged file: every value infinite, the sign changing from record to record, so that
// every stroke runs from one edge of the coordinate band to the other.
void BM_FullViewPaintInfinities1M(benchmark::State& s) { fullViewPaint(s, 1'000'000, Values::Infinities); }
void BM_Cat2GB(benchmark::State& s) { catFile(s, generated(31'500'000, "vx-viewer-graph-bench")); }
void BM_OpenPaint2GB(benchmark::State& s) { openAndPaint(s, 31'500'000); }
void BM_FullViewPaint2GB(benchmark::State& s) { fullViewPaint(s, 31'500'000); }

} // namespace

BENCHMARK(BM_Cat1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPaint1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullViewPaint1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullViewPaintInfinities1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cat2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPaint2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullViewPaint2GB)->Unit(benchmark::kMillisecond);
