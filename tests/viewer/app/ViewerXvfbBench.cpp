// The viewer as a user meets it: the whole program on the xcb platform of an X server of its
// own (Xvfb), opening a file of a recorder's year (31.5 million records, 2 GB) named on its
// command line, timed from its start to the last picture it draws; cat of the same file is
// timed in turn in every iteration. Then the redraws that a user's commands cause, from the
// key or mouse event to the last picture drawn. What the program draws is seen from outside,
// through the X server's damage reports on the screen; the commands go in as key and mouse
// events. VX_BENCH_RECORDS sets a smaller file. The generated file, the server and the viewer
// are removed at the end, also when interrupted.
#include "tests/support/BenchTempFolder.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : extraEnv)
            replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    vx::test::registerBenchChild(pid);
    return pid;
}

void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    vx::test::forgetBenchChild(pid);
}

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double catSeconds(const fs::path& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    const pid_t pid = spawn({"cat", file.string()}, {}, &actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double took = since(t0);
    vx::test::forgetBenchChild(pid);
    posix_spawn_file_actions_destroy(&actions);
    return took;
}

// The X server of the benchmark and a connection that hears of every change of the screen.
class ServerScreen {
public:
    static ServerScreen& get()
    {
        static ServerScreen screen;
        return screen;
    }
    bool ok() const { return m_display != nullptr; }
    const std::string& name() const { return m_name; }
    Display* display() const { return m_display; }

    // Drops the damage reports so far.
    void drain()
    {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
        }
        XDamageSubtract(m_display, m_damage, None, None);
        XFlush(m_display);
    }

    // Waits until the screen has not changed for quietMs (or limitMs have passed) and gives
    // the time of its last change, counted from t0; negative when nothing changed.
    double lastChange(Clock::time_point t0, int quietMs, int limitMs)
    {
        double last = -1;
        const auto limit = t0 + std::chrono::milliseconds(limitMs);
        auto quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
        for (;;) {
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == m_damageEvent + XDamageNotify) {
                    last = since(t0);
                    quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
                    XDamageSubtract(m_display, m_damage, None, None);
                }
            }
            const auto now = Clock::now();
            if (now >= quietUntil || now >= limit)
                return last;
            pollfd p {ConnectionNumber(m_display), POLLIN, 0};
            const auto wait = std::min(quietUntil, limit) - now;
            ::poll(&p, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
            XFlush(m_display);
        }
    }

    void key(KeySym sym, bool withAlt = false)
    {
        const KeyCode alt = XKeysymToKeycode(m_display, XK_Alt_L);
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (withAlt)
            XTestFakeKeyEvent(m_display, alt, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (withAlt)
            XTestFakeKeyEvent(m_display, alt, False, 0);
        XSync(m_display, False);
    }
    void move(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XSync(m_display, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down ? True : False, 0);
        XSync(m_display, False);
    }

    // With no window manager the keyboard goes where the input focus is: on the viewer's
    // frame, the largest window shown.
    void focusViewer()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window best = 0;
        long bestArea = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a {};
                if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable
                    && long(a.width) * a.height > bestArea) {
                    best = children[i];
                    bestArea = long(a.width) * a.height;
                }
            }
            XFree(children);
        }
        if (best) {
            XWindowAttributes a {};
            XGetWindowAttributes(m_display, best, &a);
            m_frameX = a.x;
            m_frameY = a.y;
            m_frameWidth = a.width;
            m_frameHeight = a.height;
            XSetInputFocus(m_display, best, RevertToPointerRoot, CurrentTime);
        }
        XSync(m_display, False);
    }

    // Places in the viewer's frame.
    int width() const { return m_frameWidth; }
    int height() const { return m_frameHeight; }
    void moveInFrame(int x, int y) { move(m_frameX + x, m_frameY + y); }

private:
    ServerScreen()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp"},
                         {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes its display's number and a new line when it takes connections.
        std::string number;
        pollfd p {fds[0], POLLIN, 0};
        char c = 0;
        while (m_server > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        if (c == '\n' && !number.empty())
            m_name = ":" + number;
        ::close(fds[0]);
        if (m_name.empty())
            return;
        m_display = XOpenDisplay(m_name.c_str());
        int error = 0;
        int major = 0, minor = 0, event = 0;
        if (!m_display || !XDamageQueryExtension(m_display, &m_damageEvent, &error)
            || !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
            m_display = nullptr;
            return;
        }
        m_damage = XDamageCreate(m_display, DefaultRootWindow(m_display), XDamageReportNonEmpty);
        XSync(m_display, False);
    }
    ~ServerScreen() = default;

public:
    void shutdown()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
        endChild(m_server);
        m_server = -1;
    }

private:

    pid_t m_server = -1;
    std::string m_name;
    Display* m_display = nullptr;
    Damage m_damage = 0;
    int m_damageEvent = 0;
    int m_frameX = 0;
    int m_frameY = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

double peakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// Processor time of a process so far, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// The last change of the screen that the viewer makes before it waits for the user: quiet
// on the screen is not enough while the viewer still computes (a map of its window may come
// before a long open).
double settled(ServerScreen& screen, pid_t viewer, Clock::time_point t0, int quietMs, int limitMs)
{
    double last = screen.lastChange(t0, quietMs, limitMs);
    for (;;) {
        const long before = cpuTicks(viewer);
        ::usleep(300000);
        if (cpuTicks(viewer) == before || since(t0) * 1000 > limitMs)
            return last;
        last = std::max(last, screen.lastChange(t0, quietMs, limitMs));
    }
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
    double openTotal = 0;
    double peak = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double cat = catSeconds(file);
        screen.drain();
        const auto t0 = Clock::now();
        const pid_t viewer = startViewer(screen);
        const double shown = settled(screen, viewer, t0, kQuietMs, kOpenLimitMs);
        peak = std::max(peak, peakMegabytes(viewer));
        endChild(viewer);
        if (shown < 0) {
            state.SkipWithError("the viewer drew nothing");
            return;
        }
        state.SetIterationTime(shown);
        catTotal += cat;
        openTotal += shown;
        ratios.push_back(shown / cat);
    }
    std::sort(ratios.begin(), ratios.end());
    const double fileMB = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    state.counters["cat_s"] = catTotal / static_cast<double>(state.iterations());
    state.counters["x_cat"] = openTotal / catTotal;
    state.counters["x_cat_median"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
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
            screen.focusViewer();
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
    for (auto _ : state) {
        prepare(screen);
        screen.lastChange(Clock::now(), 300, 5000); // whatever the preparation drew
        screen.drain();
        const auto t0 = Clock::now();
        act(screen);
        const double shown = screen.lastChange(t0, 300, 5000);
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
}

// The Graph menu from the keyboard: its last items are Grid*1, Grid*2, Grid*4.
void BM_Redraw_GridToggle(benchmark::State& state)
{
    int turn = 0;
    redraw(
        state, "GridToggle",
        [&turn](ServerScreen& s) {
            s.key(XK_g, true);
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
