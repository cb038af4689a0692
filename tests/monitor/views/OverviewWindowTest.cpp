// The two overview windows, offscreen: layout at design size, rendering of the fixture
// grids (saved as PNGs beside the other screenshots), resizing, the refresh timer, and the
// main window's two commands opening them.
#include "OverviewFixture.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/views/MultiMonitor.h"
#include "platform/grid/GridView.h"
#include "platform/serial/FakeSerialPort.h"
#include "tests/support/Pixels.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx::monitor;
using vx::test::countPixels;
using vx::test::nearBlack;
using vx::test::runUntil;
using namespace vx::monitor::test;
using vx::Grid;

namespace {

// Recorders of model codes 0, 1, 2 and 4, answering and not, with some alarms, inputs,
// relays and an invalid value.
std::vector<FixtureRecorder> mixedLine()
{
    std::vector<FixtureRecorder> line = {
        rec(1, "0", "OK"), rec(2, "10", "NG"), rec(3, "20", "OK"), rec(5, "40", "OK"), rec(7, "", "NG"),
    };
    line[0].alarm1_4 = 0x0011;     // alarm 1 of channels 1 and 2
    line[0].di = 0b01;
    line[0].relay = 0b11;
    line[1].alarm1_4 = 0x0F00;     // channel 3
    line[1].di = 0b100000;
    line[2].bo1_6 = 0b01u << 4;    // channel 3 invalid
    line[2].alarm5_8 = 0x00F0;
    line[2].relay = 0b1010;
    line[3].alarm1_4 = 0x8000;     // channel 4 alarm 4
    line[3].di = 0b1111;
    line[3].relay = 0b1000;
    return line;
}

QString screenshotDir()
{
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out;
}

// A data cell as painted, scrolled into view, inside its grid lines.
QImage paintedCell(OverviewWindow& w, int row, int column)
{
    w.sprdMon->scrollTo(w.grid.model()->index(row - 1, column - 1));
    QApplication::processEvents();
    const QImage viewport = w.sprdMon->viewport()->grab().toImage();
    return viewport.copy(w.sprdMon->cellRect(row, column).adjusted(1, 1, -1, -1));
}

// Colour of a data cell as painted: the middle of its left margin, clear of the text.
QColor paintedBack(OverviewWindow& w, int row, int column)
{
    const QImage cell = paintedCell(w, row, column);
    return cell.pixelColor(1, cell.height() / 2);
}

QColor rgb(Grid::Color c) { return Grid::toQColor(c); }

// Multi Monitoring, or Multi Monitoring - PV, shown over the grids.
std::unique_ptr<OverviewWindow> shownOverview(const MainGrids& main, bool pv)
{
    std::unique_ptr<OverviewWindow> w;
    if (pv)
        w = std::make_unique<frmVX_Mon_MultiPV>(main);
    else
        w = std::make_unique<frmVX_Mon_Multi>(main);
    w->show();
    return w;
}

} // namespace

