/*
 * Checks the fixed design state of a fresh ParamSheet and how applyUploadLayout reshapes it. The
 * first test reads a new sheet: grid sizes, hidden key columns, header texts, the key and label of
 * sample rows matched against the commonRow and channelRow lookups, the row arithmetic of alarm
 * and digital-input blocks, and design background colours. The second runs a table of channel
 * counts, versions and firmware strings through applyUploadLayout and checks which rows show,
 * which labels swap and how many rows and columns remain. The third shows that a 2-channel layout
 * hides digital inputs 3 to 6, drops writes to vanished channel columns, and that widening again
 * brings the columns back empty, with design header and colour.
 */
#include "monitor/parameters/codec/ParamSheet.h"

#include <gtest/gtest.h>

using namespace vx::monitor::params;

TEST(ParamSheet, DesignStateHasKeysLabelsAndCounts)
{
    ParamSheet s;
    EXPECT_EQ(s.sprdP.rowCount(), 69);
    EXPECT_EQ(s.sprdP.columnCount(), 3);
    EXPECT_EQ(s.sprdP_CH.rowCount(), 61);
    EXPECT_EQ(s.sprdP_CH.columnCount(), 14);
    EXPECT_EQ(s.sprdFormual_Mem.rowCount(), 12);
    EXPECT_EQ(s.sprdFormual_CH.rowCount(), 12);
    EXPECT_EQ(s.gParamChCount, 12);
    EXPECT_TRUE(s.sprdP.isColumnHidden(CommonCol::Key));
    EXPECT_TRUE(s.sprdP_CH.isColumnHidden(ChannelCol::Key));
    EXPECT_EQ(s.sprdP.text(0, 1), "COMMON");
    EXPECT_EQ(s.sprdP_CH.text(0, channelColumn(12)), "CH.12");
    EXPECT_EQ(s.sprdFormual_Mem.text(0, 1), "MATH. FUNCTION (M AREA)");

    // Each sample row is checked three ways: its key cell, its label cell, and that the lookup
    // maps the key back to the same row number.
    struct { int row; const char* key; const char* label; } common[] = {
        {1, "RECORD_ONOFF", "RECORD TO SD CARD"},
        {14, "RECORD_WITH_BUFFER", "REC. WITH BUFFER"},
        {35, "RS232_DATA_LENGTH", "RS232 -  D.LENGTH"},
        {52, "DI02_RYT", "DI02 - OUTPUT ON-TIME(sec)"},
        {69, "FILE_PREFIX", "SD Save Filename"},
    };
    for (const auto& c : common) {
        EXPECT_EQ(s.sprdP.text(c.row, CommonCol::Key), c.key);
        EXPECT_EQ(s.sprdP.text(c.row, CommonCol::Label), c.label);
        EXPECT_EQ(commonRow(QString::fromLatin1(c.key)), c.row);
    }
    struct { int row; const char* key; const char* label; } channel[] = {
        {1, "CH_NAME", "CHANNEL NAME"},
        {13, "MATH_A_CH", "MATH. \xCE\xB1 CH."},
        {26, "ALARM01_SV", "ALARM 1 - SET VALUE"},
        {43, "ALARM02_RYT", "ALARM 2 - OUTPUT ON-TIME(sec)"},
        {56, "ALARM04_TYPE", "ALARM 4 - TYPE"},
        {61, "ALARM04_RYT", "ALARM 4 - OUTPUT ON-TIME(sec)"},
    };
    for (const auto& c : channel) {
        EXPECT_EQ(s.sprdP_CH.text(c.row, ChannelCol::Key), c.key);
        EXPECT_EQ(s.sprdP_CH.text(c.row, ChannelCol::Label), QString::fromUtf8(c.label));
        EXPECT_EQ(channelRow(QString::fromLatin1(c.key)), c.row);
    }
    // Row 0 is the header row, so 0 serves as the not-found answer; ALARM05_SV misses because the
    // channel grid ends with alarm 4's last row at 61.
    EXPECT_EQ(commonRow(u"NOPE"), 0);
    EXPECT_EQ(channelRow(u"ALARM05_SV"), 0);
    // Alarm blocks are nine rows apart (alarm 1 from 26, alarm 2 ending at 43, alarm 4 at 53 to
    // 61), so alarm 3 starts at 44 and its RCD row, seventh in the block, is 50; digital inputs
    // are four rows apart, so DI06's RYT is 20 rows past DI01's, at 68.
    EXPECT_EQ(ChannelRow::alarm(3, ChannelRow::ALARM01_RCD), 50);
    EXPECT_EQ(CommonRow::di(6, CommonRow::DI01_RYT), 68);
    // Design colours.
    EXPECT_EQ(s.sprdP.backColor(1, 3), 0xDDDDFFu);
    EXPECT_EQ(s.sprdP.backColor(8, 3), 0xC0C0C0u);
    EXPECT_EQ(s.sprdP.backColor(69, 3), 0xFFCAFFu);
    EXPECT_EQ(s.sprdP.backColor(45, 3), 0xD9FFD9u);
    EXPECT_EQ(s.sprdP_CH.backColor(3, 3), 0xDFDFFFu);
    EXPECT_EQ(s.sprdP_CH.backColor(2, 3), 0xC0FFC0u);
    EXPECT_EQ(s.sprdP_CH.backColor(5, 3), 0xFFFFFFu);
}

