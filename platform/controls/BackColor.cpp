#include "platform/controls/BackColor.h"

#include "platform/text/ShownText.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace vx::controls {

namespace {
constexpr const char* kProperty = "vxBackColor";
}

QColor colorOf(ColorWord color)
{
    if (color & 0x80000000u)
        return QApplication::palette().color(QPalette::Button);
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void setBackColor(QWidget* widget, ColorWord color)
{
    if (!widget)
        return;
    widget->setProperty(kProperty, QVariant::fromValue<quint32>(color));
    if (color & 0x80000000u) {
        widget->setStyleSheet(QString());
        return;
    }
    // A style sheet is the one way every widget kind (buttons, options, check boxes,
    // labels) takes a plain back colour; the border keeps buttons looking like buttons.
    // The caption stays readable on a dark colour (the blue of a chosen display mode, a
    // channel's pen colour).
    const QColor c = colorOf(color);
    widget->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: 1px solid #707070; padding: 2px;")
                              .arg(c.name(), readableTextColor(c).name()));
}

ColorWord backColor(const QWidget* widget)
{
    if (!widget)
        return kButtonFace;
    const QVariant v = widget->property(kProperty);
    return v.isValid() ? v.value<quint32>() : kButtonFace;
}

} // namespace vx::controls
