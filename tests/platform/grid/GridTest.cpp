// The grid as a store: addressing, texts, sizes, colours, rows, spans, cell types, files.
#include "platform/grid/Grid.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <climits>

using vx::Grid;

namespace {

// Builds six UTF-16 units, A, NUL, B, NUL, NUL and C. The explicit length keeps the embedded NULs
// instead of stopping at the first one. The same string serves the text, file, model and peer
// tests.
QString withNuls() { return QString::fromUtf16(u"A\0B\0\0C", 6); }

// The name goes into each failure message so a failing entry of the table can be told apart.
struct TextCase
{
    const char* name;
    QString text;
};

// The loops start at 0, so header row 0 and row-header column 0 are checked along with every data
// cell of the 5 x 4 grid.
TEST(GridText, NeverWrittenCellsReadEmpty)
{
    Grid g(5, 4);
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 4; ++c)
            EXPECT_EQ(g.text(r, c), QString()) << r << "," << c;
}

TEST(GridText, TextsReadBackExactly)
{
    // Each text must come back unchanged in content and in length. The Latin-1 entry gives the
    // three code points U+00B0, U+00FF and U+0080, not raw bytes.
    const TextCase cases[] = {
        {"plain", QStringLiteral("OK")},
        {"blanks kept", QStringLiteral("  F/W   Version")},
        {"embedded NULs", withNuls()},
        {"only a NUL", QString(QChar(0))},
        {"bytes above 0x7F", QString::fromLatin1("\xB0\xFF\x80", 3)},
        {"korean", QStringLiteral("통신상태")},
        {"long", QString(5000, QChar('x'))},
    };
    Grid g(3, 600);
    for (const auto& c : cases) {
        g.setText(2, 513, c.text);
        EXPECT_EQ(g.text(2, 513), c.text) << c.name;
        EXPECT_EQ(g.text(2, 513).size(), c.text.size()) << c.name;
    }
    // Writing an empty string is how a cell is emptied; afterwards it reads the same as a
    // never-written one.
    g.setText(2, 513, QString());
    EXPECT_EQ(g.text(2, 513), QString());
}

struct CellCase
{
    int row;
    int column;
};

// With two header rows the valid rows are -1 to 4 and the columns 0 to 3. -1000 is the long number
// of row 0 but lands outside through column 4. -998 names a third header row this grid lacks. -997
// and -1001 fall outside the long-number range of -1000 to -998.
TEST(GridText, OutsideTheGridReadsEmptyAndWritesNothing)
{
    // 4 x 3 grid with two header rows and one row-header column.
    const CellCase outside[] = {
        {5, 1}, {1, 4}, {5, 4}, {-2, 1}, {1, -1}, {0, -1}, {-1, -1},
        {INT_MAX, 1}, {1, INT_MAX}, {INT_MIN, 1}, {1, INT_MIN}, {-998, 1}, {-997, 2},
        {-1001, 1}, {-1000, 4},
    };
    Grid g(4, 3);
    g.setHeaderRowCount(2);
    // The far corner holds a known text so the loop can show that writes outside did not disturb
    // stored cells.
    g.setText(4, 3, QStringLiteral("last"));
    for (const auto& c : outside) {
        g.setText(c.row, c.column, QStringLiteral("x"));
        g.setBackColor(c.row, c.column, 0x0000FF);
        g.setCellType(c.row, c.column, Grid::CellType::CheckBox);
        // The guard also sends header rows 0 and -1 to setRowHidden. The check from the loop below
        // expects them still shown, so those calls change nothing.
        if (c.row < 1 || c.row > 4)
            g.setRowHidden(c.row, true);
        if (c.column < 1 || c.column > 3)
            g.setColumnHidden(c.column, true);
        EXPECT_EQ(g.text(c.row, c.column), QString()) << c.row << "," << c.column;
        EXPECT_FALSE(g.isValidCell(c.row, c.column)) << c.row << "," << c.column;
        // The CheckBox write outside was dropped, so the type reads as the default Text.
        EXPECT_EQ(g.cellType(c.row, c.column), Grid::CellType::Text);
    }
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.text(4, 3), QStringLiteral("last"));
    // This walks every valid cell, headers included. Only the corner may hold text, and no row or
    // column may have been hidden.
    for (int r = -1; r <= 4; ++r) {
        EXPECT_FALSE(g.isRowHidden(r));
        for (int c = 0; c <= 3; ++c) {
            EXPECT_FALSE(g.isColumnHidden(c));
            if (!(r == 4 && c == 3)) {
                EXPECT_EQ(g.text(r, c), QString()) << r << "," << c;
            }
        }
    }
    // Growing the grid afterwards shows that nothing was stored beyond it.
    g.setRowCount(6);
    // Rows 5 and 6 and columns 4 and 5 are new here. Anything written outside earlier would show
    // up now.
    g.setColumnCount(5);
    EXPECT_EQ(g.text(5, 1), QString());
    EXPECT_EQ(g.text(1, 4), QString());
    // White is the default back colour of a data cell, as GridColours checks.
    EXPECT_EQ(g.backColor(5, 4), Grid::White);
}

