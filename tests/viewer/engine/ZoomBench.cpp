// Zoom, scroll and cursor work on large files. Run from a Release build:
//   bench_viewer_zoom --benchmark_filter=1M     (1,000,000 records x 12 channels)
//   bench_viewer_zoom --benchmark_filter=2GB    (31,500,000 records, a 2 GB file)
// Each paint is the whole picture of a 1600 x 1000 graph window; the cursor repaint is
// the cached picture copied with the cursors over it. The files are generated into the
// temporary folder and deleted at exit (also when the program is interrupted); Cat reads
// the same file for the ratio.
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





// One opened graph per file, kept across the benchmarks of that file.
struct Loaded {
    mdlViewProcess g;
    MemoryScrollBars bars;
    QImage image { 1600, 1000, QImage::Format_RGB32 };
    bool ok = false;

    void paint()
    {
        image.fill(Qt::white);
        QPainter p(&image);
        vx::drawing::PainterSurface s(p);
        g.DrawGraph(s, { 0, 0, image.width(), image.height() });
    }
    // Back to the full view, then an X zoom into the middle third by the mouse.
    void zoomMiddleThird()
    {
        g.m_bPointView = g.m_bIntervalView = false;
        g.m_nDrawRequest = kDrawFull;
        paint();
        g.m_nZoomBoxMode = kZoomModeX;
        g.m_bZoomX = true;
        const int L = g.m_nMarginLeft, Wp = g.m_nPlotWidth;
        g.OnLButtonDown({ L + Wp / 3, 200 });
        g.OnMouseMove({ L + 2 * Wp / 3, 200 }, true);
        g.OnLButtonUp({ L + 2 * Wp / 3, 200 });
        paint();
    }
};

Loaded& loaded(std::uint64_t n)
{
    static std::map<std::uint64_t, std::unique_ptr<Loaded>> all;
    auto& slot = all[n];
    if (!slot) {
        ensureApp();
        slot = std::make_unique<Loaded>();
        mdlViewProcess& g = slot->g;
        slot->ok = g.OpenDataFile(generated(n, "vx-viewer-zoom-bench").string());
        for (int c = 0; c < kChannelSlots; ++c) {
            std::snprintf(g.m_channels[c].szScaleMax, sizeof g.m_channels[c].szScaleMax, "100");
            std::snprintf(g.m_channels[c].szScaleMin, sizeof g.m_channels[c].szScaleMin, "0");
            g.m_crChannel[c] = 0x101010 * (c + 1);
            g.m_bChannelVisible[c] = true;
        }
        g.m_pScrollBars = &slot->bars;
    }
    return *slot;
}

// An X box drawn by the mouse and the zoomed picture painted.
void zoomStep(benchmark::State& state, std::uint64_t n)
{
    Loaded& f = loaded(n);
    if (!f.ok)
        return state.SkipWithError("open failed");
    f.zoomMiddleThird();
    const int L = f.g.m_nMarginLeft, Wp = f.g.m_nPlotWidth;
    int k = 0;
    for (auto _ : state) {
        f.g.m_nZoomLevel = 0; // the next box overwrites level 1
        const int a = L + (k++ % 7) * Wp / 10;
        f.g.OnLButtonDown({ a, 200 });
        f.g.OnMouseMove({ a + Wp / 4, 200 }, true);
        f.g.OnLButtonUp({ a + Wp / 4, 200 });
        f.paint();
    }
    state.counters["peak_MB"] = peakMegabytes();
}

// A line step of the horizontal bar and the picture painted.
void scrollStep(benchmark::State& state, std::uint64_t n)
{
    Loaded& f = loaded(n);
    if (!f.ok)
        return state.SkipWithError("open failed");
    f.zoomMiddleThird();
    int k = 0;
    for (auto _ : state) {
        f.g.OnHScroll(k++ % 2 ? kScrollLineBack : kScrollLineForward);
        f.paint();
    }
}

