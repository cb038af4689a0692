// Seeded damaged grid files: a saved file cut at every length and with bytes flipped,
// inserted and deleted. A load either refuses the file and leaves the grid as it was, or
// gives a grid whose cells, spans and view can be used without fault.
#include "platform/grid/Grid.h"
#include "platform/grid/GridView.h"

#include "tests/support/Mutate.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <limits>

using vx::Grid;
using vx::GridView;

namespace {

// Two grids with equal lists agree in every property read here. Rows and columns are capped at 40
// and 60 so that huge loaded grids stay quick to describe. Header rows and columns are numbered
// from 1 - count, so two header rows are rows -1 and 0.
QStringList describe(const Grid& g)
{
    QStringList out;
    out << QStringLiteral("%1x%2 h%3/%4 e%5").arg(g.rowCount()).arg(g.columnCount()).arg(g.headerRowCount())
               .arg(g.headerColumnCount()).arg(g.isEditable());
    const int rows = std::min(g.rowCount(), 40), cols = std::min(g.columnCount(), 60);
    for (int r = 1 - g.headerRowCount(); r <= rows; ++r) {
        out << QStringLiteral("row %1 %2 %3").arg(r).arg(g.isRowHidden(r)).arg(g.rowHeight(r));
        for (int c = 1 - g.headerColumnCount(); c <= cols; ++c)
            out << QStringLiteral("%1,%2 [%3] %4 %5 %6 %7 %8 %9 %10")
                       .arg(r).arg(c).arg(g.text(r, c)).arg(g.backColor(r, c)).arg(g.foreColor(r, c))
                       .arg(int(g.cellType(r, c))).arg(g.comboItems(r, c).join('|')).arg(g.comboIndex(r, c))
                       .arg(g.isCellLocked(r, c)).arg(g.cellPicture(r, c).width());
    }
    for (int c = 1 - g.headerColumnCount(); c <= cols; ++c)
        out << QStringLiteral("col %1 %2 %3").arg(c).arg(g.isColumnHidden(c)).arg(g.columnWidth(c));
    for (const auto& s : g.spans())
        out << QStringLiteral("span %1 %2 %3 %4").arg(s.row).arg(s.column).arg(s.rowSpan).arg(s.columnSpan);
    return out;
}

// A small grid with something of every kind the file holds.
QByteArray savedGrid(const QString& path)
{
    Grid g;
    g.setColumnCount(6);
    g.setRowCount(3);
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(2);
    g.setText(0, 1, QStringLiteral("CH 1"));
    g.addSpan(0, 1, 1, 3);
    g.setText(-1, 2, QStringLiteral("ALM2"));
    g.setText(1, 0, QStringLiteral("ON/OFF"));
    g.setText(2, 5, QStringLiteral("-12.5"));
    g.setText(3, 6, QStringLiteral("한글"));
    g.setBackColor(1, 5, 0x00FF00);
    g.setForeColor(2, 4, 0x0000FF);
    g.setBlockBackColor(2, 1, 2, 6, 0xC0FFC0);
    g.setOddEvenRowColors(0x111111, 0x222222, 0x333333, 0x444444);
    g.setRowHidden(2, true);
    g.setColumnHidden(3, true);
    g.setColumnWidth(2, 4.5);
    g.setRowHeight(-1, 18.5);
    g.setCellType(1, 2, Grid::CellType::ComboBox);
    g.setComboItems(1, 2, {QStringLiteral("a"), QStringLiteral("b")});
    g.setCellType(1, 3, Grid::CellType::CheckBox);
    g.setCellLocked(1, 4, true);
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    g.setCellType(3, 1, Grid::CellType::Picture);
    g.setCellPicture(3, 1, picture);
    EXPECT_TRUE(g.saveToFile(path));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// True only when the file was opened, truncated and every byte written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// Every proper prefix, from 0 bytes to one short of the whole, must be refused. The size check
// makes sure there are more than 100 such cuts.
TEST(GridFileRobustness, CutAtEveryLengthIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    const QByteArray good = savedGrid(dir.filePath(QStringLiteral("good.grd")));
    ASSERT_GT(good.size(), 100);
    const QString path = dir.filePath(QStringLiteral("cut.grd"));
    Grid g(2, 2);
    g.setText(1, 1, QStringLiteral("kept"));
    const QStringList before = describe(g);
    for (qsizetype n = 0; n < good.size(); ++n) {
        ASSERT_TRUE(writeBytes(path, good.left(n)));
        // The same grid is reused for every cut, so one partial load that changed anything would
        // show in every later comparison.
        ASSERT_FALSE(g.loadFromFile(path)) << n;
        ASSERT_EQ(describe(g), before) << n;
    }
    ASSERT_TRUE(writeBytes(path, good));
    EXPECT_TRUE(g.loadFromFile(path));
}

TEST(GridFileRobustness, DamagedFilesLoadWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QByteArray good = savedGrid(dir.filePath(QStringLiteral("good.grd")));
    const QString path = dir.filePath(QStringLiteral("bad.grd"));
    // A fixed seed makes the 3000 damaged copies the same on every run.
    vx::test::Mutator m(0x6a1d01);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        vx::test::Bytes b(good.begin(), good.end());
        m.mutate(b, 3);
        ASSERT_TRUE(writeBytes(path, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()))));
        // A fresh grid with known contents each round, so that a refused load can be checked
        // against its state before.
        Grid g(2, 2);
        g.setText(1, 1, QStringLiteral("kept"));
        g.setBackColor(2, 2, 0x0000FF);
        const QStringList before = describe(g);
        if (!g.loadFromFile(path)) {
            ASSERT_EQ(describe(g), before) << i;
            continue;
        }
        ++loaded;
        EXPECT_LE(g.rowCount(), Grid::MaxRows);
        EXPECT_LE(g.columnCount(), Grid::MaxColumns);
        (void)describe(g);
        // Whatever was loaded saves and loads back to the same grid.
        const QString again = dir.filePath(QStringLiteral("again.grd"));
        // Whatever was loaded must save and reload to an equal description; otherwise the loaded
        // grid holds something its own saver cannot write.
        ASSERT_TRUE(g.saveToFile(again));
        Grid back;
        ASSERT_TRUE(back.loadFromFile(again)) << i;
        EXPECT_EQ(describe(back), describe(g)) << i;
        // A view shows it.
        if (g.rowCount() <= 1000 && g.columnCount() <= 1000) {
            // The view is only built for grids of at most 1000 by 1000. grab() forces a full
            // paint, and cellRect is asked for header cells as well as body cells.
            GridView view(&g);
            view.resize(400, 300);
            (void)view.grab();
            for (int r = 1 - g.headerRowCount(); r <= std::min(g.rowCount(), 8); ++r)
                for (int c = 1 - g.headerColumnCount(); c <= std::min(g.columnCount(), 8); ++c)
                    (void)view.cellRect(r, c);
        }
    }
    EXPECT_GT(loaded, 0); // some damage (a changed text or colour) still loads
}

