// The polling engine against scripted recorders on the fake serial port.
#include "LinkTestRig.h"

#include "monitor/link/engine/AlarmState.h"
#include "monitor/link/protocol/Comm.h"
#include "monitor/link/protocol/ModbusRtu.h"
#include "monitor/link/protocol/Requests.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::test;

namespace
{

int frameCount(const QByteArray& f)
{
    return std::uint8_t(f[4]) << 8 | std::uint8_t(f[5]);
}
int frameFirst(const QByteArray& f)
{
    return std::uint8_t(f[2]) << 8 | std::uint8_t(f[3]);
}

} // namespace

TEST(RecorderLink, SixChannelRecorderRequestSequenceAfterPortOpen)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(1, 2, 11);
    rig.open();
    const auto expected
        = cat({ seq({ 99 }, 1), range(901, 906, 1), range(100, 106, 1), seq({ 11, 12, 11, 12, 11, 12 }, 1) });
    ASSERT_TRUE(rig.runRequests(expected.size()));
    EXPECT_EQ(
        std::vector<Sent>(rig.sent.begin(), rig.sent.begin() + std::ptrdiff_t(expected.size())), expected);

    // The common block of firmware 2.11 is 77 registers from 40001; the monitor block 47
    // registers from 30001.
    EXPECT_EQ(frameFirst(rig.frames[7]), 40001);
    EXPECT_EQ(frameCount(rig.frames[7]), 77);
    EXPECT_EQ(frameFirst(rig.frames[15]), 30001);
    EXPECT_EQ(frameCount(rig.frames[15]), 47);

    EXPECT_TRUE(rig.g.gParamReadDone);
    EXPECT_TRUE(rig.g.gMonDataReady);
    EXPECT_EQ(rig.g.gChCount, 6);
    EXPECT_EQ(rig.g.gCurMeterNo, 1);
    EXPECT_DOUBLE_EQ(rig.g.gParamMapRev, 1.08);
    EXPECT_EQ(rig.host.meterLabel, "1");
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
    EXPECT_EQ(rig.host.panel4, QStringList({ "" }));
    EXPECT_EQ(rig.grids.sprdStatus.text(1, 2), "OK");
    EXPECT_EQ(rig.grids.sprdStatus.backColor(1, 2), kColorGreen);
    EXPECT_EQ(rig.grids.sprdStatus.text(1, 4), "2.11");
    // Every exchange is in the frame log.
    EXPECT_GE(rig.grids.sprdComm.rowCount(), int(2 * expected.size()) - 1);
    EXPECT_EQ(rig.grids.sprdComm.text(1, 0), "SEND");
    EXPECT_EQ(rig.grids.sprdComm.text(2, 0), "RECV");
}

// The parameter-map revision comes from the selected recorder's firmware text once the
// display-data read has ended; until then it is 0, which the parameter pages read as "no
// recorder has answered yet".
TEST(RecorderLink, ParamMapRevisionIsZeroUntilTheDisplayDataReadEnds)
{
    struct Case {
        int hi, lo;
        bool selectedSilent; // a recorder selected before Port Open that does not answer
        double rev;
    } cases[] = {
        { 2, 5, false, 1.07 },
        { 1, 15, false, 1.06 },
        { 1, 16, false, 1.07 },
        { 2, 10, false, 1.08 },
        // A selected recorder silent in the scan gives way to the one that answered,
        // whose firmware text decides.
        { 1, 8, true, 1.06 },
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.setMeters({ 1, 2 });
        rig.recorders[2] = sim(0, c.hi, c.lo);
        if (c.selectedSilent) {
            rig.recorders[1].answering = false;
            rig.g.gCurMeterNo = 1;
        } else {
            rig.recorders[1] = sim(0, c.hi, c.lo);
        }
        std::vector<double> revAtSend;
        QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link,
                         [&](int, int, const QByteArray&) { revAtSend.push_back(rig.g.gParamMapRev); });
        EXPECT_DOUBLE_EQ(rig.g.gParamMapRev, 0.0);
        rig.open();
        ASSERT_TRUE(rig.runUntil([&] {
            return std::any_of(rig.sent.begin(), rig.sent.end(), [](const Sent& x) { return x.mode == 100; });
        }));
        for (std::size_t i = 0; i < revAtSend.size() && rig.sent[i].mode != 100; ++i)
            EXPECT_DOUBLE_EQ(revAtSend[i], 0.0) << c.hi << "." << c.lo << " request " << rig.sent[i];
        EXPECT_DOUBLE_EQ(rig.g.gParamMapRev, c.rev) << c.hi << "." << c.lo;
    }
}

TEST(RecorderLink, ScanOfThreeWithOnlyTheSecondAnswering)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[2] = sim(0, 2, 11); // 2 channels
    rig.open();
    const auto expected = cat({ seq({ 99, 99, 99 }, 1), seq({ 99 }, 2), seq({ 99, 99, 99 }, 3),
        range(901, 902, 2), range(100, 102, 2), seq({ 11, 12, 11, 12 }, 2) });
    ASSERT_TRUE(rig.runRequests(expected.size()));
    EXPECT_EQ(
        std::vector<Sent>(rig.sent.begin(), rig.sent.begin() + std::ptrdiff_t(expected.size())), expected);

    EXPECT_EQ(rig.host.panel4, QStringList({ "Meter [1] ==> COMM. Error", "Meter [3] ==> COMM. Error", "" }));
    EXPECT_EQ(rig.g.gCurMeter, 1);
    EXPECT_EQ(rig.g.gCurMeterNo, 2);
    EXPECT_EQ(rig.g.gChCount, 2);
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
    EXPECT_EQ(rig.g.gMeterCommOK, std::vector<bool>({ false, true, false }));
    for (int row : { 1, 3 }) {
        EXPECT_EQ(rig.grids.sprdStatus.text(row, 2), "NG");
        EXPECT_EQ(rig.grids.sprdStatus.backColor(row, 2), kColorBlack);
        EXPECT_EQ(rig.grids.sprdMon.text(row, 1), "NG");
        EXPECT_EQ(rig.counter(row, CommStateCol::TimeOver), 3);
    }
    EXPECT_EQ(rig.grids.sprdStatus.text(2, 2), "OK");
}

