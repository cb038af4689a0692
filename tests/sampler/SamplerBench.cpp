// A 1,000,000-record file sampled in each mode through the window: Start pressed, the run
// driven by the window's own timer in the event loop, until its closing message.
#include "DataFileFixture.h"
#include "SamplingDriver.h"
#include "tests/support/BenchSupport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000000;

// Records one second apart from 1 January 2016 (about 11.6 days).
const QString& inputFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        vx::test::removeWhenDone(dir.path().toStdString());
        path = dir.filePath(QStringLiteral("BIG.VXG"));
        QByteArray bytes = fixture::header();
        bytes.reserve(512 + 64 * kRecords);
        for (int s = 0; s < kRecords; ++s)
            bytes += fixture::record({2016, 1, 1 + s / 86400, s / 3600 % 24, s / 60 % 60, s % 60}, s);
        fixture::writeFile(path, bytes);
    }
    return path;
}

void runMode(benchmark::State& state, int mode)
{
    vx::test::benchApp("bench_sampler");
    vx::test::SamplingDriver driver(inputFile());
    for (auto _ : state) {
        state.PauseTiming();
        // The time range from the fourth day to the end: the range scan and the copy both
        // cross the file.
        driver.prepare(mode, QDate(2016, 1, 4));
        state.ResumeTiming();
        driver.run();
    }
    state.counters["records"] = kRecords;
    state.counters["messages"] = driver.messages();
}

void BM_DateSampling(benchmark::State& state) { runMode(state, 0); }
void BM_SelectIntervalSampling(benchmark::State& state) { runMode(state, 1); }
void BM_EqualIntervalSampling(benchmark::State& state) { runMode(state, 2); }

} // namespace

BENCHMARK(BM_DateSampling)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectIntervalSampling)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EqualIntervalSampling)->Unit(benchmark::kMillisecond)->Iterations(3);
