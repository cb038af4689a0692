// Reply decoding of every read into the main window's grids, from hand-made replies.
#include "ProtocolTestUtil.h"

#include "monitor/link/protocol/DecodeReply.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"

#include <gtest/gtest.h>

using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

// Three meters, with meter 5 both polled (index 1) and selected (gCurMeter 1), so decodes that act
// only for the selected recorder take effect here. A meter's grid row is its index plus one, so
// meter 5's results land on row 2. gChCount starts at 12 so a test can see when a decode changes
// it.
struct Rig {
    Globals g;
    MainGrids grids;
    Rig()
    {
        g.gMeterNo = {3, 5, 9};
        g.gMeterLast = 2;
        grids.setMeterRows(g.gMeterNo);
        g.gPollIdx = 1;
        g.gCurMeter = 1;
        g.gCurMeterNo = 5;
        g.gChCount = 12;
    }
    void decode(int mode, const std::vector<std::uint16_t>& words)
    {
        // The words are wrapped as a read reply from address 5 before being decoded, so each test
        // supplies only the register values.
        DecodeReply(mode, readReply(5, words), grids, g);
    }
};

QString nul(const char* text, int size)
{
    // The explicit size keeps embedded NUL bytes, which decoded text cells hold in full; without
    // it the text would end at the first NUL.
    return QString::fromLatin1(text, size);
}

std::vector<std::uint16_t> monitorBlock(std::uint16_t model)
{
    // 47 registers from 30001: model, firmware word, six date-time words, eight status words,
    // thirteen floats at two registers each, two U32s and one U16 (8 + 8 + 26 + 4 + 1 = 47).
    // Firmware 0x0108 shows as "1.08": the high byte gives the part before the point and the low
    // byte gives two digits after it.
    std::vector<std::uint16_t> w = {model, 0x0108, 2014, 3, 7, 9, 5, 0};
    for (std::uint16_t s = 0; s < 8; ++s)
        w.push_back(std::uint16_t(100 + s)); // status words, 30009-30016
    // These values exercise the number text: exponent forms such as "1E+08", "1.234568E+07" and
    // "1E-05", a negative, and a zero.
    const float pv[13] = {23.5f, 1e8f, -0.5f, 0.0f, 12345678.0f, 1e-5f, 0.1f, 7, 8, 9, 10, 11, 25.25f};
    for (float v : pv)
        appendFloat(w, v);
    // The U32 is shown as a signed 32-bit value, so 0x80000000 reads back as -2147483648.
    appendU32(w, 0x80000000U);  // 30043-44: negative
    appendU32(w, 123456);       // 30045-46
    w.push_back(65535);         // 30047
    EXPECT_EQ(w.size(), 47u);
    return w;
}

} // namespace

TEST(DecodeReply, RegisterTypes)
{
    // Only the first register of a two-register FLOAT or U32 has a type; its second register gives
    // empty text, as do 30018 and 30048.
    EXPECT_EQ(GetRegType(30001), "U16");
    EXPECT_EQ(GetRegType(30016), "U16");
    EXPECT_EQ(GetRegType(30017), "FLOAT");
    EXPECT_EQ(GetRegType(30018), "");
    EXPECT_EQ(GetRegType(30041), "FLOAT");
    EXPECT_EQ(GetRegType(30042), "");
    EXPECT_EQ(GetRegType(30043), "U32");
    EXPECT_EQ(GetRegType(30044), "");
    EXPECT_EQ(GetRegType(30045), "U32");
    EXPECT_EQ(GetRegType(30046), "");
    EXPECT_EQ(GetRegType(30047), "U16");
    EXPECT_EQ(GetRegType(30048), "");
    // Each date-time field is zero-padded to two digits.
    EXPECT_EQ(dateTimeText(2014, 3, 7, 9, 5, 0), "2014-03-07 09:05:00");
}

