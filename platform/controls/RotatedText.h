// Text written at an angle onto a drawing surface with a bold Arial font made for the call,
// as the scale boxes of the trend views write their values upward.
//
// Use:
//   QPainter p(box);
//   vx::controls::printRotatedString(p, 15.0, x, y, QStringLiteral("1370.0"), 90, 1, 1, 2);
// draws "1370.0" running upward from (x, y), with x and y in the surface's own units
// (15 units to a pixel for a box measured in twips, 1 for pixels). Several lines are
// separated by CR LF; each further line starts |line factor x height| units further on
// (to the right at 90 degrees, below at 0), height being the font's pixel height taken
// unconverted in the surface's units.
//
// The font and line positions are worked out by rotatedFont() and rotatedLines(), which
// draw nothing and can be checked alone.
#pragma once

#include <QString>
#include <vector>

class QPainter;

namespace vx::controls {

// The font asked for: height -12 x height factor (negative: the character height in
// pixels), width 6 x width factor (average character width in pixels), both rounded to the
// nearest whole number with halves to the even one; escapement in tenths of a degree.
struct RotatedFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 700;
    QString face = QStringLiteral("arial");
};

RotatedFont rotatedFont(int angle, float heightFactor, float widthFactor);

struct RotatedLine {
    QString text;
    double x = 0;
    double y = 0;
};

// Splits the text at every CR LF pair (a lone CR or LF stays in its line; an empty text
// gives no lines) and places line i at
//   x + cos(angle*pi/180 - pi/2) * |lineFactor * height| * i,
//   y + sin(angle*pi/180 + pi/2) * |lineFactor * height| * i.
std::vector<RotatedLine> rotatedLines(double x, double y, const QString& text, int angle,
                                      float heightFactor, float lineFactor);

// Draws the lines with the painter's pen colour; the painter's font and transform are
// restored afterwards. unitsPerPixel converts the surface units of x and y to pixels.
// Each line's start is the top-left corner of its text, the text running at the angle
// (counter-clockwise), so at 90 degrees the glyphs lie to the right of x and above y.
void printRotatedString(QPainter& painter, double unitsPerPixel, double x, double y, const QString& text,
                        int angle, float heightFactor, float widthFactor, float lineFactor);

} // namespace vx::controls
