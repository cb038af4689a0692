// The shown form of recorder texts and the text colour chosen for a back colour.
#include "platform/text/ShownText.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// An explicit size keeps the embedded NULs that a C string would end at.
QString withNuls(const char* text, int size) { return QString::fromLatin1(text, size); }

// Everything before the first NUL is kept and the rest dropped, so a field starting with NUL shows
// empty. Text without a NUL, trailing blanks included, stays as it is. The size is logged because
// inputs with NULs print the same as their cut form.
TEST(ShownText, CutsAtTheFirstNul)
{
    const struct {
        QString in;
        QString shown;
    } cases[] = {
        {withNuls("kPa\0\0\0", 6), QStringLiteral("kPa")},
        {withNuls("CH01\0\0\0\0\0\0", 10), QStringLiteral("CH01")},
        {withNuls("AB\0CD\0", 6), QStringLiteral("AB")},
        {withNuls("\0kPa", 4), QString()},
        {QStringLiteral("kPa"), QStringLiteral("kPa")},
        {QString(), QString()},
        {QString::fromUtf8("\xEC\x98\xA8\xEB\x8F\x84") + QChar(0) + QChar(0), QString::fromUtf8("\xEC\x98\xA8\xEB\x8F\x84")},
        {QStringLiteral("a b "), QStringLiteral("a b ")}, // blanks are the recorder's own
    };
    for (const auto& c : cases)
        EXPECT_EQ(vx::shownText(c.in), c.shown) << c.in.size();
}

// Each pen is written as 0x00BBGGRR, so red comes from the low byte and blue from the third byte:
// 0x0000FF is full red, and black text is expected on it.
TEST(ReadableTextColor, OverThePenPalette)
{
    // The twelve pen colours of the recorders (0x00BBGGRR) and the text that reads on each.
    const QColor white(Qt::white), black(Qt::black);
    const struct {
        unsigned bgr;
        const char* name;
        QColor text;
    } pens[] = {
        {0x0000FF, "red", black},       {0xFF0000, "blue", white},  {0x00FF00, "lime", black},
        {0xFFFF00, "cyan", black},      {0xFF80FF, "pink", black},  {0x80C0FF, "orange", black},
        {0x000080, "maroon", white},    {0x800000, "navy", white},  {0x008000, "green", white},
        {0x808000, "teal", white},      {0x800080, "purple", white}, {0x00C0C0, "olive", black},
    };
    for (const auto& p : pens) {
        const QColor back(int(p.bgr & 0xFF), int((p.bgr >> 8) & 0xFF), int((p.bgr >> 16) & 0xFF));
        EXPECT_EQ(vx::readableTextColor(back), p.text) << p.name;
    }
}

// The greys place the switch between 96 and 128 per channel: (128,128,128) takes black and
// (96,96,96) takes white. Full blue takes white, while full green takes black.
TEST(ReadableTextColor, OtherBackColours)
{
    const QColor white(Qt::white), black(Qt::black);
    EXPECT_EQ(vx::readableTextColor(QColor(0, 0, 0)), white);         // the status grid's "NG"
    EXPECT_EQ(vx::readableTextColor(QColor(0, 255, 0)), black);       // its "OK"
    EXPECT_EQ(vx::readableTextColor(QColor(255, 255, 255)), black);
    EXPECT_EQ(vx::readableTextColor(QColor(192, 255, 192)), black);   // light green rows
    EXPECT_EQ(vx::readableTextColor(QColor(192, 192, 192)), black);
    EXPECT_EQ(vx::readableTextColor(QColor(128, 128, 128)), black);
    EXPECT_EQ(vx::readableTextColor(QColor(96, 96, 96)), white);
    EXPECT_EQ(vx::readableTextColor(QColor(0, 0, 255)), white);
}

} // namespace
