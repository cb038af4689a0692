// The grid file loader trusts nothing it reads: counts and sizes are bounded by the rest of
// the file and by the grid's limits, spans must obey the grid's own span rules, and sizes
// are capped. A file asking for more is refused and the grid stays as it was. The files
// here are written field by field in the file layout (not by Grid::saveToFile), the way a
// damaged or hostile file would come.
#include "platform/grid/Grid.h"
#include "platform/grid/GridView.h"

#include "tests/support/Mutate.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>

using vx::Grid;

namespace {

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct CellRecord {
    qint32 row, column;
    QString text;
};
struct SpanRecord {
    qint32 row, column, rowSpan, columnSpan;
};

// A grid file: header, settings, column and row records (none), cells, spans, end mark.
struct FileParts {
    qint32 rows = 3, columns = 4, headerRows = 1, headerColumns = 1;
    double defaultWidth = 8.0, defaultHeight = 12.0;
    QList<CellRecord> cells;
    quint32 statedCells = 0xFFFFFFFF; // the count written; all-ones: cells.size()
    QList<SpanRecord> spans;
    std::function<void(QDataStream&)> columnRecords; // writes count and records
};

QByteArray build(const FileParts& f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData("VXGRID", 6);
    out << quint16(0x1A0A) << quint32(1);
    out << f.rows << f.columns << f.headerRows << f.headerColumns << true << true << true
        << quint32(0xFFFFFF) << quint32(0) << false << quint32(0xFFFFFF) << quint32(0) << quint32(0xFFFFFF)
        << quint32(0) << f.defaultWidth << f.defaultHeight;
    if (f.columnRecords)
        f.columnRecords(out);
    else
        out << quint32(0);
    out << quint32(0); // row records
    out << (f.statedCells == 0xFFFFFFFF ? quint32(f.cells.size()) : f.statedCells);
    for (const CellRecord& c : f.cells)
        out << c.row << c.column << c.text << quint8(0) << quint8(0);
    out << quint32(f.spans.size());
    for (const SpanRecord& s : f.spans)
        out << s.row << s.column << s.rowSpan << s.columnSpan;
    out << quint32(0x56584745);
    return bytes;
}

class GridLoader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("g.grd"));
    Grid grid {2, 2};

    void SetUp() override { reset(); }
    void reset()
    {
        grid.setRowCount(2);
        grid.setColumnCount(2);
        grid.setHeaderRowCount(1);
        grid.setHeaderColumnCount(1);
        for (const Grid::Span& s : grid.spans())
            grid.removeSpan(s.row, s.column);
        grid.setText(1, 1, QStringLiteral("kept"));
    }
    bool load(const QByteArray& bytes)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        return grid.loadFromFile(path);
    }
    void expectUnchanged()
    {
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.columnCount(), 2);
        EXPECT_EQ(grid.text(1, 1), QStringLiteral("kept"));
        EXPECT_TRUE(grid.spans().isEmpty());
    }
};

} // namespace

TEST_F(GridLoader, WellFormedFileLoads)
{
    FileParts f;
    f.cells = {{1, 1, QStringLiteral("a")}, {3, 4, QStringLiteral("b")}, {0, 2, QStringLiteral("H")}};
    f.spans = {{1, 2, 2, 2}};
    ASSERT_TRUE(load(build(f)));
    EXPECT_EQ(grid.text(3, 4), QStringLiteral("b"));
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("H"));
    ASSERT_EQ(grid.spans().size(), 1);
}

// Some thousand cell records in the last of 65536 columns, one per row: each row would hold
// 65536 cells, gigabytes from a file of tens of kilobytes.
TEST_F(GridLoader, CellsFarRightInManyRowsAreRefused)
{
    FileParts f;
    f.rows = 3000;
    f.columns = Grid::MaxColumns;
    for (int r = 1; r <= 3000; ++r)
        f.cells.append({r, Grid::MaxColumns, QString()});
    const QByteArray bytes = build(f);
    EXPECT_LT(bytes.size(), 64 * 1024);
    const long peakBefore = peakResidentKiB();
    EXPECT_FALSE(load(bytes));
    expectUnchanged();
    // Refused before the rows are made: the peak of the process barely moves.
    EXPECT_LT(peakResidentKiB() - peakBefore, 256 * 1024);
}

TEST_F(GridLoader, CountsTheFileCannotHoldAreRefused)
{
    FileParts cells;
    cells.cells = {{1, 1, QStringLiteral("a")}};
    cells.statedCells = 50'000'000;
    EXPECT_FALSE(load(build(cells)));
    expectUnchanged();

    FileParts columns;
    columns.columnRecords = [](QDataStream& out) { out << quint32(4); }; // four records, none there
    EXPECT_FALSE(load(build(columns)));
    expectUnchanged();

    // A text whose stated length runs past the end of the file.
    FileParts text;
    text.cells = {{1, 1, QStringLiteral("abc")}};
    QByteArray bytes = build(text);
    const qsizetype at = bytes.indexOf(QByteArray("\x00\x00\x00\x06\x00\x61", 6));
    ASSERT_GT(at, 0);
    bytes[at] = char(0x7F);
    EXPECT_FALSE(load(bytes));
    expectUnchanged();
}

