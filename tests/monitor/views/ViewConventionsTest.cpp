// The display conventions of the live views, case by case.
#include "monitor/views/StatusStripLogic.h"
#include "monitor/views/ViewConventions.h"

#include "monitor/link/protocol/MainGrids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vx::monitor;

// Each case maps a decimal-place parameter to a format of zeros. A fractional count rounds half to
// even: 1.5 and 2.5 both give two places, and 2.6 gives three. A fraction that rounds to no places
// (0.4, 0.5) keeps a bare point, while an exact 0 gives "0" and a negative count gives no point.
TEST(ViewConventions, FormatOnRefreshByPlaces)
{
    const struct { double places; const char* format; } cases[] = {
        {0, "0"}, {1, "0.0"}, {2, "0.00"}, {3, "0.000"}, {4, "0.0000"}, {5, "0.00000"},
        {-1, "0"}, {0.4, "0."}, {0.5, "0."}, {1.5, "0.00"}, {2.5, "0.00"}, {2.6, "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelFormatOnRefresh(c.places), QString::fromLatin1(c.format)) << c.places;
    // A wild parameter gives a bounded format.
    EXPECT_EQ(ChannelFormatOnRefresh(1e12).size(), 2 + 340);
    // Like 1e12 on the line above, infinity is expected to give "0." plus 340 zeros, so the place
    // count is capped at 340 however large the parameter.
    EXPECT_EQ(ChannelFormatOnRefresh(std::numeric_limits<double>::infinity()).size(), 2 + 340);
    // NaN falls back to the no-places format, not the capped one.
    EXPECT_EQ(ChannelFormatOnRefresh(std::nan("")), QStringLiteral("0"));
}

TEST(ViewConventions, FormatOnLoadTakesOnlyExactPlaces)
{
    const QString keep = QStringLiteral("0.00");
    // Unlike the refresh rule, only whole counts from 0 to 4 replace the format. A count of 5, a
    // negative count and a fractional count all return the format passed in, here "0.00".
    const struct { double places; const char* format; } cases[] = {
        {0, "0"}, {1, "0.0"}, {4, "0.0000"}, {5, "0.00"}, {-1, "0.00"}, {0.4, "0.00"}, {2.5, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelFormatOnLoad(c.places, keep), QString::fromLatin1(c.format)) << c.places;
    // A count outside the taken range returns the passed format even when that format is empty.
    EXPECT_EQ(ChannelFormatOnLoad(7, QString()), QString());
}

TEST(ViewConventions, ValuesWrittenWithAFormat)
{
    // The cases expect rounding to the format's places with no negative zero (-0.04 gives "0.0"),
    // with carry into a new digit (99.96 gives "100.0"), and with 1.005 going up to "1.01". A
    // trailing point is kept for "0.", and an empty format gives the shortest text.
    const struct { double value; const char* format; const char* text; } cases[] = {
        {1370, "0.0", "1370.0"}, {-200, "0.0", "-200.0"}, {585, "0.0", "585.0"},
        {12.3, "0", "12"}, {99.96, "0.0", "100.0"}, {-0.04, "0.0", "0.0"},
        {1.005, "0.00", "1.01"}, {12.3, "0.", "12."}, {3.14159, "0.00000", "3.14159"},
        {12.5, "", "12.5"}, {-3, "", "-3"}, {0.25, "0.0000", "0.2500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatWithFormat(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.value << " " << c.format;
    // The middle of 1370 and -200 at one place.
    EXPECT_EQ(formatWithFormat((cellNumber(QStringLiteral("1370.0")) + cellNumber(QStringLiteral("-200.0"))) / 2,
                               QStringLiteral("0.0")),
              QStringLiteral("585.0"));
}

TEST(ViewConventions, DashTexts)
{
    // Each dash text is six characters with the point where the format puts it: one place gives
    // "----.-", two give "---.--", three give "--.---".
    EXPECT_EQ(InvalidText(QStringLiteral("0.0")), QStringLiteral("----.-"));
    EXPECT_EQ(InvalidText(QStringLiteral("0.00")), QStringLiteral("---.--"));
    EXPECT_EQ(InvalidText(QStringLiteral("0.000")), QStringLiteral("--.---"));
    // Only those three formats have a dash text. No places, four or five places, an empty format,
    // a bare point and a leading blank all give none.
    for (const char* f : {"0", "0.0000", "0.00000", "", "0.", " 0.0"})
        EXPECT_FALSE(InvalidText(QString::fromLatin1(f)).has_value()) << f;
}

TEST(ViewConventions, UnitTexts)
{
    const QString own = QStringLiteral("kg/h");
    // Codes 1 to 4 name fixed units and 5 takes the recorder's own text. Every other code,
    // including 0, 6, a fraction and a negative, falls back to "V".
    const struct { double code; QString text; } cases[] = {
        {1, QStringLiteral("mV")}, {2, QStringLiteral("%")}, {3, QStringLiteral("\u00B0C")},
        {4, QStringLiteral("\u00B0F")}, {5, own}, {0, QStringLiteral("V")}, {6, QStringLiteral("V")},
        {3.5, QStringLiteral("V")}, {-1, QStringLiteral("V")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitText(c.code, own), c.text) << c.code;
    EXPECT_EQ(UnitText(3, own).size(), 2); // one degree character, then C
    // Code 5 with no text of its own gives an empty unit rather than "V".
    EXPECT_EQ(UnitText(5, QString()), QString());
    // The recorder's six bytes "kPa\0\0\0": shown without the padding.
    EXPECT_EQ(UnitText(5, QStringLiteral("kPa") + QString(3, QChar(0))), QStringLiteral("kPa"));
}

TEST(ViewConventions, PenPaletteByExactCode)
{
    // Cells go through cellNumber first, so "3.0" gets the colour of 3, while an empty cell and
    // "abc" get the colour of 0. The values 12, -1 and 2.5 have no palette entry and get 0xFFFFFF.
    const struct { const char* cell; Bgr colour; } cases[] = {
        {"0", 0x0000FF}, {"", 0x0000FF}, {"1", 0xFF0000}, {"2", 0x00FF00}, {"3", 0xFFFF00}, {"3.0", 0xFFFF00},
        {"4", 0xFF80FF}, {"5", 0x80C0FF}, {"6", 0x000080}, {"7", 0x800000}, {"8", 0x008000},
        {"9", 0x808000}, {"10", 0x800080}, {"11", 0x00C0C0}, {"12", 0xFFFFFF}, {"-1", 0xFFFFFF},
        {"2.5", 0xFFFFFF}, {"abc", 0x0000FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PenColour(cellNumber(QString::fromLatin1(c.cell))), c.colour) << c.cell;
    // The one conversion: red in the low byte.
    EXPECT_EQ(viewColor(0x0000FF), QColor(255, 0, 0));
    // Bytes read from low to high as red, green, blue: 0x80C0FF has FF low, C0 in the middle and
    // 80 high, giving (255, 192, 128).
    EXPECT_EQ(viewColor(0x80C0FF), QColor(255, 192, 128));
    EXPECT_EQ(viewColor(0xFF0000), QColor(0, 0, 255));
}

TEST(ViewConventions, ChannelErrorPairs)
{
    EXPECT_TRUE(ChannelInvalid(1, 0));
    EXPECT_TRUE(ChannelInvalid(2, 0));
    EXPECT_FALSE(ChannelInvalid(4, 0));
    EXPECT_TRUE(ChannelInvalid(4, 1));
    EXPECT_TRUE(ChannelInvalid(3072, 5));
    const auto e = channelErrors(3, 1, true);
    EXPECT_TRUE(e[0]);
    EXPECT_FALSE(e[1]);
    EXPECT_TRUE(e[6]);
    EXPECT_FALSE(channelErrors(0, 0xFFF, false)[6]); // smaller members ignore column 6
}

TEST(ViewConventions, Format000AndCheckedRound)
{
    // format000 pads to three digits after any sign (-3 gives "-003") and lets wider values grow
    // (1000 stays "1000"). It rounds 2.5 up to "003" and 66.6667 to "067".
    const struct { double value; const char* text; } cases[] = {
        {25, "025"}, {150, "150"}, {1000, "1000"}, {7, "007"}, {0, "000"}, {66.6667f, "067"},
        {2.5, "003"}, {-3, "-003"}, {250, "250"}, {0.49, "000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format000(c.value), QString::fromLatin1(c.text)) << c.value;
    // NaN and a value too large to round give no text at all.
    EXPECT_FALSE(format000(std::nan("")).has_value());
    EXPECT_FALSE(format000(1e12).has_value());

    // checkedRound rounds halves to even: 12.5 to 12, 13.5 to 14 and -2.5 to -2, unlike
    // format000's 2.5 to "003".
    EXPECT_EQ(checkedRound(12.5), 12);
    EXPECT_EQ(checkedRound(13.5), 14);
    EXPECT_EQ(checkedRound(-2.5), -2);
    // Values outside the int range, such as 3e9 or minus infinity, give no result, while
    // 2147483647.4 still rounds to the int maximum.
    EXPECT_FALSE(checkedRound(3e9).has_value());
    EXPECT_FALSE(checkedRound(-std::numeric_limits<double>::infinity()).has_value());
    EXPECT_EQ(checkedRound(2147483647.4), 2147483647);
}

TEST(StatusStripLogic, ClockSplit)
{
    // The clock text splits at the blank into date and time; a date alone gives no time part.
    const auto both = splitClock(QStringLiteral("2016-01-15 06:48:31"));
    EXPECT_EQ(both.date, QStringLiteral("2016-01-15"));
    EXPECT_EQ(both.time, QStringLiteral("06:48:31"));
    const auto dateOnly = splitClock(QStringLiteral("2016-01-15"));
    EXPECT_EQ(dateOnly.date, QStringLiteral("2016-01-15"));
    EXPECT_FALSE(dateOnly.time);
    // None of these texts give a date, not even "a b", which has a blank to split at.
    for (const char* t : {"", "---", "a b"}) {
        const auto none = splitClock(QString::fromLatin1(t));
        EXPECT_FALSE(none.date);
        EXPECT_FALSE(none.time);
    }
    const auto twoBlanks = splitClock(QStringLiteral("2016-01-15  06:48:31"));
    EXPECT_EQ(twoBlanks.time, QString()); // an empty part between the blanks
}

TEST(StatusStripLogic, FiguresOfTheRow)
{
    struct Case {
        const char* sdDi; const char* rec; const char* total; const char* used; const char* mem; bool alarm;
        int lamps; const char* lit; const char* card; std::optional<QString> sdc; std::optional<QString> memText;
    };
    // Lamp k follows bit k-1 of the SD/DI status, for as many lamps as asked. 32773 sets bits 0, 2
    // and 15 and lights the first and third of six lamps, while 4 (bit 2) lights neither of two.
    // Bit 15 (32768) picks the card icon: clear gives MEM00, set gives MEM01 or MEM02 for record
    // status 0 or 1.
    const Case cases[] = {
        {"32773", "1", "1000", "250", "12.5", false, 6, "101000", "MEM02.ico", QStringLiteral("025"), QStringLiteral("012")},
        {"32773", "0", "1000", "1500", "7", true, 6, "101000", "MEM01.ico", QStringLiteral("150"), QStringLiteral("007")},
        {"5", "1", "0", "250", "1000", false, 6, "101000", "MEM00.ico", std::nullopt, QStringLiteral("1000")},
        {"63", "", "", "", "", false, 2, "11", "MEM00.ico", std::nullopt, QStringLiteral("000")},
        {"4", "", "3", "2", "", false, 2, "00", "MEM00.ico", QStringLiteral("067"), QStringLiteral("000")},
        {"32768", "0", "2000", "500", "13.5", false, 4, "0000", "MEM01.ico", QStringLiteral("025"), QStringLiteral("014")},
    };
    for (const Case& c : cases) {
        StripInputs in;
        in.sdDiStatus = QString::fromLatin1(c.sdDi);
        in.recordStatus = QString::fromLatin1(c.rec);
        in.sdcTotal = QString::fromLatin1(c.total);
        in.sdcUsed = QString::fromLatin1(c.used);
        in.intMemoryUsed = QString::fromLatin1(c.mem);
        in.alarmActive = c.alarm;
        const StripState s = stripState(in, c.lamps);
        QString lit;
        for (bool b : s.lamps)
            lit += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(lit, QString::fromLatin1(c.lit)) << c.sdDi;
        EXPECT_EQ(s.cardFile, QString::fromLatin1(c.card)) << c.sdDi;
        // The SD ratio is used over total as a percent in format000 form. 250 of 1000 gives "025",
        // 1500 of 1000 gives "150" with no cap, and 2 of 3 gives "067". A zero or empty total
        // gives none.
        EXPECT_EQ(s.sdcRatio, c.sdc) << c.total << "/" << c.used;
        EXPECT_EQ(s.memRatio, c.memText) << c.mem;
        EXPECT_EQ(s.soundFile, c.alarm ? QStringLiteral("SoundON.ico") : QStringLiteral("SoundOFF.ico"));
        // The sound back colour is a BGR value, read low byte as red as in viewColor: 255 is red
        // and 65280 (0x00FF00) is green.
        EXPECT_EQ(s.soundBack, c.alarm ? 255u : 65280u);
    }
    // The trend views' flavour shows "000" for a zero capacity.
    StripInputs zero;
    // The total capacity is left empty here, and both flavours treat it as zero.
    zero.sdcUsed = QStringLiteral("250");
    EXPECT_EQ(stripState(zero, 6, StripRules {true}).sdcRatio, QStringLiteral("000"));
    EXPECT_FALSE(stripState(zero, 6, StripRules {false}).sdcRatio.has_value());
}

TEST(StatusStripLogic, ReadsTheRowOfTheMonitorGrid)
{
    MainGrids grids;
    grids.setMeterRows({1, 2});
    grids.sprdMon.setText(2, MonCol::SdDiStatus, QStringLiteral("32773"));
    grids.sprdMon.setText(2, MonCol::SdcTotalSpace, QStringLiteral("1000"));
    grids.sprdMon.setText(2, MonCol::SdcUsedSpace, QStringLiteral("250"));
    // Texts come from the given row of sprdMon, and with true as the third argument the inputs
    // report an active alarm.
    const StripInputs in = readStripInputs(grids.sprdMon, 2, true);
    EXPECT_EQ(in.sdDiStatus, QStringLiteral("32773"));
    EXPECT_EQ(in.sdcTotal, QStringLiteral("1000"));
    EXPECT_EQ(in.sdcUsed, QStringLiteral("250"));
    EXPECT_TRUE(in.alarmActive);
    EXPECT_EQ(readStripInputs(grids.sprdMon, 9, false).sdDiStatus, QString()); // no such row
}
