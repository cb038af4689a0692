// What the viewer's benchmarks share: a GUI application for the fonts, generated data
// files of n records (deleted at exit, also when the program is interrupted) and the
// process's memory peak.
#pragma once

#include "tests/support/BenchTemp.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx::viewer::bench {

namespace fs = std::filesystem;

// Text needs the font machinery of a GUI application. Never destroyed: taken down from the
// exit handlers, after Qt's own globals, it would crash the program's end.
inline void ensureApp()
{
    static QGuiApplication* app = nullptr;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vx_viewer_bench";
        static char* argv[] = { name, nullptr };
        app = new QGuiApplication(argc, argv);
    }
}

inline void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// What the records hold: slow waves with noise, or (a damaged file) every value infinite,
// the sign changing from record to record.
enum class Values { Waves, Infinities };

// n records one second apart from 2025/01/01, 12 channels of the given values.
inline fs::path generated(std::uint64_t n, const std::string& stem, Values values = Values::Waves)
{
    static std::map<fs::path, bool> files;
    const fs::path path = fs::temp_directory_path()
                          / (stem + "-" + std::to_string(n) + (values == Values::Infinities ? "-inf" : "") + ".vxg");
    if (files.count(path))
        return path;
    vx::test::removeWhenDone(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> header(512, 0);
    const char sig[] = "VX300 LOG DATA";
    std::copy(sig, sig + 14, header.begin());
    header[16] = 2;
    out.write(reinterpret_cast<const char*>(header.data()), 512);
    static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    int y = 2025, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    std::vector<std::uint8_t> block;
    block.reserve(65536 * 64);
    std::uint32_t noise = 12345;
    for (std::uint64_t k = 0; k < n; ++k) {
        std::uint8_t rec[64] = {};
        putBE32(rec, static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26));
        for (int c = 0; c < 12; ++c) {
            noise = noise * 1664525u + 1013904223u;
            float v = static_cast<float>(50 + 40 * std::sin(static_cast<double>(k) / (5000.0 + 700 * c) + c)
                                         + static_cast<double>(noise >> 24) / 64.0);
            if (values == Values::Infinities)
                v = k % 2 ? -INFINITY : INFINITY;
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            putBE32(rec + 4 + 4 * c, b);
        }
        block.insert(block.end(), rec, rec + 64);
        if (block.size() >= 65536 * 64) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
        if (++s == 60 && (s = 0, ++mi == 60) && (mi = 0, ++h == 24) && (h = 0, ++d > kDays[mo - 1] + (mo == 2 && y % 4 == 0)))
            if (d = 1, ++mo == 13)
                mo = 1, ++y;
    }
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.close();
    files[path] = true;
    return path;
}

// The yardstick the figures are given against: cat of the same file to /dev/null.
inline void catFile(benchmark::State& state, const fs::path& path)
{
    for (auto _ : state)
        if (vx::test::runProgram({ "cat", path.string() }) != 0)
            state.SkipWithError("cat failed");
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

using vx::test::peakMegabytes;

} // namespace vx::viewer::bench
