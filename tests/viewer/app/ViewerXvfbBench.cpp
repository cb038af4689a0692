// The viewer as a user meets it: the whole program on the xcb platform of an X server of its
// own (Xvfb), opening a file of a recorder's year (31.5 million records, 2 GB) named on its
// command line, timed from its start to the last picture it draws; cat of the same file is
// timed in turn in every iteration, once into /dev/null and once into a pipe that the
// benchmark reads and throws away (as a program reading the file's bytes would see them). Then the redraws that a user's commands cause, from the
// key or mouse event to the last picture drawn. What the program draws is seen from outside,
// through the X server's damage reports on the screen; the commands go in as key and mouse
// events. VX_BENCH_RECORDS sets a smaller file. The generated file, the server and the viewer
// are removed at the end, also when interrupted.
#include "tests/support/XvfbScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

constexpr const char* kFolderStem = "vx_viewer_xvfb";

std::uint64_t recordCount()
{
    const char* text = std::getenv("VX_BENCH_RECORDS");
    return text ? std::strtoull(text, nullptr, 10) : 31'536'000; // a year, a record a second
}

void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Records one second apart from 2025/01/01, 12 channels of slow waves with noise.
const fs::path& dataFile()
{
    static const fs::path path = [] {
        const fs::path p = vx::test::benchTempFolder(kFolderStem) / "YEAR.VXG";
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        std::vector<std::uint8_t> block(512, 0);
        std::memcpy(block.data(), "VX300 LOG DATA", 14);
        block[16] = 2;
        // Each channel named, in per cent from 0 to 100, so that every curve is drawn.
        for (int c = 0; c < 12; ++c) {
            std::uint8_t* ch = block.data() + 32 + 40 * c;
            ch[2] = '%';
            const float top = 100.0f;
            std::uint32_t b;
            std::memcpy(&b, &top, 4);
            putBE32(ch + 8, b);
            std::snprintf(reinterpret_cast<char*>(ch + 16), 10, "CH%02d", c + 1);
        }
        out.write(reinterpret_cast<const char*>(block.data()), 512);
        static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int y = 2025, mo = 1, d = 1, h = 0, mi = 0, s = 0;
        block.clear();
        std::uint32_t noise = 12345;
        const std::uint64_t n = recordCount();
        for (std::uint64_t k = 0; k < n; ++k) {
            std::uint8_t rec[64] = {};
            putBE32(rec, static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26));
            for (int c = 0; c < 12; ++c) {
                noise = noise * 1664525u + 1013904223u;
                const float v = static_cast<float>(50 + 40 * std::sin(static_cast<double>(k) / (5000.0 + 700 * c) + c)
                                                   + static_cast<double>(noise >> 24) / 64.0);
                std::uint32_t b;
                std::memcpy(&b, &v, 4);
                putBE32(rec + 4 + 4 * c, b);
            }
            block.insert(block.end(), rec, rec + 64);
            if (block.size() >= 65536 * 64 || k + 1 == n) {
                out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
                block.clear();
            }
            if (++s == 60 && (s = 0, ++mi == 60) && (mi = 0, ++h == 24)
                && (h = 0, ++d > kDays[mo - 1] + (mo == 2 && y % 4 == 0)) && (d = 1, ++mo == 13))
                mo = 1, ++y;
        }
        return p;
    }();
    return path;
}

