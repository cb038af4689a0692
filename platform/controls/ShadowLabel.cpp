/*
 * Paints a centred label itself: the whole rect in the back colour, then the text once offset one
 * pixel in the shadow colour and once in place in the text colour. Each colour setter repaints
 * only on a real change.
 */
#include "platform/controls/ShadowLabel.h"

#include "platform/text/ShownText.h"

#include <QPainter>

namespace vx::controls {

ShadowLabel::ShadowLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
}

void ShadowLabel::setBackColor(const QColor& color)
{
    if (color == mBack)
        return;
    mBack = color;
    update();
}

void ShadowLabel::setTextColor(const QColor& color)
{
    if (color == mText)
        return;
    mText = color;
    update();
}

void ShadowLabel::setShadowColor(const QColor& color)
{
    if (color == mShadow)
        return;
    mShadow = color;
    update();
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mBack);
    painter.setFont(font());
    const QRect r = contentsRect();
    const QString shown = shownText(text());
    if (mShadow.isValid()) {
        painter.setPen(mShadow);
        // Drawn first so that the text on top covers all of it but its lower-right edge.
        painter.drawText(r.translated(1, 1), int(alignment()), shown);
    }
    painter.setPen(mText);
    painter.drawText(r, int(alignment()), shown);
}

} // namespace vx::controls