TEST(RecorderLink, NoRecorderAnsweringClosesThePort)
{
    Rig rig;
    rig.setMeters({ 4, 7 });
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.host.closedByLink > 0; }));
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(rig.sent, cat({ seq({ 99, 99, 99 }, 4), seq({ 99, 99, 99 }, 7) }));
    EXPECT_EQ(rig.host.offline, QList<bool>({ true }));
    EXPECT_EQ(rig.host.panel4.last(), "Meter [7] ==> COMM. Error");
    EXPECT_EQ(rig.g.gCommModeReq, 0);
    EXPECT_EQ(rig.g.gPollIdxNext, -1);
    QTest::qWait(100);
    EXPECT_EQ(rig.sent.size(), 6u);
    EXPECT_FALSE(rig.link.transmitArmed());
    EXPECT_FALSE(rig.link.awaitingReply());
}

TEST(RecorderLink, EmptyMeterListEndsTheScanAsNoneAnswered)
{
    Rig rig;
    rig.setMeters({});
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.host.closedByLink > 0; }));
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(rig.host.offline, QList<bool>({ true }));
}

TEST(RecorderLink, ScanEndCountsAnswersNotColoursLeftFromAnEarlierScan)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(1, 2, 11);
    // Green from an earlier connection; this time the recorder only sends damaged frames,
    // which never repaint the cell.
    rig.grids.sprdStatus.setBackColor(1, 2, kColorGreen);
    rig.recorders[1].faults = { Fault::BadCrc, Fault::BadCrc, Fault::BadCrc };
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.host.closedByLink > 0; }));
    EXPECT_EQ(rig.sent, seq({ 99, 99, 99 }, 1));
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 3);
    EXPECT_EQ(rig.host.offline, QList<bool>({ true }));
}

TEST(RecorderLink, RetryAccountingSharesOneCountAcrossCrcErrorsAndTimeouts)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[2] = sim(0, 2, 11);
    rig.open();
    // Scan 2, display data 2 x 2, parameter read 3: the cycle starts after 9 requests.
    ASSERT_TRUE(rig.runRequests(10));
    ASSERT_EQ(rig.sent[9], (Sent { 11, 1 }));
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= 14 && rig.sent.back() == Sent { 12, 2 }; }));

    // Two CRC errors and a good reply: no move, the count starts again.
    rig.recorders[1].faults = { Fault::BadCrc, Fault::BadCrc };
    std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runRequests(from + 4));
    EXPECT_EQ(rig.sentFrom(from, 4), cat({ seq({ 11, 11, 11, 12 }, 1) }));
    EXPECT_EQ(rig.link.retryCount(), 0);
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 2);
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.back() == Sent { 12, 2 }; }));

    // Two CRC errors and a time-out: the third failure moves the same code to recorder 2.
    rig.recorders[1].faults = { Fault::BadCrc, Fault::BadCrc, Fault::Silent };
    from = rig.sent.size();
    // Row 1 as the move to recorder 2 leaves it, read before the cycle comes back to
    // recorder 1: a held-up loop can let it get that far before the test looks.
    QString row1AfterTheMove;
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&] {
        if (rig.sent.size() == from + 5)
            row1AfterTheMove = rig.grids.sprdStatus.text(1, 2);
    });
    ASSERT_TRUE(rig.runRequests(from + 5));
    EXPECT_EQ(rig.sentFrom(from, 5), cat({ seq({ 11, 11, 11 }, 1), seq({ 11, 12 }, 2) }));
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 4);
    EXPECT_EQ(rig.counter(1, CommStateCol::TimeOver), 1);
    EXPECT_EQ(rig.counter(2, CommStateCol::CrcError), 0);
    EXPECT_EQ(rig.counter(2, CommStateCol::TimeOver), 0);
    EXPECT_EQ(row1AfterTheMove, "NG");
    // The CRC error's log row is red from column 1; its direction cell is not.
    bool redRow = false;
    for (int r = 1; r <= rig.grids.sprdComm.rowCount(); ++r)
        if (rig.grids.sprdComm.backColor(r, 1) == kColorRed) {
            redRow = true;
            EXPECT_EQ(rig.grids.sprdComm.text(r, 0), "RECV");
            EXPECT_EQ(rig.grids.sprdComm.backColor(r, 5), kColorRed);
        }
    EXPECT_TRUE(redRow);
}

TEST(RecorderLink, RecorderLostInTheCycleIsSkippedAndTriedOnTheNextPass)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    for (int m : { 1, 2, 3 })
        rig.recorders[m] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() > 15 && rig.sent.back() == Sent { 12, 1 }; }));
    rig.recorders[2].faults = { Fault::Silent, Fault::Silent, Fault::Silent };
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runRequests(from + 9));
    EXPECT_EQ(rig.sentFrom(from, 9),
        cat({ seq({ 11, 11, 11 }, 2), seq({ 11, 12 }, 3), seq({ 11, 12 }, 1), seq({ 11, 12 }, 2) }));
    EXPECT_EQ(rig.counter(2, CommStateCol::TimeOver), 3);
    EXPECT_TRUE(rig.g.gMeterCommOK[1]);
    EXPECT_EQ(rig.grids.sprdStatus.text(2, 2), "OK");
    EXPECT_TRUE(rig.port.isOpen());
}

