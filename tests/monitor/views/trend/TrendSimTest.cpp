// The 6-channel trend window against the recorder simulator on a pseudo-terminal pair: the
// link polls, the window samples on its own 500 ms timer, and the trace follows what the
// simulator reports; an alarm switched off and on in the simulator (by writing its set
// value through the link) leaves an off mark and an on mark.
#include "monitor/views/ViewConventions.h"
#include "monitor/views/trend/TrendSurface.h"
#include "monitor/views/trend/TrendWindow.h"
#include "monitor/link/protocol/ModbusRtu.h"
#include "platform/serial/QtSerialPort.h"
#include "tests/monitor/link/engine/LinkTestRig.h"
#include "tests/platform/serial/SerialLine.h"

#include <QLabel>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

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
};

} // namespace

TEST(TrendSim, SixChannelTraceFollowsTheSimulatorAndAlarmsLeaveMarks)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    ::vx::test::SimulatedLine line({ "1:6:2.11" });
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    Globals g;
    MainGrids grids;
    QtSerialPort port;
    Host host;
    QTemporaryDir dir;
    RecorderLink link(port, grids, host, g, dir.path());
    link.setIntervals({ 20, 500, 50 });
    g.gMeterNo = { 1 };
    g.gMeterCommOK.assign(1, false);
    g.gMeterLast = 0;
    grids.setMeterRows(g.gMeterNo);
    ASSERT_TRUE(port.setPortName(line.pcDevice()));
    ASSERT_TRUE(port.setSettings("38400,N,8,1"));
    ASSERT_TRUE(port.open()) << port.errorText().toStdString();
    link.startScan();
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone && g.gMonDataReady; }, 20000));
    ASSERT_EQ(g.gChCount, 6);

    TrendWindowState state(6, g);
    frmVX_Mon_Line w(6, { &g, &grids, dir.path(), &state });
    w.show();
    // Right after each of the window's own ticks: what the grid held and what was stored.
    std::vector<Seen> seen;
    QObject::connect(&w.tmrDispGraph, &QTimer::timeout, &w, [&] {
        if (g.gTrendIdx == 0 || g.gTrendIdx % 120 == 0)
            return;
        Seen s { g.gTrendIdx - 1, {}, {} };
        for (int ch = 0; ch < 6; ++ch) {
            s.pv[ch] = cellNumber(grids.sprdMon.text(1, MonCol::pv(ch + 1)));
            s.stored[ch] = w.logic().sample(ch, s.index);
        }
        seen.push_back(s);
    });

    ASSERT_TRUE(runUntil([&] { return seen.size() >= 6; }, 8000));
    std::set<double> distinct;
    for (const Seen& s : seen) {
        for (int ch = 0; ch < 6; ++ch) {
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
    EXPECT_EQ(w.lblCH_Val[2]->text(), formatWithFormat(last.pv[2], "0.0"));
    EXPECT_EQ(w.lblRowScale_Max[0]->text(), "100.0");
    EXPECT_EQ(w.lblRowScale_Min[0]->text(), "0.0");
    const QImage& surface = w.picGraph->backBuffer();
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_EQ(w.barColour(ch), PenPalette[ch]);
        const int x = (665 + last.index % 120 + 1) * 15;
        const int y = trendY(last.pv[ch], 100, 0);
        // A channel drawn later may lie over this one where the waves cross.
        bool covered = false;
        for (int later = ch + 1; later < 6; ++later)
            covered |= std::abs(trendY(last.pv[later], 100, 0) - y) < 5 * 15;
        if (covered)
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
    g.gTxFrame = floatWrite(1, alarm1Sv, -1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return g.gAlarmNow[0][0]; }, 8000));
    QTest::qWait(1200);
    auto marksOf = [&] {
        std::vector<AlarmMark> m;
        for (const AlarmMark& a : w.logic().marks())
            if (a.channel == 1 && a.alarmNo == 1)
                m.push_back(a);
        return m;
    };
    const std::size_t before = marksOf().size();
    g.gTxFrame = floatWrite(1, alarm1Sv, 1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return marksOf().size() == before + 1; }, 8000));
    EXPECT_FALSE(marksOf().back().on);
    g.gTxFrame = floatWrite(1, alarm1Sv, -1000.0f);
    g.gCommModeReq = 601;
    ASSERT_TRUE(runUntil([&] { return marksOf().size() == before + 2; }, 8000));
    const AlarmMark on = marksOf().back();
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.colour, PenPalette[0]);
    EXPECT_GT(on.sample, marksOf()[before].sample);
    // The marks are drawn: the alarm number stands above the trace in the pen colour.
    EXPECT_TRUE(w.logic().markAlarms());

    link.stop();
    port.close();
}