TEST(GridHeaders, UpToThreeHeaderRowsAndTwoRowHeaderColumns)
{
    Grid g(61, 12);
    g.setHeaderRowCount(2);
    g.setHeaderColumnCount(2);
    // headerRow(0) and headerRow(1) reach rows 0 and -1, and headerColumn(0) and headerColumn(1)
    // reach columns 0 and -1, as the reads by plain number below show.
    g.setText(Grid::headerRow(0), 1, QStringLiteral("CH01"));
    g.setText(Grid::headerRow(1), 1, QStringLiteral("CH_NAME"));
    g.setText(1, Grid::headerColumn(0), QStringLiteral("NAME"));
    g.setText(1, Grid::headerColumn(1), QStringLiteral("second"));
    g.setText(1, 1, QStringLiteral("data"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("CH01"));
    EXPECT_EQ(g.text(-1, 1), QStringLiteral("CH_NAME"));
    EXPECT_EQ(g.text(1, 0), QStringLiteral("NAME"));
    EXPECT_EQ(g.text(1, -1), QStringLiteral("second"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("data"));
    // A third header row exists only once asked for.
    EXPECT_FALSE(g.isValidCell(-2, 1));
    g.setHeaderRowCount(3);
    g.setText(-2, 1, QStringLiteral("third"));
    EXPECT_EQ(g.text(-2, 1), QStringLiteral("third"));
    // Dropping header levels forgets them.
    g.setHeaderRowCount(1);
    g.setHeaderColumnCount(1);
    g.setHeaderRowCount(3);
    g.setHeaderColumnCount(2);
    EXPECT_EQ(g.text(-1, 1), QString());
    EXPECT_EQ(g.text(-2, 1), QString());
    EXPECT_EQ(g.text(1, -1), QString());
    EXPECT_EQ(g.text(0, 1), QStringLiteral("CH01"));
    // Levels are clamped to what a grid supports.
    g.setHeaderRowCount(7);
    g.setHeaderColumnCount(0);
    EXPECT_EQ(g.headerRowCount(), 3);
    EXPECT_EQ(g.headerColumnCount(), 1);
}

TEST(GridSize, CountsChangeAtAnyTimeAndZeroWipes)
{
    Grid g(3, 3);
    g.setText(0, 2, QStringLiteral("head"));
    g.setText(3, 3, QStringLiteral("c"));
    g.setText(1, 0, QStringLiteral("1"));
    g.setBackColor(3, 3, 0x00FF00);
    // Shrinking and growing again empties the returning row and drops its own colour, so the cell
    // falls back to White.
    g.setRowCount(2);
    g.setRowCount(3);
    EXPECT_EQ(g.text(3, 3), QString());
    EXPECT_EQ(g.backColor(3, 3), Grid::White);
    g.setText(3, 3, QStringLiteral("c"));
    // Zero data rows keeps the header rows' texts. The row-header text of row 1 is lost with its
    // row, as the read after regrowing shows.
    g.setRowCount(0);
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.text(0, 2), QStringLiteral("head"));   // header rows stay
    g.setRowCount(3);
    EXPECT_EQ(g.text(3, 3), QString());
    EXPECT_EQ(g.text(1, 0), QString());
    // Columns behave the same way: header row 0's text in column 2 goes when column 2 is cut.
    g.setColumnCount(1);
    g.setColumnCount(3);
    EXPECT_EQ(g.text(0, 2), QString());
    // Negative counts clamp to 0 and INT_MAX clamps to Grid::MaxRows.
    g.setRowCount(-5);
    EXPECT_EQ(g.rowCount(), 0);
    g.setRowCount(INT_MAX);
    EXPECT_EQ(g.rowCount(), Grid::MaxRows);
    g.setRowCount(0);
}

TEST(GridSize, AppendingBuildsTheSheetOneRowAtATime)
{
    Grid g(0, 2);
    for (int i = 1; i <= 5; ++i) {
        // appendRow returns the new last row number, which equals the new row count. From 0 rows
        // the i-th call gives i.
        const int row = g.appendRow();
        EXPECT_EQ(row, i);
        EXPECT_EQ(g.rowCount(), i);
        g.setText(row, 1, QString::number(i));
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(g.text(i, 1), QString::number(i));
}

TEST(GridRows, DeleteMovesTheRowsBelowUp)
{
    Grid g(5, 2);
    for (int r = 1; r <= 5; ++r) {
        g.setText(r, 1, QString::number(r));
        g.setText(r, 0, QStringLiteral("h%1").arg(r));
    }
    g.setRowHidden(4, true);
    g.setBackColor(5, 2, 0x0000FF);
    // Deleting row 2 of 5 moves rows 3 to 5 up to 2 to 4, with their row-header text, hidden flag
    // and cell colours. The hidden row 4 becomes row 3, and the colour at (5,2) moves to (4,2).
    g.deleteRow(2);
    EXPECT_EQ(g.rowCount(), 4);
    const char* expected[] = {"1", "3", "4", "5"};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(g.text(r, 1), QLatin1String(expected[r - 1]));
    EXPECT_EQ(g.text(3, 0), QStringLiteral("h4"));
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_FALSE(g.isRowHidden(4));
    EXPECT_EQ(g.backColor(4, 2), 0x0000FFu);
    // Row 0 is a header row, 5 is now past the last of 4 rows, and -1 and INT_MAX are out of
    // range, so none of these deletes does anything.
    for (int bad : {0, -1, 5, INT_MAX})
        g.deleteRow(bad);
    EXPECT_EQ(g.rowCount(), 4);
    // Deleting while walking, as the alarm marks are shifted: every row goes.
    while (g.rowCount() > 0)
        g.deleteRow(1);
    EXPECT_EQ(g.text(1, 1), QString());
}

TEST(GridRows, HiddenRowsAndColumnsKeepTheirNumbers)
{
    // Hiding changes no addresses: a hidden cell keeps its text and the cells after it keep their
    // row and column numbers.
    Grid g(4, 4);
    g.setRowHidden(2, true);
    g.setColumnHidden(3, true);
    g.setText(2, 3, QStringLiteral("hidden cell"));
    g.setText(3, 4, QStringLiteral("after"));
    EXPECT_TRUE(g.isRowHidden(2));
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("hidden cell"));
    EXPECT_EQ(g.text(3, 4), QStringLiteral("after"));
    g.setRowHidden(2, false);
    g.setColumnHidden(3, false);
    EXPECT_FALSE(g.isRowHidden(2));
    EXPECT_FALSE(g.isColumnHidden(3));
    EXPECT_EQ(g.text(3, 4), QStringLiteral("after"));
}

TEST(GridRows, ClearingABlockKeepsColours)
{
    // The status grid: port open/close empties columns 2-4 but the green stays.
    Grid g(3, 4);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c)
            g.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        g.setBackColor(r, 2, r == 2 ? 0x000000 : 0x00FF00);
    }
    g.setCellType(1, 3, Grid::CellType::CheckBox);
    // The corners (3,4) and (1,2) are put in order, giving rows 1 to 3 and columns 2 to 4. Only
    // texts go; back colours and the CheckBox type stay.
    g.clearTexts(3, 4, 1, 2);   // corners in any order
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.text(r, 1), QStringLiteral("%1.1").arg(r));
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(g.text(r, c), QString());
        EXPECT_EQ(g.backColor(r, 2), r == 2 ? 0x000000u : 0x00FF00u);
    }
    EXPECT_EQ(g.cellType(1, 3), Grid::CellType::CheckBox);
    // A block reaching outside is cut to the grid.
    g.clearTexts(1, 1, 100, 100);
    EXPECT_EQ(g.text(3, 1), QString());
}

