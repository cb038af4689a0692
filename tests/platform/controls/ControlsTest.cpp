// The live views' controls: gauge clamping, stretched pictures, gradient colours, shadowed
// labels and rotated text.
#include "platform/controls/Gauge.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/RotatedText.h"
#include "platform/controls/ShadowLabel.h"
#include "platform/controls/StretchedImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx::controls;

// Each case fits height = -12 × hf and width = 6 × wf, with the escapement as the angle in tenths
// of a degree. For example, hf 1.25 gives -15, wf 1.5 gives 9, and 90 gives 900. Weight 700 and
// the arial face hold for every case.
TEST(RotatedText, FontOfTheCall)
{
    const struct { int angle; float hf, wf; int height, width, escapement; } cases[] = {
        {90, 1, 1, -12, 6, 900}, {0, 1.25f, 1.5f, -15, 9, 0}, {90, 0.5f, 1, -6, 6, 900},
        {45, 0.125f, 0.25f, -2, 2, 450}, // -1.5 and 1.5 go to the even neighbours
    };
    for (const auto& c : cases) {
        const RotatedFont f = rotatedFont(c.angle, c.hf, c.wf);
        EXPECT_EQ(f.height, c.height) << c.hf;
        EXPECT_EQ(f.width, c.width) << c.wf;
        EXPECT_EQ(f.escapement, c.escapement);
        EXPECT_EQ(f.weight, 700);
        EXPECT_EQ(f.face, QStringLiteral("arial"));
    }
}

// Lines after the first are offset from the start point by 24 twips for these arguments. At 90°
// the offset runs along x (100 → 124); at 0° it runs along y (0 → 24).
TEST(RotatedText, LinePositions)
{
    auto one = rotatedLines(100, 200, QStringLiteral("1370.0"), 90, 1, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].x, 100);
    EXPECT_DOUBLE_EQ(one[0].y, 200);

    auto two = rotatedLines(100, 200, QStringLiteral("a\r\nb"), 90, 1, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[1].x, 124, 1e-9);
    EXPECT_NEAR(two[1].y, 200, 1e-9);
    EXPECT_EQ(two[1].text, QStringLiteral("b"));

    auto flat = rotatedLines(0, 0, QStringLiteral("a\r\nb"), 0, 1, 2);
    EXPECT_NEAR(flat[1].x, 0, 1e-9);
    EXPECT_NEAR(flat[1].y, 24, 1e-9);

    // Empty text yields no lines, not one empty line.
    EXPECT_TRUE(rotatedLines(0, 0, QString(), 90, 1, 2).empty());
    // Only the CR LF pair splits lines; a lone CR or LF stays inside the single line's text.
    auto lone = rotatedLines(0, 0, QStringLiteral("a\rb\nc"), 90, 1, 2);
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0].text, QStringLiteral("a\rb\nc"));
}

// The painted image is read back pixel by pixel to locate the ink relative to the start point.
TEST(RotatedText, DrawsUpwardRightOfTheStart)
{
    QImage image(60, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        // Start at (10, 110) pixels, in twips.
        printRotatedString(p, 15.0, 150, 1650, QStringLiteral("1370.0"), 90, 2, 2, 1);
    }
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    image.save(out + "/rotated-text.png");
    // These track the bounding box of every pixel darker than mid-grey.
    int minX = 1000, maxY = -1, minY = 1000;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxY, 0) << "nothing drawn";
    // 9 rather than 10 leaves one pixel of slack for antialiasing at the glyph edge.
    EXPECT_GE(minX, 9);       // right of the start
    EXPECT_LE(maxY, 111);     // above the start
    EXPECT_GT(maxY - minY, 40); // a six-character text running upward
}

// The value is kept exactly as set, while only the drawn fraction is clamped to 0..1. The 25 →
// 0.25 case fits a 0..100 range.
TEST(Gauge, KeepsTheValueAndClampsTheDrawing)
{
    Gauge g;
    g.resize(100, 10);
    g.setValue(150);
    EXPECT_EQ(g.value(), 150);
    EXPECT_DOUBLE_EQ(g.filledFraction(), 1.0);
    g.setValue(-10);
    EXPECT_EQ(g.value(), -10);
    EXPECT_DOUBLE_EQ(g.filledFraction(), 0.0);
    g.setValue(25);
    EXPECT_DOUBLE_EQ(g.filledFraction(), 0.25);
    g.setProgressColors(Qt::red, Qt::red);
    const QImage img = g.grab().toImage();
    // At 25 % of 100 pixels, column 10 lies in the filled part and column 50 in the empty part.
    EXPECT_EQ(QColor(img.pixel(10, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(50, 5)), QColor(Qt::white));
    g.setRange(5, 5); // an empty range draws nothing filled
    EXPECT_DOUBLE_EQ(g.filledFraction(), 0.0);
}

// A real 8×8 ICO and a text file with an .ico name are written to a temporary folder.
TEST(StretchedImage, LoadsClearsAndKeepsOnABadFile)
{
    QTemporaryDir dir;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("red.ico"), "ICO"));
    QFile bad(dir.filePath("bad.ico"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    StretchedImage img;
    img.resize(32, 32);
    EXPECT_TRUE(isPictureFile(dir.filePath("red.ico")));
    EXPECT_FALSE(isPictureFile(dir.filePath("none.ico")));
    // A folder path is not a picture file even though it exists.
    EXPECT_FALSE(isPictureFile(dir.path()));
    ASSERT_TRUE(img.loadPicture(dir.filePath("red.ico")));
    // The 8×8 picture fills the 32×32 control, so its centre is red.
    EXPECT_EQ(QColor(img.grab().toImage().pixel(16, 16)), QColor(Qt::red)); // stretched over the whole control
    EXPECT_FALSE(img.loadPicture(dir.filePath("bad.ico")));
    // A failed load keeps the picture loaded before.
    EXPECT_TRUE(img.hasPicture());
    img.clearPicture();
    EXPECT_FALSE(img.hasPicture());
}

TEST(Labels, GradientAndShadowColours)
{
    GradientLabel g(QStringLiteral("1"));
    g.resize(40, 20);
    g.setLeftColor(QColor(255, 0, 0));
    g.setRightColor(QColor(255, 128, 128));
    EXPECT_EQ(g.leftColor(), QColor(255, 0, 0));
    EXPECT_EQ(g.rightColor(), QColor(255, 128, 128));
    const QImage gi = g.grab().toImage();
    // The gradient runs left to right: column 0 carries the left colour (green near 0), column 39
    // nears the right colour's green of 128.
    EXPECT_EQ(QColor(gi.pixel(0, 1)).red(), 255);
    EXPECT_LT(QColor(gi.pixel(0, 1)).green(), 10);
    EXPECT_GT(QColor(gi.pixel(39, 1)).green(), 110);

    ShadowLabel s(QStringLiteral("A1"));
    s.resize(30, 20);
    s.setBackColor(QColor(255, 0, 0));
    s.setTextColor(QColor(0, 0, 255));
    s.setShadowColor(QColor(128, 128, 128));
    // The corner pixel lies outside the text and its shadow, so it shows the back colour.
    EXPECT_EQ(QColor(s.grab().toImage().pixel(0, 0)), QColor(255, 0, 0));

    // Without a border the rectangle's fill reaches the corner pixel.
    Lamp bar(nullptr, Lamp::Shape::Rectangle);
    bar.resize(10, 10);
    bar.setBorderVisible(false);
    bar.setFillColor(Qt::green);
    EXPECT_EQ(QColor(bar.grab().toImage().pixel(0, 0)), QColor(Qt::green));
}
