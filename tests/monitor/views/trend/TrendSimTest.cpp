// The 6-channel trend window opened by the main window's "Monitoring(LINE)" command while it
// polls the recorder simulator on a pseudo-terminal pair: the window samples on its own
// 500 ms timer and the trace follows what the simulator reports; an alarm switched off and
// on in the simulator (by writing its set value through the link) leaves an off mark and
// an on mark.
#include "monitor/views/ViewConventions.h"
#include "monitor/views/trend/TrendLogic.h"
#include "monitor/views/trend/TrendSurface.h"
#include "monitor/views/trend/TrendWindow.h"
#include "monitor/link/protocol/ModbusRtu.h"
#include "monitor/link/window/MainWindow.h"
#include "monitor/views/trend/MainWindowTrend.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <QLabel>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace vx;
using namespace vx::monitor;
using vx::test::runUntil;

namespace {

// A function-16 write of one float (two registers, most significant half first) to the
// recorder, as the clock dialog hands its frames to the link.
QByteArray floatWrite(std::uint8_t address, int reg, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    QByteArray f;
    f.append(char(address)).append(char(16));
    f.append(char(reg >> 8)).append(char(reg & 0xFF)).append(char(0)).append(char(2)).append(char(4));
    for (int shift : { 24, 16, 8, 0 })
        f.append(char((bits >> shift) & 0xFF));
    f.append(2, char(0)); // the CRC's place
    mdlModbusRTU::AppendCRC(f);
    return f;
}

struct Seen {
    int index;
    std::array<double, 6> pv;
    std::array<float, 6> stored;
    std::array<bool, 6> error;
};

// What the open window shows while the link polls: called inside its modal loop.
void watch(frmVX_Main& main, frmVX_Mon_Line& view)
{
    Globals& g = main.g();
    EXPECT_EQ(view.channels(), 6);
    EXPECT_EQ(view.windowTitle(), "Single Monitoring - LINE");
    // Right after each of the window's own ticks: what the grid held and what was stored.
    std::vector<Seen> seen;
    QObject::connect(&view.tmrDispGraph, &QTimer::timeout, &view, [&] {
        if (g.gTrendIdx == 0 || g.gTrendIdx % 120 == 0)
            return;
        Seen s { g.gTrendIdx - 1, {}, {}, {} };
        for (int ch = 0; ch < 6; ++ch) {
            s.pv[ch] = cellNumber(main.grids().sprdMon.text(1, MonCol::pv(ch + 1)));
            s.stored[ch] = view.logic().sample(ch, s.index);
            s.error[ch] = view.chError()[ch];
        }
        seen.push_back(s);
    });

    ASSERT_TRUE(runUntil([&] { return seen.size() >= 6; }, 20000));
    // The simulator reports its last channel's sensor broken for ten of every sixty seconds
    // it has run, which a slow start or a step of the wall clock it counts them on can reach;
    // a broken channel's sample is the invalid mark. Its other channels never break.
    std::set<double> distinct;
    for (const Seen& s : seen) {
        for (int ch = 0; ch < 6; ++ch) {
            EXPECT_TRUE(ch == 5 || !s.error[ch]) << "sample " << s.index << " channel " << ch + 1;
            if (s.error[ch]) {
                EXPECT_FLOAT_EQ(s.stored[ch], kTrendInvalid) << "sample " << s.index << " channel " << ch + 1;
                continue;
            }
            EXPECT_FLOAT_EQ(s.stored[ch], float(s.pv[ch])) << "sample " << s.index << " channel " << ch + 1;
            EXPECT_GE(s.pv[ch], 5.0);
            EXPECT_LE(s.pv[ch], 95.0);
        }
        distinct.insert(s.pv[0]);
    }
    EXPECT_GE(distinct.size(), 3u) << "the simulator's wave moves";
    // One sample per tick, consecutive.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].index, seen[i - 1].index + 1);

    // The value labels, the pen colours and the newest point of the trace.
    const Seen& last = seen.back();
    EXPECT_EQ(view.lblCH_Val[2]->text(), formatWithFormat(last.pv[2], "0.0"));
    EXPECT_EQ(view.lblRowScale_Max[0]->text(), "100.0");
    EXPECT_EQ(view.lblRowScale_Min[0]->text(), "0.0");
    const QImage& surface = view.picGraph->backBuffer();
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_EQ(view.barColour(ch), PenPalette[ch]);
        const int x = (665 + last.index % 120 + 1) * 15;
        const int y = trendY(last.pv[ch], 100, 0);
        // A channel drawn later may lie over this one where the waves cross.
        bool covered = false;
        for (int later = ch + 1; later < 6; ++later)
            covered |= std::abs(trendY(last.pv[later], 100, 0) - y) < 5 * 15;
        if (covered || last.error[ch])
            continue;
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                found |= surface.pixelColor(x / 15 + dx, int(std::lround(y / 15.0)) + dy) == viewColor(PenPalette[ch]);
        EXPECT_TRUE(found) << "channel " << ch + 1;
    }

