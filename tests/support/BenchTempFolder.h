// A benchmark's own temporary folder for its large generated files: removed when the program
// ends and when it is interrupted (SIGINT, SIGTERM, SIGHUP), together with the child
// processes that the benchmark registered.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx::test {

namespace detail {

// Plain arrays, so that a signal handler can use them.
inline char g_benchFolder[4096] = {};
inline pid_t g_benchChildren[8] = {};

inline void endBenchChildren()
{
    for (pid_t& pid : g_benchChildren) {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }
}

inline void removeBenchFolder()
{
    endBenchChildren();
    if (g_benchFolder[0] != '\0') {
        std::error_code ec;
        std::filesystem::remove_all(g_benchFolder, ec);
        g_benchFolder[0] = '\0';
    }
}

inline void onBenchSignal(int sig)
{
    removeBenchFolder();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace detail

// The folder, made on first use under the system's temporary folder.
inline const std::filesystem::path& benchTempFolder(const char* stem)
{
    static const std::filesystem::path folder = [stem] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::snprintf(detail::g_benchFolder, sizeof detail::g_benchFolder, "%s", pattern.c_str());
        std::atexit(detail::removeBenchFolder);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            std::signal(sig, detail::onBenchSignal);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A child process that is ended with the folder's removal unless forgotten first.
inline void registerBenchChild(pid_t pid)
{
    for (pid_t& slot : detail::g_benchChildren) {
        if (slot == 0) {
            slot = pid;
            return;
        }
    }
}

inline void forgetBenchChild(pid_t pid)
{
    for (pid_t& slot : detail::g_benchChildren)
        if (slot == pid)
            slot = 0;
}

// Removes the folder now (the end of main).
inline void removeBenchTempFolder()
{
    detail::removeBenchFolder();
}

} // namespace vx::test
