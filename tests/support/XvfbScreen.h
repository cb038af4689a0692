// What the benchmarks that run a whole program on an X server of their own share: starting
// and ending child processes (ended also when the benchmark is interrupted, see
// BenchTempFolder.h), the server (Xvfb) with a connection that hears of every change of the
// screen and sends key and mouse events, and a process's processor time and memory peak.
#pragma once

#include "tests/support/BenchTempFolder.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

namespace vx::test {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Starts args[0] (searched in PATH) with the environment plus extraEnv ("NAME=value" each
// replaces NAME).
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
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
    registerBenchChild(pid);
    return pid;
}

inline void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    forgetBenchChild(pid);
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

    pid_t serverPid() const { return m_server; }
    // The first change of the screen seen since the last drain(), counted from the t0 of
    // the lastChange() call that saw it; negative when none.
    double firstChange() const { return m_firstChange; }

    // Drops the damage reports so far.
    void drain()
    {
        m_firstChange = -1;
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
                    if (m_firstChange < 0)
                        m_firstChange = last;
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

    // With no window manager the keyboard goes where the input focus is: on the program's
    // main window, the largest window shown.
    void focusLargestWindow()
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

    // Windows shown on the screen (a program's message box adds one).
    int shownWindows()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        int shown = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a {};
                if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable)
                    ++shown;
            }
            XFree(children);
        }
        return shown;
    }

    // Places in the focused window.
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
    double m_firstChange = -1;
    int m_frameX = 0;
    int m_frameY = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

inline double peakMegabytes(pid_t pid)
{
    return vx::test::peakMegabytes(std::to_string(pid));
}

// Processor time of a process so far, in clock ticks.
inline long cpuTicks(pid_t pid)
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

inline double ticksToSeconds(long ticks)
{
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The last change of the screen that a program makes before it waits for the user: quiet
// on the screen is not enough while the program still computes (the map of its window may
// come before a long open).
inline double settled(ServerScreen& screen, pid_t program, Clock::time_point t0, int quietMs, int limitMs)
{
    double last = screen.lastChange(t0, quietMs, limitMs);
    for (;;) {
        const long before = cpuTicks(program);
        ::usleep(300000);
        if ((last >= 0 && cpuTicks(program) == before) || since(t0) * 1000 > limitMs)
            return last;
        last = std::max(last, screen.lastChange(t0, quietMs, limitMs));
    }
}

} // namespace vx::test
