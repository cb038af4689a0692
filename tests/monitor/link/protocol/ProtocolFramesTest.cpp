// Frames, CRC, frame log, byte conversion and the request table.
#include "ProtocolTestUtil.h"

#include "monitor/link/protocol/Comm.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/protocol/ModbusRtu.h"
#include "monitor/link/protocol/Requests.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

using namespace vx::monitor;
using namespace vx::monitor::test;

TEST(ModbusCrc, KnownVectors)
{
    // Known body and CRC pairs, with the CRC written low byte first, as it sits in the frame.
    struct Case {
        const char* body;
        const char* crc;
    } cases[] = {
        {"01 03 75 31 00 02", "8F C8"},
        {"05 03 75 31 00 2F", "4E 51"},
        {"01 10 9C 52 00 01 02 00 01", "36 2B"},
        {"01 10 9C 52 00 01 02 00 00", "F7 EB"},
        {"01 10 9C 55 00 01 02 00 1D", "36 55"},
        {"01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D", "8A 11"},
    };
    for (const auto& c : cases) {
        QByteArray f = hex(c.body);
        // AppendCRC overwrites the last two bytes with the CRC of the bytes before them, so two
        // placeholder bytes come first.
        f.append(2, '\0');
        const QByteArray before = f;
        // The frame is changed in place and also returned, and the body bytes before the CRC are
        // untouched.
        const QByteArray result = mdlModbusRTU::AppendCRC(f);
        EXPECT_EQ(hexText(f.right(2)), QString::fromLatin1(c.crc)) << c.body;
        EXPECT_EQ(result, f);
        EXPECT_EQ(f.left(f.size() - 2), before.left(before.size() - 2));
        EXPECT_TRUE(mdlModbusRTU::CheckCRC(f));
        // Twice gives the same frame.
        EXPECT_EQ(mdlModbusRTU::AppendCRC(f), result);
        // Swapped CRC bytes (high byte first) fail.
        QByteArray swapped = f;
        // Putting the high byte first must fail, which shows that CheckCRC expects the low byte
        // first.
        std::swap(swapped[swapped.size() - 1], swapped[swapped.size() - 2]);
        EXPECT_FALSE(mdlModbusRTU::CheckCRC(swapped));
    }
}

TEST(ModbusCrc, ShortFrames)
{
    // Frames under two bytes fail.
    EXPECT_FALSE(mdlModbusRTU::CheckCRC(QByteArray()));
    EXPECT_FALSE(mdlModbusRTU::CheckCRC(hex("FF")));
    // "FF FF" passes because the Modbus CRC of an empty body is its initial value, 0xFFFF.
    EXPECT_TRUE(mdlModbusRTU::CheckCRC(hex("FF FF")));  // CRC of no bytes
    EXPECT_FALSE(mdlModbusRTU::CheckCRC(hex("FF FE")));
    QByteArray one = hex("AB");
    // A frame with no room for a CRC comes back unchanged.
    EXPECT_EQ(mdlModbusRTU::AppendCRC(one), hex("AB"));
}

