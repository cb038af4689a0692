/*
 * Table-driven tests fix the exact texts and values of the number helpers. leadingNumber reads the
 * number at the start of a text, roundHalfEven and roundToInt32 round with clamping, and
 * formatFixed, realText, decimalText, versionText and cFormat write numbers as text. Each table
 * feeds a parameterised suite. The last two tests switch the C, C++ and Qt default locales to ones
 * with a decimal comma, expect the same texts, and then restore the previous locales.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

using namespace vx;

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

struct ParseCase {
    const char* text;
    double expected;
};

// Leading blanks and blanks between characters are skipped, so "1 2" gives 12, "- 4" gives -4 and
// "1 e 2" gives 100. Reading stops at the first character that cannot continue the number: "1,5"
// gives 1 and "0x10" gives 0. An exponent with no digits after it is dropped, so "2E+" gives 2.
// Underflow gives 0, and so does text with no digits.
const ParseCase kParseCases[] = {
    {"", 0},
    {"--", 0},
    {"abc", 0},
    {"-", 0},
    {".", 0},
    {"1 2", 12},
    {"1.5kg", 1.5},
    {"  -3.25", -3.25},
    {"+7", 7},
    {"- 4", -4},
    {".5", 0.5},
    {"-.5", -0.5},
    {"5.", 5},
    {"1.2.3", 1.2},
    {"1,5", 1},
    {"12abc34", 12},
    {"0x10", 0},
    {"\t3\r\n", 3},
    {"1e3", 1000},
    {"1E+2", 100},
    {"2.5e-1", 0.25},
    {"1 e 2", 100},
    {"2E", 2},
    {"2E+", 2},
    {"2Ex", 2},
    {"2e-x", 2},
    {"1e-400", 0},
    {"1370.0", 1370},
    {"1.234568E+07", 12345680},
    {"0.1", 0.1},
};

class LeadingNumber : public ::testing::TestWithParam<ParseCase> {};

// The byte overload and the QString overload must agree on every row.
TEST_P(LeadingNumber, ReadsTheNumberAtTheStart)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(leadingNumber(std::string_view(c.text)), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, LeadingNumber, ::testing::ValuesIn(kParseCases));

TEST(LeadingNumberEdge, HugeExponentGivesInfinity)
{
    EXPECT_EQ(leadingNumber(std::string_view("1e400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber(std::string_view("-1e400")), -std::numeric_limits<double>::infinity());
}

// The QString overload must judge the whole character, not its low byte.
TEST(LeadingNumberEdge, WideCharactersAreNotTakenByTheirLowByte)
{
    // U+0131 and U+0120 have the low bytes of "1" and a blank; neither is either.
    EXPECT_EQ(leadingNumber(QString(QChar(0x0131))), 0);
    EXPECT_EQ(leadingNumber(U(u"7\u01205")), 7);
    // Full-width digits are not digits here.
    EXPECT_EQ(leadingNumber(U(u"\uFF11")), 0);
}

// The view's explicit size of 3 keeps the NUL inside the text, and reading still stops at 4.
TEST(LeadingNumberEdge, EmbeddedNulStopsTheNumber)
{
    EXPECT_EQ(leadingNumber(std::string_view("4\0" "2", 3)), 4);
}

struct RoundCase {
    double value;
    std::int64_t expected;
};

// Ties go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Values out of
// range clamp to the int64 limits, 2^63 itself clamps to the maximum, and NaN gives 0.
const RoundCase kRoundCases[] = {
    {12.5, 12},
    {13.5, 14},
    {-2.5, -2},
    {-3.5, -4},
    {0.5, 0},
    {1.5, 2},
    {-0.5, 0},
    {2.4999999, 2},
    {2.5000001, 3},
    {-0.4, 0},
    {-7.6, -8},
    {4503599627370497.0, 4503599627370497}, // 2^52 + 1, no fraction left
    {1e300, std::numeric_limits<std::int64_t>::max()},
    {-1e300, std::numeric_limits<std::int64_t>::min()},
    {9223372036854775808.0, std::numeric_limits<std::int64_t>::max()},
    {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
    {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
    {std::numeric_limits<double>::quiet_NaN(), 0},
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, GoesToNearestAndHalvesToEven)
{
    EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEven, ::testing::ValuesIn(kRoundCases));

// 2147483647.5 lies halfway between 2147483647 and 2147483648; the even neighbour is out of range,
// so the result clamps to the maximum. 6.5 giving 6 shows that ties go to even here as well.
TEST(RoundToInt32, ClampsToTheSignedRange)
{
    EXPECT_EQ(roundToInt32(3e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundToInt32(-3e9), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundToInt32(2147483647.5), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundToInt32(65535.0), 65535);
    EXPECT_EQ(roundToInt32(6.5), 6);
}

// "1 3.5" reads as 13.5 because the blank is skipped, then rounds to 14.
TEST(WholeValue, ParsesThenRoundsHalfEven)
{
    EXPECT_EQ(wholeValue(QStringLiteral("12.5")), 12);
    EXPECT_EQ(wholeValue(QStringLiteral("13.5")), 14);
    EXPECT_EQ(wholeValue(QStringLiteral("1 3.5")), 14);
    EXPECT_EQ(wholeValue(QStringLiteral("--")), 0);
    EXPECT_EQ(wholeValue(QString()), 0);
    EXPECT_EQ(wholeValue(QStringLiteral("-0.5")), 0);
}

struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

const FixedCase kFixedCases[] = {
    {1370, 1, "1370.0"},
    {-200, 1, "-200.0"},
    {12, 0, "12"},
    {0, 4, "0.0000"},
    {1.5, 5, "1.50000"},
    {123.456, -1, "123"},
    // Halves away from zero, on the decimal digits the value shows.
    {12.5, 0, "13"},
    {13.5, 0, "14"},
    {-12.5, 0, "-13"},
    {0.5, 0, "1"},
    {0.125, 2, "0.13"},
    {1.005, 2, "1.01"},
    {2.675, 2, "2.68"},
    {-1.005, 2, "-1.01"},
    {0.05, 1, "0.1"},
    {0.00005, 4, "0.0001"},
    {0.04999, 1, "0.0"},
    // Carries through nines.
    {9.995, 2, "10.00"},
    {99.96, 1, "100.0"},
    {999.5, 0, "1000"},
    // No "-0".
    {-0.001, 2, "0.00"},
    {-0.4, 0, "0"},
    {-0.0, 2, "0.00"},
    {0.00001, 4, "0.0000"},
    // Large and long.
    {1234567.891, 3, "1234567.891"},
    {1e20, 0, "100000000000000000000"},
    {-1000, 3, "-1000.000"},
    {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
    {std::numeric_limits<double>::infinity(), 1, "Inf"},
    {-std::numeric_limits<double>::infinity(), 0, "-Inf"},
};

class FormatFixed : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixed, WritesFixedPlaces)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals).toStdString(), c.expected) << c.value << " / " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFixed, ::testing::ValuesIn(kFixedCases));

struct RealCase {
    float value;
    const char* expected;
};

// Values are rounded to seven significant digits first. The plain form is used while the rounded
// exponent is between -4 and 6, and the exponent form otherwise, with trailing zeros dropped and
// an exponent of at least two digits. For example, 99999999 rounds to 1.000000E+08 and is written
// "1E+08".
const RealCase kRealCases[] = {
    {0.0f, "0"},
    {-0.0f, "0"},
    {1.0f, "1"},
    {-1.5f, "-1.5"},
    {0.1f, "0.1"},
    {123.456f, "123.456"},
    {-1000.0f, "-1000"},
    {1234567.0f, "1234567"},
    {1000000.0f, "1000000"},
    {9999999.0f, "9999999"},
    {10000000.0f, "1E+07"},
    {12345678.0f, "1.234568E+07"},
    {100000000.0f, "1E+08"},
    {99999999.0f, "1E+08"},
    {999999.97f, "1000000"}, // the exponent is the one after rounding to seven digits
    {0.0001f, "0.0001"},
    {0.00012345678f, "0.0001234568"},
    {0.00001f, "1E-05"},
    {-0.00001f, "-1E-05"},
    {1e-10f, "1E-10"},
    {3.4028235e38f, "3.402823E+38"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    {-std::numeric_limits<float>::infinity(), "-Inf"},
};

class RealText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealText, SevenSignificantDigitsGeneralForm)
{
    EXPECT_EQ(realText(GetParam().value).toStdString(), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, RealText, ::testing::ValuesIn(kRealCases));

TEST(DecimalText, PlainDigits)
{
    EXPECT_EQ(decimalText(0).toStdString(), "0");
    EXPECT_EQ(decimalText(40).toStdString(), "40");
    EXPECT_EQ(decimalText(-5).toStdString(), "-5");
    EXPECT_EQ(decimalText(std::numeric_limits<std::int64_t>::min()).toStdString(), "-9223372036854775808");
}

// The major part is the low byte of the first value, and the minor part is the low byte of the
// second with at least two digits: (0x101, 0x105) gives "1.05" and (2, 100) gives "2.100".
TEST(VersionText, HighByteDotTwoDigitLowByte)
{
    EXPECT_EQ(versionText(1, 8).toStdString(), "1.08");
    EXPECT_EQ(versionText(1, 16).toStdString(), "1.16");
    EXPECT_EQ(versionText(2, 100).toStdString(), "2.100");
    EXPECT_EQ(versionText(0, 0).toStdString(), "0.00");
    EXPECT_EQ(versionText(0x101, 0x105).toStdString(), "1.05");
}

TEST(CFormat, PrintfStyle)
{
    EXPECT_EQ(cFormat("%.2f", 3.14159), "3.14");
    EXPECT_EQ(cFormat("%d|%s|%02X", 5, "x", 10), "5|x|0A");
    EXPECT_EQ(cFormat("%s", ""), "");
    const std::string longText(1000, 'z');
    // Output of a thousand characters and more must come back whole.
    EXPECT_EQ(cFormat("[%s]", longText.c_str()), "[" + longText + "]");
}

// Every text from the helpers above, which must not change with the user's locale.
void expectLocaleFreeTexts()
{
    EXPECT_EQ(cFormat("%.2f", 1234.5), "1234.50");
    EXPECT_EQ(formatFixed(-1234.5678, 2).toStdString(), "-1234.57");
    EXPECT_EQ(realText(12345678.0f).toStdString(), "1.234568E+07");
    EXPECT_EQ(realText(0.5f).toStdString(), "0.5");
    EXPECT_EQ(versionText(1, 8).toStdString(), "1.08");
    EXPECT_EQ(leadingNumber(std::string_view("1.5")), 1.5);
    EXPECT_EQ(leadingNumber(std::string_view("1,5")), 1);
    EXPECT_EQ(leadingNumber(QStringLiteral("2.5E+3")), 2500);
}

TEST(LocaleIndependence, UnderAUserCLocaleWithDecimalComma)
{
    // The candidate locales are tried in order, and the test is skipped when none is installed.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed on this machine";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",") << chosen;
    expectLocaleFreeTexts();
    std::setlocale(LC_ALL, "C");
}

// A facet with a decimal comma, a dot as thousands separator and groups of three; it is installed
// as the global C++ locale.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(LocaleIndependence, UnderACommaCppAndQtDefaultLocale)
{
    // std::locale::global returns the previous global locale, which is kept so it can be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    expectLocaleFreeTexts();
    QLocale::setDefault(previousQt);
    std::locale::global(previous);
}

} // namespace
