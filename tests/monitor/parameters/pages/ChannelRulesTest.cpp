// What the channel page and the formula dialogs decide, as tables.
#include "monitor/parameters/pages/ChannelRules.h"

#include <gtest/gtest.h>

#include <QString>

namespace vx::monitor::params {
namespace {

// Each row gives a code, a direction and what inputStep returns. 8 up gives 10 and 10 down gives
// 8, so 9 is never reached from a neighbour. 13 up wraps to 1, and 1 down wraps to 13. 14 and 16
// turn into each other in either direction. 17 down wraps to 19, and 19 up wraps to 17. 15, 0, 20
// and -3 return nothing.
TEST(ChannelRules, InputStepperSkipsAndWraps) {
    struct Case {
        int code;
        bool up;
        int next; // 0: nothing written
    };
    const Case cases[] = {
        {8, true, 10},  {10, false, 8}, {13, true, 1},   {1, false, 13},  {5, true, 6},    {5, false, 4},
        {9, true, 10},  {9, false, 8},  {14, true, 16},  {14, false, 16}, {16, true, 14},  {16, false, 14},
        {15, true, 0},  {15, false, 0}, {17, false, 19}, {19, true, 17},  {18, true, 19},  {0, true, 0},
        {20, false, 0}, {-3, true, 0},
    };
    for (const Case& c : cases) {
        const std::optional<int> next = inputStep(c.code, c.up);
        // An empty optional reads as 0 here, which is the table's mark for no step.
        EXPECT_EQ(next.value_or(0), c.next) << c.code << (c.up ? " up" : " down");
    }
}

// Codes 0 and 25 are replaced, so they are shown as code 1 with button 2 and one decimal, while
// their defaults give unit 0 and decimal point 2.
TEST(ChannelRules, InputCodesNamesRangesAndDefaults) {
    struct Case {
        int code;
        const char* name; // UTF-8
        const char* low;
        const char* high;
        int decimals, unit, point, button;
        bool replaced;
    };
    const Case cases[] = {
        {1, "TYPE K", "-270.0", "1372.0", 1, 3, 1, 2, false},
        {10, "TYPE PL2", "-0.0", "1395.0", 1, 3, 1, 2, false},
        {9, "", nullptr, nullptr, 1, 3, 1, 2, false},
        {14, "Pt100(DIN)", "-200.0", "850.0", 1, 3, 1, 1, false},
        {15, "", nullptr, nullptr, 1, 3, 1, 1, false},
        {17, "\xC2\xB1" "0.10000V", "-100.00", "100.00", 2, 1, 2, 0, false},
        {18, "\xC2\xB1" "10.000V", "-10.000", "10.000", 3, 0, 3, 0, false},
        {19, "\xC2\xB1" "30.00V", "-30.00", "30.00", 2, 0, 2, 0, false},
        {0, "", nullptr, nullptr, 1, 0, 2, 2, true},
        {25, "", nullptr, nullptr, 1, 0, 2, 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inputName(c.code), QString::fromUtf8(c.name)) << c.code;
        const auto range = inputRange(c.code);
        // A range is expected exactly for the rows that carry a low text, so codes 9, 15, 0 and 25
        // have none.
        EXPECT_EQ(range.has_value(), c.low != nullptr) << c.code;
        if (range && c.low) {
            // The bounds are compared as C strings, so the exact text must match: code 10 keeps
            // its low bound as -0.0.
            EXPECT_STREQ(range->low, c.low);
            EXPECT_STREQ(range->high, c.high);
        }
        const InputDefaults d = inputDefaults(c.code);
        EXPECT_EQ(d.unit, c.unit) << c.code;
        EXPECT_EQ(d.decimalPoint, c.point) << c.code;
        const InputShown s = inputShown(c.code);
        EXPECT_EQ(s.replaced, c.replaced) << c.code;
        EXPECT_EQ(s.button, c.button) << c.code;
        EXPECT_EQ(s.decimals, c.decimals) << c.code;
        // A replaced code is shown as 1, and any other code is shown as itself.
        EXPECT_EQ(s.code, c.replaced ? 1 : c.code);
    }
    // Each button maps back to one code among those that use it: button 0 to 19 of codes 17 to 19,
    // button 1 to 14 of codes 14 and 15, and button 2 to 1 of codes 1, 9 and 10.
    EXPECT_EQ(inputCodeOfButton(0), 19);
    EXPECT_EQ(inputCodeOfButton(1), 14);
    EXPECT_EQ(inputCodeOfButton(2), 1);
    EXPECT_EQ(unitCaption(1), QString(QChar(0x33B7)));
    EXPECT_EQ(unitCaption(3), QString(QChar(0x2103)));
    EXPECT_EQ(unitCaption(4), QString(QChar(0x2109)));
    // For code 1 the panel depends on the second argument: it is shown at 1.5 and hidden at 1.4.
    // Code 14 stays hidden even at 2.0.
    EXPECT_TRUE(rjcPanelShown(1, 1.5));
    EXPECT_FALSE(rjcPanelShown(1, 1.4));
    EXPECT_FALSE(rjcPanelShown(14, 2.0));
}

// The limits hold five nines with d decimals, so d 3 gives -99.999 to 99.999. A d of 9 falls back
// to whole numbers: 7 is shown as typed, and the limits are 99999. Text that is not a number shows
// as zero, and -0.0001 at two decimals shows without a minus sign.
TEST(ChannelRules, PointFormatsAndLimits) {
    struct Case {
        const char* cell;
        int d;
        const char* shown;
        const char* low;
        const char* high;
    };
    const Case cases[] = {
        {"1000", 1, "1000.0", "-9999.9", "9999.9"}, {"1000", 3, "1000.000", "-99.999", "99.999"},
        {"-30", 2, "-30.00", "-999.99", "999.99"},  {"12.345", 0, "12", "-99999", "99999"},
        {"abc", 4, "0.0000", "-9.9999", "9.9999"},  {"-0.0001", 2, "0.00", "-999.99", "999.99"},
        {"7", 9, "7", "-99999", "99999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatValue(QString::fromLatin1(c.cell), c.d), c.shown) << c.cell << " " << c.d;
        EXPECT_EQ(displayLimitLow(c.d), c.low) << c.d;
        EXPECT_EQ(displayLimitHigh(c.d), c.high) << c.d;
    }
    EXPECT_EQ(pointFormat(0), "0");
    EXPECT_EQ(pointFormat(3), "0.000");
    // A cell of 5 yields 0 decimals, while a cell of 4 yields 4.
    EXPECT_EQ(pointOfCell("5"), 0);
    EXPECT_EQ(pointOfCell("4"), 4);
    // Visible decimal-point buttons: math on all; off: T/C and RTD 2, VDC 3, +-10 V 4.
    EXPECT_EQ(visiblePointButtons(true, false, 1), 5);
    EXPECT_EQ(visiblePointButtons(false, false, 1), 2);
    EXPECT_EQ(visiblePointButtons(false, true, 19), 3);
    EXPECT_EQ(visiblePointButtons(false, true, 17), 3);
    EXPECT_EQ(visiblePointButtons(false, true, 18), 4);
    // The match is case sensitive, and an unknown mode gives -1.
    EXPECT_EQ(readModeIndex("AVG"), 3);
    EXPECT_EQ(readModeIndex("avg"), -1);
}

// Math types 1 to 14 have names, while 0 and 15 give empty text.
TEST(ChannelRules, MathTypesAndRjcCycle) {
    EXPECT_EQ(mathTypeName(1), QString::fromUtf8("\xCE\xB1+\xCE\xB2"));
    EXPECT_EQ(mathTypeName(12), QString::fromUtf8("\xCE\xB2\xC2\xB7LOG\xE2\x91\xA9()"));
    EXPECT_EQ(mathTypeName(14), QString::fromUtf8("\xCE\xB1 [\xC2\xB0" "C\xE2\x86\x92\xC2\xB0" "F]"));
    EXPECT_EQ(mathTypeName(0), "");
    EXPECT_EQ(mathTypeName(15), "");

    struct Cycle {
        int channel, set;
        std::vector<const char*> seq;
    };
    // Each sequence is what rjcNext yields step by step: IN.SENSOR, then DIRECT INPUT, then every
    // channel up to the set count except the page's own, then back to IN.SENSOR. So channel 3 of 4
    // skips CH03, and channel 12 of 12 goes from CH11 straight to IN.SENSOR.
    const Cycle cycles[] = {
        {1, 4, {"IN.SENSOR", "DIRECT INPUT", "CH02", "CH03", "CH04", "IN.SENSOR"}},
        {3, 4, {"IN.SENSOR", "DIRECT INPUT", "CH01", "CH02", "CH04", "IN.SENSOR"}},
        {4, 4, {"IN.SENSOR", "DIRECT INPUT", "CH01", "CH02", "CH03", "IN.SENSOR"}},
        {2, 2, {"IN.SENSOR", "DIRECT INPUT", "CH01", "IN.SENSOR"}},
        {12, 12, {"CH10", "CH11", "IN.SENSOR"}},
    };
    for (const Cycle& c : cycles)
        for (std::size_t i = 0; i + 1 < c.seq.size(); ++i)
            EXPECT_EQ(rjcNext(QString::fromLatin1(c.seq[i]), c.channel, c.set), c.seq[i + 1])
                << "channel " << c.channel << " after " << c.seq[i];
    // Empty text starts at the first channel other than the page's own: CH01 for channel 3, CH02
    // for channel 1. Numbers beyond the set, or below 1, return to IN.SENSOR.
    EXPECT_EQ(rjcNext("", 3, 4), "CH01");
    EXPECT_EQ(rjcNext("", 1, 4), "CH02");
    EXPECT_EQ(rjcNext("CH99", 1, 12), "IN.SENSOR");
    EXPECT_EQ(rjcNext("CH-5", 1, 12), "IN.SENSOR");

    // Values from -50 to 50 are accepted, including 23.5, and so is non-numeric text. 50.1, -50.5
    // and 1e3 are refused.
    for (const char* ok : {"50", "-50", "0", "23.5", "abc"})
        EXPECT_TRUE(rjcManualAccepted(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"50.1", "-50.5", "1e3"})
        EXPECT_FALSE(rjcManualAccepted(QString::fromLatin1(bad))) << bad;
}

// channelStep wraps within 1 to the count: 1 down with 4 gives 4, and 4 up gives 1. Empty text
// steps up to 1. memNoUp returns 1 after 6 and also for empty text.
TEST(ChannelRules, SteppersOfShownNumbers) {
    EXPECT_EQ(channelStep("1", false, 4), 4);
    EXPECT_EQ(channelStep("4", true, 4), 1);
    EXPECT_EQ(channelStep("2", true, 4), 3);
    EXPECT_EQ(channelStep("", true, 12), 1);
    EXPECT_EQ(memNoUp("6"), 1);
    EXPECT_EQ(memNoUp("3"), 4);
    EXPECT_EQ(memNoUp(""), 1);
}

TEST(ChannelRules, NamesAndFormulas) {
    // Names take letters, digits and the listed marks. They may not be empty or hold spaces,
    // underscores or non-Latin letters.
    for (const char* ok : {"A", "TEMP-01", "#3", "a.b", "X<>[]~&|=!?'^\\:;$%@\"", "0123456789"})
        EXPECT_TRUE(IsValidChName(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"", "A B", " A", "A_B", "_", "\xEC\x98\xA8\xEB\x8F\x84"})
        EXPECT_FALSE(IsValidChName(QString::fromUtf8(bad))) << bad;
    // Formulas may be empty and may hold spaces, digits, operators, brackets and capitals other
    // than E, J, K, Y and Z. Lower case, =, tab and underscore are refused.
    for (const char* ok : {"", "AB+C", "A+B*2", "(M1+M2)/2", "CH1:10,5.5^2%", "ABCD FGHI LMNOPQRSTUVWX - 0"})
        EXPECT_TRUE(isValidFormula(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"E", "AJ", "K", "Y", "Z", "a+b", "A=B", "A\tB", "A_B"})
        EXPECT_FALSE(isValidFormula(QString::fromLatin1(bad))) << bad;
    // A lone NUL character and a non-Latin letter are refused as well.
    EXPECT_FALSE(isValidFormula(QString(QChar(0))));
    EXPECT_FALSE(isValidFormula(QString::fromUtf8("\xCE\xB1")));
}

} // namespace
} // namespace vx::monitor::params