TEST(GridColours, RedIsTheLowByte)
{
    // Colour values are laid out as 0x00BBGGRR. For example 0xC0FFC0 gives red 0xC0, green 0xFF
    // and blue 0xC0, and fromQColor(1,2,3) packs to 0x030201.
    EXPECT_EQ(Grid::toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(Grid::toQColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(Grid::toQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(Grid::toQColor(0xC0FFC0), QColor(192, 255, 192));
    // ButtonFace has no fixed colour, so it converts to an invalid QColor.
    EXPECT_FALSE(Grid::toQColor(Grid::ButtonFace).isValid());
    EXPECT_EQ(Grid::fromQColor(QColor(255, 0, 0)), 0x0000FFu);
    EXPECT_EQ(Grid::fromQColor(QColor(1, 2, 3)), 0x030201u);
}

TEST(GridColours, CellRowOddEvenAndDefaultsResolveInOrder)
{
    Grid g(4, 3);
    // Defaults: data cells are White on Black, while header row 0 and row-header column 0 take
    // ButtonFace.
    EXPECT_EQ(g.backColor(1, 1), Grid::White);
    EXPECT_EQ(g.foreColor(1, 1), Grid::Black);
    EXPECT_EQ(g.backColor(0, 1), Grid::ButtonFace);
    EXPECT_EQ(g.backColor(1, 0), Grid::ButtonFace);

    // The first value colours odd rows and the third even rows, as rows 1 and 3 against row 2
    // show.
    g.setOddEvenRowColors(0xC0FFC0, 0x000000, 0xFFFFFF, 0x000000);
    EXPECT_EQ(g.backColor(1, 2), 0xC0FFC0u);
    EXPECT_EQ(g.backColor(2, 2), 0xFFFFFFu);
    EXPECT_EQ(g.backColor(3, 2), 0xC0FFC0u);

    // A frame-log row coloured as a whole, then one cell of it on its own.
    g.setBlockBackColor(2, 1, 2, g.columnCount(), 0x0000FF);
    g.setBackColor(2, 3, 0x00FF00);
    EXPECT_EQ(g.backColor(2, 1), 0x0000FFu);
    EXPECT_EQ(g.backColor(2, 3), 0x00FF00u);
    // Column 5 did not exist when the row was coloured, yet it reads the row's colour. The colour
    // belongs to the row, not to each cell.
    g.setColumnCount(5);   // a later column of that row takes the row's colour
    EXPECT_EQ(g.backColor(2, 5), 0x0000FFu);
    // Colouring the whole row again drops the cell's own colour, so (2,3) follows the row once
    // more.
    g.setBlockBackColor(2, 1, 2, 5, 0x123456);   // the whole row again drops the cell's own
    EXPECT_EQ(g.backColor(2, 3), 0x123456u);

    // Rows 3 to 4 and columns 2 to 3 get the fore colour. Column 1 lies outside the block and
    // keeps the default Black.
    g.setBlockForeColor(3, 2, 4, 3, 0x0000FF);
    EXPECT_EQ(g.foreColor(3, 2), 0x0000FFu);
    EXPECT_EQ(g.foreColor(4, 3), 0x0000FFu);
    EXPECT_EQ(g.foreColor(3, 1), 0x000000u);
    // A header cell's own colour replaces its ButtonFace default.
    g.setBackColor(0, 1, 0xFFFFFF);
    EXPECT_EQ(g.backColor(0, 1), 0xFFFFFFu);
}

TEST(GridHeaders, HeaderRowsAnswerToTheirLongNumbersToo)
{
    // Windows laid out by header-row number -1000, -999, -998 reach the same rows as 0, -1, -2.
    Grid g(2, 20);
    g.setHeaderRowCount(3);
    struct AliasCase
    {
        int alias;
        int row;
    };
    // Each long number and its short row are checked through texts, colours, heights and locks, so
    // every setter is shown to map the alias.
    const AliasCase cases[] = {{-1000, 0}, {-999, -1}, {-998, -2}};
    for (const auto& c : cases) {
        const QString text = QStringLiteral("h%1").arg(c.row);
        EXPECT_TRUE(g.isValidCell(c.alias, 3)) << c.alias;
        g.setText(c.alias, 3, text);
        EXPECT_EQ(g.text(c.row, 3), text) << c.alias;
        EXPECT_EQ(g.text(c.alias, 3), text) << c.alias;
        g.setBackColor(c.alias, 4, 0x00FF00);
        EXPECT_EQ(g.backColor(c.row, 4), 0x00FF00u) << c.alias;
        g.setForeColor(c.alias, 4, 0x0000FF);
        EXPECT_EQ(g.foreColor(c.alias, 4), 0x0000FFu) << c.alias;
        g.setRowHeight(c.alias, 20.0);
        EXPECT_EQ(g.rowHeight(c.row), 20.0) << c.alias;
        g.setCellLocked(c.alias, 5, true);
        EXPECT_TRUE(g.isCellLocked(c.row, 5)) << c.alias;
    }
    // Joins made with the long numbers are the joins of the short ones.
    EXPECT_TRUE(g.addSpan(-1000, 1, 3, 1));
    EXPECT_TRUE(g.addSpan(-1000, 2, 1, 12));
    EXPECT_TRUE(g.addSpan(-999, 2, 2, 1));
    EXPECT_FALSE(g.addSpan(0, 3, 1, 2));   // overlaps the 12-column join
    const QList<Grid::Span> spans = g.spans();
    ASSERT_EQ(spans.size(), 3);
    // Spans come back in short numbers and in the order they were made: the third one, begun at
    // -999, reads as row -1.
    EXPECT_EQ(spans[0].row, 0);
    EXPECT_EQ(spans[2].row, -1);
    // A span is removed by the long number of its top-left cell, here the 12-column join at row 0,
    // column 2.
    g.removeSpan(-1000, 2);
    EXPECT_EQ(g.spans().size(), 2);
    // Blocks: clearing header rows by their long numbers.
    g.clearTexts(-1000, 1, -998, 20);
    EXPECT_EQ(g.text(0, 3), QString());
    EXPECT_EQ(g.text(-2, 3), QString());
    // A level the grid lacks stays out of reach under either number.
    g.setHeaderRowCount(2);
    EXPECT_FALSE(g.isValidCell(-998, 3));
    g.setText(-998, 3, QStringLiteral("x"));
    EXPECT_EQ(g.text(-2, 3), QString());
}

TEST(GridSpans, HeaderJoinsStayInTheirRegion)
{
    // Header rows 0, -1 and -2 and header columns 0 and -1 sit around data rows 1 to 2 and columns
    // 1 to 100.
    Grid g(2, 100);
    g.setHeaderRowCount(3);
    g.setHeaderColumnCount(2);
    struct SpanCase
    {
        const char* name;
        int row, column, rowSpan, columnSpan;
        bool made;
    };
    // A span must stay inside one region: column headers, row headers or data. It must miss the
    // corner, lie within the grid, have a positive size and overlap no earlier span.
    const SpanCase cases[] = {
        {"six columns of header row A", 0, 29, 1, 6, true},
        {"two header rows of one column", 0, 1, 2, 1, true},
        {"three header rows", 0, 2, 3, 1, true},
        {"overlaps the first", 0, 30, 1, 2, false},
        {"below the first", -1, 30, 1, 2, true},
        {"header into data", -1, 40, 3, 1, false},
        {"beyond the third header row", -2, 41, 2, 1, false},
        {"row headers of two rows", 1, 0, 2, 1, true},
        {"row headers into data", 1, -1, 1, 3, false},
        {"corner", 0, 0, 1, 2, false},
        {"data block", 1, 50, 2, 2, true},
        {"outside", 3, 1, 1, 2, false},
        {"zero size", -1, 60, 0, 1, false},
    };
    // Counting the accepted cases lets the size check prove that no refused span was kept.
    int made = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(g.addSpan(c.row, c.column, c.rowSpan, c.columnSpan), c.made) << c.name;
        made += c.made ? 1 : 0;
    }
    EXPECT_EQ(g.spans().size(), made);
    // Once the six-column join at row 0, column 29 is gone, the span that overlapped it is
    // accepted.
    g.removeSpan(0, 29);
    EXPECT_TRUE(g.addSpan(0, 30, 1, 2));
}

TEST(GridCellTypes, CheckComboPictureAndLock)
{
    Grid g(3, 3);
    g.setCellType(1, 1, Grid::CellType::CheckBox);
    g.setText(1, 1, QStringLiteral("1"));
    EXPECT_EQ(g.cellType(1, 1), Grid::CellType::CheckBox);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1"));

    g.setCellType(1, 2, Grid::CellType::ComboBox);
    g.setComboItems(1, 2, {QStringLiteral("Line"), QStringLiteral("Dot"), QStringLiteral("Dash")});
    // A combo cell with items but no matching text has index -1.
    EXPECT_EQ(g.comboIndex(1, 2), -1);
    // Setting index 2 writes the item's text. Writing "Dot" as text moves the index to 1, so text
    // and index stay in step.
    g.setComboIndex(1, 2, 2);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("Dash"));
    EXPECT_EQ(g.comboIndex(1, 2), 2);
    g.setText(1, 2, QStringLiteral("Dot"));
    EXPECT_EQ(g.comboIndex(1, 2), 1);
    // Index 7 is past the three items: the text is emptied and the index goes back to -1.
    g.setComboIndex(1, 2, 7);
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.comboIndex(1, 2), -1);

    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    g.setCellType(2, 3, Grid::CellType::Picture);
    g.setCellPicture(2, 3, picture);
    // The picture is read back equal to the one given, pixel for pixel.
    EXPECT_EQ(g.cellPicture(2, 3), picture);

    EXPECT_FALSE(g.isCellLocked(3, 3));
    g.setCellLocked(3, 3, true);
    EXPECT_TRUE(g.isCellLocked(3, 3));
    // The type can be set back to Text after being CheckBox.
    g.setCellType(1, 1, Grid::CellType::Text);
    EXPECT_EQ(g.cellType(1, 1), Grid::CellType::Text);
}

