// A seeded fuzz of the text helpers: raw bytes in the code page 949 ranges (pairs assigned
// and unassigned, lone lead bytes, bytes at the very end of exactly sized buffers) and
// number texts. Nothing is read outside its input, and each helper keeps its promises.
#include "platform/text/ByteText.h"
#include "platform/text/NumberText.h"

#include "tests/support/Mutate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace vx;

namespace {

// Bytes biased towards the code page's lead and second-byte ranges.
std::string cp949ish(test::Mutator& m, std::size_t n)
{
    static constexpr unsigned char kEdges[] = {0x00, 0x20, 0x41, 0x5A, 0x5B, 0x61, 0x7A, 0x7F, 0x80, 0x81,
                                               0xA1, 0xA2, 0xB0, 0xC6, 0xC7, 0xC8, 0xE8, 0xFD, 0xFE, 0xFF};
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(m.chance(50) ? kEdges[m.below(sizeof kEdges)] : static_cast<unsigned char>(m.next()));
    return s;
}

} // namespace

TEST(TextFuzz, Cp949HelpersNeverReadOutsideTheirInput)
{
    test::Mutator m(0x7e47f1);
    for (int i = 0; i < 20000; ++i) {
        const std::string s = cp949ish(m, m.below(12));
        auto exact = std::make_unique<char[]>(s.size() + (s.empty() ? 1 : 0));
        std::memcpy(exact.get(), s.data(), s.size());
        const std::string_view in(exact.get(), s.size());

        const QString shown = displayFromCp949(in);
        const std::size_t nul = s.find('\0');
        const std::size_t used = nul == std::string::npos ? s.size() : nul;
        // At most one character (or a surrogate pair) per byte, never a NUL.
        ASSERT_LE(std::size_t(shown.size()), 2 * used) << i;
        ASSERT_FALSE(shown.contains(QChar(0))) << i;

        if (const auto strict = fromCp949(in)) {
            // What converts strictly shows the same, up to the first NUL.
            ASSERT_EQ(shown, strict->left(strict->indexOf(QChar(0)) < 0 ? strict->size() : strict->indexOf(QChar(0))))
                << i;
            if (const auto back = toCp949(*strict)) {
                ASSERT_EQ(fromCp949(*back), strict) << i;
            }
        }
        // Raw bytes come back unchanged through the one-character-per-byte form.
        ASSERT_EQ(bytesFromText(textFromBytes(in)), s) << i;
    }
}

TEST(TextFuzz, NumberTextsNeverFail)
{
    test::Mutator m(0x7e47f2);
    static const char* kPieces[] = {"-", "+", ".", "e", "E", "1", "9", "0", " ", "nan", "inf", "1e308", "1e-320", ",", "x"};
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const std::size_t n = m.below(8);
        for (std::size_t k = 0; k < n; ++k)
            s += m.chance(80) ? kPieces[m.below(std::size(kPieces))] : std::string(1, char(m.next()));
        const double v = leadingNumber(std::string_view(s));
        (void)roundHalfEven(v);
        (void)roundToInt32(v);
        (void)wholeValue(QString::fromLatin1(s.data(), qsizetype(s.size())));
        if (v == v) { // the text and the byte forms read the same number
            ASSERT_EQ(leadingNumber(QString::fromLatin1(s.data(), qsizetype(s.size()))), v) << s;
        }
    }
}
