// How close the link's reply time-out comes to its 1000 ms: the link polls a recorder that
// never answers, on the fake port, and each iteration is one wait, from the request going
// out to the end of its exchange. The tests keep what is exact (a precise single-shot timer
// of 1000 ms that never fires early, a reply at 960 ms taken and one at 1030 ms not); how
// late the timer fires depends on the machine, so it is a figure of its own here:
// `late_ms` is the mean wait past 1000 ms. Run on an idle machine from a Release build:
//
//   build/rel/bench/bench_link_timeout
//   taskset -c 2,3 build/rel/bench/bench_link_timeout
#include "monitor/link/engine/Globals.h"
#include "monitor/link/engine/RecorderLink.h"
#include "monitor/link/protocol/MainGrids.h"
#include "platform/serial/FakeSerialPort.h"
#include "tests/monitor/link/engine/NullHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace vx;
using namespace vx::monitor;

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_link_timeout";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return *a;
}

void BM_ReplyTimeOut(benchmark::State& state)
{
    app();
    Globals g;
    g.gMeterNo = { 1 };
    g.gMeterCommOK.assign(1, false);
    g.gMeterLast = 0;
    MainGrids grids;
    grids.setMeterRows(g.gMeterNo);
    FakeSerialPort port;
    port.setPortName(QStringLiteral("COM1"));
    port.setResponder([](const QByteArray&) { return std::optional<FakeReply>(); });
    test::NullHost host;
    QTemporaryDir dir;
    RecorderLink link(port, grids, host, g, dir.path());
    link.setIntervals({ 1, 1000, 2 });

    QElapsedTimer clock;
    QEventLoop loop;
    qint64 waited = -1;
    QObject::connect(&link, &RecorderLink::requestSent, &link, [&] { clock.start(); });
    QObject::connect(&link, &RecorderLink::exchangeDone, &link, [&] {
        waited = clock.nsecsElapsed();
        loop.quit();
    });
    double lateNs = 0;
    for (auto _ : state) {
        // A scan that none answers closes the port after its tries: Port Open again.
        if (!port.isOpen()) {
            if (!port.open()) {
                state.SkipWithError("the fake port did not open");
                return;
            }
            link.startScan();
        }
        waited = -1;
        loop.exec();
        state.SetIterationTime(double(waited) / 1e9);
        lateNs += double(waited - 1'000'000'000);
    }
    link.stop();
    state.counters["late_ms"] = benchmark::Counter(lateNs / 1e6 / double(state.iterations()));
}

BENCHMARK(BM_ReplyTimeOut)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