TEST(GridSizes, WidthsAndHeightsInGridUnits)
{
    Grid g(2, 4);
    // A column with no width of its own reads the default of 8.0 grid units.
    EXPECT_DOUBLE_EQ(g.columnWidth(1), 8.0);
    g.setColumnWidth(2, 4.87);
    g.setColumnWidth(0, 5.0);
    g.setRowHeight(1, 20.0);
    g.setRowHeight(0, 30.0);
    EXPECT_DOUBLE_EQ(g.columnWidth(2), 4.87);
    EXPECT_DOUBLE_EQ(g.columnWidth(0), 5.0);
    EXPECT_DOUBLE_EQ(g.rowHeight(1), 20.0);
    EXPECT_DOUBLE_EQ(g.rowHeight(0), 30.0);
    // A negative width is not kept: the column falls back to the default.
    g.setColumnWidth(2, -1);
    EXPECT_DOUBLE_EQ(g.columnWidth(2), 8.0);
    // Changing the default moves every column without its own width, such as column 3.
    g.setDefaultColumnWidth(12.0);
    EXPECT_DOUBLE_EQ(g.columnWidth(3), 12.0);
}

// --- Files ------------------------------------------------------------------------------------

// Everything a caller can observe of a grid, for comparing two grids.
QStringList describe(const Grid& g)
{
    // Rows run from 1 - headerRowCount, so with two header rows they start at -1. Columns start
    // the same way, so header cells are included.
    QStringList out;
    out << QStringLiteral("size %1 %2 %3 %4")
               .arg(g.rowCount())
               .arg(g.columnCount())
               .arg(g.headerRowCount())
               .arg(g.headerColumnCount());
    for (int r = 1 - g.headerRowCount(); r <= g.rowCount(); ++r) {
        out << QStringLiteral("row %1 %2 %3").arg(r).arg(g.isRowHidden(r)).arg(g.rowHeight(r));
        for (int c = 1 - g.headerColumnCount(); c <= g.columnCount(); ++c) {
            QString t = g.text(r, c);
            // NULs are spelled out so that a failing comparison prints something readable.
            t.replace(QChar(0), QStringLiteral("<NUL>"));
            out << QStringLiteral("%1,%2 [%3] %4 %5 %6 %7 %8 %9")
                       .arg(r)
                       .arg(c)
                       .arg(t)
                       .arg(g.backColor(r, c), 0, 16)
                       .arg(g.foreColor(r, c), 0, 16)
                       .arg(int(g.cellType(r, c)))
                       .arg(g.comboItems(r, c).join('|'))
                       .arg(g.isCellLocked(r, c))
                       .arg(g.cellPicture(r, c).isNull() ? 0 : g.cellPicture(r, c).width());
        }
    }
    // Column, span and editable state are listed after the cells, so two equal grids give equal
    // lists line for line.
    for (int c = 1 - g.headerColumnCount(); c <= g.columnCount(); ++c)
        out << QStringLiteral("col %1 %2 %3").arg(c).arg(g.isColumnHidden(c)).arg(g.columnWidth(c));
    for (const auto& s : g.spans())
        out << QStringLiteral("span %1 %2 %3 %4").arg(s.row).arg(s.column).arg(s.rowSpan).arg(s.columnSpan);
    out << QStringLiteral("editable %1").arg(g.isEditable());
    return out;
}