// Our CRC against pymodbus's, over the request frames and a few hundred random frames.
TEST(ModbusCrc, MatchesIndependentPeer)
{
    // VX_PYTHON must name a Python with pymodbus installed; without it the test fails.
    const char* python = std::getenv("VX_PYTHON");
    ASSERT_NE(python, nullptr) << "VX_PYTHON not set";
    // A fixed seed gives the same 300 frames, one to 260 bytes long, on every run.
    std::mt19937 rng(1234);
    std::vector<QByteArray> frames;
    for (int n = 1; n <= 300; ++n) {
        QByteArray f(int(rng() % 260) + 1, '\0');
        for (auto& b : f)
            b = char(rng() & 0xFF);
        frames.push_back(f);
    }
    frames.push_back(hex("01 03 75 31 00 02"));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    for (const auto& f : frames)
        file.write(f.toHex() + "\n");
    file.flush();
    // The script prints one four-digit hex CRC per input line, so output line i matches frames[i].
    const std::string cmd = std::string(python)
        + " -c \"import sys\nfrom pymodbus.utilities import computeCRC\n"
          "for l in open(sys.argv[1]):\n  print('%04x' % computeCRC(bytes.fromhex(l.strip())))\" "
        + file.fileName().toStdString();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[64];
    std::size_t i = 0;
    while (std::fgets(line, sizeof line, p)) {
        ASSERT_LT(i, frames.size());
        // pymodbus gives the CRC as the two frame bytes read high first.
        const unsigned theirs = unsigned(std::strtoul(line, nullptr, 16));
        const std::uint16_t ours = mdlModbusRTU::crc16(frames[i]);
        // For "01 03 75 31 00 02" the frame bytes are 8F C8, so crc16 gives 0xC88F; swapping its
        // bytes gives 0x8FC8, the value pymodbus prints.
        EXPECT_EQ(theirs, unsigned(((ours & 0xFF) << 8) | (ours >> 8))) << frames[i].toHex().constData();
        ++i;
    }
    // A zero status means the script ran to the end, and the count check below makes sure every
    // frame got a CRC.
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(i, frames.size());
}

TEST(CommHexByte, Texts)
{
    // Uppercase hex of at least two digits, left-padded to an even length: 256 gives "0100" and
    // 0xABC gives "0ABC".
    EXPECT_EQ(mdlComm::HexByte(0), "00");
    EXPECT_EQ(mdlComm::HexByte(10), "0A");
    EXPECT_EQ(mdlComm::HexByte(255), "FF");
    EXPECT_EQ(mdlComm::HexByte(256), "0100");
    EXPECT_EQ(mdlComm::HexByte(0x1ABC), "1ABC");
    EXPECT_EQ(mdlComm::HexByte(0xABC), "0ABC");
}

TEST(CommLog, RowsColoursAndRestart)
{
    MainGrids grids;
    vx::Grid& log = grids.sprdComm;
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_EQ(log.columnCount(), 512);
    const vx::Grid::Color plain = log.backColor(1, 1);

    // Each call appends a row with the direction in column 0 and one byte per column from column
    // 1.
    mdlComm::CommLog("SEND", hex("01 03 75 31 00 02 8F C8"), log);
    mdlComm::CommLog("RECV", hex("01 03 04 00 0A 01 08 DB C6"), log);
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.text(1, 0), "SEND");
    EXPECT_EQ(log.text(1, 1), "01");
    EXPECT_EQ(log.text(1, 3), "75");
    EXPECT_EQ(log.text(1, 8), "C8");
    EXPECT_EQ(log.text(1, 9), "");
    EXPECT_EQ(log.text(2, 0), "RECV");
    EXPECT_EQ(log.text(2, 9), "C6");
    EXPECT_EQ(log.backColor(1, 1), plain);
    // "RECV" rows are coloured light green from column 1 to the last column, past the frame bytes,
    // but not in the direction cell.
    EXPECT_EQ(log.backColor(2, 1), kColorLightGreen);
    EXPECT_EQ(log.backColor(2, 512), kColorLightGreen); // beyond the frame too
    EXPECT_NE(log.backColor(2, 0), kColorLightGreen);   // the direction cell keeps its colour
    EXPECT_EQ(log.columnCount(), 512);

    // Only the last row turns red, over the same columns.
    mdlComm::MarkLastLogRowFailed(log);
    EXPECT_EQ(log.backColor(2, 1), kColorRed);
    EXPECT_EQ(log.backColor(2, 512), kColorRed);
    EXPECT_NE(log.backColor(2, 0), kColorRed);

    // "recv" is not "RECV".
    mdlComm::CommLog("recv", hex("01"), log);
    EXPECT_EQ(log.backColor(3, 1), plain);

    // The log is filled to 1000 rows.
    for (int i = log.rowCount(); i < 1000; ++i)
        mdlComm::CommLog("SEND", hex("01 02"), log);
    EXPECT_EQ(log.rowCount(), 1000);
    // Once the log holds 1000 rows, the next entry clears it and becomes row 1.
    mdlComm::CommLog("RECV", hex("AA BB"), log);
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.text(1, 0), "RECV");
    EXPECT_EQ(log.text(1, 1), "AA");
    EXPECT_EQ(log.text(1, 2), "BB");
    EXPECT_EQ(log.text(1, 3), "");
}

