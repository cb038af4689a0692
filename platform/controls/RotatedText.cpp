/*
 * Works out a font request and per-line start points from an angle and size factors, then draws
 * each CR LF separated line in bold Arial turned about its own start. The drawn pixel size and the
 * line spacing both come from the same rotatedFont height.
 */
#include "platform/controls/RotatedText.h"

#include "platform/text/NumberText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vx::controls {

namespace {
constexpr double kPi = 3.14159265358979;
}

RotatedFont rotatedFont(int angle, float heightFactor, float widthFactor)
{
    RotatedFont f;
    // Kept negative: heightFactor 1 gives -12 and 1.5 gives -18; only the magnitude becomes the
    // pixel size when drawing.
    f.height = vx::roundToInt32(-12.0 * double(heightFactor));
    f.width = vx::roundToInt32(6.0 * double(widthFactor));
    f.escapement = angle * 10;
    return f;
}

std::vector<RotatedLine> rotatedLines(double x, double y, const QString& text, int angle,
                                      float heightFactor, float lineFactor)
{
    std::vector<RotatedLine> lines;
    if (text.isEmpty())
        return lines;
    const RotatedFont font = rotatedFont(angle, heightFactor, 1.0f);
    // Spacing uses the magnitude, so a negative factor still spaces lines forward: lineFactor 2
    // with heightFactor 1 gives 24 units per line.
    const double step = std::fabs(double(lineFactor) * double(font.height));
    const double a = angle * kPi / 180.0;
    const QStringList parts = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < parts.size(); ++i) {
        RotatedLine line;
        line.text = parts[i];
        line.x = x + std::cos(a - kPi / 2) * step * i;
        line.y = y + std::sin(a + kPi / 2) * step * i;
        lines.push_back(line);
    }
    return lines;
}

void printRotatedString(QPainter& painter, double unitsPerPixel, double x, double y, const QString& text,
                        int angle, float heightFactor, float widthFactor, float lineFactor)
{
    const RotatedFont rf = rotatedFont(angle, heightFactor, widthFactor);
    // A height that rounds to zero has no pixel size to draw, and a unitsPerPixel of zero or less
    // cannot divide the coordinates.
    if (rf.height == 0 || unitsPerPixel <= 0)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(std::abs(rf.height));
    if (rf.width > 0) {
        // Stretch the face so that its average character is rf.width pixels wide.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * rf.width / natural)), 1, 4000));
    }
    painter.save();
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    for (const RotatedLine& line : rotatedLines(x, y, text, angle, heightFactor, lineFactor)) {
        painter.save();
        painter.translate(line.x / unitsPerPixel, line.y / unitsPerPixel);
        // Qt turns clockwise for a positive angle on a y-down surface, so the sign is flipped to
        // run the text counter-clockwise.
        painter.rotate(-double(angle));
        painter.drawText(QPointF(0, ascent), line.text);
        painter.restore();
    }
    painter.restore();
}

} // namespace vx::controls