TEST(DecodeReply, MonitorBlock)
{
    Rig s;
    // Mode 12 fills monitor row 2. Column 1 is the status, 2 the model, 3 the firmware, 4 the
    // date-time, 5-12 the status words, 13-25 the floats and 26-28 the U32s and U16. Model 10 sets
    // gChCount to 6 because meter 5 is selected.
    s.decode(12, monitorBlock(10));
    const vx::Grid& m = s.grids.sprdMon;
    EXPECT_EQ(m.text(2, 1), "OK");
    EXPECT_EQ(m.text(2, 2), "10");
    EXPECT_EQ(m.text(2, 3), "1.08");
    EXPECT_EQ(m.text(2, 4), "2014-03-07 09:05:00");
    for (int c = 5; c <= 12; ++c)
        EXPECT_EQ(m.text(2, c), QString::number(100 + c - 5));
    EXPECT_EQ(m.text(2, 13), "23.5");
    EXPECT_EQ(m.text(2, 14), "1E+08");
    EXPECT_EQ(m.text(2, 15), "-0.5");
    EXPECT_EQ(m.text(2, 16), "0");
    EXPECT_EQ(m.text(2, 17), "1.234568E+07");
    EXPECT_EQ(m.text(2, 18), "1E-05");
    EXPECT_EQ(m.text(2, 19), "0.1");
    EXPECT_EQ(m.text(2, 25), "25.25");
    EXPECT_EQ(m.text(2, 26), "-2147483648");
    EXPECT_EQ(m.text(2, 27), "123456");
    EXPECT_EQ(m.text(2, 28), "65535");
    EXPECT_EQ(s.g.gChCount, 6);
    EXPECT_EQ(m.text(1, 2), ""); // other rows untouched
    EXPECT_EQ(m.text(3, 2), "");
}

TEST(DecodeReply, ModelCodes)
{
    // Model code and the channel count it yields in gChCount, checked one fresh rig at a time.
    const std::pair<int, int> cases[] = {{0, 2}, {40, 4}, {10, 6}, {20, 12}, {45, 4}, {30, 12}, {50, 12}};
    for (auto [model, ch] : cases) {
        Rig s;
        s.decode(12, monitorBlock(std::uint16_t(model)));
        EXPECT_EQ(s.g.gChCount, ch) << model;
        EXPECT_EQ(s.grids.sprdMon.text(2, 2), QString::number(model));
    }
    // Not the selected recorder: its row is written, gChCount and gFwVer stay.
    Rig s;
    // Meter 3 is now selected while meter 5 is still the polled one.
    s.g.gCurMeter = 0;
    s.g.gFwVer = 2.5;
    s.decode(12, monitorBlock(0));
    EXPECT_EQ(s.grids.sprdMon.text(2, 2), "0");
    EXPECT_EQ(s.g.gChCount, 12);
    // A mode 99 reply from the unselected meter still writes firmware 0x010A as "1.10" in the
    // status grid, but leaves gFwVer alone.
    s.decode(99, {0, 0x010A});
    EXPECT_EQ(s.g.gChCount, 12);
    EXPECT_EQ(s.g.gFwVer, 2.5);
    EXPECT_EQ(s.grids.sprdStatus.text(2, 4), "1.10");
}

TEST(DecodeReply, MonitorParams)
{
    Rig s;
    // Mode 11's two words go to common-parameter rows 14 and 15 and mark the monitor row "OK".
    s.decode(11, {1, 7});
    EXPECT_EQ(s.grids.sprdP_Common.text(14, 1), "1");
    EXPECT_EQ(s.grids.sprdP_Common.text(15, 1), "7");
    EXPECT_EQ(s.grids.sprdMon.text(2, 1), "OK");
    s.g.gCurMeter = 2;
    // With meter 9 selected, a reply from polled meter 5 leaves the parameter rows as they were.
    s.decode(11, {0, 3});
    EXPECT_EQ(s.grids.sprdP_Common.text(14, 1), "1");
    EXPECT_EQ(s.grids.sprdP_Common.text(15, 1), "7");
}

TEST(DecodeReply, MeterScan)
{
    Rig s;
    // Mode 99 writes the model and firmware into status columns 3 and 4 and sets gFwVer. Model 20
    // yields 12 channels and model 40 yields 4.
    s.decode(99, {20, 0x0108});
    EXPECT_EQ(s.grids.sprdStatus.text(2, 3), "20");
    EXPECT_EQ(s.grids.sprdStatus.text(2, 4), "1.08");
    EXPECT_DOUBLE_EQ(s.g.gFwVer, 1.08);
    EXPECT_EQ(s.g.gChCount, 12);
    s.decode(99, {40, 0x0210});
    EXPECT_EQ(s.grids.sprdStatus.text(2, 4), "2.16");
    EXPECT_DOUBLE_EQ(s.g.gFwVer, 2.16);
    EXPECT_EQ(s.g.gChCount, 4);
    EXPECT_EQ(s.grids.sprdMon.text(2, 1), "OK");
}