TEST(CommBytes, WorkedExamples)
{
    // Little-endian throughout. 0x07E0 gives E0 07; {00 F8} is 0xF800, read as signed -2048; 1.0f
    // is 0x3F800000, which gives 00 00 80 3F.
    EXPECT_EQ(mdlComm::IntToBytes(0x07E0), (std::array<std::uint8_t, 2> {0xE0, 0x07}));
    const std::uint8_t b1[] = {0x1F, 0x00};
    EXPECT_EQ(mdlComm::BytesToInt(b1), 31);
    const std::uint8_t b2[] = {0x00, 0xF8};
    EXPECT_EQ(mdlComm::BytesToInt(b2), -2048);
    EXPECT_EQ(mdlComm::SingleToBytes(1.0f), (std::array<std::uint8_t, 4> {0x00, 0x00, 0x80, 0x3F}));
    const std::uint8_t b3[] = {0x01, 0x00, 0x00, 0x00, 0x77, 0x66};
    EXPECT_EQ(mdlComm::BytesToLong(b3), 1); // only the first four count
    const std::uint8_t b4[] = {0x01, 0x02, 0x03};
    // A span shorter than the value's size throws std::out_of_range; a longer one uses only its
    // leading bytes.
    EXPECT_THROW(mdlComm::BytesToLong(b4), std::out_of_range);
    EXPECT_THROW(mdlComm::BytesToSingle(std::span<const std::uint8_t>()), std::out_of_range);
    EXPECT_THROW(mdlComm::BytesToInt(std::span<const std::uint8_t>(b4, 1)), std::out_of_range);
}

TEST(CommBytes, RoundTripKeepsBits)
{
    // Every int16 survives the round trip.
    for (int v = -32768; v <= 32767; ++v)
        ASSERT_EQ(mdlComm::BytesToInt(mdlComm::IntToBytes(std::int16_t(v))), v);
    std::mt19937 rng(7);
    // Edge bit patterns: zero, negative zero, a quiet NaN, a NaN with payload bits, both
    // infinities, all ones and the smallest denormal, plus 100000 random ones.
    std::vector<std::uint32_t> patterns = {0, 0x80000000U, 0x7FC00000U, 0xFFC00001U, 0x7F800000U,
                                           0xFF800000U, 0xFFFFFFFFU, 0x00000001U};
    for (int i = 0; i < 100000; ++i)
        patterns.push_back(std::uint32_t(rng()));
    for (std::uint32_t bits : patterns) {
        float f;
        // Floats are compared by their bits, since NaN never equals itself and +0 equals -0.
        std::memcpy(&f, &bits, 4);
        const float back = mdlComm::BytesToSingle(mdlComm::SingleToBytes(f));
        std::uint32_t backBits;
        std::memcpy(&backBits, &back, 4);
        ASSERT_EQ(backBits, bits);
        ASSERT_EQ(std::uint32_t(mdlComm::BytesToLong(mdlComm::LongToBytes(std::int32_t(bits)))), bits);
    }
}

namespace {

// Meter 5 is polled at index 1 and meter 9 is selected at index 2. The firmware text goes in
// status row 3, the selected meter's row, which is where requests for the selected recorder read
// it.
struct Rig {
    Globals g;
    MainGrids grids;
    Rig(const char* fw, int chCount)
    {
        g.gMeterNo = {3, 5, 9};
        g.gMeterLast = 2;
        g.gPollIdx = 1;   // polled: meter 5
        g.gCurMeter = 2;  // selected: meter 9
        g.gCurMeterNo = 9;
        g.gChCount = chCount;
        grids.setMeterRows(g.gMeterNo);
        grids.sprdStatus.setText(3, StatusCol::FwVersion, QString::fromLatin1(fw));
    }
};

} // namespace

