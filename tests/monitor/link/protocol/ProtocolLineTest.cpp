// End to end over a serial line: the program's serial port on one end of a pty pair, the
// recorder simulator on the other. Every read of the request table goes out as the
// request builder makes it, comes back through the reply parser and lands in the grids.
#include "ProtocolTestUtil.h"

#include "monitor/link/protocol/DecodeReply.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/protocol/ReplyParser.h"
#include "monitor/link/protocol/Requests.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/text/ByteText.h"
#include "tests/platform/serial/SerialLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

class Link {
public:
    explicit Link(const QString& device)
    {
        port.setPortName(device);
        port.setSettings(QStringLiteral("38400,N,8,1"));
    }

    // Sends the request of a mode as the transmit tick would and waits for its reply, as long
    // as a simulator held up on a busy machine may take; a shorter wait where no reply is to
    // come.
    ReplyResult exchange(int mode, QByteArray* frame, int waitMs = 10000)
    {
        const auto req = buildRequest(mode, g, grids);
        if (!req)
            return {};
        if (req->shape.target == Target::Selected)
            g.gPollIdx = g.gCurMeter;
        const auto expect = ReplyExpectation::fromRequest(req->frame);
        port.clearInput();
        port.setReceiveThreshold(req->shape.replyLength);
        port.transmit(req->frame, false);
        QByteArray received;
        QDeadlineTimer deadline(waitMs);
        ReplyResult r;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            received += port.readAll();
            r = parseReply(received, *expect);
            if (r.status != ReplyStatus::NeedMore)
                break;
        }
        *frame = replyFrame(received, r);
        return r;
    }

    // One read: the reply must be a frame, and is decoded.
    bool read(int mode)
    {
        QByteArray frame;
        const ReplyResult r = exchange(mode, &frame);
        if (r.status != ReplyStatus::Frame)
            return false;
        DecodeReply(mode, frame, grids, g);
        return true;
    }

    vx::QtSerialPort port;
    Globals g;
    MainGrids grids;
};

QString padded(const QByteArray& text, int size)
{
    QByteArray b = text;
    b.append(size - b.size(), '\0');
    return vx::textFromBytes(b.constData(), std::size_t(b.size()));
}

} // namespace

