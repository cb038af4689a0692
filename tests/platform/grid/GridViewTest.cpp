// The grid shown in a view: user actions become the grid's events, and the view follows the
// grid's layout. Runs offscreen.
#include "platform/grid/Grid.h"
#include "platform/grid/GridView.h"
#include "tests/support/Pixels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using vx::Grid;
using vx::GridView;

namespace {

struct Shown
{
    explicit Shown(Grid& g)
        : view(&g)
    {
        view.resize(800, 400);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
    }
    GridView view;
};

void clickCell(GridView& v, int row, int column)
{
    const QRect r = v.cellRect(row, column);
    ASSERT_FALSE(r.isEmpty()) << row << "," << column;
    QWidget* target = row <= 0 ? v.horizontalHeader()->viewport()
                      : column <= 0 ? v.verticalHeader()->viewport()
                                    : v.viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, r.center());
}

TEST(GridView, ClicksOnCellsAndHeaderRowsReportRowAndColumn)
{
    Grid g(5, 6);
    g.setHeaderRowCount(2);
    g.addSpan(0, 3, 1, 3);   // header row A over columns 3-5
    Shown s(g);
    QSignalSpy clicked(&g, &Grid::clicked);

    struct ClickCase
    {
        const char* name;
        int row, column;        // where the mouse goes
        int wantRow, wantColumn;
    };
    const ClickCase cases[] = {
        {"data cell", 2, 4, 2, 4},
        {"first header row", 0, 1, 0, 1},
        {"second header row", -1, 2, -1, 2},
        {"joined header cell gives its first cell", 0, 5, 0, 3},
        {"under the join", -1, 5, -1, 5},
        {"row header", 3, 0, 3, 0},
    };
    for (const auto& c : cases) {
        clicked.clear();
        clickCell(s.view, c.row, c.column);
        ASSERT_EQ(clicked.count(), 1) << c.name;
        EXPECT_EQ(clicked[0][0].toInt(), c.wantRow) << c.name;
        EXPECT_EQ(clicked[0][1].toInt(), c.wantColumn) << c.name;
    }
}

TEST(GridView, CheckBoxClickTogglesAndReportsTheButton)
{
    Grid g(3, 3);
    g.setCellType(2, 2, Grid::CellType::CheckBox);
    g.setText(2, 2, QStringLiteral("0"));
    Shown s(g);
    QSignalSpy button(&g, &Grid::buttonClicked);
    // The box sits at the cell's left edge in the default style.
    const QRect r = s.view.cellRect(2, 2);
    const QPoint box(r.left() + 10, r.center().y());
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, box);
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button[0][0].toInt(), 2);
    EXPECT_EQ(button[0][1].toInt(), 2);
    EXPECT_TRUE(button[0][2].toBool());
    EXPECT_EQ(g.text(2, 2), QStringLiteral("1"));
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(g.text(2, 2), QStringLiteral("0"));
    // A locked box stays as it is.
    g.setCellLocked(2, 2, true);
    QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(g.text(2, 2), QStringLiteral("0"));
    EXPECT_EQ(button.count(), 2);
}

TEST(GridView, LeaveCellCanKeepTheActiveCell)
{
    Grid g(4, 4);
    g.setActiveCell(1, 1);
    Shown s(g);
    EXPECT_EQ(s.view.currentIndex(), g.model()->index(0, 0));
    bool refuse = true;
    QList<QList<int>> seen;
    QObject::connect(&g, &Grid::leaveCell, &g, [&](int r, int c, int nr, int nc, bool* cancel) {
        seen.append({r, c, nr, nc});
        *cancel = refuse;
    });
    clickCell(s.view, 3, 2);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], (QList<int>{1, 1, 3, 2}));
    EXPECT_EQ(g.activeRow(), 1);
    EXPECT_EQ(g.activeColumn(), 1);
    // Keyboard moves ask too.
    QTest::keyClick(s.view.viewport(), Qt::Key_Down);
    EXPECT_EQ(g.activeRow(), 1);
    EXPECT_EQ(seen.size(), 2);

    refuse = false;
    clickCell(s.view, 3, 2);
    EXPECT_EQ(g.activeRow(), 3);
    EXPECT_EQ(g.activeColumn(), 2);
    // The program moving the active cell fires nothing.
    const auto before = seen.size();
    g.setActiveCell(4, 4);
    EXPECT_EQ(s.view.currentIndex(), g.model()->index(3, 3));
    EXPECT_EQ(seen.size(), before);
}