// cat of the file into /dev/null, or into a pipe that is read here and thrown away.
double catSeconds(const fs::path& file, bool throughPipe = false)
{
    int fds[2] = { -1, -1 };
    if (throughPipe && ::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (throughPipe)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    const pid_t pid = spawn({"cat", file.string()}, {}, &actions);
    if (throughPipe) {
        ::close(fds[1]);
        static std::vector<char> sink(1 << 20);
        for (;;) {
            const ssize_t n = ::read(fds[0], sink.data(), sink.size());
            if (n > 0 || (n < 0 && errno == EINTR))
                continue;
            break;
        }
        ::close(fds[0]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double took = since(t0);
    vx::test::forgetBenchChild(pid);
    posix_spawn_file_actions_destroy(&actions);
    return took;
}

pid_t startViewer(ServerScreen& screen)
{
    return spawn({VX_VIEWER_PROGRAM, dataFile().string()},
                 {"DISPLAY=" + screen.name(), "QT_QPA_PLATFORM=xcb"});
}

// Quiet time after which a picture counts as finished, and the longest wait for one.
constexpr int kQuietMs = 2500;
constexpr int kOpenLimitMs = 120000;

void BM_OpenToFirstFrame(benchmark::State& state)
{
    ServerScreen& screen = ServerScreen::get();
    if (!screen.ok()) {
        state.SkipWithError("no Xvfb with the DAMAGE and XTEST extensions");
        return;
    }
    const fs::path& file = dataFile();
    double catTotal = 0;
    double pipeTotal = 0;
    double openTotal = 0;
    double peak = 0;
    double firstTotal = 0;
    double cpuTotal = 0;
    std::vector<double> ratios;
    std::vector<double> pipeRatios;
    for (auto _ : state) {
        const double cat = catSeconds(file);
        const double piped = catSeconds(file, true);
        screen.drain();
        const auto t0 = Clock::now();
        const pid_t viewer = startViewer(screen);
        const long serverTicks = cpuTicks(screen.serverPid());
        const double shown = settled(screen, viewer, t0, kQuietMs, kOpenLimitMs);
        peak = std::max(peak, peakMegabytes(viewer));
        firstTotal += screen.firstChange();
        cpuTotal += ticksToSeconds(cpuTicks(viewer) + cpuTicks(screen.serverPid()) - serverTicks);
        endChild(viewer);
        if (shown < 0) {
            state.SkipWithError("the viewer drew nothing");
            return;
        }
        state.SetIterationTime(shown);
        catTotal += cat;
        pipeTotal += piped;
        openTotal += shown;
        ratios.push_back(shown / cat);
        pipeRatios.push_back(shown / piped);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(pipeRatios.begin(), pipeRatios.end());
    const double fileMB = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    state.counters["cat_s"] = catTotal / static_cast<double>(state.iterations());
    state.counters["x_cat"] = openTotal / catTotal;
    state.counters["x_cat_median"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["cat_pipe_s"] = pipeTotal / static_cast<double>(state.iterations());
    state.counters["x_cat_pipe"] = openTotal / pipeTotal;
    state.counters["x_cat_pipe_median"] = pipeRatios.empty() ? 0 : pipeRatios[pipeRatios.size() / 2];
    state.counters["first_change_s"] = firstTotal / static_cast<double>(state.iterations());
    // Processor time of the viewer and the X server for the open and its picture.
    state.counters["cpu_s"] = cpuTotal / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak;
    state.counters["peak_x_file"] = peak / fileMB;
}

// One viewer with the file open for the redraw measurements.
struct Session {
    pid_t viewer = -1;
    bool ready = false;
    static Session& get()
    {
        static Session s;
        return s;
    }
    bool open()
    {
        ServerScreen& screen = ServerScreen::get();
        if (!screen.ok())
            return false;
        if (!ready) {
            screen.drain();
            viewer = startViewer(screen);
            ready = settled(screen, viewer, Clock::now(), kQuietMs, kOpenLimitMs) >= 0;
            screen.focusLargestWindow();
            screen.lastChange(Clock::now(), 500, 5000);
        }
        return ready;
    }
    void close()
    {
        endChild(viewer);
        viewer = -1;
        ready = false;
    }
};

// Times `act` (one user command) to the last change of the screen it causes; `prepare`
// runs before, untimed (opening a menu, choosing a zoom mode).
template <typename Prepare, typename Act>
void redraw(benchmark::State& state, const char* name, Prepare prepare, Act act)
{
    Session& session = Session::get();
    if (!session.open()) {
        state.SkipWithError("no viewer on Xvfb");
        return;
    }
    ServerScreen& screen = ServerScreen::get();
    std::vector<double> times;
    int missed = 0;
    double cpu = 0;
    for (auto _ : state) {
        prepare(screen);
        screen.lastChange(Clock::now(), 300, 5000); // whatever the preparation drew
        screen.drain();
        const long ticks = cpuTicks(session.viewer) + cpuTicks(screen.serverPid());
        const auto t0 = Clock::now();
        act(screen);
        const double shown = screen.lastChange(t0, 300, 5000);
        cpu += ticksToSeconds(cpuTicks(session.viewer) + cpuTicks(screen.serverPid()) - ticks);
        if (shown < 0)
            ++missed;
        state.SetIterationTime(std::max(shown, 0.0));
        times.push_back(std::max(shown, 0.0) * 1e3);
    }
    // VX_BENCH_SHOTS names a folder for a picture of the screen after each command's last
    // run (xwd format), to see what the commands did.
    if (const char* shots = std::getenv("VX_BENCH_SHOTS")) {
        const std::string out = std::string(shots) + "/" + name + ".xwd";
        const pid_t pid = spawn({"xwd", "-root", "-display", screen.name(), "-out", out}, {});
        ::waitpid(pid, nullptr, 0);
        vx::test::forgetBenchChild(pid);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["no_change"] = missed;
    // Processor time of the viewer and the X server for one command (in clock ticks of 10 ms,
    // so a mean over the runs).
    state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(std::max<std::size_t>(times.size(), 1));
}

// The Graph menu from the keyboard: its last items are Grid*1, Grid*2, Grid*4.
void BM_Redraw_GridToggle(benchmark::State& state)
{
    int turn = 0;
    redraw(
        state, "GridToggle",
        [&turn](ServerScreen& s) {
            s.key(XK_g, true);
            s.lastChange(Clock::now(), 200, 3000); // the menu is up
            s.key(XK_Up);               // Grid*4
            s.key(XK_Up);               // Grid*2
            if (turn++ % 2)
                s.key(XK_Up);           // Grid*1
        },
        [](ServerScreen& s) { s.key(XK_Return); });
}

// X-Zoom (F5) and a box dragged across the middle of the plot.
void BM_Redraw_ZoomBox(benchmark::State& state)
{
    redraw(
        state, "ZoomBox",
        [](ServerScreen& s) {
            s.key(XK_F4); // back to the whole file
            s.lastChange(Clock::now(), 300, 5000);
            s.key(XK_F5);
            s.lastChange(Clock::now(), 200, 3000);
            s.moveInFrame(s.width() * 2 / 5, s.height() / 2);
            s.button(true);
            s.moveInFrame(s.width() * 3 / 5, s.height() / 2 + 40);
        },
        [](ServerScreen& s) { s.button(false); });
}

void BM_Redraw_ZoomOutAndReset(benchmark::State& state)
{
    redraw(
        state, "ZoomOutAndReset",
        [](ServerScreen& s) {
            s.key(XK_F5);
            s.lastChange(Clock::now(), 200, 3000);
            s.moveInFrame(s.width() * 2 / 5, s.height() / 2);
            s.button(true);
            s.moveInFrame(s.width() * 3 / 5, s.height() / 2 + 40);
            s.button(false);
        },
        [](ServerScreen& s) { s.key(XK_F4); });
}

// Zoomed in, a click on the horizontal scroll bar's arrows, right and left in turn.
void BM_Redraw_Scroll(benchmark::State& state)
{
    int turn = 0;
    redraw(
        state, "Scroll",
        [&turn](ServerScreen& s) {
            if (turn++ > 0)
                return;
            s.key(XK_F4);
            s.lastChange(Clock::now(), 300, 5000);
            s.key(XK_F5);
            s.lastChange(Clock::now(), 200, 3000);
            s.moveInFrame(s.width() * 4 / 10, s.height() / 2);
            s.button(true);
            s.moveInFrame(s.width() * 5 / 10, s.height() / 2 + 40);
            s.button(false);
        },
        [&turn](ServerScreen& s) {
            // The bar lies right above the status bar at the frame's foot.
            const int y = s.height() - 29;
            s.moveInFrame(turn % 2 ? s.width() - 6 : 6, y);
            s.button(true);
            s.button(false);
        });
}

// Point View (F11) and a click in the plot.
void BM_Redraw_PointCursor(benchmark::State& state)
{
    int turn = 0;
    redraw(
        state, "PointCursor",
        [&turn](ServerScreen& s) {
            if (turn++ == 0) {
                s.key(XK_F4);
                s.lastChange(Clock::now(), 300, 5000);
                s.key(XK_F11);
            }
            s.moveInFrame(s.width() / 3 + (turn % 7) * 40, s.height() / 2);
        },
        [](ServerScreen& s) {
            s.button(true);
            s.button(false);
        });
}

} // namespace

BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Redraw_GridToggle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_Redraw_ZoomBox)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Redraw_ZoomOutAndReset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Redraw_Scroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Redraw_PointCursor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Session::get().close();
    ServerScreen::get().shutdown();
    vx::test::removeBenchTempFolder();
    return 0;
}