TEST(OverviewWindow, MultiLaysOutAndRendersTheLine)
{
    MainGrids main;
    fillMainGrids(main, mixedLine());
    frmVX_Mon_Multi w(main);
    EXPECT_EQ(w.windowTitle(), "Multi Monitoring");
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.size(), QSize(1016, 703));
    EXPECT_EQ(w.btnClose->text(), "&Close");
    EXPECT_EQ(w.btnClose->geometry(), QRect(8, 8, 113, 25));
    EXPECT_EQ(w.tmrRefresh.interval(), 500);
    EXPECT_TRUE(w.tmrRefresh.isActive());
    EXPECT_EQ(w.grid.rowCount(), 500) << "design rows until the first tick";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.sprdMon->geometry(), QRect(8, 40, 1001, 657));

    w.refresh();
    QApplication::processEvents();
    EXPECT_EQ(w.grid.rowCount(), 5);
    EXPECT_TRUE(w.grab().save(screenshotDir() + "/overview-multi.png"));

    // Texts as shown, and the colours as painted.
    const struct {
        int row, column;
        const char* text;
        Grid::Color colour;
    } shown[] = {
        {1, MultiCol::Comm, "OK", kOverviewGreen},
        {2, MultiCol::Comm, "NG", kOverviewRed},
        {5, MultiCol::Comm, "NG", kOverviewRed},
        {1, MultiCol::pv(3), nullptr, kOverviewBlack},
        {3, MultiCol::pv(3), "----.-", kOverviewWhite},
        {4, MultiCol::pv(4), nullptr, kOverviewWhite},
        {4, MultiCol::pv(5), nullptr, kOverviewBlack},
        {5, MultiCol::pv(3), nullptr, kOverviewBlack},
    };
    for (const auto& s : shown) {
        if (s.text) {
            EXPECT_EQ(w.grid.text(s.row, s.column), QString::fromLatin1(s.text)) << s.row << "," << s.column;
        }
        EXPECT_EQ(paintedBack(w, s.row, s.column), rgb(s.colour)) << s.row << "," << s.column;
    }
    // Inputs, relays and alarms lie right of the values.
    const struct {
        int row, column;
        Grid::Color colour;
    } painted[] = {
        {1, MultiCol::di(1), kOverviewGreen},    {1, MultiCol::di(2), kOverviewWhite},
        {1, MultiCol::di(3), kOverviewBlack},    {2, MultiCol::di(6), kOverviewGreen},
        {4, MultiCol::di(4), kOverviewGreen},    {4, MultiCol::di(5), kOverviewBlack},
        {1, MultiCol::relay(2), kOverviewGreen}, {1, MultiCol::relay(3), kOverviewBlack},
        {3, MultiCol::relay(4), kOverviewGreen}, {3, MultiCol::relay(3), kOverviewWhite},
        {1, MultiCol::alarm(2, 1), kOverviewRed}, {1, MultiCol::alarm(2, 2), kOverviewWhite},
        {2, MultiCol::alarm(3, 1), kOverviewRed}, {2, MultiCol::alarm(7, 1), kOverviewBlack},
        {4, MultiCol::alarm(4, 4), kOverviewRed}, {4, MultiCol::alarm(5, 1), kOverviewBlack},
        {3, MultiCol::alarm(6, 1), kOverviewRed}, {3, MultiCol::alarm(7, 1), kOverviewWhite},
    };
    for (const auto& p : painted)
        EXPECT_EQ(paintedBack(w, p.row, p.column), rgb(p.colour)) << p.row << "," << p.column;
    EXPECT_TRUE(w.grab().save(screenshotDir() + "/overview-multi-alarms.png"));
    w.sprdMon->scrollToTop();
    w.sprdMon->horizontalScrollBar()->setValue(0);

    // The headers: "PV" spans the twelve value columns, "CH.01" the four alarms of channel 1,
    // inputs 7-12 are hidden.
    int pvWidth = 0;
    for (int c = 1; c <= 12; ++c)
        pvWidth += w.sprdMon->columnWidth(MultiCol::pv(c) - 1);
    EXPECT_EQ(w.sprdMon->cellRect(Grid::headerRow(0), MultiCol::pv(5)).width(), pvWidth);
    EXPECT_EQ(w.sprdMon->cellRect(Grid::headerRow(1), MultiCol::alarm(1, 3)).width(),
              4 * w.sprdMon->columnWidth(MultiCol::alarm(1, 1) - 1));
    for (int d = 7; d <= 12; ++d)
        EXPECT_TRUE(w.sprdMon->isColumnHidden(MultiCol::di(d) - 1)) << d;
    EXPECT_FALSE(w.sprdMon->isColumnHidden(MultiCol::di(6) - 1));
}