TEST(GridView, LeaveCellSeesTheTextJustTyped)
{
    // A name typed into a cell is taken by the leave-cell handler, so the edit must be in
    // the cell by then, whether the cursor leaves by mouse or by keyboard.
    struct LeaveCase
    {
        const char* name;
        bool byMouse;
    };
    const LeaveCase cases[] = {{"click on another cell", true}, {"Tab key", false}};
    for (const auto& c : cases) {
        Grid g(3, 3);
        g.setText(1, 2, QStringLiteral("CH1"));
        g.setActiveCell(1, 2);
        Shown s(g);
        QStringList seen;
        QObject::connect(&g, &Grid::leaveCell, &g, [&](int r, int col, int, int, bool*) {
            seen << g.text(r, col);
        });
        s.view.edit(g.model()->index(0, 1));
        auto* editor = s.view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << c.name;
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Boiler"));
        if (c.byMouse)
            clickCell(s.view, 2, 3);
        else
            QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_EQ(seen[0], QStringLiteral("Boiler")) << c.name;
        EXPECT_EQ(g.text(1, 2), QStringLiteral("Boiler")) << c.name;
    }
}

TEST(GridView, ComboChoiceChangesTheTextAndReportsIt)
{
    Grid g(3, 3);
    g.setCellType(1, 2, Grid::CellType::ComboBox);
    g.setComboItems(1, 2, {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")});
    g.setComboIndex(1, 2, 0);
    Shown s(g);
    QSignalSpy combo(&g, &Grid::comboSelChange);
    clickCell(s.view, 1, 2);
    auto* editor = s.view.viewport()->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentIndex(), 0);
    editor->setCurrentIndex(2);
    emit editor->activated(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo[0][0].toInt(), 1);
    EXPECT_EQ(combo[0][1].toInt(), 2);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("Dot"));
    EXPECT_EQ(g.comboIndex(1, 2), 2);
}

TEST(GridView, ViewFollowsLayoutAndSizes)
{
    Grid g(6, 5);
    g.setHeaderRowCount(3);
    g.setHeaderColumnCount(2);
    g.setColumnWidth(2, 4.87);
    g.setColumnWidth(0, 5.0);
    g.setColumnWidth(-1, 3.0);
    g.setRowHeight(-1, 24.0);
    Shown s(g);
    GridView& v = s.view;
    EXPECT_EQ(v.columnWidth(1), v.charUnitsToPixels(4.87));
    EXPECT_EQ(v.columnWidth(0), v.charUnitsToPixels(8.0));
    EXPECT_EQ(v.horizontalHeader()->sizeHint().height(),
              2 * v.pointsToPixels(12.0) + v.pointsToPixels(24.0));
    EXPECT_EQ(v.verticalHeader()->sizeHint().width(), v.charUnitsToPixels(5.0) + v.charUnitsToPixels(3.0));

    g.setRowHidden(3, true);
    g.setColumnHidden(4, true);
    g.setRowHeight(5, 30.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.isRowHidden(2));
    EXPECT_TRUE(v.isColumnHidden(3));
    EXPECT_EQ(v.rowHeight(4), v.pointsToPixels(30.0));
    // Hidden rows keep numbering in the view too: the cell below still is row 4.
    QSignalSpy clicked(&g, &Grid::clicked);
    clickCell(v, 4, 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 4);

    g.deleteRow(1);   // rows move up; the hidden one is now row 2
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.isRowHidden(1));
    EXPECT_FALSE(v.isRowHidden(2));

    g.setColumnHeadersVisible(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.horizontalHeader()->isHidden());

    EXPECT_EQ(v.twipsToPixels(1440), v.logicalDpiX());
}