// A recorder's monitor row counts as read only after a monitor block of this connection:
// not after the scan, not with values left from before Port Close.
TEST(RecorderLink, MonitorRowIsReadOnlyAfterAMonitorBlockSincePortOpen)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    for (int m : { 1, 2 })
        rig.recorders[m] = sim(0, 2, 11);
    std::vector<std::vector<bool>> atMonitorRequests; // the flags as each 11 or 12 goes out
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&](int mode, int, const QByteArray&) {
        if (mode == 11 || mode == 12)
            atMonitorRequests.push_back(rig.g.gMeterMonRead);
    });
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gMeterMonRead == std::vector<bool>({ true, true }); }));
    ASSERT_GE(atMonitorRequests.size(), 4u);
    // 11 and 12 to meter 1, then 11 and 12 to meter 2: each row is read by its own block.
    EXPECT_EQ(atMonitorRequests[0], std::vector<bool>({ false, false }));
    EXPECT_EQ(atMonitorRequests[1], std::vector<bool>({ false, false }));
    EXPECT_EQ(atMonitorRequests[2], std::vector<bool>({ true, false }));
    EXPECT_EQ(atMonitorRequests[3], std::vector<bool>({ true, false }));

    // Port Close and Port Open: the rows keep their values, which no longer count.
    rig.link.stop();
    rig.port.close();
    rig.recorders[2].answering = false;
    rig.open();
    EXPECT_EQ(rig.g.gMeterMonRead, std::vector<bool>({ false, false }));
    EXPECT_FALSE(rig.grids.sprdMon.text(2, MonCol::pv(1)).isEmpty());
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gMeterMonRead[0]; }));
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runRequests(from + 4));
    EXPECT_EQ(rig.g.gMeterMonRead, std::vector<bool>({ true, false }));
}

// A frame with a good CRC that does not answer the request is a failure, and the link goes on.
class UnexpectedReply : public ::testing::TestWithParam<Fault>
{
};

TEST_P(UnexpectedReply, IsCountedAndTheRequestRepeated)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[1].faults = { GetParam() };
    rig.open();
    ASSERT_TRUE(rig.runRequests(3));
    EXPECT_EQ(rig.sent[0], (Sent { 99, 1 }));
    EXPECT_EQ(rig.sent[1], (Sent { 99, 1 }));
    EXPECT_EQ(rig.sent[2], (Sent { 901, 1 }));
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 1);
    EXPECT_GE(rig.counter(1, CommStateCol::Ok), 1);
    EXPECT_TRUE(rig.port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(RecorderLink, UnexpectedReply, ::testing::Values(Fault::WrongAddress, Fault::LongReply));

// A recorder's exception reply is 5 bytes long, shorter than any reply the link waits for:
// the reply's length never arrives and the request ends as "Time Over", then goes out again.
TEST(RecorderLink, ExceptionFrameEndsAsTimeOverAndTheRequestIsRepeated)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[1].faults = { Fault::Exception };
    rig.open();
    ASSERT_TRUE(rig.runRequests(3));
    EXPECT_EQ(rig.sent[0], (Sent { 99, 1 }));
    EXPECT_EQ(rig.sent[1], (Sent { 99, 1 }));
    EXPECT_EQ(rig.sent[2], (Sent { 901, 1 }));
    EXPECT_EQ(rig.counter(1, CommStateCol::TimeOver), 1);
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 0);
    EXPECT_GE(rig.counter(1, CommStateCol::Ok), 1);
    EXPECT_TRUE(rig.port.isOpen());

    // In the cycle too, two exceptions and a good reply are two failures, no move.
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.back().mode == 12; }));
    rig.recorders[1].faults = { Fault::Exception, Fault::Exception };
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runRequests(from + 3));
    EXPECT_EQ(rig.counter(1, CommStateCol::TimeOver), 3);
    EXPECT_TRUE(rig.port.isOpen());
}

// A reply with a stray byte in front is taken or refused the same whether its bytes
// arrive at once or one by one.
TEST(RecorderLink, ReplyAcceptanceDoesNotDependOnHowItsBytesAreSplit)
{
    for (Fault f : { Fault::NoiseInFront, Fault::NoiseTrickled }) {
        Rig rig;
        rig.setMeters({ 1 });
        rig.recorders[1] = sim(0, 2, 11);
        rig.recorders[1].faults = { f };
        rig.open();
        ASSERT_TRUE(rig.runRequests(2));
        EXPECT_EQ(rig.sent[1], (Sent { 901, 1 })) << int(f);
        EXPECT_GE(rig.counter(1, CommStateCol::Ok), 1) << int(f);
        EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 0) << int(f);
        EXPECT_EQ(rig.counter(1, CommStateCol::TimeOver), 0) << int(f);
        EXPECT_EQ(rig.grids.sprdStatus.text(1, 4), "2.11") << int(f);
    }
}

// Drives a single recorder to the monitoring cycle, then posts `code` with the sink set.
static void toCycle(Rig& rig, int model, int hi, int lo)
{
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(model, hi, lo);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    rig.link.setProgressSink(&rig.sink);
}

TEST(RecorderLink, UploadProgressOfASixChannelRecorder)
{
    Rig rig;
    toCycle(rig, 1, 2, 20);
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 200;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sink.refresh > 0; }));
    ASSERT_TRUE(rig.runRequests(from + 15));
    auto got = rig.sentFrom(from);
    got.resize(15);
    EXPECT_EQ(got, cat({ range(200, 206, 1), seq({ 250 }, 1), range(251, 256, 1), seq({ 11 }, 1) }));
    EXPECT_EQ(rig.sink.percent, QList<int>({ 7, 17, 26, 35, 44, 53, 63, 70, 75, 80, 85, 90, 95, 100 }));
    EXPECT_EQ(rig.sink.gaugeText.first(), "7%");
    EXPECT_EQ(rig.sink.gaugeText.last(), "100%");
    EXPECT_EQ(rig.sink.message.first(), "Parameter Uploading(VX300==>PC) ...");
    EXPECT_EQ(rig.sink.message.last(), "Parameter Upload(VX300==>PC) Complete");
    EXPECT_EQ(rig.sink.message.count("Parameter Upload(VX300==>PC) Complete"), 1);
    EXPECT_EQ(rig.sink.refresh, 1);
    // The M-area read of six channels: 78 registers from 47001.
    EXPECT_EQ(frameFirst(rig.frames[from + 7]), 47001);
    EXPECT_EQ(frameCount(rig.frames[from + 7]), 78);
}