// The expected reply length of a read is 5 + 2 * count: 2 gives 9, 47 gives 99 and 74 gives 153.
// Firmware "1.10", "1.16" and "2.20" read 77 common registers, while "1.08", "x" and "" read 74.
// Mode 250 reads 13 registers per channel, capped at 78. Address 5 marks the polled target and 9
// the selected one.
TEST(Requests, ReadTable)
{
    struct Case {
        int mode;
        const char* fw;
        int ch;
        int address;
        int first;
        int count;
        int reply;
        bool clears;
    } cases[] = {
        {11, "1.08", 12, 5, 40014, 2, 9, false},
        {12, "1.08", 12, 5, 30001, 47, 99, false},
        {99, "1.08", 12, 5, 30001, 2, 9, true},
        {901, "1.08", 12, 5, 40101, 35, 75, true},
        {912, "1.08", 12, 5, 41201, 35, 75, true},
        {100, "1.08", 12, 9, 40001, 74, 153, true},
        {100, "1.16", 12, 9, 40001, 77, 159, true},
        {100, "1.10", 12, 9, 40001, 77, 159, true},
        {100, "x", 12, 9, 40001, 74, 153, true},
        {200, "", 12, 9, 40001, 74, 153, true},
        {200, "2.20", 12, 9, 40001, 77, 159, true},
        {101, "1.08", 12, 9, 40101, 93, 191, true},
        {112, "1.08", 12, 9, 41201, 93, 191, true},
        {201, "1.08", 12, 9, 40101, 93, 191, true},
        {212, "1.08", 12, 9, 41201, 93, 191, true},
        {250, "1.16", 2, 9, 47001, 26, 57, true},
        {250, "1.16", 4, 9, 47001, 52, 109, true},
        {250, "1.16", 6, 9, 47001, 78, 161, true},
        {250, "1.16", 12, 9, 47001, 78, 161, true},
        {350, "1.16", 12, 9, 47079, 78, 161, true},
        {251, "1.16", 12, 9, 50101, 50, 105, true},
        {262, "1.16", 12, 9, 51201, 50, 105, true},
    };
    for (const auto& c : cases) {
        Rig s(c.fw, c.ch);
        const auto r = buildRequest(c.mode, s.g, s.grids);
        ASSERT_TRUE(r) << c.mode;
        EXPECT_EQ(r->shape.function, 3);
        EXPECT_EQ(r->shape.replyLength, c.reply) << c.mode;
        EXPECT_EQ(r->shape.clearsMonDataReady, c.clears) << c.mode;
        EXPECT_EQ(r->shape.target, c.address == 5 ? Target::Polled : Target::Selected);
        // The read frame is address, function 3, start register and count (each high byte first),
        // and two bytes that AppendCRC replaces with the CRC.
        QByteArray expect(8, '\0');
        expect[0] = char(c.address);
        expect[1] = 3;
        expect[2] = char(c.first >> 8);
        expect[3] = char(c.first & 0xFF);
        expect[4] = char(c.count >> 8);
        expect[5] = char(c.count & 0xFF);
        mdlModbusRTU::AppendCRC(expect);
        EXPECT_EQ(hexText(r->frame), hexText(expect)) << c.mode;
        EXPECT_LE(c.count, kMaxReadRegisters);
    }
}

TEST(Requests, KnownFrames)
{
    Globals g;
    MainGrids grids;
    g.gMeterNo = {1, 5};
    g.gMeterLast = 1;
    grids.setMeterRows(g.gMeterNo);
    g.gPollIdx = 0;
    // The same bytes as the CRC vectors above. The address comes from gMeterNo[gPollIdx].
    EXPECT_EQ(hexText(buildRequest(99, g, grids)->frame), "01 03 75 31 00 02 8F C8");
    g.gPollIdx = 1;
    const auto r = buildRequest(12, g, grids);
    EXPECT_EQ(hexText(r->frame), "05 03 75 31 00 2F 4E 51");
    EXPECT_EQ(r->shape.replyLength, 99);
}

