// Printing every page of a 1,000,000-record file in paged mode to a PDF. Run from a
// Release build:  bench_viewer_print
// The display window is set to a 1/N of the data so the printout has N pages; the time per
// page should stay flat as N grows. Cat reads the same file for the ratio.
#include "platform/drawing/PainterSurface.h"
#include "viewer/app/GraphPrinting.h"
#include "tests/viewer/engine/BenchFiles.h"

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

fs::path generated() { return vx::viewer::bench::generated(kRecords, "vx-viewer-print-bench"); }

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
    vx::test::RemovalOnInterrupt removal(dir.path().toStdString());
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
    state.counters["peak_MB"] = vx::viewer::bench::peakMegabytes();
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
    vx::test::RemovalOnInterrupt removal(dir.path().toStdString());
    for (auto _ : state)
        saveBitmapFile(picture, dir.path() + "/Preview.bmp");
}
BENCHMARK(WritePreviewFile)->Unit(benchmark::kMillisecond);

// The same file read by cat, for the ratio.
void Cat(benchmark::State& state) { vx::viewer::bench::catFile(state, generated()); }
BENCHMARK(Cat)->Unit(benchmark::kMillisecond);

} // namespace
