// Both overviews through the main window against the recorder simulator: a 6-channel and a
// 12-channel recorder answer, meter 3 is listed but absent. Opened with the buttons of the
// main window once the link monitors, each must show both recorders' values within two
// refreshes, and the absent meter as not answering.
#include "monitor/link/window/MainWindow.h"
#include "monitor/views/MultiMonitor.h"
#include "platform/grid/GridView.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vx::monitor;
using vx::test::runUntil;
using vx::Grid;

namespace {

// What one overview showed at each of its first ticks.
struct Seen {
    QString title;
    int ticks = 0;
    int ticksUntilValues = 0;   // first tick showing both recorders' values, 0: none
    QStringList mismatches;     // cells that differed from the main grids at their tick
    Grid::Color absentComm = 0x123456;
    QString absentCommText;
    QString absentMark;
    int hiddenValueColumns = -1;
    bool saved = false;
};

// Value of channel c of main-grid row r as both overviews must show it.
QString expectedValue(const MainGrids& main, int r, int c)
{
    const auto bo = [&](int column) { return main.sprdMon.text(r, column).toLongLong(); };
    const long long w = c <= 6 ? bo(MonCol::BoStatus1_6) : bo(MonCol::BoStatus7_12);
    const int i = (c - 1) % 6;
    return ((w >> (2 * i)) & 3) ? QStringLiteral("----.-") : main.sprdMon.text(r, MonCol::pv(c));
}

// Watches the overview that is about to open: at each tick, right after its refresh, the
// rows of the answering recorders (1: 6 channels, 2: 12) are compared with the main grids.
void watchNextOverview(frmVX_Main& mainWindow, Seen& seen, const QString& png)
{
    QTimer::singleShot(0, [&mainWindow, &seen, png] {
        runUntil([] { return QApplication::activeModalWidget() != nullptr; }, 3000);
        auto* w = qobject_cast<OverviewWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen.title = w->windowTitle();
        const bool pv = qobject_cast<frmVX_Mon_MultiPV*>(w) != nullptr;
        QObject::connect(&w->tmrRefresh, &QTimer::timeout, w, [w, pv, &mainWindow, &seen, png] {
            ++seen.ticks;
            const MainGrids& main = mainWindow.grids();
            bool allShown = w->grid.rowCount() == 3;
            for (int r = 1; r <= 2 && allShown; ++r) {
                const int channels = r == 1 ? 6 : 12;
                for (int c = 1; c <= channels; ++c) {
                    const QString shown = w->grid.text(r, 1 + c);
                    if (shown.isEmpty())
                        allShown = false;
                    if (shown != expectedValue(main, r, c))
                        seen.mismatches << QStringLiteral("tick %1 row %2 ch %3: %4").arg(seen.ticks).arg(r).arg(c).arg(shown);
                }
            }
            if (allShown && seen.ticksUntilValues == 0)
                seen.ticksUntilValues = seen.ticks;
            if (seen.ticks < 2)
                return;
            seen.absentCommText = w->grid.text(3, 1);
            seen.absentComm = w->grid.backColor(3, 1);
            seen.absentMark = pv ? w->grid.text(3, 1) : QString();
            seen.hiddenValueColumns = 0;
            for (int c = 1; c <= 12; ++c)
                seen.hiddenValueColumns += w->grid.isColumnHidden(1 + c) ? 1 : 0;
            QApplication::processEvents();
            seen.saved = w->grab().save(png);
            w->btnClose->click();
        });
        // Never leave the test stuck in the modal loop; long enough for two ticks on a busy
        // machine, which can hold the window's timer back for a good while.
        QTimer::singleShot(60000, w, [w] { w->reject(); });
    });
}

} // namespace

TEST(OverviewSim, BothOverviewsShowTheLineWithinTwoRefreshes)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({"1:6:2.11", "2:12:1.08"});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(test::writeSimProgramFolder(dir.path(), line.pcDevice(), 3));

    Globals g;
    MainWindowSetup s = test::simMainWindowSetup(dir.path(), g);
    s.hooks.monMulti = showMonMulti;
    s.hooks.monMultiPV = showMonMultiPV;
    s.linkIntervals = {20, 300, 50};
    frmVX_Main mainWindow(std::move(s));
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    mainWindow.mOnlinePortOpen_Click();
    ASSERT_TRUE(mainWindow.port().isOpen());
    // Online once the scan has found the two recorders; monitoring once both rows hold values.
    ASSERT_TRUE(runUntil([&] { return mainWindow.btnMenu[7]->isEnabled(); }, 30000));
    const MainGrids& main = mainWindow.grids();
    ASSERT_TRUE(runUntil([&] {
        return !main.sprdMon.text(1, MonCol::pv(1)).isEmpty() && !main.sprdMon.text(2, MonCol::pv(12)).isEmpty();
    }, 30000));
    EXPECT_EQ(main.sprdStatus.text(1, StatusCol::ModelCode), "10");
    EXPECT_EQ(main.sprdStatus.text(2, StatusCol::ModelCode), "20");
    EXPECT_EQ(main.sprdMon.text(3, MonCol::LinkState), "NG");

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    for (const int button : {7, 8}) {
        const bool pv = button == 8;
        SCOPED_TRACE(pv ? "PV overview" : "multi overview");
        Seen seen;
        watchNextOverview(mainWindow, seen, out + (pv ? "/overview-pv-sim.png" : "/overview-multi-sim.png"));
        mainWindow.btnMenu[button]->click();
        EXPECT_EQ(seen.title, pv ? "Multi Monitoring - PV" : "Multi Monitoring");
        EXPECT_GE(seen.ticks, 2);
        EXPECT_GE(seen.ticksUntilValues, 1);
        EXPECT_LE(seen.ticksUntilValues, 2);
        EXPECT_TRUE(seen.mismatches.isEmpty()) << seen.mismatches.join('\n').toStdString();
        EXPECT_EQ(seen.hiddenValueColumns, 0) << "a 12-channel recorder is listed";
        if (pv) {
            EXPECT_EQ(seen.absentMark, "X");
        } else {
            EXPECT_EQ(seen.absentCommText, "NG");
            EXPECT_EQ(seen.absentComm, kOverviewRed);
        }
        EXPECT_TRUE(seen.saved);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    mainWindow.mOnlinePortOpen_Click();
    EXPECT_FALSE(mainWindow.port().isOpen());
}
