// The drawing surfaces: coordinates held in their band, the recording surface's list, and
// the QPainter surface's pixels for lines, fills, ellipses and text.
#include "platform/drawing/PainterSurface.h"
#include "platform/drawing/RecordingSurface.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

using namespace vx::drawing;

// Values are cut toward zero and then held within plus or minus kCoordinateLimit: 12.9 gives 12
// and -12.9 gives -12. Infinities go to the limit of their own sign, NaN goes to the negative
// limit, and 3e9, beyond the int range, goes to the positive limit.
TEST(Coordinates, CutTowardZeroAndHeldInTheBand)
{
    struct Case {
        double in;
        int out;
    };
    const Case cases[] = {
        { 12.9, 12 }, { -12.9, -12 }, { 0.0, 0 }, { 1e300, kCoordinateLimit }, { -1e300, -kCoordinateLimit },
        { std::numeric_limits<double>::infinity(), kCoordinateLimit },
        { -std::numeric_limits<double>::infinity(), -kCoordinateLimit },
        { std::numeric_limits<double>::quiet_NaN(), -kCoordinateLimit },
        { 3e9, kCoordinateLimit },
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCoordinate(c.in), c.out) << c.in;
    EXPECT_EQ(clampCoordinate(1LL << 40), kCoordinateLimit);
    EXPECT_EQ(clampCoordinate(-(1LL << 40)), -kCoordinateLimit);
}

TEST(Coordinates, DoublesIntoIntegersOfEveryWidthCutAndHeld)
{
    constexpr double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    using LL = std::numeric_limits<long long>;
    struct Case {
        double in;
        long long out;
        std::uint32_t outU32;
        int outBand; // held within 0 .. 400
    };
    const Case cases[] = {
        { 0.0, 0, 0, 0 },
        { 2.99, 2, 2, 2 },
        { -2.99, -2, 0, 0 },
        { 399.5, 399, 399, 399 },
        { 400.0, 400, 400, 400 },
        { 4294967294.5, 4294967294, 4294967294u, 400 },
        { 4294967296.0, 4294967296, 0xFFFFFFFFu, 400 },
        { 9.2233720368547748e18, 9223372036854774784, 0xFFFFFFFFu, 400 }, // the last double below 2^63
        { 9.2233720368547758e18, LL::max(), 0xFFFFFFFFu, 400 }, // 2^63
        { -9.2233720368547758e18, LL::min(), 0, 0 },
        { 1e308, LL::max(), 0xFFFFFFFFu, 400 },
        { -1e308, LL::min(), 0, 0 },
        { inf, LL::max(), 0xFFFFFFFFu, 400 },
        { -inf, LL::min(), 0, 0 },
        { nan, LL::min(), 0, 0 },
        { -nan, LL::min(), 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncateInto<long long>(c.in), c.out) << c.in;
        EXPECT_EQ(truncateInto<std::uint32_t>(c.in), c.outU32) << c.in;
        EXPECT_EQ(truncateInto<int>(c.in, 0, 400), c.outBand) << c.in;
    }
    // The static_assert shows that truncateInto can be used in constant expressions.
    static_assert(truncateInto<int>(-1e300) == std::numeric_limits<int>::min());
}

