// Trimmer as a user meets it: the whole program on an X server of its own (Xvfb), started in
// the folder of a year's file (31.5 million records, 2 GB); the file is chosen in the tree
// with the keyboard, the mode and its settings with the mouse, and the time runs from the
// click on Start to the closing message's window. Its fixed wait of one second before the
// first record is in the time. cp of the same file takes turns with it in every iteration,
// each with no written data waiting for the disk at its start. The time-range mode needs
// dates typed into its pickers; it is measured through the window by bench_sampler_copy.
#include "YearFile.h"
#include "tests/support/XvfbScreen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

void removeOutputs()
{
    for (const auto& entry : fs::directory_iterator(benchTempFolder(kYearFolder)))
        if (entry.path().filename() != "YEAR.VXG")
            fs::remove(entry.path());
}

double cpSeconds()
{
    ::sync();
    const auto t0 = Clock::now();
    const pid_t pid = spawn({"cp", yearFile().string(), (benchTempFolder(kYearFolder) / "CP.VXG").string()}, {});
    ::waitpid(pid, nullptr, 0);
    forgetBenchChild(pid);
    const double took = since(t0);
    removeOutputs();
    return took;
}

// Places in the dialog in its own units (the window scales them alike in both directions).
void clickAt(ServerScreen& s, int x, int y)
{
    s.moveInFrame(s.width() * x / 414, s.height() * y / 385);
    s.button(true);
    s.button(false);
}

// One run of the mode through the program; the time from Start to the closing message, or
// a negative number when the run could not be started or did not end.
double runProgram(ServerScreen& screen, int mode)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, benchTempFolder(kYearFolder).c_str());
    const pid_t program = spawn({VX_TRIMMER_PROGRAM}, {"DISPLAY=" + screen.name(), "QT_QPA_PLATFORM=xcb"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    screen.drain();
    settled(screen, program, Clock::now(), 1000, 60000);
    screen.focusLargestWindow();
    // The tree starts on the program's folder: the first item in it is the file.
    screen.key(XK_Right);
    screen.key(XK_Right);
    if (mode == 0) {
        clickAt(screen, 230, 135); // Date Sampling
    } else {
        clickAt(screen, 230, 221); // Equal Interval Sampling
        clickAt(screen, 252, 241); // its interval box
        screen.key(XK_1);
        screen.key(XK_0);
    }
    settled(screen, program, Clock::now(), 300, 10000);
    const int windows = screen.shownWindows();
    ::sync();
    const auto t0 = Clock::now();
    clickAt(screen, 314, 334); // Sampling Start
    double took = -1;
    while (since(t0) < 600) {
        if (screen.shownWindows() > windows) {
            took = since(t0);
            break;
        }
        ::usleep(2000);
    }
    endChild(program);
    return took;
}

void runMode(benchmark::State& state, int mode, const char* output)
{
    ServerScreen& screen = ServerScreen::get();
    if (!screen.ok()) {
        state.SkipWithError("no Xvfb with the DAMAGE and XTEST extensions");
        return;
    }
    yearFile();
    double cpTotal = 0;
    double runTotal = 0;
    bool cpFirst = true;
    for (auto _ : state) {
        removeOutputs();
        double cp = cpFirst ? cpSeconds() : 0;
        const double took = runProgram(screen, mode);
        const bool written = fs::exists(benchTempFolder(kYearFolder) / output);
        removeOutputs();
        if (!cpFirst)
            cp = cpSeconds();
        cpFirst = !cpFirst;
        if (took < 0 || !written) {
            state.SkipWithError("the run did not start or end");
            return;
        }
        state.SetIterationTime(took);
        cpTotal += cp;
        runTotal += took;
    }
    state.counters["cp_s"] = cpTotal / static_cast<double>(state.iterations());
    state.counters["x_cp"] = runTotal / cpTotal;
    // Without the fixed second before the first record.
    state.counters["x_cp_less_1s"] = (runTotal - static_cast<double>(state.iterations())) / cpTotal;
}

void BM_WholeTrimmer_DateSampling(benchmark::State& state) { runMode(state, 0, "YEAR_D001.VXG"); }
void BM_WholeTrimmer_EqualInterval10s(benchmark::State& state) { runMode(state, 2, "YEAR_SS10.VXG"); }

} // namespace

BENCHMARK(BM_WholeTrimmer_DateSampling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_WholeTrimmer_EqualInterval10s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServerScreen::get().shutdown();
    removeBenchTempFolder();
    return 0;
}
