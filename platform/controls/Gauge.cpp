/*
 * Draws a bar whose filled width is the value's clamped share of min..max, shaded across the whole
 * widget from colour 1 to colour 2. Each setter repaints only when something visible changed.
 */
#include "platform/controls/Gauge.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace vx::controls {

Gauge::Gauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::setRange(int min, int max)
{
    if (min == mMin && max == mMax)
        return;
    mMin = min;
    mMax = max;
    update();
}

void Gauge::setValue(int value)
{
    if (value == mValue)
        return;
    const double before = filledFraction();
    mValue = value;
    // Comparing the clamped fractions skips repaints that a value outside the range cannot show:
    // on 0-100, going from 150 to 200 stays at 1.0.
    if (filledFraction() != before)
        update();
}

void Gauge::setProgressColors(const QColor& color1, const QColor& color2)
{
    if (color1 == mColor1 && color2 == mColor2)
        return;
    mColor1 = color1;
    mColor2 = color2;
    update();
}

void Gauge::setBackColor(const QColor& color)
{
    if (color == mBack)
        return;
    mBack = color;
    update();
}

double Gauge::filledFraction() const
{
    if (mMax <= mMin)
        return 0.0;
    const double f = (double(mValue) - mMin) / (double(mMax) - mMin);
    return std::clamp(f, 0.0, 1.0);
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mBack);
    // Rounds to whole pixels, so a fraction of 0.333 on 100 pixels gives 33.
    const int filled = int(filledFraction() * width() + 0.5);
    if (filled <= 0)
        return;
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, mColor1);
    gradient.setColorAt(1, mColor2);
    painter.fillRect(QRect(0, 0, filled, height()), gradient);
}

} // namespace vx::controls