struct ChannelEnd {
    int model;
    int hi, lo;
    int lastChannelCode;
    bool formulas;
};

class UploadChannelRead : public ::testing::TestWithParam<ChannelEnd>
{
};

TEST_P(UploadChannelRead, EndsWhereTheFirmwareTableSays)
{
    const ChannelEnd c = GetParam();
    Rig rig;
    toCycle(rig, c.model, c.hi, c.lo);
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 200;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sink.refresh > 0; }));
    std::vector<int> codes;
    for (const Sent& s : rig.sentFrom(from))
        codes.push_back(s.mode);
    std::vector<int> channelCodes;
    for (int code : codes)
        if (code > 200 && code < 250)
            channelCodes.push_back(code);
    ASSERT_FALSE(channelCodes.empty());
    EXPECT_EQ(channelCodes.back(), c.lastChannelCode);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 250) > 0, c.formulas);
}

INSTANTIATE_TEST_SUITE_P(RecorderLink, UploadChannelRead,
    ::testing::Values(ChannelEnd { 2, 1, 15, 202, false }, // 12 ch, 1.15
        ChannelEnd { 2, 1, 157, 202, false }, // 12 ch, 1.157: reads below 1.16
        ChannelEnd { 1, 1, 159, 202, false }, // 6 ch, 1.159
        ChannelEnd { 2, 2, 5, 212, true }, // 12 ch, 2.05
        ChannelEnd { 1, 1, 16, 202, true }, // 6 ch, 1.16
        ChannelEnd { 4, 2, 10, 206, true }, // 4 ch, 2.10
        ChannelEnd { 4, 2, 11, 204, true })); // 4 ch, 2.11

TEST(RecorderLink, UploadBelowFirmware116CompletesAt41Percent)
{
    Rig rig;
    toCycle(rig, 1, 1, 8);
    rig.g.gCommModeReq = 200;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sink.refresh > 0; }));
    EXPECT_EQ(rig.sink.percent, QList<int>({ 12, 26, 41 }));
    EXPECT_EQ(rig.sink.message.last(), "Parameter Upload(VX300==>PC) Complete");
    // 74 common registers below firmware 1.1.
    for (std::size_t i = 0; i < rig.sent.size(); ++i)
        if (rig.sent[i].mode == 200) {
            EXPECT_EQ(frameCount(rig.frames[i]), 74);
        }
}

TEST(RecorderLink, DownloadProgressOfATwoChannelRecorderWithOldFirmware)
{
    Rig rig;
    rig.link.setWriteDataBuilder(
        [](const RequestShape& s, const Globals&) { return QByteArray(2 * s.count, '\0'); });
    toCycle(rig, 0, 1, 0);
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 501;
    ASSERT_TRUE(
        rig.runUntil([&] { return rig.sink.message.contains("Parameter Download(PC==>VX300) Complete"); }));
    ASSERT_TRUE(rig.runRequests(from + 9));
    auto got = rig.sentFrom(from);
    got.resize(9);
    EXPECT_EQ(got, cat({ seq({ 501, 502, 521, 522, 541, 542, 553, 554, 11 }, 1) }));
    EXPECT_EQ(rig.sink.percent, QList<int>({ 0, 1, 4, 8, 41, 74, 81, 100 }));
    EXPECT_EQ(rig.sink.message.first(), "Parameter Downloading(PC==>VX300) ...");
    EXPECT_EQ(rig.sink.message.last(), "Parameter Download(PC==>VX300) Complete");
    EXPECT_EQ(rig.sink.refresh, 0);
}

TEST(RecorderLink, DownloadWithNothingToSendReturnsToTheCycle)
{
    Rig rig;
    toCycle(rig, 0, 2, 11);
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 501;
    ASSERT_TRUE(rig.runRequests(from + 3));
    for (const Sent& s : rig.sentFrom(from))
        EXPECT_TRUE(s.mode == 11 || s.mode == 12) << s;
}

TEST(RecorderLink, RequestThatCannotBeSentLeavesTheScanOrCycleRunning)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[3] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runRequests(2));
    EXPECT_EQ(rig.sent[1], (Sent { 99, 2 }));
    rig.g.gCommModeReq = 501; // no download data: dropped, the scan goes on where it stands
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    EXPECT_EQ(rig.sent[2], (Sent { 99, 2 }));
    EXPECT_EQ(rig.g.gMeterCommOK, std::vector<bool>({ true, false, true }));
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));

    rig.g.gCommModeReq = 7; // no such request: back to the cycle
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runRequests(from + 3));
    for (const Sent& s : rig.sentFrom(from))
        EXPECT_TRUE(s.mode == 11 || s.mode == 12) << s;
}

TEST(RecorderLink, ProgressAfterTheEditorHasClosedIsDropped)
{
    Rig rig;
    rig.link.setWriteDataBuilder(
        [](const RequestShape& s, const Globals&) { return QByteArray(2 * s.count, '\0'); });
    toCycle(rig, 0, 2, 11);
    rig.g.gCommModeReq = 501;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sink.percent.size() >= 2; }));
    rig.link.setProgressSink(nullptr);
    const auto seen = rig.sink.percent.size();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.back().mode == 12; }));
    EXPECT_EQ(rig.sink.percent.size(), seen);
}

