// One refresh tick of the 12-channel trend window at the full buffer: status strip, channel
// panels and scales, one sample, the scroll, and the repaint the event loop then does.
// Between division boundaries a tick draws one segment per channel and moves the surface;
// at a boundary (one tick in 120) it redraws the whole buffer.
#include "monitor/views/ViewConventions.h"
#include "monitor/views/trend/TrendWindow.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vx::monitor;

namespace {

struct Fixture {
    Globals g;
    MainGrids grids;
    std::unique_ptr<TrendWindowState> state;
    std::unique_ptr<frmVX_Mon_Line> w;
    int t = 0;

    explicit Fixture(int channels)
    {
        g.gMeterNo = { 1 };
        g.gMeterCommOK = { true };
        g.gMonDataReady = true;
        grids.setMeterRows(g.gMeterNo);
        grids.sprdStatus.setText(1, 4, "2.11");
        grids.sprdP_Common.setText(5, 1, "1");
        for (int k = 1; k <= 12; ++k) {
            grids.sprdP_CH.setText(PChRow::FpLocate, k, "1");
            grids.sprdP_CH.setText(PChRow::Color, k, QString::number(k - 1));
            grids.sprdP_CH.setText(PChRow::DispRangeMax, k, "100");
        }
        grids.sprdMon.setText(1, MonCol::DateTime, "2026-12-13 10:20:30");
        state = std::make_unique<TrendWindowState>(channels, g);
        w = std::make_unique<frmVX_Mon_Line>(channels, TrendWindowSetup { &g, &grids, QString(), state.get() });
        w->tmrDispGraph.stop();
        w->show();
        // Fill the buffer: from here on every boundary drops a division.
        while (g.gTrendIdx < w->member().fullCount)
            tick();
        QApplication::processEvents();
    }

    void tick()
    {
        ++t;
        for (int ch = 0; ch < 12; ++ch)
            grids.sprdMon.setText(1, MonCol::pv(ch + 1), QString::number(50 + 40 * std::sin(0.05 * t + ch)));
        w->tmrDispGraph_Timer();
    }
};

// Every tick as it comes, boundaries included (one in 120).
void BM_TrendTick(benchmark::State& state)
{
    vx::test::benchApp("bench_trend");
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        f.tick();
        QApplication::processEvents(); // the repaint
    }
}
BENCHMARK(BM_TrendTick)->Arg(12)->Arg(6)->Unit(benchmark::kMicrosecond);

// Only the tick at a division boundary: the buffer drop and the redraw of every segment.
void BM_TrendBoundaryTick(benchmark::State& state)
{
    vx::test::benchApp("bench_trend");
    Fixture f(12);
    for (auto _ : state) {
        state.PauseTiming();
        while (f.g.gTrendIdx % 120 != 0) {
            f.tick();
            QApplication::processEvents();
        }
        state.ResumeTiming();
        f.tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TrendBoundaryTick)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

namespace {
// The redraw alone (as a toggle does it), with and without the repaint after it.
void BM_TrendRedraw(benchmark::State& state)
{
    vx::test::benchApp("bench_trend");
    Fixture f(12);
    for (auto _ : state) {
        f.w->RedrawTrend();
        if (state.range(0))
            QApplication::processEvents();
    }
}
BENCHMARK(BM_TrendRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