// 12 channels of 4 alarm columns make the 48 columns. Row 0 joins each channel's 4 columns under
// one title, and row -1 names ALM1 to ALM4. The rest sets one example of every kind of state a
// file must carry.
void fillAlarmLikeGrid(Grid& g)
{
    g.setColumnCount(48);
    g.setRowCount(2);
    g.setHeaderRowCount(2);
    for (int ch = 1; ch <= 12; ++ch) {
        g.setText(0, 4 * (ch - 1) + 1, QStringLiteral("CH %1").arg(ch));
        for (int a = 1; a <= 4; ++a)
            g.setText(-1, 4 * (ch - 1) + a, QStringLiteral("ALM%1").arg(a));
        g.addSpan(0, 4 * (ch - 1) + 1, 1, 4);
    }
    g.setText(1, 0, QStringLiteral("ON/OFF"));
    g.setText(2, 0, QStringLiteral("VALUE"));
    g.setText(1, 5, QStringLiteral("1"));
    g.setText(2, 5, QStringLiteral("-12.5"));
    g.setText(2, 48, withNuls());
    g.setText(1, 48, QStringLiteral("한글"));
    g.setBackColor(1, 5, 0x00FF00);
    g.setForeColor(2, 7, 0x0000FF);
    g.setBlockBackColor(2, 1, 2, 48, 0xC0FFC0);
    g.setOddEvenRowColors(0x111111, 0x222222, 0x333333, 0x444444);
    g.setRowHidden(2, true);
    g.setColumnHidden(10, true);
    g.setColumnWidth(3, 4.62);
    g.setRowHeight(-1, 18.5);
    g.setCellType(1, 20, Grid::CellType::ComboBox);
    // The empty item is a single NUL, so combo items in the file keep NULs as texts do.
    g.setComboItems(1, 20, {QStringLiteral("a"), QString(QChar(0)), QStringLiteral("c")});
    g.setCellType(1, 21, Grid::CellType::CheckBox);
    g.setText(1, 21, QStringLiteral("1"));
    g.setCellLocked(1, 22, true);
    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    g.setCellType(1, 23, Grid::CellType::Picture);
    g.setCellPicture(1, 23, picture);
    g.setEditable(false);
}