TEST(OverviewWindow, PvLaysOutAndRendersTheLine)
{
    MainGrids main;
    fillMainGrids(main, mixedLine());
    frmVX_Mon_MultiPV w(main);
    EXPECT_EQ(w.windowTitle(), "Multi Monitoring - PV");
    EXPECT_EQ(w.size(), QSize(1016, 703));
    EXPECT_EQ(w.btnClose->geometry(), QRect(8, 8, 113, 25));
    EXPECT_EQ(w.tmrRefresh.interval(), 500);
    EXPECT_TRUE(w.sprdMon->font().bold());
    EXPECT_EQ(w.sprdMon->font().pointSize(), 18);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.sprdMon->geometry(), QRect(8, 40, 1001, 657));
    // Before the first tick the columns of channels 7-12 are hidden.
    EXPECT_TRUE(w.sprdMon->isColumnHidden(PvCol::pv(7) - 1));
    EXPECT_FALSE(w.sprdMon->isColumnHidden(PvCol::pv(6) - 1));

    w.refresh();
    QApplication::processEvents();
    EXPECT_EQ(w.grid.rowCount(), 5);
    EXPECT_FALSE(w.sprdMon->isColumnHidden(PvCol::pv(12) - 1)) << "a 12-channel recorder is listed";
    // Rows are high enough for the large figures.
    EXPECT_GE(w.sprdMon->rowHeight(0), QFontMetrics(w.sprdMon->font()).height());
    EXPECT_TRUE(w.grab().save(screenshotDir() + "/overview-pv.png"));

    const struct {
        int row, column;
        const char* text;
        Grid::Color colour;
    } shown[] = {
        {1, PvCol::Comm, "O", kOverviewShading},
        {2, PvCol::Comm, "X", kOverviewWhite},
        {5, PvCol::Comm, "X", kOverviewShading},
        {1, PvCol::pv(1), nullptr, kOverviewShading},
        {2, PvCol::pv(2), nullptr, kOverviewWhite},
        {1, PvCol::pv(3), nullptr, kOverviewBlack},
        {2, PvCol::pv(3), nullptr, kOverviewWhite},
        {3, PvCol::pv(3), "----.-", kOverviewWhite},
        {4, PvCol::pv(4), nullptr, kOverviewWhite},
        {4, PvCol::pv(5), nullptr, kOverviewBlack},
    };
    for (const auto& s : shown) {
        if (s.text) {
            EXPECT_EQ(w.grid.text(s.row, s.column), QString::fromLatin1(s.text)) << s.row << "," << s.column;
        }
        EXPECT_EQ(paintedBack(w, s.row, s.column), rgb(s.colour)) << s.row << "," << s.column;
    }
}

TEST(OverviewWindow, TheGridFollowsTheWindowsSize)
{
    MainGrids main;
    fillMainGrids(main, mixedLine());
    for (const bool pv : {false, true}) {
        SCOPED_TRACE(pv ? "PV" : "multi");
        const std::unique_ptr<OverviewWindow> w = shownOverview(main, pv);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->resize(1300, 900);
        EXPECT_EQ(w->sprdMon->geometry(), QRect(8, 40, 1300 - 15, 900 - 46));
        w->resize(10, 30);   // smaller than the margins
        EXPECT_EQ(w->sprdMon->size(), QSize(0, 0));
        w->resize(1016, 703);
        EXPECT_EQ(w->sprdMon->geometry(), QRect(8, 40, 1001, 657));
        // Minimised, the grid keeps its size.
        w->setWindowState(Qt::WindowMinimized);
        w->resize(500, 400);
        EXPECT_EQ(w->sprdMon->size(), QSize(1001, 657));
    }
}

TEST(OverviewWindow, TheTimerRefreshesWithoutHelp)
{
    MainGrids main;
    fillMainGrids(main, mixedLine());
    frmVX_Mon_Multi multi(main);
    frmVX_Mon_MultiPV pv(main);
    int multiTicks = 0, pvTicks = 0;
    QObject::connect(&multi.tmrRefresh, &QTimer::timeout, [&] { ++multiTicks; });
    QObject::connect(&pv.tmrRefresh, &QTimer::timeout, [&] { ++pvTicks; });
    main.sprdMon.setText(2, MonCol::pv(1), QStringLiteral("42.5"));
    main.sprdMon.setText(4, MonCol::LinkState, QStringLiteral("NG"));
    EXPECT_TRUE(runUntil([&] { return multiTicks >= 1 && pvTicks >= 1; }, 10000));
    EXPECT_EQ(multi.grid.text(2, MultiCol::pv(1)), "42.5");
    EXPECT_EQ(multi.grid.backColor(4, MultiCol::Comm), kOverviewRed);
    EXPECT_EQ(pv.grid.text(2, PvCol::pv(1)), "42.5");
    EXPECT_EQ(pv.grid.text(4, PvCol::Comm), "X");
}

