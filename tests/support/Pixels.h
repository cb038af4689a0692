// Reading texts and marks off rendered pictures in widget tests: which pixels are ink, and
// how many pixels of a part of a picture are light or dark.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace vx::test {

inline bool nearWhite(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
inline bool nearBlack(const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

// How many pixels of the area (the whole picture when none is given) pass the test.
inline int countPixels(const QImage& image, bool (*test)(const QColor&), const QRect& area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area & image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

// Where a picture is not white, as a mask of the box: the ink of a text whatever its colour.
inline QImage inkOf(const QImage& picture, const QRect& box)
{
    QImage mask(box.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (picture.pixel(box.left() + x, box.top() + y) != qRgb(255, 255, 255))
                mask.setPixel(x, y, 1);
    return mask;
}

} // namespace vx::test