// Upload and Download to a recorder that has fallen silent keep sending the same request;
// from the first time-out on the editor's message line says so, with the try that goes
// out next, and the progress text comes back with the next reply.
TEST(RecorderLink, TransferToASilentRecorderSaysSoAndKeepsTrying)
{
    struct Case {
        int code;
        const char* progress;
        const char* complete;
    } cases[] = {
        { 200, "Parameter Uploading(VX300==>PC) ...", "Parameter Upload(VX300==>PC) Complete" },
        { 501, "Parameter Downloading(PC==>VX300) ...", "Parameter Download(PC==>VX300) Complete" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rig rig;
        rig.link.setWriteDataBuilder(
            [](const RequestShape& s, const Globals&) { return QByteArray(2 * s.count, '\0'); });
        toCycle(rig, 0, 2, 11);
        // The recorder is silent but for the one request numbered `answerOnly` (counted
        // from 1 over all the requests of the port) and, once `answerAll` holds, every one.
        // Whether a request is answered is thus fixed when it goes out, whatever the test
        // is doing then.
        qsizetype answerOnly = 0;
        bool answerAll = false;
        rig.port.setResponder([&](const QByteArray& req) -> std::optional<FakeReply> {
            if (!answerAll && rig.port.requests().size() != answerOnly)
                return std::nullopt;
            return rig.respond(req);
        });
        qsizetype messagesBeforeAnswer = -1; // the messages there were when it went out
        QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&] {
            if (rig.port.requests().size() == answerOnly)
                messagesBeforeAnswer = rig.sink.message.size();
        });
        const auto noAnswer = [](int t) {
            return QStringLiteral("Meter [1] does not answer. Try %1 ...").arg(t);
        };

        rig.g.gCommModeReq = c.code;
        const std::size_t from = rig.sent.size();
        ASSERT_TRUE(rig.runUntil([&] { return rig.sink.message.size() >= 4; }, 20000));
        EXPECT_EQ(rig.sink.message.mid(0, 4), QStringList({ noAnswer(2), noAnswer(3), noAnswer(4), noAnswer(5) }));
        EXPECT_TRUE(rig.sink.percent.isEmpty());
        // The same request, to the selected recorder, again and again.
        for (const Sent& s : rig.sentFrom(from))
            EXPECT_EQ(s, (Sent { c.code, 1 }));

        // One reply, to the next request that goes out: the progress text is back; the
        // request after it counts its own tries. The request under way may still time out
        // first, and counts on.
        answerOnly = rig.port.requests().size() + 1;
        ASSERT_TRUE(rig.runUntil(
            [&] { return messagesBeforeAnswer >= 0 && rig.sink.message.size() >= messagesBeforeAnswer + 2; },
            20000));
        QStringList tries;
        for (int t = 2; t < 2 + messagesBeforeAnswer; ++t)
            tries << noAnswer(t);
        EXPECT_EQ(rig.sink.message.mid(0, messagesBeforeAnswer), tries);
        EXPECT_EQ(rig.sink.message.mid(messagesBeforeAnswer, 2),
                  QStringList({ QString::fromLatin1(c.progress), noAnswer(2) }));
        EXPECT_EQ(rig.sink.percent.size(), 1);

        answerAll = true;
        ASSERT_TRUE(rig.runUntil([&] { return rig.sink.message.last() == QLatin1String(c.complete); }, 20000));
        EXPECT_EQ(rig.sink.percent.last(), 100);
    }
}

TEST(RecorderLink, ClockWriteIsFollowedByAParameterRead)
{
    Rig rig;
    toCycle(rig, 4, 2, 11); // 4 channels
    rig.g.gParamReadDone = false;
    QByteArray data(26, '\0');
    data[1] = 1;
    rig.g.gTxFrame = buildWriteFrame(1, 40018, data);
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 601;
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gParamReadDone; }));
    ASSERT_TRUE(rig.runRequests(from + 7));
    auto got = rig.sentFrom(from);
    got.resize(7);
    EXPECT_EQ(got, cat({ seq({ 601 }, 1), range(100, 104, 1), seq({ 11 }, 1) }));
    EXPECT_EQ(rig.frames[from], rig.g.gTxFrame);
    EXPECT_TRUE(rig.port.requests().contains(rig.g.gTxFrame));
    // The link logs the frame once, when it sends it (the dialog logs nothing), and its
    // reply right after it. The rows are found by the frame they hold: the exchange under
    // way when the write was posted is logged before it.
    const Grid& log = rig.grids.sprdComm;
    const auto rowHolds = [&](int row, const QByteArray& frame) {
        for (int i = 0; i < frame.size(); ++i) {
            if (log.text(row, i + 1) != QString::fromLatin1(frame.mid(i, 1).toHex().toUpper()))
                return false;
        }
        return true;
    };
    std::vector<int> clockRows;
    for (int row = 1; row <= log.rowCount(); ++row) {
        if (log.text(row, 0) == "SEND" && rowHolds(row, rig.g.gTxFrame))
            clockRows.push_back(row);
    }
    ASSERT_EQ(clockRows.size(), 1u);
    EXPECT_EQ(log.text(clockRows[0], 4), "52");
    EXPECT_EQ(log.text(clockRows[0] + 1, 0), "RECV");
    EXPECT_TRUE(rowHolds(clockRows[0] + 1, rig.g.gTxFrame.left(6))); // the write's echo
    EXPECT_EQ(rig.recorders[1].regs[40018], 1);
}

TEST(RecorderLink, WriteReplyEchoingAnotherRegisterIsAFailure)
{
    Rig rig;
    toCycle(rig, 4, 2, 11);
    rig.g.gParamReadDone = false;
    QByteArray data(26, '\0');
    rig.g.gTxFrame = buildWriteFrame(1, 40018, data);
    rig.recorders[1].faults = { Fault::WrongEcho };
    const std::size_t from = rig.sent.size();
    rig.g.gCommModeReq = 601;
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gParamReadDone; }));
    const auto got = rig.sentFrom(from);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], (Sent { 601, 1 }));
    EXPECT_EQ(got[1], (Sent { 601, 1 }));
    EXPECT_EQ(got[2], (Sent { 100, 1 }));
    EXPECT_EQ(rig.counter(1, CommStateCol::CrcError), 1);
}

