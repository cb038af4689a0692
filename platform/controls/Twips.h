// Window layouts are given in twips (1/1440 inch). The windows are laid out for a
// 96 dpi screen, where 15 twips make one pixel.
#pragma once

#include <QRect>
#include <QWidget>

namespace vx::controls {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twips(int value)
{
    return value >= 0 ? (value + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-value + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

inline void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

} // namespace vx::controls
