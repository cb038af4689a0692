// The monitoring program's main window polling two recorders of the simulator (12 and 6
// channels) with the 12-channel trend open, over a minute of wall time: the process's CPU
// time as a share of one core. The simulator runs in a process of its own and is not
// counted. Run by hand: bench_trend_cpu (one 60 s run with the trend, one without).
#include "monitor/link/window/MainWindow.h"
#include "monitor/views/trend/TrendWindow.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace vx::monitor;
using vx::test::cpuSeconds;
using vx::test::runEventLoop;

namespace {

void BM_PollingWithTwelveChannelTrend(benchmark::State& state)
{
    vx::test::benchApp("bench_trend_cpu");
    ::vx::test::SimulatedLine line({ "1:12:2.11", "2:6:2.11" });
    if (!line.ok()) {
        state.SkipWithError(line.error().toStdString().c_str());
        return;
    }
    QTemporaryDir folder;
    vx::test::RemovalOnInterrupt removal(folder.path().toStdString());
    vx::monitor::test::writeSimProgramFolder(folder.path(), line.pcDevice(), 0);

    Globals g;
    frmVX_Main main(vx::monitor::test::simMainWindowSetup(folder.path(), g));
    main.applyMeterList({ 1, 2 });
    main.mOnlinePortOpen_Click();
    QElapsedTimer wait;
    wait.start();
    while (!(g.gParamReadDone && g.gMonDataReady) && wait.elapsed() < 30000)
        runEventLoop(50);
    if (g.gChCount != 12) {
        state.SkipWithError("the 12-channel recorder was not selected");
        return;
    }
    // Second argument 0: the same minute without the trend, for comparison.
    TrendWindowState trend(12, g);
    std::unique_ptr<frmVX_Mon_Line> window;
    if (state.range(1)) {
        window = std::make_unique<frmVX_Mon_Line>(12, TrendWindowSetup { &g, &main.grids(), folder.path(), &trend });
        window->show();
    }

    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoop(int(state.range(0)) * 1000);
        const double cpu = cpuSeconds() - cpu0;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        state.counters["trend_samples"] = g.gTrendIdx;
    }
    main.mOnlinePortOpen_Click();
}
BENCHMARK(BM_PollingWithTwelveChannelTrend)->Args({ 60, 1 })->Args({ 60, 0 })->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
