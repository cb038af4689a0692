// Each sampling mode on a file of a recorder's year (31.5 million records, 2 GB) through the
// window, as the Start button runs it, against cp of the same file in the same folder. Every
// iteration takes cp and the mode in turn on the same hot file, each with no written data
// waiting for the disk at its start; the benchmark's time is the
// mode's, its counters give cp's time and the ratio. VX_BENCH_RECORDS sets a smaller file.
// The generated input and every output are removed at the end, also when interrupted.
#include "SamplingDriver.h"
#include "tests/support/BenchSupport.h"
#include "YearFile.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>


namespace {

namespace fs = std::filesystem;

void removeOutputs()
{
    for (const auto& entry : fs::directory_iterator(vx::test::benchTempFolder(kYearFolder)))
        if (entry.path().filename() != "YEAR.VXG")
            fs::remove(entry.path());
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double cpuOf(int who)
{
    rusage u {};
    ::getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time of the last cp.
double g_cpCpu = 0;

double copyWithCp(const QString& path)
{
    const double children = cpuOf(RUSAGE_CHILDREN);
    const std::string command = "cp '" + path.toStdString() + "' '"
        + (vx::test::benchTempFolder(kYearFolder) / "CP.VXG").string() + "'";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        std::abort();
    const double took = secondsSince(t0);
    g_cpCpu = cpuOf(RUSAGE_CHILDREN) - children;
    return took;
}

void runMode(benchmark::State& state, int mode)
{
    vx::test::benchApp("bench_sampler_copy");
    const QString path = QString::fromStdString(yearFile().string());
    vx::test::SamplingDriver driver(path);
    double cpTotal = 0;
    double modeTotal = 0;
    double cpCpu = 0;
    double modeCpu = 0;
    bool cpFirst = true;
    for (auto _ : state) {
        removeOutputs();
        // Each copy starts with no written pages waiting for the disk, and cp and the mode
        // take turns at going first.
        double cp = 0;
        if (cpFirst) {
            ::sync();
            cp = copyWithCp(path);
            removeOutputs();
        }
        // The time range from the fourth month to the end: the range check and the copy both
        // cross the file.
        driver.prepare(mode, QDate(2016, 4, 1));
        ::sync();
        const double cpu0 = cpuOf(RUSAGE_SELF);
        const auto t0 = std::chrono::steady_clock::now();
        driver.run();
        const double took = secondsSince(t0);
        modeCpu += cpuOf(RUSAGE_SELF) - cpu0;
        if (!cpFirst) {
            removeOutputs();
            ::sync();
            cp = copyWithCp(path);
        }
        cpFirst = !cpFirst;
        cpCpu += g_cpCpu;
        state.SetIterationTime(took);
        cpTotal += cp;
        modeTotal += took;
        if (driver.dialog().copier().lostRecords() != 0)
            state.SkipWithError("records lost");
    }
    removeOutputs();
    state.counters["cp_s"] = cpTotal / static_cast<double>(state.iterations());
    state.counters["x_cp"] = modeTotal / cpTotal;
    // Processor time, which the disk's speed and the machine's load change less.
    state.counters["cp_cpu_s"] = cpCpu / static_cast<double>(state.iterations());
    state.counters["x_cp_cpu"] = modeCpu / cpCpu;
    state.counters["records"] = static_cast<double>(yearRecords());
    state.counters["messages"] = driver.messages();
}

void BM_DateSampling(benchmark::State& state) { runMode(state, 0); }
void BM_SelectIntervalSampling(benchmark::State& state) { runMode(state, 1); }
void BM_EqualIntervalSampling(benchmark::State& state) { runMode(state, 2); }

} // namespace

BENCHMARK(BM_DateSampling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SelectIntervalSampling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EqualIntervalSampling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
