// What the benchmark programs leave behind: nothing. Files and folders a benchmark
// generates, and the processes it starts that must end before them (an X server, the
// program measured), are listed here and removed when the program ends, also when it is
// interrupted (SIGINT, SIGTERM, SIGHUP): the signal is noted by its handler, a watcher
// thread ends the listed processes and removes the listed paths, and the program then ends
// by that signal as it would have. And helpers to run another program (cat as the
// yardstick) without a shell, so that an interrupt reaches both, and to read a process's
// memory peak. No Qt here: every benchmark can use it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vx::test {

namespace detail {

struct GeneratedPaths {
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
    std::vector<pid_t> children;
    int pipe[2] = { -1, -1 };
};

// Never destroyed: the watcher thread may still look at it while the program ends.
inline GeneratedPaths& generatedPaths()
{
    static GeneratedPaths* g = new GeneratedPaths;
    return *g;
}

inline void removeGenerated()
{
    // One removal at a time: a program that ends while an interrupt's removal is under way
    // (its main thread saw the measured program go) waits for it at its exit.
    static std::mutex* removing = new std::mutex;
    std::lock_guard<std::mutex> busy(*removing);
    std::vector<std::filesystem::path> paths;
    std::vector<pid_t> children;
    {
        std::lock_guard<std::mutex> lock(generatedPaths().mutex);
        paths.swap(generatedPaths().paths);
        children.swap(generatedPaths().children);
    }
    for (pid_t pid : children) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    for (const auto& p : paths) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
    }
}

// Only what is safe in a signal handler: the signal number into the pipe.
inline void noteSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(generatedPaths().pipe[1], &b, 1);
    errno = saved;
}

inline void watchSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        GeneratedPaths& g = generatedPaths();
        std::atexit(removeGenerated);
        if (::pipe2(g.pipe, O_CLOEXEC) != 0)
            return;
        std::thread([] {
            unsigned char sig = 0;
            for (;;) {
                const ssize_t n = ::read(generatedPaths().pipe[0], &sig, 1);
                if (n == 1)
                    break;
                if (n < 0 && errno == EINTR)
                    continue;
                return;
            }
            removeGenerated();
            std::signal(sig, SIG_DFL);
            ::raise(sig);
        }).detach();
        for (int sig : { SIGINT, SIGTERM, SIGHUP }) {
            struct sigaction old {};
            ::sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_IGN)
                continue; // a program started in the background keeps ignoring it
            struct sigaction sa {};
            sa.sa_handler = noteSignal;
            sigemptyset(&sa.sa_mask);
            sa.sa_flags = SA_RESTART;
            ::sigaction(sig, &sa, nullptr);
        }
    });
}

} // namespace detail

// The path (a file or a folder with everything in it) is removed when the program ends or
// is interrupted. List it before creating it, so that a partly written file goes too.
inline void removeWhenDone(const std::filesystem::path& path)
{
    detail::watchSignals();
    std::lock_guard<std::mutex> lock(detail::generatedPaths().mutex);
    auto& paths = detail::generatedPaths().paths;
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

// Taken off the list again: its owner has removed it.
inline void forgetRemoval(const std::filesystem::path& path)
{
    std::lock_guard<std::mutex> lock(detail::generatedPaths().mutex);
    auto& paths = detail::generatedPaths().paths;
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

// A child process that is ended before the listed paths go, unless forgotten first.
inline void endWhenDone(pid_t pid)
{
    detail::watchSignals();
    std::lock_guard<std::mutex> lock(detail::generatedPaths().mutex);
    detail::generatedPaths().children.push_back(pid);
}

// Taken off the list again: its owner has ended it and waited for it.
inline void forgetChild(pid_t pid)
{
    std::lock_guard<std::mutex> lock(detail::generatedPaths().mutex);
    auto& children = detail::generatedPaths().children;
    children.erase(std::remove(children.begin(), children.end(), pid), children.end());
}

// Ends the listed processes and removes the listed paths now (the end of a benchmark's main).
inline void removeGeneratedNow()
{
    detail::removeGenerated();
}

// A path listed for the life of a scope, for objects that remove what they made themselves
// (a temporary folder object) but not when the program is interrupted. Declare it after
// that object, so that it is taken off the list before the object removes the path.
class RemovalOnInterrupt {
public:
    explicit RemovalOnInterrupt(std::filesystem::path path)
        : m_path(std::move(path))
    {
        removeWhenDone(m_path);
    }
    ~RemovalOnInterrupt() { forgetRemoval(m_path); }
    RemovalOnInterrupt(const RemovalOnInterrupt&) = delete;
    RemovalOnInterrupt& operator=(const RemovalOnInterrupt&) = delete;

private:
    std::filesystem::path m_path;
};

// A fresh folder in the temporary folder ("<stem>-XXXXXX"), removed with the object, at the
// program's end or when it is interrupted.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& stem)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
            removeWhenDone(m_path);
        }
    }
    ~BenchFolder()
    {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        forgetRemoval(m_path);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool ok() const { return !m_path.empty(); }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Runs a program found on PATH with its arguments, standard output to /dev/null when
// asked, and waits for it; its exit status, or -1 when it could not be started or ended
// by a signal. No shell: nothing to quote, and the child has the default signal actions.
inline int runProgram(const std::vector<std::string>& args, bool quiet = true)
{
    if (args.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, interrupts;
    sigemptyset(&none);
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &interrupts);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The memory peak of a process ("self" or a process number) in megabytes, 0 when unknown.
inline double peakMegabytes(const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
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

} // namespace vx::test
