/*
 * Emits clicked only for a left-button release inside the label, so dragging out before releasing
 * cancels it.
 */
#include "platform/controls/ClickableLabel.h"

#include <QMouseEvent>

namespace vx::controls {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace vx::controls