TEST(GridFile, SaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("alarm.grd"));
    Grid saved;
    fillAlarmLikeGrid(saved);
    ASSERT_TRUE(saved.saveToFile(path));

    // The target starts with another shape and text, so a load that merged instead of replacing
    // would differ in describe.
    Grid loaded(7, 7);
    loaded.setText(3, 3, QStringLiteral("to be replaced"));
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(describe(loaded), describe(saved));
    EXPECT_EQ(loaded.text(2, 48), withNuls());
    // The whole-row block at (2,*) was set before the odd/even colours, yet it still wins after
    // the load. Row colour outranks odd/even whatever the order of setting.
    EXPECT_EQ(loaded.backColor(2, 3), 0xC0FFC0u);
    EXPECT_EQ(loaded.backColor(1, 5), 0x00FF00u);

    // Saving the loaded grid gives the same bytes.
    const QString again = dir.filePath(QStringLiteral("again.grd"));
    ASSERT_TRUE(loaded.saveToFile(again));
    QFile a(path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Saving again must give the same bytes, so nothing is lost or reordered on the way through
    // load.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(GridFile, EmptyGridRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.grd"));
    Grid empty;
    ASSERT_TRUE(empty.saveToFile(path));
    Grid g(3, 3);
    g.setText(1, 1, QStringLiteral("x"));
    ASSERT_TRUE(g.loadFromFile(path));
    // A saved default grid loads as zero rows and zero columns, replacing the 3 x 3 grid.
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.columnCount(), 0);
}

TEST(GridFile, BadFilesAreRefusedAndChangeNothing)
{
    QTemporaryDir dir;
    Grid source;
    fillAlarmLikeGrid(source);
    const QString good = dir.filePath(QStringLiteral("good.grd"));
    ASSERT_TRUE(source.saveToFile(good));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    // Per the field comments, the 12-byte lead-in ends at byte 11 and the row count starts at byte
    // 12. Raising byte 11 changes the last byte of the lead-in; 0x7F at byte 12 makes a row count
    // far beyond the limit.
    QByteArray wrongVersion = bytes;
    wrongVersion[11] = char(wrongVersion[11] + 1);
    QByteArray hugeRows = bytes;   // row count field follows the 12-byte lead-in
    hugeRows[12] = char(0x7F);
    QByteArray badCellCount = bytes;

    struct BadFile
    {
        const char* name;
        // With nullopt no file is written; the earlier remove clears what the previous case left.
        std::optional<QByteArray> content;   // nullopt: no file at all
    };
    const BadFile cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"text file", QByteArray("[Settings]\r\nMeter=1\r\n")},
        {"magic only", bytes.left(8)},
        {"wrong version", wrongVersion},
        {"truncated in the middle", bytes.left(bytes.size() / 2)},
        {"last byte missing", bytes.left(bytes.size() - 1)},
        {"row count beyond the limit", hugeRows},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.grd"));
        QFile::remove(path);
        if (c.content) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(*c.content);
        }
        Grid g(2, 2);
        g.setText(1, 1, QStringLiteral("kept"));
        g.setBackColor(2, 2, 0x0000FF);
        // The whole observable state is taken before the load, so any partial change on failure is
        // caught.
        const QStringList before = describe(g);
        EXPECT_FALSE(g.loadFromFile(path)) << c.name;
        EXPECT_EQ(describe(g), before) << c.name;
    }
    Grid g;
    // A folder path is refused, and saving into a missing folder fails instead of creating it.
    EXPECT_FALSE(g.loadFromFile(dir.path()));   // a folder
    EXPECT_FALSE(g.saveToFile(dir.filePath(QStringLiteral("no/such/folder/x.grd"))));
}