namespace {

std::vector<std::uint16_t> commonBlock(int count)
{
    // 44 single registers, the last set to 65535. Then six DI groups of three U16s and a U32, five
    // registers each, for 74 in all. A count of 77 adds a three-register, six-byte file prefix
    // that holds a NUL.
    std::vector<std::uint16_t> w;
    for (int i = 1; i <= 44; ++i)
        w.push_back(std::uint16_t(i == 44 ? 65535 : 1000 + i));
    for (int d = 1; d <= 6; ++d) {
        w.push_back(std::uint16_t(10 * d + 1));
        w.push_back(std::uint16_t(10 * d + 2));
        w.push_back(std::uint16_t(10 * d + 3));
        // All ones in the last group decodes as the signed value -1.
        appendU32(w, d == 6 ? 0xFFFFFFFFU : std::uint32_t(70000 * d));
    }
    if (count == 77)
        appendText(w, QByteArray("AB\0CDE", 6), 6);
    EXPECT_EQ(int(w.size()), count);
    return w;
}

} // namespace

TEST(DecodeReply, CommonParameters)
{
    // Modes 100 and 200 decode the same way. The file prefix in row 69 is written only when the
    // selected meter's firmware text in status row 2 is at least "1.10"; under "1.08" it keeps
    // "OLD".
    for (int mode : {100, 200}) {
        Rig s;
        s.grids.sprdP_Common.setText(69, 1, "OLD");
        s.grids.sprdStatus.setText(2, 4, "1.08");
        s.decode(mode, commonBlock(74));
        const vx::Grid& p = s.grids.sprdP_Common;
        EXPECT_EQ(p.text(1, 1), "1001");
        EXPECT_EQ(p.text(18, 1), "1018");
        EXPECT_EQ(p.text(44, 1), "65535");
        EXPECT_EQ(p.text(45, 1), "11");  // DI01_LEVEL
        EXPECT_EQ(p.text(46, 1), "12");  // DI01_RCD
        EXPECT_EQ(p.text(47, 1), "13");  // DI01_RYO
        EXPECT_EQ(p.text(48, 1), "70000"); // DI01_RYT
        EXPECT_EQ(p.text(52, 1), "140000");
        EXPECT_EQ(p.text(65, 1), "61");  // DI06_LEVEL
        EXPECT_EQ(p.text(68, 1), "-1");  // DI06_RYT, first byte 0xFF
        EXPECT_EQ(p.text(69, 1), "OLD"); // no file prefix below 1.1

        for (const char* fw : {"1.10", "1.16"}) {
            s.grids.sprdStatus.setText(2, 4, QString::fromLatin1(fw));
            s.decode(mode, commonBlock(77));
            EXPECT_EQ(p.text(69, 1), nul("AB\0CDE", 6)) << fw;
        }
    }
}

namespace {

std::vector<std::uint16_t> channelBlock(bool floatMathA)
{
    // 93 registers: a 10-byte name (5 registers), a 6-byte unit (3 registers), ten U16s, registers
    // 19-20 as either one float or two U16s, MATH_B_CH, ten floats, and four alarm groups of 13
    // registers each (three floats, five U16s, one U32).
    std::vector<std::uint16_t> w;
    appendText(w, QByteArray("Temp 1\0\0\0\0", 10), 10);
    appendText(w, QByteArray("degC\0\0", 6), 6);
    for (int i = 9; i <= 18; ++i)
        w.push_back(std::uint16_t(i * 10));
    if (floatMathA) {
        appendFloat(w, 2.5f);
    } else {
        w.push_back(3);
        w.push_back(4);
    }
    w.push_back(21 * 10); // MATH_B_CH
    for (int j = 0; j < 10; ++j)
        appendFloat(w, 1.5f + float(j));
    for (int a = 1; a <= 4; ++a) {
        appendFloat(w, 100.0f * float(a));
        appendFloat(w, 0.5f);
        appendFloat(w, 1e9f);
        for (int j = 0; j < 5; ++j)
            w.push_back(std::uint16_t(a * 10 + j));
        appendU32(w, std::uint32_t(3600 * a));
    }
    EXPECT_EQ(w.size(), 93u);
    return w;
}

} // namespace