TEST(Requests, NoRequest)
{
    Rig s("1.16", 12);
    // Codes outside the request table build nothing.
    for (int mode : {0, 1, 13, 98, 113, 199, 213, 249, 263, 349, 351, 500, 513, 568, 600, 602, 900, 913})
        EXPECT_FALSE(buildRequest(mode, s.g, s.grids)) << mode;
    // A polled index outside the meter list never reads past it.
    s.g.gPollIdx = 3;
    // 3 is one past the last of the three meters.
    EXPECT_FALSE(buildRequest(12, s.g, s.grids));
    s.g.gPollIdx = -1;
    EXPECT_FALSE(buildRequest(99, s.g, s.grids));
    // Codes for the selected recorder do not depend on the polled index.
    EXPECT_TRUE(buildRequest(100, s.g, s.grids));
}

TEST(Requests, ClockWriteSendsTxFrameUnchanged)
{
    Rig s("1.16", 12);
    s.g.gCurMeter = 0; // the frames below go to meter 1
    s.g.gMeterNo = {1, 5, 9};
    s.g.gMeterLast = 2;
    s.g.gCurMeterNo = 1;
    // Mode 601 sends gTxFrame as it stands. Its shape comes from the frame: start 0x9C59 = 40025
    // and count 6, with an 8-byte reply.
    s.g.gTxFrame = hex("01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11");
    const auto r = buildRequest(601, s.g, s.grids);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->frame, s.g.gTxFrame);
    EXPECT_EQ(r->shape.replyLength, 8);
    EXPECT_EQ(r->shape.target, Target::Selected);
    EXPECT_FALSE(r->shape.clearsMonDataReady);
    EXPECT_EQ(r->shape.firstRegister, 40025);
    EXPECT_EQ(r->shape.count, 6);
    s.g.gTxFrame = hex("01 10 9C 52 00 01 02 00 01 36 2B");
    EXPECT_EQ(buildRequest(601, s.g, s.grids)->frame, s.g.gTxFrame);
    // Not a complete write frame: nothing is sent.
    s.g.gTxFrame = hex("01 10 9C 52 00 01 02 00 01 36 2C");
    EXPECT_FALSE(buildRequest(601, s.g, s.grids));
    s.g.gTxFrame.clear();
    EXPECT_FALSE(buildRequest(601, s.g, s.grids));
}

// The clock frame goes to the selected recorder only: never to address 0, which every
// recorder on the line executes, nor to another meter, nor with no recorder selected.
TEST(Requests, ClockWriteToAnyAddressButTheSelectedMeterIsRefused)
{
    Rig s("1.16", 12);
    s.g.gMeterNo = {1, 5, 9};
    s.g.gMeterLast = 2;
    s.g.gCurMeter = 0;
    QByteArray body = hex("01 10 9C 52 00 01 02 00 01");
    s.g.gCurMeterNo = 1;
    s.g.gTxFrame = mdlModbusRTU::AppendCRC(body);
    EXPECT_TRUE(buildRequest(601, s.g, s.grids));
    // Address 0 and meter 5 are both refused while meter 1 is selected.
    for (int address : {0, 5}) {
        body[0] = char(address);
        s.g.gTxFrame = mdlModbusRTU::AppendCRC(body);
        EXPECT_FALSE(buildRequest(601, s.g, s.grids)) << address;
    }
    body[0] = 0;
    // gCurMeterNo 0 means no recorder is selected, so even a frame to address 0 is refused.
    s.g.gCurMeterNo = 0;
    s.g.gTxFrame = mdlModbusRTU::AppendCRC(body);
    EXPECT_FALSE(buildRequest(601, s.g, s.grids));
}