TEST(OverviewWindow, MainWindowCommandsOpenThemModallyOverIt)
{
    QTemporaryDir dir;
    Globals g;
    MainWindowSetup s;
    s.programFolder = dir.path();
    s.globals = &g;
    s.portFactory = [] { return std::make_unique<vx::FakeSerialPort>(); };
    s.hooks.monMulti = showMonMulti;
    s.hooks.monMultiPV = showMonMultiPV;
    frmVX_Main mainWindow(std::move(s));
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    std::vector<FixtureRecorder> line = mixedLine();
    fillMainGrids(mainWindow.grids(), line);

    for (const bool pv : {false, true}) {
        SCOPED_TRACE(pv ? "PV" : "multi");
        QString seenTitle;
        int seenRows = -1;
        QPoint seenCentre;
        bool overMain = false;
        QTimer::singleShot(0, [&] {
            runUntil([] { return QApplication::activeModalWidget() != nullptr; }, 3000);
            auto* w = qobject_cast<OverviewWindow*>(QApplication::activeModalWidget());
            if (!w)
                return;
            seenTitle = w->windowTitle();
            overMain = w->parentWidget() == &mainWindow;
            seenCentre = w->frameGeometry().center();
            runUntil([&] { return w->grid.rowCount() == int(line.size()); }, 10000);
            seenRows = w->grid.rowCount();
            w->btnClose->click();
        });
        if (pv)
            mainWindow.mOnlineMultiPV_Click();
        else
            mainWindow.mOnlineMulti_Click();
        EXPECT_EQ(seenTitle, pv ? "Multi Monitoring - PV" : "Multi Monitoring");
        EXPECT_TRUE(overMain);
        // Placed over the main window (exact centring is the platform's, which keeps a window
        // larger than the screen on the screen).
        EXPECT_TRUE(mainWindow.frameGeometry().contains(seenCentre)) << seenCentre.x() << "," << seenCentre.y();
        EXPECT_EQ(seenRows, int(line.size()));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A 6-channel recorder that does not answer beside a 12-channel one: the cells blacked out
// for the 6-channel recorder's channels 7-12 hold the value texts but show no ink at all,
// while its link state and every value it has are drawn where they can be read.
TEST(OverviewWindow, CellsARecorderLacksShowNoText)
{
    MainGrids main;
    fillMainGrids(main, {rec(1, "10", "NG"), rec(2, "20", "OK")});
    for (const bool pv : {false, true}) {
        SCOPED_TRACE(pv ? "PV" : "multi");
        const std::unique_ptr<OverviewWindow> w = shownOverview(main, pv);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->refresh();
        QApplication::processEvents();

        auto value = [pv](int channel) { return pv ? PvCol::pv(channel) : MultiCol::pv(channel); };
        for (int ch = 7; ch <= 12; ++ch) {
            EXPECT_EQ(w->grid.text(1, value(ch)), fixturePv(1, ch)) << ch;
            const QImage cell = paintedCell(*w, 1, value(ch));
            EXPECT_EQ(countPixels(cell, nearBlack), cell.width() * cell.height()) << "channel " << ch;
            // The 12-channel recorder's value of the same channel is drawn, black on white.
            const QImage read = paintedCell(*w, 2, value(ch));
            EXPECT_GT(countPixels(read, nearBlack), 10) << "channel " << ch;
        }
        // Scrolled to channel 12, the black cells are in the picture.
        EXPECT_TRUE(w->grab().save(screenshotDir() + (pv ? "/overview-pv-lacking.png" : "/overview-multi-lacking.png")));
        // The link state of the recorder that lacks the channels stays readable: "NG" on red,
        // "X" on the row shading.
        const QImage link = paintedCell(*w, 1, pv ? PvCol::Comm : MultiCol::Comm);
        const QColor ink = w->grid.shownTextColor(1, pv ? PvCol::Comm : MultiCol::Comm);
        const QColor back = rgb(pv ? kOverviewShading : kOverviewRed);
        EXPECT_NE(ink, back);
        EXPECT_EQ(paintedBack(*w, 1, pv ? PvCol::Comm : MultiCol::Comm), back);
        int inked = 0;
        for (int y = 0; y < link.height(); ++y)
            for (int x = 0; x < link.width(); ++x) {
                const QColor p = link.pixelColor(x, y);
                inked += std::abs(p.red() - ink.red()) + std::abs(p.green() - ink.green())
                             + std::abs(p.blue() - ink.blue()) < 90;
            }
        EXPECT_GT(inked, 10) << ink.name().toStdString();
    }
}
