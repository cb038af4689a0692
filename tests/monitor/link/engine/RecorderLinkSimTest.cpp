// The whole link against the recorder simulator on a pseudo-terminal pair: three recorders
// (2, 6 and 12 channels, the last below firmware 1.16) and one meter number nobody answers.
#include "LinkTestRig.h"
#include "SimLinkRig.h"

#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <functional>
#include <set>
#include <utility>

#include <unistd.h>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::test;
using vx::test::runUntil;

TEST(RecorderLinkSim, ScanAndCycleAgainstTheSimulator)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    ::vx::test::SimulatedLine line({ "1:2:2.11", "2:6:2.20", "4:12:1.08" });
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    Host host;
    SimLinkRig rig(host, { 20, 500, 50 });
    Globals& g = rig.g;
    MainGrids& grids = rig.grids;
    const std::vector<SentFrame>& sent = rig.sent;
    rig.setMeters({ 1, 2, 3, 4 });
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));

    // Scan, display data of three recorders, parameter read, then two passes of the cycle.
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 30000));
    const std::size_t cycleStart = sent.size();
    ASSERT_TRUE(runUntil([&] { return sent.size() >= cycleStart + 13; }, 30000));

    EXPECT_EQ(g.gMeterCommOK, std::vector<bool>({ true, true, false, true }));
    EXPECT_EQ(g.gCurMeterNo, 1);
    EXPECT_EQ(g.gChCount, 2);
    EXPECT_EQ(host.offline, QList<bool>({ false }));
    EXPECT_EQ(host.panel4, QStringList({ "Meter [3] ==> COMM. Error", "" }));

    // The monitor rows hold what each recorder reports.
    const struct {
        int row;
        const char* model;
        const char* fw;
    } rows[] = { { 1, "0", "2.11" }, { 2, "10", "2.20" }, { 4, "20", "1.08" } };
    for (const auto& r : rows) {
        EXPECT_EQ(grids.sprdMon.text(r.row, MonCol::LinkState), "OK") << r.row;
        EXPECT_EQ(grids.sprdMon.text(r.row, MonCol::ModelCode), r.model) << r.row;
        EXPECT_EQ(grids.sprdMon.text(r.row, MonCol::FwVer), r.fw) << r.row;
        EXPECT_EQ(grids.sprdMon.text(r.row, MonCol::SdcTotalSpace), "3872000") << r.row;
        const double rjc = grids.sprdMon.text(r.row, MonCol::PvRjc).toDouble();
        EXPECT_NEAR(rjc, 23.5, 0.11) << r.row;
        const double pv1 = grids.sprdMon.text(r.row, MonCol::pv(1)).toDouble();
        EXPECT_GE(pv1, 5.0);
        EXPECT_LE(pv1, 95.0);
        EXPECT_EQ(grids.sprdStatus.text(r.row, StatusCol::FwVersion), r.fw);
    }
    EXPECT_EQ(grids.sprdMon.text(2, MonCol::chName(1)).left(4), "CH01");
    EXPECT_EQ(grids.sprdMon.text(4, MonCol::unitName(2)).left(4), "degC");
    EXPECT_EQ(grids.sprdStatus.text(3, StatusCol::Sts), "NG");
    EXPECT_EQ(grids.sprdMon.text(3, MonCol::ModelCode), "");
    EXPECT_EQ(grids.sprdP_Common.text(69, 1).left(5), "VX001");

    // The frame log holds both directions.
    bool sendRow = false, recvRow = false;
    for (int r = 1; r <= grids.sprdComm.rowCount(); ++r) {
        sendRow |= grids.sprdComm.text(r, 0) == "SEND";
        recvRow |= grids.sprdComm.text(r, 0) == "RECV";
    }
    EXPECT_TRUE(sendRow);
    EXPECT_TRUE(recvRow);
    EXPECT_EQ(grids.sprdComm.text(1, 1), "01");
    EXPECT_EQ(grids.sprdComm.text(1, 2), "03");

    // The cycle visits every answering recorder, and only those.
    std::set<int> visited;
    for (std::size_t i = cycleStart; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i].mode == 11 || sent[i].mode == 12) << sent[i];
        visited.insert(sent[i].meter());
    }
    EXPECT_EQ(visited, (std::set<int> { 1, 2, 4 }));
    EXPECT_EQ(grids.sprdCommState.text(3, CommStateCol::TimeOver), "3");

    rig.link.stop();
    rig.port.close();
}