TEST(DecodeReply, ChannelParameters)
{
    Rig s;
    s.g.gFwVer = 1.08;
    // The low two digits of mode 103 choose grid column 3. Below firmware 1.5, registers 19-20 go
    // to rows 13 and 14 as two integers. Row 25 is the tenth float, 1.5 + 9 = 10.5.
    s.decode(103, channelBlock(false));
    const vx::Grid& p = s.grids.sprdP_CH;
    EXPECT_EQ(p.text(1, 3), nul("Temp 1\0\0\0\0", 10));
    EXPECT_EQ(p.text(2, 3), nul("degC\0\0", 6));
    EXPECT_EQ(p.text(3, 3), "90");   // DISP_ONOFF
    EXPECT_EQ(p.text(12, 3), "180"); // MATH_FTYPE
    EXPECT_EQ(p.text(13, 3), "3");
    EXPECT_EQ(p.text(14, 3), "4");
    EXPECT_EQ(p.text(15, 3), "210");
    EXPECT_EQ(p.text(16, 3), "1.5");  // MATH_B_CONST
    EXPECT_EQ(p.text(25, 3), "10.5"); // LOWPOINT_ERROR
    EXPECT_EQ(p.text(26, 3), "100");  // ALARM01_SV
    EXPECT_EQ(p.text(27, 3), "0.5");
    EXPECT_EQ(p.text(28, 3), "1E+09");
    EXPECT_EQ(p.text(29, 3), "10");   // ALARM01_TYPE
    EXPECT_EQ(p.text(33, 3), "14");   // ALARM01_RYO
    EXPECT_EQ(p.text(34, 3), "3600"); // ALARM01_RYT
    EXPECT_EQ(p.text(53, 3), "400");  // ALARM04_SV
    EXPECT_EQ(p.text(61, 3), "14400");
    EXPECT_EQ(p.text(1, 2), "");
    EXPECT_EQ(p.text(1, 4), "");

    // From firmware 1.5 registers 19-20 are one real; MATH_B_SELECT keeps its text.
    s.g.gFwVer = 1.5;
    // Mode 212 writes column 12; from firmware 1.5 row 14 is skipped, so it stays empty.
    s.decode(212, channelBlock(true));
    EXPECT_EQ(p.text(13, 12), "2.5");
    EXPECT_EQ(p.text(14, 12), "");
    s.grids.sprdP_CH.setText(14, 3, "KEEP");
    s.decode(203, channelBlock(true));
    EXPECT_EQ(p.text(13, 3), "2.5");
    EXPECT_EQ(p.text(14, 3), "KEEP");
}

TEST(DecodeReply, DisplayData)
{
    Rig s;
    // The six columns for channel n start at 29 + 6 * (n - 1): name, unit, two integers, then two
    // floats.
    s.g.gCurMeter = 0; // display data go to the polled row whoever is selected
    std::vector<std::uint16_t> w;
    appendText(w, QByteArray("CH-NAME-12", 10), 10);
    appendText(w, QByteArray("%RH\0\0\0", 6), 6);
    for (int i = 9; i <= 31; ++i)
        w.push_back(std::uint16_t(i));
    appendFloat(w, 1000.0f);
    appendFloat(w, -200.0f);
    ASSERT_EQ(w.size(), 35u);
    s.decode(912, w);
    // Channel 12 of mode 912: 29 + 66 = 95.
    const int c = 29 + 6 * 11;
    const vx::Grid& m = s.grids.sprdMon;
    EXPECT_EQ(m.text(2, c), "CH-NAME-12");
    EXPECT_EQ(m.text(2, c + 1), nul("%RH\0\0\0", 6));
    EXPECT_EQ(m.text(2, c + 2), "12");
    EXPECT_EQ(m.text(2, c + 3), "13");
    EXPECT_EQ(m.text(2, c + 4), "1000");
    EXPECT_EQ(m.text(2, c + 5), "-200");
    // Mode 901 is channel 1, starting at column 29.
    s.decode(901, w);
    EXPECT_EQ(m.text(2, 29), "CH-NAME-12");
    EXPECT_EQ(m.text(2, 34), "-200");
}