TEST(ProtocolLine, EveryReadDecodedFromSimulator)
{
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.16")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    Link link(line.pcDevice());
    ASSERT_TRUE(link.port.open()) << link.port.errorText().toStdString();
    Globals& g = link.g;
    MainGrids& grids = link.grids;
    g.gMeterNo = {1, 2, 3};
    g.gMeterLast = 2;
    grids.setMeterRows(g.gMeterNo);
    g.gCurMeter = 0;
    g.gCurMeterNo = 1;

    // Meter scan of both recorders; the third address does not answer.
    g.gPollIdx = 0;
    ASSERT_TRUE(link.read(99));
    EXPECT_EQ(grids.sprdStatus.text(1, 3), "10");
    EXPECT_EQ(grids.sprdStatus.text(1, 4), "2.11");
    EXPECT_EQ(g.gChCount, 6);
    EXPECT_DOUBLE_EQ(g.gFwVer, 2.11);
    g.gPollIdx = 1;
    ASSERT_TRUE(link.read(99));
    EXPECT_EQ(grids.sprdStatus.text(2, 3), "20");
    EXPECT_EQ(grids.sprdStatus.text(2, 4), "1.16");
    EXPECT_EQ(g.gChCount, 6); // not the selected recorder
    g.gPollIdx = 2;
    QByteArray none;
    EXPECT_EQ(link.exchange(99, &none, 1500).status, ReplyStatus::NeedMore);

    // Display data of the six channels of recorder 1.
    g.gPollIdx = 0;
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(link.read(900 + k)) << k;
    const vx::Grid& mon = grids.sprdMon;
    // Channel 1 is named in Hangul: the code page 949 bytes, one character each.
    const QByteArray hangul("\xBF\xC2\xB5\xB5 1", 6);
    EXPECT_EQ(mon.text(1, MonCol::chName(1)), padded(hangul, 10));
    EXPECT_EQ(vx::displayFromCp949(vx::bytesFromText(mon.text(1, MonCol::chName(1)))), QString::fromUtf8("온도 1"));
    EXPECT_EQ(mon.text(1, MonCol::chName(2)), padded("CH02", 10));
    EXPECT_EQ(mon.text(1, MonCol::unitName(1)), padded("degC", 6));
    EXPECT_EQ(mon.text(1, MonCol::unitName(3)), padded("%RH", 6));
    EXPECT_EQ(mon.text(1, MonCol::fpLocate(6)), "1");
    EXPECT_EQ(mon.text(1, MonCol::unitMode(6)), "0");
    EXPECT_EQ(mon.text(1, MonCol::dispMax(6)), "100");
    EXPECT_EQ(mon.text(1, MonCol::dispMin(6)), "0");
    EXPECT_EQ(mon.text(1, MonCol::chName(7)), "");

    // Parameter read: common block (77 registers from 1.1) and the channels.
    ASSERT_TRUE(link.read(100));
    const vx::Grid& pc = grids.sprdP_Common;
    EXPECT_EQ(pc.text(1, 1), "1");
    EXPECT_EQ(pc.text(6, 1), "10");
    EXPECT_EQ(pc.text(13, 1), "5");
    EXPECT_EQ(pc.text(19, 1), "2024");
    EXPECT_EQ(pc.text(31, 1), "1");
    EXPECT_EQ(pc.text(45, 1), "0");   // DI01_LEVEL
    EXPECT_EQ(pc.text(48, 1), "60");  // DI01_RYT
    EXPECT_EQ(pc.text(49, 1), "1");   // DI02_LEVEL
    EXPECT_EQ(pc.text(68, 1), "360"); // DI06_RYT
    EXPECT_EQ(pc.text(69, 1), padded("VX001", 6));
    EXPECT_EQ(pc.text(69, 1).size(), 6);
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(link.read(100 + k)) << k;
    const vx::Grid& ch = grids.sprdP_CH;
    EXPECT_EQ(ch.text(1, 2), padded("CH02", 10));
    EXPECT_EQ(ch.text(3, 4), "1");  // DISP_ONOFF
    EXPECT_EQ(ch.text(4, 4), "4");  // RANGE_CODE
    EXPECT_EQ(ch.text(10, 4), "3"); // COLOR
    EXPECT_EQ(ch.text(13, 4), "0"); // a real from firmware 1.5
    EXPECT_EQ(ch.text(14, 4), "");
    EXPECT_EQ(ch.text(17, 4), "100"); // USER_RANGE_MAX
    EXPECT_EQ(ch.text(26, 4), "70");  // ALARM01_SV
    EXPECT_EQ(ch.text(27, 4), "1");
    EXPECT_EQ(ch.text(29, 4), "1");   // ALARM01_TYPE
    EXPECT_EQ(ch.text(30, 4), "4");   // ALARM01_CCH
    EXPECT_EQ(ch.text(31, 4), "2");   // ALARM01_TUNIT
    EXPECT_EQ(ch.text(33, 4), "4");   // ALARM01_RYO
    EXPECT_EQ(ch.text(34, 4), "5");   // ALARM01_RYT
    EXPECT_EQ(ch.text(35, 4), "20");  // ALARM02_SV
    EXPECT_EQ(ch.text(38, 4), "2");
    EXPECT_EQ(ch.text(42, 4), "0");

    // Upload: the same blocks, then the M-areas and the channel formulas.
    ASSERT_TRUE(link.read(200));
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(link.read(200 + k)) << k;
    ASSERT_TRUE(link.read(250));
    const vx::Grid& fm = grids.sprdFormual_Mem;
    EXPECT_EQ(fm.text(1, 1), padded("M1=CH1*2", 26));
    EXPECT_EQ(fm.text(6, 1), padded("M6=CH6*2", 26));
    for (int k = 1; k <= 6; ++k)
        ASSERT_TRUE(link.read(250 + k)) << k;
    EXPECT_EQ(grids.sprdFormual_CH.text(1, 1), padded("CH1+0", 100));
    EXPECT_EQ(grids.sprdFormual_CH.text(2, 1), padded("", 100));

    // Monitoring: the pair of reads.
    ASSERT_TRUE(link.read(11));
    EXPECT_EQ(pc.text(14, 1), "0");
    EXPECT_EQ(pc.text(15, 1), "0");
    ASSERT_TRUE(link.read(12));
    EXPECT_EQ(mon.text(1, 1), "OK");
    EXPECT_EQ(mon.text(1, 2), "10");
    EXPECT_EQ(mon.text(1, 3), "2.11");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(mon.text(1, 4)).hasMatch()) << mon.text(1, 4).toStdString();
    EXPECT_EQ(mon.text(1, 5), "1");
    const QRegularExpression oneDecimal(QStringLiteral("^\\d{1,2}(\\.\\d)?$"));
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(oneDecimal.match(mon.text(1, MonCol::pv(k))).hasMatch()) << mon.text(1, MonCol::pv(k)).toStdString();
    EXPECT_EQ(mon.text(1, MonCol::pv(7)), "0");
    EXPECT_EQ(mon.text(1, MonCol::SdcTotalSpace), "3872000");
    EXPECT_GE(mon.text(1, MonCol::SdcUsedSpace).toInt(), 120000);

    // Clock write: gTxFrame goes out unchanged; the parameter read shows the new clock.
    g.gTxFrame = hex("01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11");
    QByteArray ack;
    ASSERT_EQ(link.exchange(601, &ack).status, ReplyStatus::Frame);
    EXPECT_EQ(hexText(ack.left(6)), "01 10 9C 59 00 06");
    ASSERT_TRUE(link.read(100));
    EXPECT_EQ(pc.text(25, 1), "2024");
    EXPECT_EQ(pc.text(26, 1), "3");
    EXPECT_EQ(pc.text(27, 1), "15");
    EXPECT_EQ(pc.text(28, 1), "12");
    EXPECT_EQ(pc.text(29, 1), "30");

    // The 12-channel recorder: its second M-area block, at 47079.
    g.gCurMeter = 1;
    g.gCurMeterNo = 2;
    g.gPollIdx = 1;
    ASSERT_TRUE(link.read(12));
    EXPECT_EQ(g.gChCount, 12);
    ASSERT_TRUE(link.read(100)); // below 1.1? no: 1.16 gives 77 registers
    EXPECT_EQ(pc.text(69, 1), padded("VX002", 6));
    for (int k : {101, 112})
        ASSERT_TRUE(link.read(k)) << k;
    EXPECT_EQ(ch.text(1, 12), padded("CH12", 10));
    ASSERT_TRUE(link.read(250));
    ASSERT_TRUE(link.read(350));
    EXPECT_EQ(fm.text(1, 1), padded("M1=CH1*2", 26));
    EXPECT_EQ(fm.text(7, 1), padded("M7=CH7*2", 26));
    EXPECT_EQ(fm.text(12, 1), padded("M12=CH12*2", 26));
    ASSERT_TRUE(link.read(262));
    EXPECT_EQ(grids.sprdFormual_CH.text(12, 1), padded("", 100));
    ASSERT_TRUE(link.read(261));
    EXPECT_EQ(grids.sprdFormual_CH.text(11, 1), padded("CH11+0", 100));
    for (int k : {901, 912}) {
        g.gPollIdx = 1;
        ASSERT_TRUE(link.read(k)) << k;
    }
    EXPECT_EQ(mon.text(2, MonCol::chName(12)), padded("CH12", 10));

    link.port.close();
}
