// CPU share of the monitoring program with a 12-channel bar-graph view open while the link
// polls two recorders of the simulator (a 12- and a 6-channel one): CPU time of this
// process over 20 s of wall time. The simulator runs in a process of its own and is not
// counted. Target: below 0.03 (3 % of one core).
//
//   build/rel/bench/bench_view_cpu            (a Release build; needs socat and pymodbus)
#include "monitor/link/window/MainWindow.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/BarWindow.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace vx::monitor;
using vx::test::cpuSeconds;
using vx::test::runEventLoop;

namespace {

void BM_BarView12PollingTwoRecorders(benchmark::State& state)
{
    vx::test::benchApp("bench_view_cpu");
    vx::test::SimulatedLine line({"1:12:2.20", "2:6:2.11"});
    if (!line.ok()) {
        state.SkipWithError(line.error().toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    vx::test::RemovalOnInterrupt removal(dir.path().toStdString());
    vx::monitor::test::writeSimProgramFolder(dir.path(), line.pcDevice(), 2);

    Globals g;
    frmVX_Main w(vx::monitor::test::simMainWindowSetup(dir.path(), g));
    w.show();
    w.mOnlinePortOpen_Click();
    QElapsedTimer wait;
    wait.start();
    while (!(g.gParamReadDone && g.gMonDataReady) && wait.elapsed() < 30000)
        QTest::qWait(20);
    if (!g.gMonDataReady || g.gChCount != 12) {
        state.SkipWithError("the link did not reach monitoring of the 12-channel recorder");
        return;
    }
    frmVX_Mon_Bar view(*barMember(12), w.grids(), w.g(), QCoreApplication::applicationDirPath() + "/../bin", &w);
    if (state.range(0))
        view.show();
    else
        view.tmrDispGraph.stop(); // the link alone, for comparison
    runEventLoop(1000); // first refreshes and paints

    for (auto _ : state) {
        const int before = view.refreshCount();
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoop(20000);
        const double share = (cpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
        state.counters["cpu_per_wall"] = share;
        state.counters["refreshes"] = view.refreshCount() - before;
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
    view.close();
    w.mOnlinePortOpen_Click();
}

// One refresh of the 12-channel bar view, shown, with the row unchanged since the last one
// (nothing to repaint) or with every value moved (every bar and value label repainted).
void BM_BarView12Tick(benchmark::State& state)
{
    vx::test::benchApp("bench_view_cpu");
    MainGrids grids;
    Globals g;
    g.gMeterNo = {1};
    g.gMeterCommOK = {true};
    g.gMeterLast = 0;
    g.gMonDataReady = true;
    grids.setMeterRows(g.gMeterNo);
    for (int k = 1; k <= 12; ++k) {
        grids.sprdP_CH.setText(6, k, "1");
        grids.sprdP_CH.setText(10, k, QString::number(k - 1));
        grids.sprdP_CH.setText(21, k, "100");
        grids.sprdP_CH.setText(22, k, "0");
        grids.sprdMon.setText(1, MonCol::pv(k), "40");
    }
    grids.sprdMon.setText(1, MonCol::DateTime, "2016-01-15 06:48:31");
    frmVX_Mon_Bar view(*barMember(12), grids, g, QCoreApplication::applicationDirPath() + "/../bin");
    view.tmrDispGraph.stop();
    view.show();
    int n = 0;
    for (auto _ : state) {
        if (state.range(0))
            for (int k = 1; k <= 12; ++k)
                grids.sprdMon.setText(1, MonCol::pv(k), QString::number(20 + (n + k) % 60));
        ++n;
        view.tmrDispGraph_Timer();
        QCoreApplication::processEvents(); // the repaints
    }
}

} // namespace

BENCHMARK(BM_BarView12Tick)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarView12PollingTwoRecorders)->ArgName("view")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
