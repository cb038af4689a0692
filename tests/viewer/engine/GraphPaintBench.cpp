// The full-view paint of large files, and open plus first paint against reading the file
// with cat. Run from a Release build:
//   bench_viewer_graph --benchmark_filter=1M     (1,000,000 records x 12 channels)
//   bench_viewer_graph --benchmark_filter=2GB    (31,500,000 records, a 2 GB file)
// Report open + first paint as a ratio to Cat of the same file in the same run; the peak
// memory comes from /usr/bin/time -v of one run (the counter peak_MB gives it too).
// The files are generated into the temporary folder and deleted at exit.
#include "platform/drawing/PainterSurface.h"
#include "viewer/engine/ViewProcess.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

// Text needs the font machinery of a GUI application.
void ensureApp()
{
    static std::unique_ptr<QGuiApplication> app;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_viewer_graph";
        static char* argv[] = { name, nullptr };
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
}

void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// n records one second apart from 2025/01/01, 12 channels of slow waves with noise.
fs::path generated(std::uint64_t n)
{
    static std::map<std::uint64_t, fs::path> files;
    if (auto it = files.find(n); it != files.end())
        return it->second;
    const fs::path path = fs::temp_directory_path() / ("vx-viewer-graph-bench-" + std::to_string(n) + ".vxg");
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
            const float v = static_cast<float>(50 + 40 * std::sin(static_cast<double>(k) / (5000.0 + 700 * c) + c)
                                               + static_cast<double>(noise >> 24) / 64.0);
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
    if (files.empty())
        std::atexit([] {
            for (const auto& [count, p] : files)
                fs::remove(p);
        });
    files[n] = path;
    return path;
}

void scaleAll(mdlViewProcess& g)
{
    for (int c = 0; c < kChannelSlots; ++c) {
        std::snprintf(g.m_channels[c].szScaleMax, sizeof g.m_channels[c].szScaleMax, "100");
        std::snprintf(g.m_channels[c].szScaleMin, sizeof g.m_channels[c].szScaleMin, "0");
        g.m_crChannel[c] = 0x101010 * (c + 1);
    }
}

void paint(mdlViewProcess& g, QImage& image)
{
    image.fill(Qt::white);
    QPainter p(&image);
    vx::drawing::PainterSurface s(p);
    g.m_nDrawRequest = kDrawFull;
    g.DrawGraph(s, { 0, 0, image.width(), image.height() });
}

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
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

// The full view of the whole file at 1600 x 1000, the file already open.
void fullViewPaint(benchmark::State& state, std::uint64_t n)
{
    ensureApp();
    const fs::path path = generated(n);
    mdlViewProcess g;
    if (!g.OpenDataFile(path.string())) {
        state.SkipWithError("open failed");
        return;
    }
    scaleAll(g);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state)
        paint(g, image);
    state.counters["records"] = static_cast<double>(n);
}

// Open and the first paint together.
void openAndPaint(benchmark::State& state, std::uint64_t n)
{
    ensureApp();
    const fs::path path = generated(n);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        mdlViewProcess g;
        if (!g.OpenDataFile(path.string())) {
            state.SkipWithError("open failed");
            break;
        }
        scaleAll(g);
        paint(g, image);
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

// The yardstick: cat of the same file to /dev/null.
void catFile(benchmark::State& state, std::uint64_t n)
{
    const fs::path path = generated(n);
    const std::string command = "cat '" + path.string() + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_Cat1M(benchmark::State& s) { catFile(s, 1'000'000); }
void BM_OpenPaint1M(benchmark::State& s) { openAndPaint(s, 1'000'000); }
void BM_FullViewPaint1M(benchmark::State& s) { fullViewPaint(s, 1'000'000); }
void BM_Cat2GB(benchmark::State& s) { catFile(s, 31'500'000); }
void BM_OpenPaint2GB(benchmark::State& s) { openAndPaint(s, 31'500'000); }
void BM_FullViewPaint2GB(benchmark::State& s) { fullViewPaint(s, 31'500'000); }

} // namespace

BENCHMARK(BM_Cat1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPaint1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullViewPaint1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cat2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPaint2GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullViewPaint2GB)->Unit(benchmark::kMillisecond);
