// Printing every page of a 1,000,000-record file in paged mode to a PDF. Run from a
// Release build:  bench_viewer_print
// The display window is set to a 1/N of the data so the printout has N pages; the time per
// page should stay flat as N grows. Cat reads the same file for the ratio.
#include "platform/drawing/PainterSurface.h"
#include "viewer/app/GraphPrinting.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kRecords = 1000000;

void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Records one second apart from 2025/01/01 (under 12 days, so no month change), 12
// channels of slow waves with noise.
fs::path generated()
{
    static fs::path path;
    if (!path.empty())
        return path;
    path = fs::temp_directory_path() / "vx-viewer-print-bench.vxg";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> header(512, 0);
    const char sig[] = "VX300 LOG DATA";
    std::copy(sig, sig + 14, header.begin());
    header[16] = 2;
    out.write(reinterpret_cast<const char*>(header.data()), 512);
    std::vector<std::uint8_t> all(kRecords * 64, 0);
    std::uint32_t noise = 12345;
    for (std::uint64_t k = 0; k < kRecords; ++k) {
        std::uint8_t* rec = all.data() + k * 64;
        const int s = static_cast<int>(k % 60), mi = static_cast<int>(k / 60 % 60), h = static_cast<int>(k / 3600 % 24),
                  d = 1 + static_cast<int>(k / 86400);
        putBE32(rec, static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | 1 << 22 | 25 << 26));
        for (int c = 0; c < 12; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const float v = static_cast<float>(50 + 40 * std::sin(static_cast<double>(k) / (5000.0 + 700 * c) + c)
                                               + static_cast<double>(noise >> 24) / 64.0);
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            putBE32(rec + 4 + 4 * c, b);
        }
    }
    out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
    std::atexit([] { fs::remove(path); });
    return path;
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

struct Loaded {
    std::unique_ptr<QApplication> app;
    mdlViewProcess g;
    MemoryScrollBars bars;
    bool ok = false;
};

// Never destroyed: the application object cannot be taken down at exit, after Qt's own
// globals are gone.
Loaded& loaded()
{
    static Loaded* f = nullptr;
    if (!f) {
        f = new Loaded;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_viewer_print";
        static char* argv[] = { name, nullptr };
        f->app = std::make_unique<QApplication>(argc, argv);
        mdlViewProcess& g = f->g;
        f->ok = g.OpenDataFile(generated().string());
        for (int c = 0; c < vx::viewer::kChannelSlots; ++c) {
            std::snprintf(g.m_channels[c].szScaleMax, sizeof g.m_channels[c].szScaleMax, "100");
            std::snprintf(g.m_channels[c].szScaleMin, sizeof g.m_channels[c].szScaleMin, "0");
            g.m_crChannel[c] = 0x101010 * (c + 1);
            g.m_bChannelVisible[c] = true;
        }
        g.m_pScrollBars = &f->bars;
        QImage screen(1600, 1000, QImage::Format_RGB32);
        QPainter p(&screen);
        vx::drawing::PainterSurface s(p);
        g.DrawGraph(s, { 0, 0, 1600, 1000 }); // the zoom stack
    }
    return *f;
}

void PrintAllPages(benchmark::State& state)
{
    Loaded& f = loaded();
    if (!f.ok || !f.g.HasZoomStack())
        return state.SkipWithError("open failed");
    const int pages = static_cast<int>(state.range(0));
    ZoomLevel& z = f.g.Level(0);
    z.dDispStart = z.dDataStart;
    z.dDispEnd = z.dDataStart + (z.dDataEnd - z.dDataStart) / pages;
    f.g.m_nActiveZoomMode = kZoomModeX;
    const int count = f.g.GetPrintPageCount();
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + "/print.pdf");
        printer.setPageOrientation(QPageLayout::Landscape);
        printGraphPages(printer, f.g, QSize(1600, 1000), 1, count, dir.path() + "/Preview.bmp");
    }
    state.counters["pages"] = count;
    state.counters["ms_per_page"] = benchmark::Counter(static_cast<double>(count) * 1e-3,
                                                       benchmark::Counter::kIsIterationInvariantRate
                                                           | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(PrintAllPages)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The parts of one page of the one-page printout: the picture, the preview file.
void RenderPicture(benchmark::State& state)
{
    Loaded& f = loaded();
    if (!f.ok || !f.g.HasZoomStack())
        return state.SkipWithError("open failed");
    ZoomLevel& z = f.g.Level(0);
    z.dDispStart = z.dDataStart;
    z.dDispEnd = z.dDataEnd;
    f.g.m_nActiveZoomMode = kZoomModeX;
    for (auto _ : state) {
        mdlViewProcess::PrintJob job;
        benchmark::DoNotOptimize(renderPrintPicture(f.g, QSize(1600, 1000), job));
    }
}
BENCHMARK(RenderPicture)->Unit(benchmark::kMillisecond);

void WritePreviewFile(benchmark::State& state)
{
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QTemporaryDir dir;
    for (auto _ : state)
        saveBitmapFile(picture, dir.path() + "/Preview.bmp");
}
BENCHMARK(WritePreviewFile)->Unit(benchmark::kMillisecond);

// Reading the same file, for the ratio.
void Cat(benchmark::State& state)
{
    const fs::path path = generated();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        }
    }
}
BENCHMARK(Cat)->Unit(benchmark::kMillisecond);

} // namespace