TEST(DecodeReply, FormulaAreasKeepAll26Bytes)
{
    Rig s;
    std::vector<std::uint16_t> w;
    // Each formula area is 26 bytes (13 registers), six per read. Mode 250 fills rows 1-6 and mode
    // 350 fills rows 7-12, each text kept at its full 26 bytes with trailing NULs.
    for (int m = 1; m <= 6; ++m)
        appendText(w, QByteArray("M") + QByteArray::number(m) + "=CH1+CH2*0.5+CH3/7", 26);
    ASSERT_EQ(w.size(), 78u);
    s.decode(250, w);
    const vx::Grid& f = s.grids.sprdFormual_Mem;
    QByteArray expect = QByteArray("M1=CH1+CH2*0.5+CH3/7");
    expect.append(26 - expect.size(), '\0');
    EXPECT_EQ(f.text(1, 1), QString::fromLatin1(expect));
    EXPECT_EQ(f.text(1, 1).size(), 26);
    EXPECT_TRUE(f.text(6, 1).startsWith("M6=CH1+CH2*0.5+CH3/7"));
    EXPECT_EQ(f.text(7, 1), "");
    s.decode(350, w);
    EXPECT_TRUE(f.text(7, 1).startsWith("M1="));
    EXPECT_TRUE(f.text(12, 1).startsWith("M6="));

    // A 2-channel recorder's read carries two areas: the others become empty text.
    w.resize(26);
    s.decode(250, w);
    EXPECT_TRUE(f.text(2, 1).startsWith("M2="));
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(f.text(r, 1), "") << r;
    EXPECT_TRUE(f.text(7, 1).startsWith("M1="));
}

TEST(DecodeReply, ChannelFormula)
{
    Rig s;
    QByteArray text = "(CH1+CH2)/2";
    std::vector<std::uint16_t> w;
    // One channel formula is 100 bytes (50 registers). Mode 262 writes row 12 and mode 251 writes
    // row 1, trailing NULs included.
    appendText(w, text, 100);
    s.decode(262, w);
    QByteArray expect = text;
    expect.append(100 - text.size(), '\0');
    EXPECT_EQ(s.grids.sprdFormual_CH.text(12, 1), QString::fromLatin1(expect));
    s.decode(251, w);
    EXPECT_EQ(s.grids.sprdFormual_CH.text(1, 1).size(), 100);
}

TEST(DecodeReply, ShortRepliesDecodeWhatTheyCarry)
{
    Rig s;
    s.grids.sprdMon.setText(2, 26, "OLD");
    // Monitor block cut after register 42: the U32 fields keep their texts.
    auto w = monitorBlock(20);
    // A U32 is decoded only when both of its registers arrived, so column 26 keeps "OLD".
    w.resize(43); // register 43 is half of a U32
    s.decode(12, w);
    EXPECT_EQ(s.grids.sprdMon.text(2, 25), "25.25");
    EXPECT_EQ(s.grids.sprdMon.text(2, 26), "OLD");
    // Cut before the seconds: no date-time.
    Rig t;
    w = monitorBlock(20);
    // Seven registers reach only the minute, so the firmware is written but the date-time is not.
    w.resize(7);
    t.decode(12, w);
    EXPECT_EQ(t.grids.sprdMon.text(2, 3), "1.08");
    EXPECT_EQ(t.grids.sprdMon.text(2, 4), "");
    // A byte count beyond the frame: only the bytes before the CRC count.
    const QByteArray lying = withCrc("05 03 FF 00 0A 00 00");
    DecodeReply(99, lying, t.grids, t.g);
    EXPECT_EQ(t.grids.sprdStatus.text(2, 3), "10");
    EXPECT_EQ(t.grids.sprdStatus.text(2, 4), "");
    // Nothing at all.
    DecodeReply(12, QByteArray(), t.grids, t.g);
    // An empty reply and a one-byte reply write nothing.
    DecodeReply(251, hex("05"), t.grids, t.g);
    EXPECT_EQ(t.grids.sprdFormual_CH.text(1, 1), "");
    // A poll index outside the grid never writes header cells.
    t.g.gPollIdx = -1;
    DecodeReply(12, readReply(5, monitorBlock(20)), t.grids, t.g);
    // Row 0 is a header row; its text stays as it was.
    EXPECT_EQ(t.grids.sprdMon.text(0, 1), QString::fromUtf8("통신상태"));
}