TEST(GridView, WidthsCanCountCharactersOfAnotherFont)
{
    // A grid drawn in large bold figures keeps the widths laid out in the ordinary font.
    Grid g(3, 3);
    g.setColumnWidth(1, 18.75);
    g.setColumnWidth(0, 11.0);
    Shown s(g);
    GridView& v = s.view;
    const QFont ordinary = v.font();
    QFont large = ordinary;
    large.setPointSize(24);
    large.setBold(true);
    v.setFont(large);
    v.setCharUnitFont(ordinary);
    QCoreApplication::processEvents();
    const int zero = QFontMetrics(ordinary, &v).horizontalAdvance(QLatin1Char('0'));
    EXPECT_EQ(v.charUnitsToPixels(18.75), qRound(18.75 * zero) + 4);
    EXPECT_EQ(v.columnWidth(0), v.charUnitsToPixels(18.75));
    EXPECT_EQ(v.verticalHeader()->sizeHint().width(), qRound(11.0 * zero) + 4);
    EXPECT_LT(v.columnWidth(0), qRound(18.75 * v.fontMetrics().horizontalAdvance(QLatin1Char('0'))));
}

TEST(GridView, ShowRowScrollsItIntoView)
{
    Grid g(5000, 3);
    Shown s(g);
    g.showRow(4000);
    QCoreApplication::processEvents();
    const QRect r = s.view.cellRect(4000, 1);
    EXPECT_TRUE(s.view.viewport()->rect().contains(r.center()));
}

// A hidden view (the frame log) follows the grid's active cell only once it is shown:
// until then each new row costs it no selection change.
TEST(GridView, AHiddenViewTakesTheActiveCellWhenShown)
{
    Grid g(50, 4);
    GridView view(&g);
    view.resize(400, 200);
    QSignalSpy current(view.selectionModel(), &QItemSelectionModel::currentChanged);
    for (int r = 1; r <= 40; ++r)
        g.setActiveCell(r, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(g.activeRow(), 40);

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.currentIndex(), g.model()->index(39, 0));
    EXPECT_TRUE(view.viewport()->rect().contains(view.cellRect(40, 1).center()));
    EXPECT_EQ(g.activeRow(), 40);

    // Shown, it follows at once.
    g.setActiveCell(3, 2);
    EXPECT_EQ(view.currentIndex(), g.model()->index(2, 1));
}

TEST(GridView, ASecondViewAndTheGridGoingAway)
{
    auto* g = new Grid(3, 3);
    GridView a(g), b(g);
    g->setText(1, 1, QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.model()->data(a.model()->index(0, 0)).toString(), QStringLiteral("x"));
    EXPECT_EQ(b.model(), a.model());
    delete g;
    EXPECT_EQ(a.grid(), nullptr);
    a.show();
    QCoreApplication::processEvents();
}

} // namespace

