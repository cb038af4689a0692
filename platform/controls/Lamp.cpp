/*
 * Draws a filled circle or rectangle, with or without a one-pixel border, and lets mouse events
 * pass through to the widgets beneath it.
 */
#include "platform/controls/Lamp.h"

#include <QPainter>

namespace vx::controls {

Lamp::Lamp(QWidget* parent, Shape shape) : QWidget(parent), mShape(shape)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setFillColor(const QColor& color)
{
    if (color == mFill)
        return;
    mFill = color;
    update();
}

void Lamp::setBorderColor(const QColor& color)
{
    mBorder = color;
    update();
}

void Lamp::setBorderVisible(bool visible)
{
    if (visible == mBorderVisible)
        return;
    mBorderVisible = visible;
    update();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!mBorderVisible) {
        // Without a border, a rectangle is a plain fill and needs no antialiasing.
        if (mShape == Shape::Rectangle) {
            painter.fillRect(rect(), mFill);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mFill);
        painter.drawEllipse(rect());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mBorder, 1));
    painter.setBrush(mFill);
    // The rectangle is inset by half a pixel so the one-pixel pen falls on the edge pixels instead
    // of lying half outside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (mShape == Shape::Circle)
        painter.drawEllipse(r);
    else
        painter.drawRect(r);
}

} // namespace vx::controls