TEST(Requests, WriteTableShape)
{
    struct Case {
        int mode;
        int ch;
        int first;
        int count;
    } cases[] = {
        {501, 12, 40110, 1}, {512, 12, 41210, 1}, {521, 12, 40101, 9}, {532, 12, 41201, 9},
        {541, 12, 40111, 83}, {552, 12, 41211, 83}, {553, 12, 40001, 17}, {554, 12, 40031, 47},
        {555, 2, 47001, 26}, {555, 4, 47001, 52}, {555, 6, 47001, 78}, {555, 12, 47001, 78},
        {556, 12, 50101, 50}, {567, 12, 51201, 50},
    };
    for (const auto& c : cases) {
        Rig s("1.16", c.ch);
        // Without the encoder there is no write.
        EXPECT_FALSE(buildRequest(c.mode, s.g, s.grids));
        // The encoder fills the data with bytes 0, 1, 2, and so on, so byte 8, the second data
        // byte, is 1.
        WriteDataBuilder data = [](const RequestShape& shape, const Globals&) {
            QByteArray d(2 * shape.count, '\0');
            for (int i = 0; i < d.size(); ++i)
                d[i] = char(i);
            return d;
        };
        const auto r = buildRequest(c.mode, s.g, s.grids, data);
        ASSERT_TRUE(r) << c.mode;
        EXPECT_EQ(r->shape.replyLength, 8);
        EXPECT_LE(c.count, kMaxWriteRegisters);
        const QByteArray& f = r->frame;
        // The write frame is address, function 16, start, count, byte count 2 * count, the data
        // and the CRC, so it is 9 + 2 * count bytes long.
        ASSERT_EQ(f.size(), 9 + 2 * c.count) << c.mode;
        EXPECT_EQ(std::uint8_t(f[0]), 9);
        EXPECT_EQ(std::uint8_t(f[1]), 16);
        EXPECT_EQ((std::uint8_t(f[2]) << 8) | std::uint8_t(f[3]), c.first) << c.mode;
        EXPECT_EQ((std::uint8_t(f[4]) << 8) | std::uint8_t(f[5]), c.count) << c.mode;
        EXPECT_EQ(std::uint8_t(f[6]), 2 * c.count) << c.mode;
        EXPECT_EQ(std::uint8_t(f[8]), 1);
        EXPECT_TRUE(mdlModbusRTU::CheckCRC(f));
        if (c.mode == 541) {
            // 0x9CAF = 40111, 0x53 = 83 registers and 0xA6 = 166 data bytes.
            EXPECT_EQ(hexText(f.left(7)), "09 10 9C AF 00 53 A6");
        }
        // Data of the wrong size: no frame.
        WriteDataBuilder wrong = [](const RequestShape&, const Globals&) { return QByteArray(4, 'x'); };
        // Four bytes would match a count of 2, so that case is skipped.
        if (c.count != 2) {
            EXPECT_FALSE(buildRequest(c.mode, s.g, s.grids, wrong)) << c.mode;
        }
    }
    // A 124-register write and a 126-register read are over the limits and give empty frames,
    // while a 125-register read is built.
    EXPECT_TRUE(buildWriteFrame(1, 40001, QByteArray(2 * 124, 'x')).isEmpty());
    EXPECT_TRUE(buildReadFrame(1, 40001, 126).isEmpty());
    EXPECT_FALSE(buildReadFrame(1, 40001, 125).isEmpty());
}

