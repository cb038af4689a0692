// Filling the two big grids: the viewer's data list (86,400 x 13) and the frame log
// (1000 x 512), hidden (no view) and shown in a view.
#include "platform/grid/Grid.h"
#include "platform/grid/GridView.h"
#include "tests/support/BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using vx::Grid;

namespace {

// Texts prepared beforehand, so that the figures are the grid's.
const QList<QString>& texts()
{
    // Built once: 256 texts such as "00.5" and "AB.5" (from i = 171), picked by the low byte of
    // row plus column.
    static const QList<QString> t = [] {
        QList<QString> out;
        for (int i = 0; i < 256; ++i)
            out << QString::asprintf("%02X", i) + QStringLiteral(".5");
        return out;
    }();
    return t;
}

// Each iteration starts with a fresh grid, so every timing covers a full fill. A shown view is
// attached before filling, so that it sees every change. Rows are either sized at once or appended
// one per row.
void fill(benchmark::State& state, int rows, int columns, bool withView, bool appendRows)
{
    vx::test::benchApp("bench_grid");
    const auto& t = texts();
    for (auto _ : state) {
        Grid g;
        std::unique_ptr<vx::GridView> view;
        if (withView) {
            view = std::make_unique<vx::GridView>(&g);
            view->resize(800, 600);
            view->show();
        }
        g.setColumnCount(columns);
        if (!appendRows)
            g.setRowCount(rows);
        // Cells are numbered from 1, so the last cell written is (rows, columns).
        for (int r = 1; r <= rows; ++r) {
            if (appendRows)
                g.appendRow();
            for (int c = 1; c <= columns; ++c)
                g.setText(r, c, t[(r + c) & 0xFF]);
        }
        // Runs inside the timed loop, so view work queued by the fill is part of the figure.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(g.text(rows, columns));
    }
    // Items are cells, so the rate reads as cells per second.
    state.SetItemsProcessed(state.iterations() * rows * columns);
}

void BM_DataList_NoView(benchmark::State& s) { fill(s, 86'400, 13, false, false); }
void BM_DataList_View(benchmark::State& s) { fill(s, 86'400, 13, true, false); }
void BM_DataList_AppendRows_View(benchmark::State& s) { fill(s, 86'400, 13, true, true); }
void BM_FrameLog_NoView(benchmark::State& s) { fill(s, 1000, 512, false, false); }
void BM_FrameLog_View(benchmark::State& s) { fill(s, 1000, 512, true, false); }
void BM_FrameLog_AppendRows_View(benchmark::State& s) { fill(s, 1000, 512, true, true); }

// The frame log in use: one row appended, coloured and filled per frame, the event loop
// running between frames.
void BM_FrameLog_RowPerFrame_View(benchmark::State& state)
{
    vx::test::benchApp("bench_grid");
    const auto& t = texts();
    // The grid starts with no rows. After 1000 rows it is emptied, so each iteration costs one row
    // in a log of frame-log size.
    Grid g(0, 512);
    vx::GridView view(&g);
    view.resize(800, 600);
    view.show();
    int n = 0;
    for (auto _ : state) {
        if (g.rowCount() >= 1000)
            g.setRowCount(0);
        const int r = g.appendRow();
        g.setText(r, 0, QStringLiteral("RX"));
        // The colour covers every column of the row, while only 64 of the 512 columns get text.
        g.setBlockBackColor(r, 1, r, g.columnCount(), 0xC0FFC0);
        for (int c = 1; c <= 64; ++c)
            g.setText(r, c, t[(n + c) & 0xFF]);
        QCoreApplication::processEvents();
        ++n;
    }
}

// The grid is filled once outside the timed loop, so only the reads are timed. Summing the text
// sizes keeps the reads from being optimised away.
void BM_Read_DataList(benchmark::State& state)
{
    Grid g(86'400, 13);
    const auto& t = texts();
    for (int r = 1; r <= 86'400; ++r)
        for (int c = 1; c <= 13; ++c)
            g.setText(r, c, t[(r + c) & 0xFF]);
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r = 1; r <= 86'400; ++r)
            for (int c = 1; c <= 13; ++c)
                total += g.text(r, c).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 86'400 * 13);
}

} // namespace

// Unit sets only the unit in which results are reported.
BENCHMARK(BM_DataList_NoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataList_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataList_AppendRows_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLog_NoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLog_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLog_AppendRows_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLog_RowPerFrame_View)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read_DataList)->Unit(benchmark::kMillisecond);
