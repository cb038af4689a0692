// The bar-graph and digital views opened from the main window while it polls the recorder
// simulator (a 6-channel and a 12-channel recorder on a pseudo-terminal pair): after Port
// Open, each view shows the values the simulator sent within two refreshes.
#include "monitor/link/window/MainWindow.h"
#include "monitor/views/BarWindow.h"
#include "monitor/views/MainWindowViews.h"
#include "monitor/views/TextWindow.h"
#include "platform/controls/GradientLabel.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx::monitor;
using vx::test::runUntil;

namespace {

// What a view showed right after one of its refreshes, next to what the grid held then.
struct Seen {
    int refresh = 0;
    QStringList shown;
    QStringList expected;
};

// Opens the view through the main window's command and records, after each of its ticks,
// the value texts next to the monitor row's values written with the channel formats.
template <typename View>
std::vector<Seen> watchView(frmVX_Main& w, void (frmVX_Main::*command)(), int channels, int refreshes)
{
    std::vector<Seen> seen;
    const bool opened = test::insideModal<View>(w, command, [&](View& view) {
        EXPECT_EQ(int(view.member().n), channels);
        QObject::connect(&view.tmrDispGraph, &QTimer::timeout, &view, [&, v = &view] {
            Seen s;
            s.refresh = v->refreshCount();
            const int row = w.g().gCurMeter + 1;
            for (int i = 0; i < channels; ++i) {
                if constexpr (std::is_same_v<View, frmVX_Mon_Bar>)
                    s.shown << v->lblCH_Val[std::size_t(i)]->text();
                else
                    s.shown << v->lblPV[std::size_t(i)]->text();
                s.expected << formatWithFormat(cellNumber(w.grids().sprdMon.text(row, MonCol::pv(i + 1))),
                                               w.g().gChFormat[std::size_t(i)]);
            }
            seen.push_back(s);
        });
        runUntil([&] { return view.refreshCount() >= refreshes; }, 20000, 10);
    });
    EXPECT_TRUE(opened);
    return seen;
}

void expectValuesWithinTwoRefreshes(const std::vector<Seen>& seen, const char* what)
{
    const Seen* second = nullptr;
    for (const Seen& s : seen)
        if (s.refresh == 2)
            second = &s;
    ASSERT_NE(second, nullptr) << what << ": fewer than two refreshes";
    EXPECT_EQ(second->shown, second->expected) << what;
    for (const QString& v : second->shown) {
        bool ok = false;
        const double x = v.toDouble(&ok);
        EXPECT_TRUE(ok) << what << " " << v.toStdString();
        EXPECT_GE(x, 0.0) << what; // the simulator's waves run between 0 and 100
        EXPECT_LE(x, 100.0) << what;
    }
}

} // namespace

TEST(ViewsAgainstSimulator, BarAndTextShowTheRecordersValues)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({"1:6:2.11", "2:12:2.20"});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(test::writeSimProgramFolder(dir.path(), line.pcDevice(), 2));

    Globals g;
    MainWindowSetup setup = test::simMainWindowSetup(dir.path(), g);
    setup.hooks.monBar06 = [](frmVX_Main& m) { openBarViewInMain(m, 6); };
    setup.hooks.monBar12 = [](frmVX_Main& m) { openBarViewInMain(m, 12); };
    setup.hooks.monText06 = [](frmVX_Main& m) { openTextViewInMain(m, 6); };
    setup.hooks.monText12 = [](frmVX_Main& m) { openTextViewInMain(m, 12); };
    frmVX_Main w(std::move(setup));

    ASSERT_NO_FATAL_FAILURE(test::openPortUntilMonitoring(w, 30000));
    ASSERT_EQ(g.gCurMeter, 0);
    ASSERT_EQ(g.gChCount, 6);

    expectValuesWithinTwoRefreshes(watchView<frmVX_Mon_Bar>(w, &frmVX_Main::mOnlineSingleBar_Click, 6, 2), "bar 6");
    expectValuesWithinTwoRefreshes(watchView<frmVX_Mon_Text>(w, &frmVX_Main::mOnlineSingleText_Click, 6, 2), "text 6");

    // Select the 12-channel recorder: its parameters are read, then monitoring goes on. A
    // click on a row showing "NG" selects nothing, and a held-up simulator can leave it so
    // for a moment: the click comes once the row shows the recorder answering.
    ASSERT_TRUE(runUntil([&] { return w.grids().sprdStatus.text(2, StatusCol::Sts) == QLatin1String("OK"); }, 30000));
    g.gParamReadDone = false;
    emit w.grids().sprdStatus.clicked(2, 1);
    ASSERT_TRUE(runUntil([&] { return g.gCurMeter == 1 && g.gChCount == 12 && g.gParamReadDone && g.gMonDataReady; },
                         30000, 10));

    expectValuesWithinTwoRefreshes(watchView<frmVX_Mon_Bar>(w, &frmVX_Main::mOnlineSingleBar_Click, 12, 2), "bar 12");
    expectValuesWithinTwoRefreshes(watchView<frmVX_Mon_Text>(w, &frmVX_Main::mOnlineSingleText_Click, 12, 2), "text 12");

    w.mOnlinePortOpen_Click();
    EXPECT_FALSE(w.port().isOpen());
}