    // Alarm 1 of channel 1 is a high alarm: a set value of -1000 holds it on, one of 1000
    // off. On first, so that the two changes after it are certain.
    const int alarm1Sv = 40142; // set value of alarm 1 of channel 1, a float in two registers
    // The samples the window takes, counted right after each of its ticks (a tick may take
    // none, while the guard holds it back).
    int samples = 0;
    std::int32_t lastIdx = g.gTrendIdx;
    QObject::connect(&view.tmrDispGraph, &QTimer::timeout, &view, [&] {
        if (g.gTrendIdx != lastIdx) {
            lastIdx = g.gTrendIdx;
            ++samples;
        }
    });
    g.gTxFrame = floatWrite(1, alarm1Sv, -1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return g.gAlarmNow[0][0]; }, 20000));
    // The window has seen the alarm on once it has taken a sample after it came on: any on
    // mark it leaves is then among those counted before the changes below.
    const int samplesWithAlarmOn = samples;
    ASSERT_TRUE(runUntil([&] { return samples > samplesWithAlarmOn; }, 20000));
    auto marksOf = [&] {
        std::vector<AlarmMark> m;
        for (const AlarmMark& a : view.logic().marks())
            if (a.channel == 1 && a.alarmNo == 1)
                m.push_back(a);
        return m;
    };
    const std::size_t before = marksOf().size();
    g.gTxFrame = floatWrite(1, alarm1Sv, 1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return marksOf().size() == before + 1; }, 20000));
    EXPECT_FALSE(marksOf().back().on);
    g.gTxFrame = floatWrite(1, alarm1Sv, -1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return marksOf().size() == before + 2; }, 20000));
    const AlarmMark on = marksOf().back();
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.colour, PenPalette[0]);
    EXPECT_GT(on.sample, marksOf()[before].sample);
    // The recorder's alarm-mark setting is on: the marks are drawn on the trend.
    EXPECT_TRUE(view.logic().markAlarms());
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(view.grab().save(out + "/trend-06-simulator.png"));

}

} // namespace

TEST(TrendSim, SixChannelTraceFollowsTheSimulatorAndAlarmsLeaveMarks)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    ::vx::test::SimulatedLine line({ "1:6:2.11" });
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(vx::monitor::test::writeSimProgramFolder(dir.path(), line.pcDevice(), 1));

    Globals g;
    MainWindowSetup setup = vx::monitor::test::simMainWindowSetup(dir.path(), g);
    setup.hooks.monLine06 = [](frmVX_Main& m) { openTrendViewInMain(m, 6); };
    frmVX_Main main(std::move(setup));
    ASSERT_NO_FATAL_FAILURE(vx::monitor::test::openPortUntilMonitoring(main, 30000));
    ASSERT_EQ(g.gChCount, 6);

    EXPECT_TRUE(vx::monitor::test::insideModal<frmVX_Mon_Line>(
        main, &frmVX_Main::mOnlineSingleLine_Click, [&](frmVX_Mon_Line& view) { watch(main, view); }));
    main.mOnlinePortOpen_Click();
    EXPECT_FALSE(main.port().isOpen());
}
