/*
 * Sets up a centred, sunken-panel label whose clicked signal is forwarded as Click and whose back
 * colour goes through the shared helper.
 */
#include "platform/controls/MyLabel.h"

namespace vx::controls {

MyLabel::MyLabel(const QString& caption, QWidget* parent) : ClickableLabel(shownText(caption), parent)
{
    connect(this, &ClickableLabel::clicked, this, &MyLabel::Click);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void MyLabel::setBackColor(ColorWord color)
{
    vx::controls::setBackColor(this, color);
}

} // namespace vx::controls
