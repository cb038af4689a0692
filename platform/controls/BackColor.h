// Back colours as the windows keep them: a colour word 0x00BBGGRR (red in the low byte),
// or a system colour with the top bit set, of which the windows use the button face.
// The colour a control was last given is part of its state: code sets it, code reads it
// back, and the control is drawn in it.
#pragma once

#include <QColor>
#include <QtGlobal>

class QWidget;

namespace vx::controls {

using ColorWord = quint32;
inline constexpr ColorWord kButtonFace = 0x8000000F;

// 0x00BBGGRR to a colour; a system colour gives the palette's button colour.
QColor colorOf(ColorWord color);

// Gives the widget the back colour and draws it so. The system button face brings back
// the style's own look.
void setBackColor(QWidget* widget, ColorWord color);
// The colour last given with setBackColor; the button face when none was given.
ColorWord backColor(const QWidget* widget);

} // namespace vx::controls
