// A benchmark's own temporary folder for its large generated files, made on first use and
// removed when the program ends or is interrupted, after the child processes that the
// benchmark registered have ended (see BenchTemp.h).
#pragma once

#include "tests/support/BenchTemp.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vx::test {

inline const std::filesystem::path& benchTempFolder(const char* stem)
{
    static const std::filesystem::path folder = [stem] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        removeWhenDone(pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void registerBenchChild(pid_t pid) { endWhenDone(pid); }
inline void forgetBenchChild(pid_t pid) { forgetChild(pid); }

// Ends the children and removes the folder now (the end of main).
inline void removeBenchTempFolder() { removeGeneratedNow(); }

} // namespace vx::test