// A point cursor placed by the mouse and the screen repainted: the cached picture copied
// with the cursor over it.
void cursorMove(benchmark::State& state, std::uint64_t n)
{
    Loaded& f = loaded(n);
    if (!f.ok)
        return state.SkipWithError("open failed");
    f.zoomMiddleThird();
    f.g.m_bPointView = true;
    const int L = f.g.m_nMarginLeft, Wp = f.g.m_nPlotWidth;
    QImage screen(f.image.size(), QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        const int x = L + (k++ * 37) % Wp;
        f.g.OnLButtonDown({ x, 300 });
        f.g.OnLButtonUp({ x, 300 });
        benchmark::DoNotOptimize(f.g.GetCursorRecord());
        screen = f.image.copy();
        QPainter p(&screen);
        for (const auto& line : f.g.GetOverlay().cursors) {
            p.setPen(QPen(QColor(line.color.r, line.color.g, line.color.b), 3));
            p.drawLine(line.x, line.yFrom, line.x, line.yTo);
        }
    }
}

// The six statistics texts of the 12 channels over nearly the whole file.
void intervalStatistics(benchmark::State& state, std::uint64_t n)
{
    Loaded& f = loaded(n);
    if (!f.ok)
        return state.SkipWithError("open failed");
    const std::size_t a = 17, b = n - 23;
    for (auto _ : state)
        for (int c = 0; c < kChannelSlots; ++c) {
            benchmark::DoNotOptimize(f.g.GetRangeMaxText(c, b, a));
            benchmark::DoNotOptimize(f.g.GetRangeMinText(c, b, a));
            benchmark::DoNotOptimize(f.g.GetRangeAverageText(c, b, a));
            benchmark::DoNotOptimize(f.g.GetRangeSpanText(c, b, a));
            benchmark::DoNotOptimize(f.g.GetRangeStartTimeText(c, b, a));
            benchmark::DoNotOptimize(f.g.GetRangeEndTimeText(c, b, a));
        }
}

// The record nearest to a time anywhere in the file.
void cursorLookup(benchmark::State& state, std::uint64_t n)
{
    Loaded& f = loaded(n);
    if (!f.ok)
        return state.SkipWithError("open failed");
    const double start = f.g.m_dViewStart, span = f.g.m_dViewEnd - f.g.m_dViewStart;
    std::uint32_t r = 1;
    for (auto _ : state) {
        r = r * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(f.g.FindNearestRecord(start + span * (r >> 8) / 16777216.0));
    }
}

constexpr std::uint64_t k1M = 1'000'000, k2GB = 31'500'000;
void BM_Cat1M(benchmark::State& s) { catFile(s, generated(k1M, "vx-viewer-zoom-bench")); }
void BM_ZoomStep1M(benchmark::State& s) { zoomStep(s, k1M); }
void BM_ScrollStep1M(benchmark::State& s) { scrollStep(s, k1M); }
void BM_CursorMove1M(benchmark::State& s) { cursorMove(s, k1M); }
void BM_IntervalStatistics1M(benchmark::State& s) { intervalStatistics(s, k1M); }
void BM_CursorLookup1M(benchmark::State& s) { cursorLookup(s, k1M); }
void BM_Cat2GB(benchmark::State& s) { catFile(s, generated(k2GB, "vx-viewer-zoom-bench")); }
void BM_ZoomStep2GB(benchmark::State& s) { zoomStep(s, k2GB); }
void BM_ScrollStep2GB(benchmark::State& s) { scrollStep(s, k2GB); }
void BM_CursorMove2GB(benchmark::State& s) { cursorMove(s, k2GB); }
void BM_IntervalStatistics2GB(benchmark::State& s) { intervalStatistics(s, k2GB); }
void BM_CursorLookup2GB(benchmark::State& s) { cursorLookup(s, k2GB); }

} // namespace

BENCHMARK(BM_Cat1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntervalStatistics1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorLookup1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cat2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZoomStep2GB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep2GB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove2GB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntervalStatistics2GB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorLookup2GB)->Unit(benchmark::kMicrosecond);