TEST(RecorderLink, ClickOnAnOkRowSelectsThatRecorder)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(1, 2, 11);
    rig.recorders[3] = sim(4, 2, 11); // 4 channels
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    EXPECT_EQ(rig.g.gCurMeterNo, 1);

    rig.link.selectRow(2); // "NG": nothing happens
    EXPECT_EQ(rig.g.gCurMeterNo, 1);
    EXPECT_EQ(rig.g.gCommModeReq, 0);

    rig.link.selectRow(3);
    EXPECT_EQ(rig.g.gChCount, 4);
    EXPECT_EQ(rig.g.gCurMeter, 2);
    EXPECT_EQ(rig.g.gCurMeterNo, 3);
    EXPECT_EQ(rig.host.meterLabel, "3");
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= from + 9 && rig.sent[from].mode != 12; }));
    std::vector<Sent> got = rig.sentFrom(from);
    // The request in flight may still be the cycle's; the selection follows it.
    if (got.front().mode == 11 || got.front().mode == 12)
        got.erase(got.begin());
    got.resize(8);
    EXPECT_EQ(got, cat({ range(100, 104, 3), seq({ 11, 12 }, 3), seq({ 11 }, 1) }));
}

// Rows turn "OK" one by one while the scan goes on through recorders that do not answer.
// Clicking one then selects it, but the scan still visits every enabled recorder and ends
// as usual (menus online, display data, then the parameter read of the clicked recorder).
TEST(RecorderLink, ClickDuringTheScanSelectsWithoutCuttingTheScanShort)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(0, 2, 11); // 2 channels
    rig.recorders[2].answering = false;
    rig.recorders[3] = sim(4, 2, 11); // 4 channels
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= 2 && rig.sent.back() == Sent { 99, 2 }; }));
    EXPECT_EQ(rig.g.gCurMeterNo, 1);
    rig.link.selectRow(1);
    EXPECT_EQ(rig.g.gCurMeterNo, 1);
    EXPECT_EQ(rig.g.gChCount, 2);

    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gParamReadDone; }));
    // The link polls on after the read: a held-up loop can let more out before the test looks.
    const std::vector<Sent> upToTheRead = cat({ seq({ 99 }, 1), seq({ 99, 99, 99 }, 2), seq({ 99 }, 3), range(901, 902, 1),
                                                range(901, 902, 3), range(100, 102, 1) });
    EXPECT_EQ(rig.sentFrom(0, upToTheRead.size()), upToTheRead);
    EXPECT_EQ(rig.g.gMeterCommOK, std::vector<bool>({ true, false, true }));
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
    EXPECT_EQ(rig.host.panel4, QStringList({ "Meter [2] ==> COMM. Error", "" }));
}

// The parameter editor may be opened and closed while the scan runs; its close asks for the
// monitoring cycle, which the scan leads into anyway, so the scan is not cut short by it.
TEST(RecorderLink, ReturnToTheCyclePostedDuringTheScanLetsTheScanFinish)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[2].answering = false;
    rig.recorders[3] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= 2 && rig.sent.back() == Sent { 99, 2 }; }));
    rig.g.gCommModeReq = CommMode::MonitorParams;

    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gParamReadDone; }));
    // The link polls on after the read: a held-up loop can let more out before the test looks.
    const std::vector<Sent> upToTheRead = cat({ seq({ 99 }, 1), seq({ 99, 99, 99 }, 2), seq({ 99 }, 3), range(901, 902, 1),
                                                range(901, 902, 3), range(100, 102, 1) });
    EXPECT_EQ(rig.sentFrom(0, upToTheRead.size()), upToTheRead);
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
}

// The parameter editor may post an upload or a download at any time. Posted during the
// scan, it waits: the scan visits every enabled recorder, the menus go online, the display
// data are read, and then the upload goes to the selected recorder.
TEST(RecorderLink, UploadPostedDuringTheScanWaitsForItsEnd)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(0, 1, 8);
    rig.recorders[2].answering = false;
    rig.recorders[3] = sim(0, 1, 8);
    rig.link.setProgressSink(&rig.sink);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= 2 && rig.sent.back() == Sent { 99, 2 }; }));
    rig.g.gCommModeReq = CommMode::ParamUpload;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sink.refresh > 0; }));
    ASSERT_TRUE(rig.runRequests(rig.sent.size() + 2));
    auto got = rig.sent;
    got.resize(13);
    EXPECT_EQ(got, cat({ seq({ 99 }, 1), seq({ 99, 99, 99 }, 2), seq({ 99 }, 3), range(901, 902, 1),
                         range(901, 902, 3), range(200, 202, 1), seq({ 11 }, 1) }));
    EXPECT_EQ(rig.g.gMeterCommOK, std::vector<bool>({ true, false, true }));
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
    EXPECT_EQ(rig.sink.message.last(), "Parameter Upload(VX300==>PC) Complete");
    // The cycle then visits both answering recorders.
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.back() == Sent { 12, 3 }; }));
}

// Before any recorder has answered there is no selected recorder: a download posted then
// must never go out to address 0, which every recorder on an RS-485 line executes. It
// waits for the scan and goes to the recorder that the scan selects.
TEST(RecorderLink, DownloadPostedBeforeAnyRecorderAnsweredIsNeverBroadcast)
{
    Rig rig;
    rig.link.setWriteDataBuilder(
        [](const RequestShape& s, const Globals&) { return QByteArray(2 * s.count, '\0'); });
    rig.setMeters({ 1, 2 });
    rig.recorders[2] = sim(0, 1, 0); // 2 channels, old firmware: 501-554
    rig.link.setProgressSink(&rig.sink);
    rig.open();
    rig.g.gCommModeReq = 501;
    ASSERT_TRUE(
        rig.runUntil([&] { return rig.sink.message.contains("Parameter Download(PC==>VX300) Complete"); }));
    for (const QByteArray& f : rig.port.requests())
        EXPECT_NE(std::uint8_t(f[0]), 0) << f.toHex().toStdString();
    for (const Sent& s : rig.sent)
        if (s.mode > 500 && s.mode < 600) {
            EXPECT_EQ(s.meter, 2) << s;
        }
    EXPECT_EQ(rig.g.gCurMeterNo, 2);
    EXPECT_EQ(rig.host.offline, QList<bool>({ false }));
}