TEST(MainGridsLayout, SizesHeadersKeys)
{
    MainGrids m;
    using G = vx::Grid;
    EXPECT_EQ(m.sprdMon.columnCount(), 513);
    EXPECT_EQ(m.sprdMon.rowCount(), 0);
    EXPECT_EQ(m.sprdMon.headerRowCount(), 2);
    // The monitor grid has two header rows; the texts are checked exactly as stored.
    EXPECT_EQ(m.sprdMon.text(0, 1), QString::fromUtf8("통신상태"));
    EXPECT_EQ(m.sprdMon.text(0, 2), QString::fromUtf8("형명"));
    EXPECT_EQ(m.sprdMon.text(0, 3), "F/W Ver");
    EXPECT_EQ(m.sprdMon.text(0, 12), "RELAY_STATUS");
    EXPECT_EQ(m.sprdMon.text(0, 13), "PV01");
    EXPECT_EQ(m.sprdMon.text(0, 24), "PV12");
    EXPECT_EQ(m.sprdMon.text(0, 25), "PV_RJC");
    EXPECT_EQ(m.sprdMon.text(0, 28), "INT_MEMORY_USED");
    EXPECT_EQ(m.sprdMon.text(0, 29), "CH01");
    EXPECT_EQ(m.sprdMon.text(0, 59), "CH06");
    // headerRow(1) is the second header row. The channel headers cover only channels 1-6, six
    // columns each, from 29 to 64.
    EXPECT_EQ(m.sprdMon.text(G::headerRow(1), 59), "CH_NAME");
    EXPECT_EQ(m.sprdMon.text(G::headerRow(1), 64), "DispMIN");
    EXPECT_EQ(m.sprdMon.text(0, 65), "");  // channels 7-12 have no headers
    EXPECT_EQ(m.sprdMon.text(G::headerRow(1), 65), "");

    EXPECT_EQ(m.sprdStatus.columnCount(), 4);
    EXPECT_EQ(m.sprdStatus.text(0, 3), " Model Code");
    EXPECT_EQ(m.sprdStatus.text(0, 4), "  F/W   Version");
    EXPECT_DOUBLE_EQ(m.sprdStatus.columnWidth(0), 5.0);
    EXPECT_DOUBLE_EQ(m.sprdStatus.columnWidth(2), 4.87);
    EXPECT_DOUBLE_EQ(m.sprdStatus.columnWidth(4), 8.12);

    EXPECT_EQ(m.sprdCommState.text(0, 2), "Time Over");
    EXPECT_DOUBLE_EQ(m.sprdCommState.columnWidth(3), 12.0);

    EXPECT_EQ(m.sprdComm.columnCount(), 512);
    EXPECT_DOUBLE_EQ(m.sprdComm.columnWidth(0), 4.62);
    EXPECT_DOUBLE_EQ(m.sprdComm.columnWidth(300), 4.0);

    EXPECT_EQ(m.sprdP_CH.rowCount(), 61);
    EXPECT_EQ(m.sprdP_CH.columnCount(), 12);
    EXPECT_EQ(m.sprdP_CH.headerColumnCount(), 2);
    EXPECT_EQ(m.sprdP_CH.text(1, 0), "NAME");
    EXPECT_EQ(m.sprdP_CH.text(61, 0), "ALARM04_RYT");
    EXPECT_EQ(m.sprdP_CH.text(0, 12), "CH12");
    EXPECT_EQ(m.sprdP_Common.rowCount(), 69);
    EXPECT_EQ(m.sprdP_Common.text(14, 0), "RECORD_WITH_BUFFER");
    EXPECT_EQ(m.sprdP_Common.text(69, 0), "FILE_PREFIX");
    // The row lookups find a row by its label and give 0 for an unknown one.
    EXPECT_EQ(pCommonRow("DI06_RYT"), 68);
    EXPECT_EQ(pChRow("ALARM02_SV"), 35);
    EXPECT_EQ(pChRow("nope"), 0);
    EXPECT_EQ(m.sprdFormual_Mem.rowCount(), 12);
    EXPECT_EQ(m.sprdFormual_CH.rowCount(), 12);
    EXPECT_EQ(m.sprdOldALM.columnCount(), 48);
    EXPECT_EQ(m.sprdOldALM.text(0, 45), "CH 12");
    EXPECT_EQ(m.sprdOldALM.text(G::headerRow(1), 48), "ALM4");
    EXPECT_EQ(m.sprdOldALM.text(2, 0), "VALUE");

    // setMeterRows resizes the status grid to one row per meter and clears the old cell text. It
    // writes the meter numbers, and only row 1 of the comm-state grid is coloured light green.
    m.sprdStatus.setRowCount(1);
    m.sprdStatus.setText(1, 2, "OK");
    m.setMeterRows({4, 7});
    EXPECT_EQ(m.sprdStatus.rowCount(), 2);
    EXPECT_EQ(m.sprdStatus.text(1, 1), "4");
    EXPECT_EQ(m.sprdStatus.text(1, 2), "");
    EXPECT_EQ(m.sprdMon.text(2, 0), "7");
    EXPECT_EQ(m.sprdCommState.text(2, 0), "7");
    EXPECT_EQ(m.sprdCommState.backColor(1, 1), kColorLightGreen);
    EXPECT_EQ(m.sprdCommState.backColor(2, 1), vx::Grid::White);
}
