// The whole way of a parameter set against the recorder simulator: upload through the link,
// conversion into the sheet, an edit, encoding, the download frames (decoded again by the
// Python peer), and a second upload that shows the simulator now holds the edit.
#include "monitor/parameters/codec/DownloadData.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "tests/monitor/link/engine/SimLinkRig.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include "ParamTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;
using vx::monitor::test::NullHost;
using vx::monitor::test::SimLinkRig;
using vx::test::runUntil;

namespace {

// Collects what the link reports during a transfer; uploadInto waits on the message list, the
// progress texts are only kept.
struct Sink : ProgressSink {
    QStringList messages;
    QStringList gauge;
    // The percentage argument is ignored; only the text shown with it is recorded.
    void setProgress(int, const QString& t) override { gauge << t; }
    void setMessage(const QString& t) override { messages << t; }
    void startRefresh() override {}
};

void uploadInto(ParamSheet& sheet, Globals& g, MainGrids& grids, Sink& sink)
{
    // Cleared first so that a Complete message left from an earlier upload cannot end the wait
    // before this one finishes.
    sink.messages.clear();
    g.gCommModeReq = CommMode::ParamUpload;
    ASSERT_TRUE(runUntil([&] { return sink.messages.contains(QStringLiteral("Parameter Upload(VX300==>PC) Complete")); }, 60000));
    // gCurMeter counts from 0 while status rows start at 1 under the header, so the selected
    // recorder's model code and firmware are read one row further down.
    const int row = g.gCurMeter + 1;
    convertUpload(sheet, {grids.sprdP_Common, grids.sprdP_CH, grids.sprdFormual_Mem, grids.sprdFormual_CH},
                  {grids.sprdStatus.text(row, StatusCol::ModelCode), grids.sprdStatus.text(row, StatusCol::FwVersion)});
}

} // namespace