TEST(GridView, CornerCellShowsItsText)
{
    Grid g;
    g.setRowCount(3);
    g.setColumnCount(2);
    Shown s(g);
    auto* corner = s.view.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    ASSERT_FALSE(corner->rect().isEmpty());
    const QImage empty = corner->grab().toImage();

    g.setText(0, 0, QStringLiteral("Meter"));
    QCoreApplication::processEvents();
    const QImage captioned = corner->grab().toImage();
    EXPECT_NE(captioned, empty);

    g.setText(0, 0, QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(corner->grab().toImage(), empty);
}

namespace {

// Pixels of one data cell as painted, inside its borders.
QImage cellImage(GridView& v, int row, int column)
{
    const QRect r = v.cellRect(row, column).adjusted(2, 2, -2, -2);
    return v.viewport()->grab(r).toImage();
}

using vx::test::countPixels;
using vx::test::nearWhite;
using vx::test::nearBlack;

QString screenshot(const QString& name)
{
    const QString dir = QStringLiteral(VX_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

} // namespace

// Zero padding of a recorder field is not drawn: the cell shows its text up to the first
// NUL, while the cell keeps every character for whoever reads it.
TEST(GridView, ShowsTextsUpToTheirFirstNul)
{
    Grid g;
    g.setRowCount(3);
    g.setColumnCount(3);
    g.setHeaderRowCount(1);
    const QString padded = QStringLiteral("kPa") + QString(3, QChar(0));
    const QString inner = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    // Row 1 holds the view's current cell; rows 2 and 3 are painted alike.
    g.setText(2, 2, padded);
    g.setText(2, 3, inner);
    g.setText(0, 2, QStringLiteral("UNIT") + QChar(0) + QStringLiteral("X"));
    g.setText(3, 2, QStringLiteral("kPa"));
    g.setText(3, 3, QStringLiteral("AB"));
    Shown s(g);
    QAbstractItemModel* m = s.view.model();
    EXPECT_EQ(m->index(1, 1).data(Qt::DisplayRole).toString(), QStringLiteral("kPa"));
    EXPECT_EQ(m->index(1, 2).data(Qt::DisplayRole).toString(), QStringLiteral("AB"));
    EXPECT_EQ(m->index(1, 2).data(Qt::EditRole).toString(), inner);
    EXPECT_EQ(g.text(2, 2), padded);
    EXPECT_EQ(g.text(2, 3), inner);
    // Painted exactly as the same text without its padding.
    EXPECT_EQ(cellImage(s.view, 2, 2), cellImage(s.view, 3, 2));
    EXPECT_EQ(cellImage(s.view, 2, 3), cellImage(s.view, 3, 3));
    EXPECT_TRUE(s.view.grab().save(screenshot(QStringLiteral("grid-shown-texts.png"))));
}

// A cell whose back colour is given without a text colour of its own (or more closely than
// its text colour) draws its text in black or white, whichever reads on that back colour;
// a text colour given for the cell itself is kept.
TEST(GridView, TextOnAGivenBackColourStaysReadable)
{
    Grid g;
    g.setRowCount(4);
    g.setColumnCount(3);
    g.setOddEvenRowColors(0xC0FFC0, Grid::Black, Grid::White, Grid::Black);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            g.setText(r, c, QStringLiteral("NG"));
    g.setBackColor(1, 1, 0x000000); // black, the status grid's "NG"
    g.setBackColor(1, 2, 0x00FF00); // green, its "OK"
    g.setBackColor(2, 1, 0x800000); // navy pen colour over the rows' black text
    g.setBackColor(2, 2, 0x0000FF); // red pen colour
    g.setBackColor(3, 1, 0x000000);
    g.setForeColor(3, 1, 0x0000FF); // a text colour of the cell's own: kept (red on black)
    g.setBlockBackColor(4, 1, 4, 3, 0x808000); // a whole row in teal
    Shown s(g);
    EXPECT_TRUE(s.view.grab().save(screenshot(QStringLiteral("grid-readable-texts.png"))));

    const struct {
        int row, column;
        bool whiteText;
    } cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, true}, {2, 2, false}, {4, 2, true}, {1, 3, false}};
    for (const auto& c : cases) {
        const QImage cell = cellImage(s.view, c.row, c.column);
        const QColor expected = c.whiteText ? QColor(Qt::white) : QColor(Qt::black);
        EXPECT_EQ(s.view.model()->index(c.row - 1, c.column - 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                  expected) << c.row << "," << c.column;
        if (c.whiteText)
            EXPECT_GT(countPixels(cell, nearWhite), 5) << c.row << "," << c.column;
        else
            EXPECT_GT(countPixels(cell, nearBlack), 5) << c.row << "," << c.column;
    }
    EXPECT_EQ(s.view.model()->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(countPixels(cellImage(s.view, 3, 1), nearWhite), 0);
}