// Only drawing calls are recorded, in call order: the two lineTo calls, fillRect, ellipse and
// textOut make five primitives. moveTo and the setters add none. Each line starts at the end of
// the one before, so the second runs from (3,4). Every primitive keeps the pen that was current
// when it was made, which is why the ellipse has width 2.
TEST(RecordingSurface, KeepsPrimitivesInOrderWithTheirPens)
{
    RecordingSurface s;
    EXPECT_EQ(s.pen(), Pen {});
    s.moveTo(1, 2);
    s.lineTo(3, 4);
    s.setPen({ PenStyle::Dash, 2, { 1, 2, 3 } });
    s.lineTo(5, 6);
    s.fillRect({ 0, 0, 10, 5 }, kWhite);
    s.ellipse({ 0, 0, 6, 6 }, kBlack);
    s.setFont({ "System", 10 });
    s.setTextColor({ 9, 8, 7 });
    s.textOut(7, 8, "CH01[mV]");
    ASSERT_EQ(s.primitives().size(), 5u);
    const auto lines = s.lines();
    EXPECT_EQ((std::array { lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2 }), (std::array { 1, 2, 3, 4 }));
    EXPECT_EQ((std::array { lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2 }), (std::array { 3, 4, 5, 6 }));
    EXPECT_EQ(lines[1].pen.style, PenStyle::Dash);
    EXPECT_EQ(s.texts()[0].text, "CH01[mV]");
    EXPECT_EQ(s.texts()[0].color, (Color { 9, 8, 7 }));
    // The test expects {40, 10} for these eight characters at font size 10.
    EXPECT_EQ(s.textExtent("CH01[mV]"), (Size { 40, 10 }));
    EXPECT_EQ(s.ellipses()[0].pen.width, 2);
}

// fillRect takes left, top, right and bottom and leaves out the right edge: (59,9) is blue, (60,9)
// is white. Lines include both ends, and the ellipse is filled with the colour given. Green text
// is expected somewhere in the band below y = 40.
TEST(PainterSurface, DrawsLinesFillsEllipsesAndText)
{
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PainterSurface s(p);
        s.setPen({ PenStyle::Solid, 1, { 255, 0, 0 } });
        s.moveTo(10, 10);
        s.lineTo(10, 20); // both ends drawn
        s.fillRect({ 50, 5, 60, 10 }, { 0, 0, 255 });
        s.setPen({ PenStyle::Solid, 1, kBlack });
        s.ellipse({ 70, 30, 76, 36 }, kBlack);
        s.setFont({ "Sans", 12 });
        s.setTextColor({ 0, 128, 0 });
        s.textOut(5, 40, "12:00");
        EXPECT_GT(s.textExtent("12:00").width, 10);
        EXPECT_GT(s.textExtent("12:00:00").width, s.textExtent("12:00").width);
        // Wild coordinates are held in the band rather than overflowing.
        s.moveTo(20, 20);
        // The far end is held in the coordinate band, and the clipped line still reaches the
        // image's top row at (20,0).
        s.lineTo(20, -1000000000);
    }
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(10, 21), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(50, 5), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(59, 9), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(60, 9), QColor(Qt::white)) << "right edge excluded";
    EXPECT_EQ(img.pixelColor(73, 33), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(20, 0), QColor(Qt::black));
    int green = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 5; x < 60; ++x)
            green += img.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
    EXPECT_GT(green, 10);
}

// A width-1 pen becomes a cosmetic Qt pen, while a wider pen keeps its width. A font size maps to
// a pixel size, not a point size.
TEST(PainterSurface, PenStylesAndWidths)
{
    const QPen dash = PainterSurface::qtPen({ PenStyle::Dash, 1, kBlack });
    EXPECT_EQ(dash.style(), Qt::DashLine);
    EXPECT_TRUE(dash.isCosmetic());
    const QPen wide = PainterSurface::qtPen({ PenStyle::DashDotDot, 3, kBlack });
    EXPECT_EQ(wide.style(), Qt::DashDotDotLine);
    EXPECT_EQ(wide.width(), 3);
    EXPECT_EQ(PainterSurface::qtPen({ PenStyle::Dot, 1, kBlack }).style(), Qt::DotLine);
    EXPECT_EQ(PainterSurface::qtPen({ PenStyle::DashDot, 1, kBlack }).style(), Qt::DashDotLine);
    EXPECT_EQ(PainterSurface::qtFont({ "System", 10 }).pixelSize(), 10);
}

