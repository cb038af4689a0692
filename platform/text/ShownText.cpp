#include "platform/text/ShownText.h"

#include <cmath>

namespace vx {

QString shownText(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor readableTextColor(const QColor& back)
{
    const QColor rgb = back.toRgb();
    const double l = 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
    // Contrast against white (1.05 / (l + 0.05)) beats contrast against black ((l + 0.05) / 0.05)
    // exactly when (l + 0.05)^2 < 0.0525.
    return (l + 0.05) * (l + 0.05) < 0.0525 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace vx
