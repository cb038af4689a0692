#include "platform/text/ByteText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <string>

using namespace vx;
using namespace std::string_literals;

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

TEST(ByteText, EveryByteValueRoundTripsWithNulsKept)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    all += "\0\0tail\0"s;

    const QString text = textFromBytes(all);
    ASSERT_EQ(text.size(), static_cast<qsizetype>(all.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        EXPECT_EQ(text[i].unicode(), static_cast<unsigned char>(all[static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(bytesFromText(text), all);
    EXPECT_EQ(textFromBytes(all.data(), all.size()), text);
}

TEST(ByteText, WideCharactersKeepTheirLowByte)
{
    EXPECT_EQ(bytesFromText(U(u"\u0141\uAC00Z")), "\x41\x00Z"s);
    EXPECT_EQ(bytesFromText(QString()), "");
}

// "한글" in code page 949, and U+B620, a syllable found only in its extension area.
const std::string kHangul = "\xC7\xD1\xB1\xDB";
const std::string kExtended = "\x8C\x63";

TEST(Cp949, DecodesHangulExtensionAndAscii)
{
    EXPECT_EQ(fromCp949(kHangul), U(u"한글"));
    EXPECT_EQ(fromCp949(kExtended), U(u"\uB620"));
    EXPECT_EQ(fromCp949("\xA1\xC6"), U(u"\u00B0"));
    EXPECT_EQ(fromCp949("A\0B"s), QString::fromUtf16(u"A\0B", 3));
    EXPECT_EQ(fromCp949(""), QString(""));
}

TEST(Cp949, BytesThatDoNotConvertGiveNothing)
{
    EXPECT_EQ(fromCp949("\xFF"), std::nullopt);
    EXPECT_EQ(fromCp949("ok\x80"), std::nullopt);
    EXPECT_EQ(fromCp949("\xC7\xD1\xFF\x41"), std::nullopt);
    EXPECT_EQ(fromCp949("\xC7"), std::nullopt); // lead byte cut off at the end
}

TEST(Cp949, EncodesAndRefusesWhatHasNoForm)
{
    EXPECT_EQ(toCp949(U(u"한글")), kHangul);
    EXPECT_EQ(toCp949(U(u"\uB620")), kExtended);
    EXPECT_EQ(toCp949(U(u"°C")), "\xA1\xC6" "C"s);
    EXPECT_EQ(toCp949(QStringLiteral("VX300 LOG DATA")), "VX300 LOG DATA");
    EXPECT_EQ(toCp949(U(u"\u00E4")), std::nullopt);     // a-umlaut
    EXPECT_EQ(toCp949(U(u"x\U0001F600")), std::nullopt); // outside the BMP
    EXPECT_EQ(toCp949(QString(QChar(0xD800))), std::nullopt);  // lone surrogate
}

TEST(Cp949, RoundTripOfALongText)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += U(u"가나다 %1 ").arg(i);
    const auto bytes = toCp949(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(fromCp949(*bytes), text);
}

TEST(Cp949Display, StopsAtNulAndMarksBadBytes)
{
    EXPECT_EQ(displayFromCp949(kHangul + "\0junk"s), U(u"한글"));
    EXPECT_EQ(displayFromCp949("AB\xFF" "C"), U(u"AB\uFFFDC"));
    EXPECT_EQ(displayFromCp949("\xFF\xFF" + kHangul), U(u"\uFFFD\uFFFD한글"));
    EXPECT_EQ(displayFromCp949("A\xC7"), U(u"A\uFFFD"));
    EXPECT_EQ(displayFromCp949(""s), QString());
    // A converted text of a fixed 10-byte name field without a terminator.
    EXPECT_EQ(displayFromCp949("CH01-Temp1"), QStringLiteral("CH01-Temp1"));
}

// An unassigned two-byte code (A2 E8) is one character that does not convert: one
// replacement, and the text goes on with the next good character. At the end of the input
// nothing beyond it is read (the bytes sit in a buffer of exactly their size).
TEST(ByteText, UnassignedPairShowsAsOneReplacementAndTheTextGoesOn)
{
    const std::string ga = "\xB0\xA1"; // 가
    struct Case {
        std::string in;
        QString shown;
    } cases[] = {
        {"\xA2\xE8", QString(QChar::ReplacementCharacter)},
        {ga + "\xA2\xE8", U(u"가\uFFFD")},
        {"\xA2\xE8" + ga, U(u"\uFFFD가")},
        {ga + "\xA2\xE8" + ga, U(u"가\uFFFD가")},
        {"\xA2\xE8" "AB", U(u"\uFFFDAB")},
        {"\xA2\xE8\xA2\xE8", U(u"\uFFFD\uFFFD")},
        {"\xA2 " + ga, U(u"\uFFFD 가")}, // a lead byte without a second byte of a pair
    };
    for (const Case& c : cases) {
        auto exact = std::make_unique<char[]>(c.in.size());
        std::memcpy(exact.get(), c.in.data(), c.in.size());
        const std::string_view in(exact.get(), c.in.size());
        EXPECT_EQ(displayFromCp949(in), c.shown) << c.in;
        EXPECT_FALSE(fromCp949(in).has_value()) << c.in; // the strict form refuses them
    }
}

} // namespace