// --- Model -------------------------------------------------------------------------------------

TEST(GridModel, FollowsTheGridAndCoalescesCellChanges)
{
    Grid g(10, 5);
    QAbstractItemModel* m = g.model();
    // The model covers data cells only. Grid row r and column c are model row r-1 and column c-1:
    // model (2,3) is grid (3,4), holding 3 x 4 = 12.
    EXPECT_EQ(m->rowCount(), 10);
    EXPECT_EQ(m->columnCount(), 5);
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 5; ++c)
            g.setText(r, c, QStringLiteral("%1").arg(r * c));
    // The 50 writes are gathered and reported once the event loop runs, as a single dataChanged
    // from the first to the last cell touched.
    EXPECT_EQ(changed.count(), 0);   // not yet: once the event loop runs
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), m->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), m->index(9, 4));
    EXPECT_EQ(m->data(m->index(2, 3), Qt::DisplayRole).toString(), QStringLiteral("12"));

    // Between beginUpdate and endUpdate nothing is reported even when events run. endUpdate
    // reports at once, without waiting for the loop.
    g.beginUpdate();
    g.setText(1, 1, QStringLiteral("x"));
    g.setBackColor(2, 2, 0x0000FF);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    g.endUpdate();
    EXPECT_EQ(changed.count(), 2);

    QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
    // Row removal reaches the model at once, unlike cell changes.
    g.deleteRow(3);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(m->rowCount(), 9);
    g.setRowCount(0);
    EXPECT_EQ(m->rowCount(), 0);
    QCoreApplication::processEvents();

    // Text with NULs is shown up to the first NUL (the padding of a recorder field) but
    // edited as stored.
    g.setRowCount(1);
    g.setText(1, 1, withNuls());
    // Added rows, unlike removed ones, wait for the next batch, so the model still has 0 rows
    // here.
    EXPECT_EQ(m->rowCount(), 0);   // rows added reach the model with the next batch
    QCoreApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 1);
    // Display text stops at the first NUL, giving "A"; the edit role gives all six units.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(m->data(m->index(0, 0), Qt::EditRole).toString(), withNuls());
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
}