// A recorder selected before Port Open that does not answer the scan gives way, at the
// scan's end, to the first recorder that did: otherwise the link would repeat the silent
// recorder's parameter read for ever while the others go unmonitored.
TEST(RecorderLink, SilentSelectedRecorderIsReplacedAtTheScansEnd)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[2] = sim(4, 2, 11); // 4 channels
    rig.recorders[3] = sim(0, 2, 11);
    rig.g.gCurMeterNo = 1;
    rig.g.gCurMeter = 0;
    rig.g.gChCount = 12;
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() > 30 && rig.sent.back().mode == 12; }));
    auto got = rig.sent;
    got.resize(22);
    EXPECT_EQ(got, cat({ seq({ 99, 99, 99 }, 1), seq({ 99 }, 2), seq({ 99 }, 3), range(901, 904, 2),
                         range(901, 904, 3), range(100, 104, 2), seq({ 11, 12 }, 2), seq({ 11, 12 }, 3) }));
    EXPECT_EQ(rig.g.gCurMeterNo, 2);
    EXPECT_EQ(rig.g.gCurMeter, 1);
    EXPECT_EQ(rig.g.gChCount, 4);
    EXPECT_EQ(rig.host.meterLabel, "2");
    EXPECT_TRUE(rig.g.gParamReadDone);
    EXPECT_TRUE(rig.g.gMonDataReady);
}

// A recorder falling silent in the middle of its display-data read costs its remaining
// channels only: the next recorder's read starts at its first channel.
TEST(RecorderLink, ThirdFailureInTheDisplayDataReadStartsTheNextRecorderAtChannelOne)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(1, 2, 11); // 6 channels, selected
    rig.recorders[2] = sim(1, 2, 11);
    rig.recorders[2].regs[40101] = 0x4142; // channel 1 name "AB"
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&](int mode, int, const QByteArray& f) {
        // The reply to the request just sent is already on its way: 903 is the first lost.
        if (mode == 902 && std::uint8_t(f[0]) == 1)
            rig.recorders[1].answering = false;
    });
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gCommMode == 100; }));
    auto got = rig.sent;
    got.resize(13);
    EXPECT_EQ(got, cat({ seq({ 99 }, 1), seq({ 99 }, 2), range(901, 902, 1), seq({ 903, 903, 903 }, 1),
                         range(901, 906, 2) }));
    EXPECT_TRUE(rig.grids.sprdMon.text(2, 29).startsWith("AB"));
}

// A recorder that answered the scan and then falls silent during the display-data read,
// with no answering recorder after it: the read ends there and the link goes on to the
// parameter read and the cycle, instead of starting the display-data read over for ever.
TEST(RecorderLink, LastRecorderSilentInTheDisplayDataReadDoesNotHoldTheLink)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(0, 2, 11); // 2 channels
    rig.recorders[2] = sim(0, 2, 11);
    // Recorder 2 falls silent once the display data of recorder 1 are being read.
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&](int mode, int, const QByteArray&) {
        if (mode == 902)
            rig.recorders[2].answering = false;
    });
    rig.open();

    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gParamReadDone; }, 5000));
    // The link polls on after the read: a held-up loop can let more out before the test looks.
    const std::vector<Sent> upToTheRead = cat({ seq({ 99 }, 1), seq({ 99 }, 2), range(901, 902, 1), seq({ 901, 901, 901 }, 2),
                                                range(100, 102, 1) });
    EXPECT_EQ(rig.sentFrom(0, upToTheRead.size()), upToTheRead);
    EXPECT_DOUBLE_EQ(rig.g.gParamMapRev, 1.08);
    EXPECT_TRUE(rig.g.gMeterCommOK[1]); // it stays in the cycle and is tried on every pass
    EXPECT_EQ(rig.counter(2, CommStateCol::TimeOver), 3);
}

TEST(RecorderLink, MeterListChangedWhileScanningRestartsTheScan)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[5] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runRequests(4)); // somewhere in the scan of meter 2
    rig.setMeters({ 5 });
    rig.g.gCurMeterNo = 5; // as the meter-list dialog keeps it
    rig.link.restartScan();
    const std::size_t from = rig.sent.size();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() > from + 5 && rig.sent.back().mode == 12; }));
    for (const Sent& s : rig.sentFrom(from))
        EXPECT_EQ(s.meter, 5) << s;
    EXPECT_EQ(rig.sentFrom(from).front(), (Sent { 99, 5 }));
    EXPECT_EQ(rig.g.gCurMeter, 0);
}

TEST(RecorderLink, MeterListShrunkUnderTheScanNeverAddressesOutsideIt)
{
    Rig rig;
    rig.setMeters({ 1, 2, 3 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() >= 2 && rig.sent.back().meter == 2; }));
    rig.setMeters({ 1 }); // without a restart: the scan runs past the end of the new list
    rig.g.gMeterCommOK[0] = true;
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.back().mode == 12; }));
    EXPECT_TRUE(rig.port.isOpen());
    for (const Sent& s : rig.sent)
        EXPECT_TRUE(s.meter == 1 || s.meter == 2) << s;
}

TEST(RecorderLink, RtsFramesTheRequestWhenTheSettingAsks)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.g.gRTS = QStringLiteral("ON");
    rig.open();
    ASSERT_TRUE(rig.runRequests(2));
    const QStringList ev = rig.port.events();
    const auto up = ev.indexOf("rts 1");
    ASSERT_GE(up, 0);
    EXPECT_TRUE(ev[up + 1].startsWith("write 01 03 75 31 00 02"));
    EXPECT_EQ(ev[up + 2], "write 00");
    EXPECT_EQ(ev[up + 3], "rts 0");
}

TEST(RecorderLink, StopEndsTheLink)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runRequests(5));
    rig.link.stop();
    rig.port.close();
    const auto n = rig.sent.size();
    QTest::qWait(100);
    EXPECT_EQ(rig.sent.size(), n);
    EXPECT_EQ(rig.grids.sprdStatus.text(1, 2), "");
    EXPECT_EQ(rig.grids.sprdStatus.text(1, 1), "1");
}