// Texts reach the surface as the recorders' code page 949 bytes: they are drawn and
// measured as the same Unicode text, whatever script they are in.
TEST(PainterSurface, DrawsAndMeasuresCodePage949Texts)
{
    struct Case {
        const char* bytes;
        QString shown;
    };
    const Case cases[] = {
        { "\xBF\xC2\xB5\xB5[%]", QStringLiteral(u"\uC628\uB3C4[%]") }, // a Korean word and its unit
        { "CH01[mV]", QStringLiteral("CH01[mV]") },
        { "\xB1\xE8", QStringLiteral(u"\uAE40") },
    };
    for (const Case& c : cases) {
        const Font font { "Sans", 14 };
        QImage viaSurface(160, 30, QImage::Format_RGB32), direct(160, 30, QImage::Format_RGB32);
        viaSurface.fill(Qt::white);
        direct.fill(Qt::white);
        Size extent;
        {
            QPainter p(&viaSurface);
            PainterSurface s(p);
            s.setFont(font);
            s.textOut(4, 3, c.bytes);
            extent = s.textExtent(c.bytes);
        }
        {
            QPainter p(&direct);
            const QFont f = PainterSurface::qtFont(font);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QPoint(4, 3 + QFontMetrics(f).ascent()), c.shown);
        }
        const QFontMetrics fm(PainterSurface::qtFont(font));
        EXPECT_EQ(extent.width, fm.horizontalAdvance(c.shown)) << c.bytes;
        EXPECT_EQ(viaSurface, direct) << c.bytes;
    }
}

namespace {

// A line drawn step by step with Bresenham's error term from one end to the other, both
// ends included: the definition the surface's direct lines are held to.
void referenceLine(QImage& img, int x1, int y1, int x2, int y2, QRgb rgb)
{
    // Differences are taken in long long so that end points at opposite band edges neither
    // overflow here nor when doubled into e2.
    const long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long err = dx - dy;
    int x = x1, y = y1;
    // max(dx, dy) + 1 steps give one pixel per step along the major axis, both ends included; only
    // pixels inside the image are set.
    for (long long i = 0; i <= std::max(dx, dy); ++i) {
        if (x >= 0 && x < img.width() && y >= 0 && y < img.height())
            img.setPixel(x, y, rgb);
        // Comparing twice the error term with -dy and dx decides whether this step moves in x, in
        // y, or in both (a diagonal step).
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

// Lines of every slope and direction, some reaching far beyond the image (as curve values
// at the coordinate band's edge do), put the pixels of the step-by-step line and no others.
TEST(PainterSurface, DirectLinesArePixelsOfTheStepByStepLine)
{
    // A fixed seed makes every run draw the same thousand lines, so a failure repeats.
    std::mt19937 rng(20261214);
    auto coordinate = [&rng](int size) {
        // One draw in six is a band edge, one in six lies in -2000..2000, and four in six lie
        // within 20 pixels of the image on each side, from -20 to size + 19.
        switch (rng() % 6) {
        case 0: return static_cast<int>(rng() % 2 ? kCoordinateLimit : -kCoordinateLimit);
        case 1: return static_cast<int>(rng() % 4001) - 2000;
        default: return static_cast<int>(rng() % static_cast<unsigned>(size + 40)) - 20;
        }
    };
    for (int i = 0; i < 1000; ++i) {
        QImage drawn(100, 60, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QImage expected = drawn;
        const int x1 = coordinate(100), y1 = coordinate(60), x2 = coordinate(100), y2 = coordinate(60);
        {
            QPainter p(&drawn);
            PainterSurface s(p);
            s.setPen({ PenStyle::Solid, 1, { 255, 0, 0 } });
            s.moveTo(x1, y1);
            s.lineTo(x2, y2);
        }
        referenceLine(expected, x1, y1, x2, y2, qRgb(255, 0, 0));
        // ASSERT stops at the first mismatching line and prints its end points.
        ASSERT_TRUE(drawn == expected) << "(" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ")";
    }
}
