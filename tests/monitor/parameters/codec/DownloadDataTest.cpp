// The download writes built from the image: frame lengths, start registers and register
// values written out by hand, and every frame decoded again by the Python peer.
#include "monitor/link/protocol/Requests.h"
#include "monitor/parameters/codec/DownloadData.h"
#include "monitor/parameters/codec/ParamCodec.h"

#include "ParamTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vx::monitor;
using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;

namespace {

// The codes of a download to a recorder of n channels and the given firmware, in the
// order the link sends them.
std::vector<int> downloadCodes(int n, double fw)
{
    // Codes 501 to 500+n, 521 to 520+n and 541 to 540+n come first, one per channel each, then 553
    // and 554. From firmware 1.16 on, 555 and 556 to 555+n follow, so six channels at 2.11 give 27
    // codes and twelve channels at 1.16 give 51.
    std::vector<int> codes;
    for (int k = 1; k <= n; ++k)
        codes.push_back(500 + k);
    for (int k = 1; k <= n; ++k)
        codes.push_back(520 + k);
    for (int k = 1; k <= n; ++k)
        codes.push_back(540 + k);
    codes.push_back(553);
    codes.push_back(554);
    if (fw >= 1.16) {
        codes.push_back(555);
        for (int k = 1; k <= n; ++k)
            codes.push_back(555 + k);
    }
    return codes;
}

QByteArray frameOf(int mode, int n, double fw, const ParamImage& img, const FormulaRecords& f)
{
    // An unknown code or firmware has no shape and yields an empty frame, which the caller's
    // ASSERT_FALSE reports together with its code.
    const auto shape = requestShape(mode, fw, n);
    if (!shape)
        return {};
    // Unit 7 is the address the peer must print first for every frame.
    return buildWriteFrame(7, shape->firstRegister, downloadWriteData(*shape, img, f));
}

QString regsHex(std::initializer_list<int> regs)
{
    QStringList out;
    for (int r : regs)
        out << QStringLiteral("%1").arg(r, 4, 16, QLatin1Char('0')).toUpper();
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(DownloadData, FramesOfSixAndTwelveChannelRecordersAsThePeerDecodesThem)
{
    ParamSheet s;
    // The sheet is laid out for six channels, and the image it fills also feeds the twelve-channel
    // frames below.
    applyUploadLayout(s, 6, 2.11, QStringLiteral("2.11"));
    s.setChannel(HR::CH_NAME, 1, QStringLiteral("ABC"));
    s.setChannel(HR::UNIT_NAME, 1, QStringLiteral("degC"));
    s.setChannel(HR::DISP_ONOFF, 1, QStringLiteral("ON"));
    s.setChannel(HR::RANGE_CODE, 1, QStringLiteral("13"));
    s.setChannel(HR::COLOR, 1, QStringLiteral("3"));
    s.setChannel(HR::MATH_A_CH, 1, QStringLiteral("23.5"));
    s.setChannel(HR::USER_RANGE_MAX, 1, QStringLiteral("100"));
    s.setChannel(HR::ALARM01_RYT, 1, QStringLiteral("86400"));
    s.setChFormula(1, QStringLiteral("AB+C"));
    s.setMemFormula(1, QStringLiteral("CH1*2"));
    s.setCommon(CR::RECORD_ONOFF, QStringLiteral("ON"));
    s.setCommon(CR::DI01_RYT, QStringLiteral("86400"));
    s.setCommon(CR::FILE_PREFIX, QStringLiteral("LOG01"));
    s.setCommon(CR::RESERVE_RUN_YEAR, QStringLiteral("2030"));
    ParamImage img{};
    FormulaRecords f{};
    sheetsToImage(s, img, f);
    // A colour word the table does not hold goes out as index 0.
    putWord(&img[std::size_t(channelBlock(2) + ChannelOff::COLOR)], 0x1234);

    QTemporaryDir dir;
    struct Recorder { int n; double fw; };
    // Both firmwares are 1.16 or later, so each recorder also sends the M-area frame 555 and one
    // channel-formula frame per channel.
    for (const Recorder rec : {Recorder{6, 2.11}, Recorder{12, 1.16}}) {
        SCOPED_TRACE(rec.n);
        const auto codes = downloadCodes(rec.n, rec.fw);
        QStringList hex;
        std::map<int, int> lengthOf;
        for (int code : codes) {
            const QByteArray frame = frameOf(code, rec.n, rec.fw, img, f);
            ASSERT_FALSE(frame.isEmpty()) << code;
            hex << QString::fromLatin1(frame.toHex());
            lengthOf[code] = int(frame.size());
        }
        // Each length is 9 bytes plus two per register. So 11 is the single range code, 27 the
        // nine name registers, 175 the 83-register block, 43 and 103 the 17 and 47 common
        // registers, 165 the 78 M-area registers and 109 the 50 formula registers.
        EXPECT_EQ(lengthOf[501], 11);
        EXPECT_EQ(lengthOf[521], 27);
        EXPECT_EQ(lengthOf[541], 175);
        EXPECT_EQ(lengthOf[553], 43);
        EXPECT_EQ(lengthOf[554], 103);
        EXPECT_EQ(lengthOf[555], 165);
        EXPECT_EQ(lengthOf[556], 109);

        const QString path = dir.filePath(QStringLiteral("frames%1.txt").arg(rec.n));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(hex.join(QLatin1Char('\n')).toLatin1());
        out.close();
        // The peer prints one line per frame: the unit, the Modbus function code 16 (write
        // multiple registers), the start register, a field not checked here, crc-ok, and then the
        // register words.
        const QStringList lines = test::runPeer(QStringLiteral("frames"), {path});
        ASSERT_EQ(lines.size(), qsizetype(codes.size())) << lines.join(QLatin1Char('\n')).toStdString();
        std::map<int, QStringList> byStart;
        std::vector<int> starts;
        for (const auto& l : lines) {
            const QStringList p = l.split(QLatin1Char(' '));
            EXPECT_EQ(p[0], "7");
            EXPECT_EQ(p[1], "16");
            EXPECT_EQ(p[4], "crc-ok");
            starts.push_back(p[2].toInt());
            // No two frames share a start, so every frame's words are kept under its first
            // register.
            byStart[p[2].toInt()] = p.mid(5);
        }
        // Range codes of every channel first, then names, then blocks, then the common parts.
        for (int k = 1; k <= rec.n; ++k)
            EXPECT_EQ(starts[std::size_t(k - 1)], 40010 + 100 * k);
        // With n = 12 the names start at index 12 and the blocks at index 24. The 553 frame covers
        // 17 registers, 40001 to 40017, which is why the gap checked below starts at 40018.
        EXPECT_EQ(starts[std::size_t(rec.n)], 40101);
        EXPECT_EQ(starts[std::size_t(2 * rec.n)], 40111);
        EXPECT_EQ(starts[std::size_t(3 * rec.n)], 40001);
        EXPECT_EQ(starts[std::size_t(3 * rec.n + 1)], 40031);
        EXPECT_EQ(starts[std::size_t(3 * rec.n + 2)], 47001);
        // For twelve channels the last channel formula starts at 50101 + 1100 = 51201.
        EXPECT_EQ(starts.back(), 50101 + 100 * (rec.n - 1));
        // 40018-40030 are never written: no frame starts or reaches into them.
        for (const auto& [start, regs] : byStart)
            EXPECT_TRUE(start + regs.size() - 1 < 40018 || start > 40030) << start;

        EXPECT_EQ(byStart[40110].join(' '), regsHex({13}));
        // Five registers hold the name ABC at two characters each, high byte first, and three hold
        // the unit degC. The ninth is 1, matching DISP_ONOFF set to ON.
        EXPECT_EQ(byStart[40101].join(' '), regsHex({0x4142, 0x4300, 0, 0, 0, 0x6465, 0x6743, 0, 1}));
        const QStringList block = byStart[40111];
        // The block runs from 40111 to 40193, so index i holds register 40111 + i, and block[16 -
        // 11] is register 40116.
        ASSERT_EQ(block.size(), 83);
        EXPECT_EQ(block[16 - 11], "0003");            // colour index of word 0xF800
        EXPECT_EQ(block[19 - 11], "41BC");            // junction value, high half
        EXPECT_EQ(block[20 - 11], "0000");            // and low half
        EXPECT_EQ(block[24 - 11] + block[25 - 11], "42C80000"); // 100.0, high half first
        EXPECT_EQ(block[53 - 11] + block[54 - 11], "00015180"); // alarm 1 on-time 86400
        EXPECT_EQ(byStart[40211][16 - 11], "0000");   // word 0x1234 not in the table
        EXPECT_EQ(byStart[40001][0], "0001");
        const QStringList common = byStart[40031];
        ASSERT_EQ(common.size(), 47);
        EXPECT_EQ(common[48 - 31] + common[49 - 31], "00015180"); // DI01 on-time 86400
        // LOG01 fills registers 40075 to 40077, and its odd fifth character leaves a zero low
        // byte.
        EXPECT_EQ(common.mid(75 - 31).join(' '), regsHex({0x4C4F, 0x4730, 0x3100}));
        // The M-area frame holds 78 registers, 13 for each of six areas, and it does so for the
        // twelve-channel recorder as well.
        EXPECT_EQ(byStart[47001].size(), 78);
        EXPECT_EQ(byStart[47001].mid(0, 3).join(' '), regsHex({0x4348, 0x312A, 0x3200}));
        // The channel formula AB+C goes out high byte first, even though the record stores each
        // pair swapped.
        EXPECT_EQ(byStart[50101].mid(0, 3).join(' '), regsHex({0x4142, 0x2B43, 0}));
    }
}

TEST(DownloadData, NothingForOtherCodesOrCounts)
{
    ParamImage img{};
    FormulaRecords f{};
    RequestShape shape;
    shape.mode = 11;
    shape.count = 2;
    // Code 11 is no download code, so no data is built for it.
    EXPECT_TRUE(downloadWriteData(shape, img, f).isEmpty());
    shape.mode = 501;
    shape.count = 2; // the range code is one register
    EXPECT_TRUE(downloadWriteData(shape, img, f).isEmpty());
    shape.mode = 555;
    shape.count = 13 * 12; // twelve M-areas would pass the frame limit
    // 156 registers give nothing, while 26 registers (two M-areas) give 52 data bytes, two per
    // register.
    EXPECT_TRUE(downloadWriteData(shape, img, f).isEmpty());
    shape.count = 13 * 2;
    EXPECT_EQ(downloadWriteData(shape, img, f).size(), 52);
}
