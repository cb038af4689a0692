/*
 * Paints a left-to-right gradient behind an ordinary QLabel, which then draws the centred bold
 * caption on top in the palette's WindowText colour.
 */
#include "platform/controls/GradientLabel.h"

#include <QLinearGradient>
#include <QPainter>

namespace vx::controls {

GradientLabel::GradientLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void GradientLabel::setColors(const QColor& start, const QColor& end)
{
    if (start == mStart && end == mEnd)
        return;
    mStart = start;
    mEnd = end;
    update();
}

void GradientLabel::setTextColor(const QColor& color)
{
    // The caption colour lives in the palette, so textColor reads back whatever WindowText holds.
    if (color == textColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor GradientLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void GradientLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, mStart);
        gradient.setColorAt(1, mEnd);
        painter.fillRect(rect(), gradient);
    }
    QLabel::paintEvent(event);
}

} // namespace vx::controls