// A recorder selected before Port Open that is not on the line, and an upload asked for while
// the scan runs: the scan visits every meter, the first recorder that answered takes the
// silent one's place, and the upload then goes to it. No request ever goes to the silent
// meter after its scan, nor to address 0.
TEST(RecorderLinkSim, SilentSelectedRecorderGivesWayAndAnUploadWaitsForTheScan)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    ::vx::test::SimulatedLine line({ "1:2:2.11", "2:6:2.20" });
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    Host host;
    Sink sink;
    SimLinkRig rig(host, { 20, 500, 50 });
    Globals& g = rig.g;
    const std::vector<SentFrame>& sent = rig.sent;
    rig.link.setProgressSink(&sink);
    rig.setMeters({ 3, 1, 2 });
    g.gCurMeter = 0;
    g.gCurMeterNo = 3; // chosen in an earlier session; not on this line
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));

    ASSERT_TRUE(runUntil([&] { return !sent.empty(); }, 5000));
    g.gCommModeReq = CommMode::ParamUpload; // the editor's Upload, while meter 3 is being asked
    ASSERT_TRUE(runUntil([&] { return sink.refresh > 0; }, 60000));
    ASSERT_TRUE(runUntil([&] { return !sent.empty() && sent.back().mode == 12; }, 10000));

    EXPECT_EQ(g.gCurMeterNo, 1);
    EXPECT_EQ(g.gChCount, 2);
    EXPECT_EQ(host.meterLabel, "1");
    EXPECT_EQ(g.gMeterCommOK, std::vector<bool>({ false, true, true }));
    EXPECT_EQ(sink.percent.last(), 100);
    std::size_t scanEnd = 0;
    while (scanEnd < sent.size() && sent[scanEnd].mode == 99)
        ++scanEnd;
    EXPECT_EQ(scanEnd, 5u); // meter 3 three times, meters 1 and 2 once
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_NE(sent[i].meter(), 0) << i;
        if (i >= scanEnd) {
            EXPECT_NE(sent[i].meter(), 3) << sent[i];
        }
        if (sent[i].mode >= 200 && sent[i].mode < 300) {
            EXPECT_EQ(sent[i].meter(), 1) << sent[i];
        }
    }
    rig.link.stop();
    rig.port.close();
}

// The line goes while the link polls (socat ends, as a pulled USB adapter takes its line
// with it), at the moment the link is about to send, so the link's own calls on the port
// meet the loss first: the link closes the port and says so, and once the line is back
// under the same name, Port Open polls again.
TEST(RecorderLinkSim, ALineThatGoesWhilePollingIsReportedAndOpensAgain)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    ::vx::test::SimulatedLine line({ "1:2:2.11", "2:6:2.20" });
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    // A port text names a device under /dev; this name follows the line when it starts again.
    const QString name = QStringLiteral("/dev/shm/vx-lost-line-%1").arg(::getpid());
    const QByteArray nameBytes = name.toLocal8Bit();
    ::unlink(nameBytes.constData());
    ASSERT_EQ(::symlink(line.pcLink().toLocal8Bit().constData(), nameBytes.constData()), 0);
    struct Unlink {
        const char* p;
        ~Unlink() { ::unlink(p); }
    } removeName { nameBytes.constData() };

    // The send lamp lights in the middle of the transmit tick, before the tick's last
    // calls on the port.
    struct LineEndingHost : Host {
        std::function<void()> atNextSend;
        void setSendLamp(bool lit) override
        {
            Host::setSendLamp(lit);
            if (lit && atNextSend)
                std::exchange(atNextSend, {})();
        }
    } host;
    SimLinkRig rig(host, { 20, 300, 50 });
    rig.setMeters({ 1, 2 });
    ASSERT_NO_FATAL_FAILURE(rig.open(name));
    ASSERT_TRUE(runUntil([&] { return rig.g.gParamReadDone; }, 30000));
    const std::size_t polled = rig.sent.size();
    ASSERT_TRUE(runUntil([&] { return rig.sent.size() >= polled + 4; }, 10000));

    bool ended = false;
    host.atNextSend = [&] { ended = line.endPair(); };
    ASSERT_TRUE(runUntil([&] { return host.closedByLink > 0; }, 10000));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(host.closedByLink, 1);
    EXPECT_EQ(host.offline.last(), true);
    ASSERT_FALSE(host.panel4.isEmpty());
    EXPECT_EQ(host.panel4.last(), "Port [" + name + "] ==> Device Lost");
    const std::size_t stopped = rig.sent.size();
    QTest::qWait(200);
    EXPECT_EQ(rig.sent.size(), stopped);

    ASSERT_TRUE(line.restart()) << line.error().toStdString();
    rig.g.gParamReadDone = false;
    ASSERT_NO_FATAL_FAILURE(rig.open(name));
    ASSERT_TRUE(runUntil([&] { return rig.g.gParamReadDone; }, 30000));
    const std::size_t again = rig.sent.size();
    ASSERT_TRUE(runUntil([&] { return rig.sent.size() >= again + 4; }, 10000));
    EXPECT_EQ(rig.grids.sprdStatus.text(1, StatusCol::Sts), "OK");
    EXPECT_EQ(rig.grids.sprdStatus.text(2, StatusCol::Sts), "OK");
    EXPECT_EQ(host.panel4.last(), "");
}