// The link rewrites the same texts and colours on every reply; a view must not repaint for
// a write that changes nothing.
TEST(GridModel, AWriteThatChangesNothingReachesNoView)
{
    Grid g(3, 3);
    QAbstractItemModel* m = g.model();
    // The processEvents after these writes flushes their batch before the spies start.
    g.setText(1, 1, QStringLiteral("OK"));
    g.setBackColor(1, 2, 0x00FF00);
    g.setForeColor(1, 3, 0x0000FF);
    QCoreApplication::processEvents();
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(m, &QAbstractItemModel::headerDataChanged);
    // Each write stores what is already there; the last one writes row 0's own text back. Neither
    // data nor header signals may fire.
    g.setText(1, 1, QStringLiteral("OK"));
    g.setText(2, 2, QString());
    g.setBackColor(1, 2, 0x00FF00);
    g.setForeColor(1, 3, 0x0000FF);
    g.setText(0, 1, g.text(0, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(headers.count(), 0);

    // Real changes still do, each of them.
    const struct {
        const char* name;
        std::function<void()> write;
    } changes[] = {
        {"text", [&] { g.setText(1, 1, QStringLiteral("NG")); }},
        {"emptied", [&] { g.setText(1, 1, QString()); }},
        {"back colour", [&] { g.setBackColor(1, 2, 0x000000); }},
        {"fore colour", [&] { g.setForeColor(1, 3, 0x000000); }},
        {"own colour equal to the default", [&] { g.setBackColor(2, 2, 0xFFFFFF); }},
    };
    for (const auto& c : changes) {
        // Clearing before each write ties each single signal to the one change that caused it.
        changed.clear();
        c.write();
        QCoreApplication::processEvents();
        EXPECT_EQ(changed.count(), 1) << c.name;
    }
    EXPECT_EQ(g.text(1, 1), QString());
    EXPECT_EQ(g.backColor(1, 2), 0x000000u);
    EXPECT_EQ(g.foreColor(1, 3), 0x000000u);
}

TEST(GridActiveCell, SetAndShow)
{
    Grid g(100, 3);
    QSignalSpy active(&g, &Grid::activeCellChanged);
    QSignalSpy show(&g, &Grid::showRowRequested);
    g.setActiveCell(50, 2);
    EXPECT_EQ(g.activeRow(), 50);
    EXPECT_EQ(g.activeColumn(), 2);
    // Row 101 is past the 100 rows, so the active cell stays (50,2) and no second signal fires.
    g.setActiveCell(101, 1);   // outside: ignored
    EXPECT_EQ(g.activeRow(), 50);
    g.showRow(80);
    // Only data row 80 asks to be shown; row 0 is a header row and gives no request.
    g.showRow(0);
    EXPECT_EQ(active.count(), 1);
    ASSERT_EQ(show.count(), 1);
    EXPECT_EQ(show[0][0].toInt(), 80);
    // Cutting the grid to 10 rows drops the active row 50, and activeRow reads 0.
    g.setRowCount(10);
    EXPECT_EQ(g.activeRow(), 0);
}

} // namespace

// --- The file format against an independent peer ----------------------------------------------

namespace {

QString runPeer(const QStringList& args, bool* ok)
{
    // The interpreter comes from VX_PYTHON, falling back to /usr/bin/python3. The script is found
    // under VX_SOURCE_DIR.
    const QString python = qEnvironmentVariable("VX_PYTHON", QStringLiteral("/usr/bin/python3"));
    const QString script = qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/tests/platform/grid/grid_file_peer.py");
    QProcess p;
    p.start(python, QStringList{script} + args);
    *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(GridFilePeer, AnIndependentReaderSeesWhatWasSaved)
{
    // Without VX_SOURCE_DIR the peer script cannot be found, so the test is skipped rather than
    // failed.
    if (qEnvironmentVariableIsEmpty("VX_SOURCE_DIR"))
        GTEST_SKIP() << "run through CTest";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.grd"));
    Grid g(2, 3);
    g.setHeaderRowCount(2);
    g.setText(0, 1, QStringLiteral("CH 1"));
    g.addSpan(0, 1, 1, 3);
    g.setText(1, 0, QStringLiteral("ON/OFF"));
    g.setText(1, 1, QStringLiteral("1"));
    g.setBackColor(1, 1, 0x00FF00);
    g.setText(2, 3, withNuls());
    g.setBlockBackColor(2, 1, 2, 3, 0x0000FF);
    g.setColumnWidth(2, 4.5);
    g.setColumnHidden(2, true);
    g.setCellType(1, 3, Grid::CellType::ComboBox);
    g.setComboItems(1, 3, {QStringLiteral("Solid"), QStringLiteral("Dash")});
    g.setComboIndex(1, 3, 1);
    g.setCellLocked(1, 2, true);
    ASSERT_TRUE(g.saveToFile(path));
    bool ok = false;
    const QString dump = runPeer({QStringLiteral("dump"), path}, &ok);
    ASSERT_TRUE(ok);
    // The peer lists only cells with a text or state of their own; (1,2) appears only because it
    // is locked. Row 2's blue comes from the whole-row block, and column 2 carries width 4.5 and
    // its hidden flag.
    EXPECT_EQ(dump.toStdString(),
              "size 2 3 2 1 headers 1 1 editable 1\n"
              "default ffffff 000000 8 12\n"
              "column 2 4.5 1\n"
              "row 2 back 0000ff fore - height -1 hidden 0\n"
              "cell 0 1 [CH 1] type 0\n"
              "cell 1 0 [ON/OFF] type 0\n"
              "cell 1 1 [1] type 0 back 00ff00\n"
              "cell 1 2 [] type 0 locked\n"
              "cell 1 3 [Dash] type 2 items Solid|Dash\n"
              "cell 2 3 [A<NUL>B<NUL><NUL>C] type 0\n"
              "span 0 1 1 3\n");
}

TEST(GridFilePeer, AFileWrittenByHandLoads)
{
    if (qEnvironmentVariableIsEmpty("VX_SOURCE_DIR"))
        GTEST_SKIP() << "run through CTest";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.grd"));
    bool ok = false;
    // The peer writes the file by hand from the format, so the loader is checked against bytes
    // that saveToFile did not produce.
    runPeer({QStringLiteral("write"), path}, &ok);
    ASSERT_TRUE(ok);
    Grid g;
    ASSERT_TRUE(g.loadFromFile(path));
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.headerRowCount(), 2);
    EXPECT_FALSE(g.isEditable());
    EXPECT_EQ(g.text(0, 1), QStringLiteral("CH 1"));
    EXPECT_EQ(g.text(-1, 1), QStringLiteral("ALM1"));
    EXPECT_EQ(g.text(1, 0), QStringLiteral("ON/OFF"));
    // The three units A, NUL and B must survive, NUL included.
    EXPECT_EQ(g.text(2, 3), QString::fromUtf16(u"A\0B", 3));
    EXPECT_EQ(g.backColor(1, 1), 0x00FF00u);
    EXPECT_EQ(g.backColor(2, 2), 0x0000FFu);    // the row's own colour
    // Row 1 has no colour of its own, so it takes the odd-row colour the peer wrote.
    EXPECT_EQ(g.backColor(1, 2), 0xC0FFC0u);    // odd row
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_DOUBLE_EQ(g.columnWidth(2), 4.87);
    EXPECT_EQ(g.comboIndex(1, 3), 1);
    ASSERT_EQ(g.spans().size(), 1);
    EXPECT_EQ(g.spans()[0].columnSpan, 3);
}

} // namespace