// Spans are taken only as addSpan would make them.
TEST_F(GridLoader, SpansTheGridWouldRefuseAreRefused)
{
    const QList<QList<SpanRecord>> bad = {
        {{1, 1, 2, 2}, {2, 2, 2, 2}},  // overlapping
        {{0, 1, 4, 1}},                // from the column headers into the data
        {{1, 0, 1, 3}},                // from the row headers into the data
        {{0, 0, 1, 2}},                // the corner
        {{1, 1, 0, 1}},                // empty
        {{4, 1, 1, 2}},                // outside the grid
        {{1, 1, Grid::MaxRows + 1, 1}}, // beyond the grid's limits
    };
    for (const auto& spans : bad) {
        FileParts f;
        f.spans = spans;
        EXPECT_FALSE(load(build(f))) << spans.first().row << "," << spans.first().column;
        expectUnchanged();
        reset();
    }
}

TEST_F(GridLoader, SizesFromAFileAreCappedAtSanePixelLimits)
{
    FileParts f;
    f.defaultWidth = 1e9;
    f.defaultHeight = 1e12;
    f.columnRecords = [](QDataStream& out) { out << quint32(1) << qint32(2) << double(5e8) << false; };
    ASSERT_TRUE(load(build(f)));
    EXPECT_LE(grid.columnWidth(1), 255.0);
    EXPECT_LE(grid.columnWidth(2), 255.0);
    EXPECT_LE(grid.rowHeight(1), 409.0);
    // A view paints it at ordinary cost.
    vx::GridView view(&grid);
    view.resize(300, 200);
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());

    FileParts nan;
    nan.columnRecords = [](QDataStream& out) {
        out << quint32(1) << qint32(1) << std::numeric_limits<double>::quiet_NaN() << false;
    };
    reset();
    EXPECT_FALSE(load(build(nan)));
}

// A seeded fuzz of the loader with well-formed framing and wild fields: every load is
// either refused with the grid unchanged or gives a grid within the limits.
TEST_F(GridLoader, SeededFuzzOfFieldsStaysWithinBounds)
{
    vx::test::Mutator m(0x6a1d03);
    static constexpr qint32 kInts[] = {-3, -1, 0, 1, 2, 3, 7, 100, 65535, Grid::MaxColumns, Grid::MaxRows, 0x7FFFFFFF};
    for (int i = 0; i < 300; ++i) {
        FileParts f;
        // A grid of the most rows is costly to make, whatever follows: seldom.
        f.rows = m.chance(3) ? Grid::MaxRows : kInts[m.below(std::size(kInts) - 2)];
        f.columns = kInts[m.below(std::size(kInts))];
        f.headerRows = 1 + int(m.below(3));
        f.headerColumns = 1 + int(m.below(2));
        const int cells = int(m.below(40));
        for (int k = 0; k < cells; ++k)
            f.cells.append({kInts[m.below(std::size(kInts))], kInts[m.below(std::size(kInts))], QStringLiteral("x")});
        const int spans = int(m.below(4));
        for (int k = 0; k < spans; ++k)
            f.spans.append({kInts[m.below(std::size(kInts))] % 5, kInts[m.below(std::size(kInts))] % 5,
                            kInts[m.below(std::size(kInts))], kInts[m.below(std::size(kInts))]});
        QByteArray bytes = build(f);
        if (m.chance(30)) {
            vx::test::Bytes b(bytes.begin(), bytes.end());
            m.mutate(b, 2);
            bytes = QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        }
        Grid g(2, 2);
        g.setText(1, 1, QStringLiteral("kept"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        if (!g.loadFromFile(path)) {
            ASSERT_EQ(g.rowCount(), 2) << i;
            ASSERT_EQ(g.text(1, 1), QStringLiteral("kept")) << i;
            continue;
        }
        EXPECT_LE(g.rowCount(), Grid::MaxRows);
        EXPECT_LE(g.columnCount(), Grid::MaxColumns);
        EXPECT_LE(g.columnWidth(1), 255.0);
        EXPECT_LE(g.rowHeight(1), 409.0);
        // Every span the grid holds is one addSpan accepts on a copy without it.
        for (const Grid::Span& s : g.spans()) {
            Grid probe(std::min(g.rowCount(), 10), std::min(g.columnCount(), 10));
            probe.setHeaderRowCount(g.headerRowCount());
            probe.setHeaderColumnCount(g.headerColumnCount());
            if (s.row <= probe.rowCount() && s.column <= probe.columnCount()) {
                EXPECT_TRUE(probe.addSpan(s.row, s.column, s.rowSpan, s.columnSpan));
            }
        }
    }
}