TEST(ParamSheet, UploadLayoutByChannelsAndVersion)
{
    struct Case {
        int n; double v; const char* fw;
        bool row14Shown; const char* row14Label; bool row17Shown;
        bool ch12Shown; bool ch14Shown; const char* ch12Label; int commonRows;
    };
    // Row 14 reads DISPLAY GROUP only for 12 channels. Firmware 1.08 and 1.05 hide row 17 and drop
    // the common grid to 68 rows, yet an empty firmware string with version 1.05 keeps 69, so the
    // row count follows the firmware text, not only the version number.
    const Case cases[] = {
        {12, 1.16, "1.16", true, "DISPLAY GROUP", true, true, false, "RJC TYPE (Only T/C)", 69},
        {6, 2.00, "2.00", false, "REC. WITH BUFFER", true, true, false, "RJC TYPE (Only T/C)", 69},
        {6, 1.16, "1.16", false, "REC. WITH BUFFER", true, false, false, "MATH. TYPE", 69},
        {6, 1.12, "1.12", false, "REC. WITH BUFFER", true, true, true, "MATH. TYPE", 69},
        {6, 1.08, "1.08", true, "REC. WITH BUFFER", false, true, true, "MATH. TYPE", 68},
        {6, 1.05, "1.05", true, "REC. WITH BUFFER", false, true, true, "MATH. TYPE", 68},
        {6, 1.05, "", true, "REC. WITH BUFFER", false, true, true, "MATH. TYPE", 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " ch v" << c.v);
        ParamSheet s;
        applyUploadLayout(s, c.n, c.v, QString::fromLatin1(c.fw));
        EXPECT_EQ(s.gParamChCount, c.n);
        EXPECT_EQ(s.gParamVersion, c.v);
        EXPECT_EQ(!s.sprdP.isRowHidden(14), c.row14Shown);
        EXPECT_EQ(s.sprdP.text(14, 1), c.row14Label);
        EXPECT_EQ(!s.sprdP.isRowHidden(17), c.row17Shown);
        // Channel rows 12 and 13 show or hide together, so both are held to the same expectation.
        EXPECT_EQ(!s.sprdP_CH.isRowHidden(12), c.ch12Shown);
        EXPECT_EQ(!s.sprdP_CH.isRowHidden(13), c.ch12Shown);
        EXPECT_EQ(!s.sprdP_CH.isRowHidden(16), c.ch14Shown);
        EXPECT_EQ(s.sprdP_CH.text(12, 1), c.ch12Label);
        EXPECT_EQ(s.sprdP.rowCount(), c.commonRows);
        EXPECT_EQ(s.sprdP_CH.columnCount(), c.n + 2);
        EXPECT_EQ(s.sprdFormual_CH.rowCount(), c.n);
    }
    // After a 12-channel 1.16 layout, row 14 takes on row 1's background rather than keeping its
    // own design colour.
    ParamSheet s;
    applyUploadLayout(s, 12, 1.16, QStringLiteral("1.16"));
    EXPECT_EQ(s.sprdP.backColor(14, 3), s.sprdP.backColor(1, 3));
}

TEST(ParamSheet, TwoChannelsHideDigitalInputsThreeToSixAndColumnsComeBack)
{
    ParamSheet s;
    // A name is written into channel 12 before narrowing, to see whether it survives the column's
    // removal and return.
    s.setChannel(ChannelRow::CH_NAME, 12, QStringLiteral("X"));
    applyUploadLayout(s, 2, 2.0, QStringLiteral("2.00"));
    EXPECT_EQ(s.sprdP_CH.columnCount(), 4);
    EXPECT_FALSE(s.sprdP.isRowHidden(52));
    for (int r = 53; r <= 68; ++r)
        EXPECT_TRUE(s.sprdP.isRowHidden(r)) << r;
    // Channel 3 no longer exists with two channels, so the write is dropped and column 5, where
    // channel 3 would sit, stays empty.
    EXPECT_FALSE(s.channelColumnValid(3));
    s.setChannel(ChannelRow::CH_NAME, 3, QStringLiteral("never"));
    EXPECT_EQ(s.sprdP_CH.text(1, 5), "");
    // Widening back to 12 recreates column 12 fresh: the earlier "X" is gone, while header text
    // and design colour return.
    applyUploadLayout(s, 12, 2.0, QStringLiteral("2.00"));
    EXPECT_EQ(s.channel(ChannelRow::CH_NAME, 12), "");
    EXPECT_EQ(s.sprdP_CH.text(0, channelColumn(12)), "CH.12");
    EXPECT_EQ(s.sprdP_CH.backColor(3, channelColumn(12)), 0xDFDFFFu);
}