TEST(RecorderLink, PortLostUnderTheRunningLinkIsReported)
{
    Rig rig;
    rig.setMeters({ 1 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runRequests(5));
    rig.port.close(); // as a removed device would, without Port Close
    ASSERT_TRUE(rig.runUntil([&] { return rig.host.closedByLink > 0; }));
    EXPECT_EQ(rig.host.offline.last(), true);
    // The status bar says why the port closed.
    ASSERT_FALSE(rig.host.panel4.isEmpty());
    EXPECT_EQ(rig.host.panel4.last(), "Port [COM1] ==> Device Lost");
    // As after Port Close, the status grid keeps only the meter number.
    EXPECT_EQ(rig.grids.sprdStatus.text(1, 1), "1");
    for (int col = 2; col <= rig.grids.sprdStatus.columnCount(); ++col)
        EXPECT_EQ(rig.grids.sprdStatus.text(1, col), "") << col;
    const auto n = rig.sent.size();
    QTest::qWait(100);
    EXPECT_EQ(rig.sent.size(), n);
}

TEST(RecorderLink, CountClearEmptiesEveryCounter)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    rig.link.countClear();
    for (int r : { 1, 2 })
        for (int c : { 1, 2, 3 })
            EXPECT_EQ(rig.grids.sprdCommState.text(r, c), "");
}

// ---------------------------------------------------------------------------------------
// Alarms through the cycle

TEST(RecorderLink, AlarmChangeInTheCycleWritesTheAlarmFileAndSelectionReadsItBack)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(0, 2, 11);
    rig.recorders[2] = sim(0, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    const QString file1 = rig.dir.filePath("ALM.001");
    EXPECT_FALSE(QFile::exists(file1));

    // Alarm 2 of channel 1 comes on with PV01 = 23.5.
    rig.recorders[1].regs[30014] = 2;
    rig.recorders[1].setFloat(30017, 23.5f);
    ASSERT_TRUE(rig.runUntil([&] { return rig.g.gAlarmNow[0][1]; }));
    EXPECT_TRUE(rig.g.gAlarmLogged[0][1]);
    EXPECT_FLOAT_EQ(rig.g.gAlarmValue[0][1], 23.5f);
    EXPECT_TRUE(rig.g.gAlarmActive);
    EXPECT_TRUE(QFile::exists(file1));
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 2), "1");
    EXPECT_EQ(rig.grids.sprdOldALM.text(2, 2), "23.5");

    // Recorder 2 has no file: it starts with nothing logged.
    rig.link.selectRow(2);
    EXPECT_FALSE(rig.g.gAlarmLogged[0][1]);
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 2), "");
    // Back to recorder 1: its file is read.
    rig.link.selectRow(1);
    EXPECT_TRUE(rig.g.gAlarmLogged[0][1]);
    EXPECT_FLOAT_EQ(rig.g.gAlarmValue[0][1], 23.5f);
    EXPECT_EQ(rig.grids.sprdOldALM.text(2, 2), "23.5");
}

// ---------------------------------------------------------------------------------------
// The reply time-out

// The time-out is a precise single-shot timer of 1000 ms that never fires early. How close
// it comes to 1000 ms on an idle machine is a figure of the link benchmark: a busy machine
// can hold up any event of the loop, which says nothing about the timer. That a reply on
// its way at 960 ms is taken and one at 1030 ms is not is the next test.
TEST(RecorderLink, ReplyTimeOutIsAPreciseSecondThatNeverFiresEarly)
{
    Rig rig;
    rig.link.setIntervals({ 1, 1000, 2 });
    rig.setMeters({ 1 });
    rig.recorders[1].answering = false;
    // Each wait is measured from an instant no later than the start of the time-out: from
    // before Port Open, then from the end of the exchange before, whose next request goes
    // out at a later tick of the loop.
    QElapsedTimer clock;
    std::vector<qint64> waits;
    int inFlight = 0;
    const QTimer& timeOut = rig.link.replyTimeOut();
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&](int, int, const QByteArray&) {
        ++inFlight;
        EXPECT_TRUE(timeOut.isActive());
        EXPECT_TRUE(timeOut.isSingleShot());
        EXPECT_EQ(timeOut.interval(), 1000);
        EXPECT_EQ(timeOut.timerType(), Qt::PreciseTimer);
    });
    QObject::connect(&rig.link, &RecorderLink::exchangeDone, &rig.link, [&] {
        waits.push_back(clock.nsecsElapsed());
        clock.start();
    });
    clock.start();
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return waits.size() >= 3; }, 20000));
    EXPECT_GE(inFlight, 3);
    for (qint64 ns : waits)
        EXPECT_GE(ns, 1'000'000'000) << ns;
    EXPECT_EQ(rig.counter(1, CommStateCol::TimeOver), int(waits.size()));
}

TEST(RecorderLink, ReplyJustBeforeTheTimeOutIsTakenAndJustAfterIsNot)
{
    for (int delay : { 960, 1030 }) {
        Rig rig;
        rig.link.setIntervals({ 1, 1000, 2 });
        rig.setMeters({ 1 });
        rig.recorders[1] = sim(0, 2, 11);
        rig.recorders[1].replyDelayMs = delay;
        int okAtFirst = -1;
        int timeOverAtFirst = -1;
        QObject::connect(&rig.link, &RecorderLink::exchangeDone, &rig.link, [&] {
            if (okAtFirst < 0) {
                okAtFirst = rig.counter(1, CommStateCol::Ok);
                timeOverAtFirst = rig.counter(1, CommStateCol::TimeOver);
            }
        });
        rig.open();
        ASSERT_TRUE(rig.runUntil([&] { return okAtFirst >= 0; }, 5000));
        rig.link.stop();
        EXPECT_EQ(okAtFirst, delay < 1000 ? 1 : 0) << delay;
        EXPECT_EQ(timeOverAtFirst, delay < 1000 ? 0 : 1) << delay;
    }
}
