#include "platform/controls/MyLabel.h"

#include <QMouseEvent>

namespace vx::controls {

MyLabel::MyLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void MyLabel::setBackColor(ColorWord color)
{
    vx::controls::setBackColor(this, color);
}

void MyLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace vx::controls