TEST(GridFileRobustness, ExtremeSizesAndSpansFromAFileShowWithoutFault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edge.grd"));
    const QByteArray good = savedGrid(path);
    // The file ends with the one span (row, column, row span, column span) and the end mark.
    const qsizetype spanAt = good.size() - 20;
    // Writes v high byte first: byte k gets bits 24 - 8k, so 1 becomes 00 00 00 01 and -1 becomes
    // FF FF FF FF.
    auto put32 = [](QByteArray& b, qsizetype at, qint32 v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = char(quint32(v) >> (24 - 8 * k));
    };
    // Values around zero and the header numbers, the saved column count (6) and one past it (7),
    // the grid limits, and the int extremes.
    static constexpr qint32 kInts[] = {-3, -2, -1, 0, 1, 2, 3, 6, 7, Grid::MaxRows, Grid::MaxColumns, INT_MAX, INT_MIN};
    static constexpr double kSizes[] = {0.0, -0.0, 1e-300, 4.5, 1e9, 1e300, std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};
    vx::test::Mutator m(0x6a1d02);
    for (int i = 0; i < 300; ++i) {
        QByteArray b = good;
        for (int k = 0; k < 4; ++k)
            put32(b, spanAt + 4 * k, kInts[m.below(std::size(kInts))]);
        ASSERT_TRUE(writeBytes(path, b));
        Grid g;
        if (!g.loadFromFile(path))
            continue;
        // Sizes a file can hold as well: any double.
        g.setRowHeight(-1, kSizes[m.below(std::size(kSizes))]);
        g.setRowHeight(0, kSizes[m.below(std::size(kSizes))]);
        g.setRowHeight(1, kSizes[m.below(std::size(kSizes))]);
        g.setColumnWidth(-1, kSizes[m.below(std::size(kSizes))]);
        g.setColumnWidth(0, kSizes[m.below(std::size(kSizes))]);
        g.setColumnWidth(2, kSizes[m.below(std::size(kSizes))]);
        ASSERT_TRUE(g.saveToFile(path));
        Grid back;
        ASSERT_TRUE(back.loadFromFile(path)) << i;
        // Laid out (painting headers thousands of pixels across is left to the damaged-file
        // test, where sizes stay ordinary).
        GridView view(&back);
        view.resize(300, 200);
        (void)view.sizeHint();
        (void)view.horizontalHeader()->sizeHint();
        (void)view.verticalHeader()->sizeHint();
        for (int r = -2; r <= 4; ++r)
            for (int c = -1; c <= 7; ++c)
                (void)view.cellRect(r, c);
        // Whatever the stored size, the pixel conversions must stay within 0..32767 (or below
        // 32767 for widths).
        EXPECT_GE(view.pointsToPixels(back.rowHeight(1)), 0);
        EXPECT_LE(view.pointsToPixels(back.rowHeight(1)), 32767);
        EXPECT_LE(view.charUnitsToPixels(back.columnWidth(2)), 32767);
    }
}