TEST(ParamSim, UploadEditDownloadUploadAgainstTheSimulator)
{
    // The simulated serial pair needs socat; without it the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    // Two simulated recorders: meter 1 with 6 channels at firmware 2.11 and meter 2 with 12
    // channels at 1.16, matching the Recorder entries looped over below.
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.16")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    NullHost host;
    Sink sink;
    SimLinkRig rig(host, {10, 500, 50});
    Globals& g = rig.g;
    MainGrids& grids = rig.grids;
    rig.link.setProgressSink(&sink);
    // Download frames are built from the globals, which is why the edited sheet is encoded into
    // g.gParamImage and g.gFormula before the download is requested.
    rig.link.setWriteDataBuilder(&downloadWriteDataFromGlobals);
    rig.setMeters({1, 2});
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    // The link's first parameter read must finish before a recorder can be selected and uploaded.
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 60000));

    struct Recorder { int row; int n; const char* fw; };
    for (const Recorder rec : {Recorder{1, 6, "2.11"}, Recorder{2, 12, "1.16"}}) {
        SCOPED_TRACE(rec.n);
        ASSERT_NO_FATAL_FAILURE(rig.selectRow(rec.row, 60000));
        ASSERT_EQ(g.gChCount, rec.n);
        ParamSheet sheet;
        uploadInto(sheet, g, grids, sink);
        EXPECT_EQ(sheet.gParamChCount, rec.n);
        EXPECT_DOUBLE_EQ(sheet.gParamVersion, QString::fromLatin1(rec.fw).toDouble());
        EXPECT_EQ(sheet.channel(HR::CH_NAME, 2), "CH02");
        EXPECT_EQ(sheet.channel(HR::UNIT_NAME, 3), "%RH");
        EXPECT_EQ(sheet.channel(HR::COLOR, 3), "2");
        EXPECT_EQ(sheet.channel(HR::USER_RANGE_MAX, 1), "100");
        EXPECT_EQ(sheet.channel(HR::ALARM01_SV, 1), "70");
        EXPECT_EQ(sheet.channel(HR::ALARM01_TUNIT, 1), "SEC.");
        EXPECT_EQ(sheet.channel(HR::ALARM01_RCD, 1), "START");
        EXPECT_EQ(sheet.common(CR::FILE_PREFIX), QStringLiteral("VX%1").arg(rec.row, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(sheet.common(CR::RS232_BAUDRATE_CODE), "38400");
        // With 12 channels this row carries the display-group meaning and the simulator leaves it
        // empty; with 6 it is the buffer switch, uploaded as OFF.
        EXPECT_EQ(sheet.common(CR::RECORD_WITH_BUFFER), rec.n > 6 ? "" : "OFF");
        EXPECT_EQ(sheet.memFormula(2), "M2=CH2*2");
        EXPECT_EQ(sheet.chFormula(1), "CH1+0");
        EXPECT_EQ(sheet.chFormula(2), "");

        // The edit.
        sheet.setChannel(HR::CH_NAME, 1, QStringLiteral("EDITED"));
        sheet.setChannel(HR::USER_RANGE_MAX, 2, QStringLiteral("250.5"));
        sheet.setChannel(HR::COLOR, 3, QStringLiteral("7"));
        sheet.setChannel(HR::ALARM01_RYT, rec.n, QStringLiteral("86400"));
        sheet.setCommon(CR::BEEP_ONOFF, QStringLiteral("OFF"));
        sheet.setCommon(CR::RESERVE_RUN_YEAR, QStringLiteral("2031")); // never downloaded
        sheet.setCommon(CR::FILE_PREFIX, QStringLiteral("ABCD"));
        sheet.setChFormula(1, QStringLiteral("CH2*3"));
        sheet.setMemFormula(2, QStringLiteral("M2=1"));
        sheetsToImage(sheet, g.gParamImage, g.gFormula);

        // Emptied so only frames of this download are inspected below.
        rig.sent.clear();
        sink.messages.clear();
        g.gCommModeReq = CommMode::ParamDownload;
        ASSERT_TRUE(runUntil([&] { return sink.messages.contains(QStringLiteral("Parameter Download(PC==>VX300) Complete")); }, 60000));
        std::vector<int> modes;
        QStringList hex;
        for (const auto& s : rig.sent) {
            // Only parameter-write modes are kept, and a mode repeated back to back, as when a
            // request is sent again, counts once.
            if (s.mode >= 501 && s.mode <= 567 && (modes.empty() || modes.back() != s.mode)) {
                modes.push_back(s.mode);
                hex << QString::fromLatin1(s.frame.toHex());
            }
        }
        // For 6 channels the expected order is 501 to 506, 521 to 526, 541 to 546, then 553, 554,
        // 555, then 556 to 561.
        std::vector<int> expected;
        for (int base : {500, 520, 540})
            for (int k = 1; k <= rec.n; ++k)
                expected.push_back(base + k);
        expected.insert(expected.end(), {553, 554, 555});
        for (int k = 1; k <= rec.n; ++k)
            expected.push_back(555 + k);
        EXPECT_EQ(modes, expected);

        // The frames as an independent reader sees them.
        const QString path = rig.dir.filePath(QStringLiteral("frames.txt"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(hex.join(QLatin1Char('\n')).toLatin1());
        out.close();
        const QStringList peer = vx::monitor::params::test::runPeer(QStringLiteral("frames"), {path});
        ASSERT_EQ(peer.size(), hex.size()) << peer.join(QLatin1Char('\n')).toStdString();
        // Each peer line gives the slave address, then at fields 2 and 3 the first register and
        // register count, at field 4 the CRC verdict, and from field 5 the data words.
        for (const auto& l : peer) {
            const QStringList p = l.split(QLatin1Char(' '));
            EXPECT_EQ(p[0].toInt(), rec.row);
            EXPECT_EQ(p[4], "crc-ok");
            const int first = p[2].toInt(), count = p[3].toInt();
            // No frame's register span may touch 40018 to 40030.
            EXPECT_TRUE(first + count - 1 < 40018 || first > 40030) << first;
            EXPECT_LE(count, 123);
        }
        EXPECT_EQ(peer.front().split(' ')[2], "40110");
        // Line n is the first frame of the 521 group, channel 1's, and fields 5 to 7 are its first
        // three data words.
        EXPECT_EQ(peer[rec.n].split(' ').mid(5, 3).join(' '), "4544 4954 4544"); // "EDITED"

        // A second upload shows what the simulator now holds.
        ParamSheet again;
        // A fresh sheet, so every value checked below comes from the simulator and none from the
        // edited sheet.
        uploadInto(again, g, grids, sink);
        EXPECT_EQ(again.channel(HR::CH_NAME, 1), "EDITED");
        EXPECT_EQ(again.channel(HR::USER_RANGE_MAX, 2), "250.5");
        EXPECT_EQ(again.channel(HR::COLOR, 3), "7");
        EXPECT_EQ(again.channel(HR::ALARM01_RYT, rec.n), "86400");
        EXPECT_EQ(again.common(CR::BEEP_ONOFF), "OFF");
        // The year written before the download was not sent, so the simulator still holds its own
        // value.
        EXPECT_EQ(again.common(CR::RESERVE_RUN_YEAR), "2024");
        EXPECT_EQ(again.common(CR::FILE_PREFIX), "ABCD");
        EXPECT_EQ(again.chFormula(1), "CH2*3");
        EXPECT_EQ(again.memFormula(2), "M2=1");
        EXPECT_EQ(again.channel(HR::CH_NAME, 2), "CH02");
        EXPECT_EQ(again.channel(HR::ALARM01_SV, 1), "70");
    }
    // The link is stopped before the port closes so no request is sent to a closed port.
    rig.link.stop();
    rig.port.close();
}
