/*
 * Keeps a cream image the size of the widget, prints rotated scale text into it, and paints the
 * image with nine fixed tick lines over it. mShown records the last showUpward call, so a repeat
 * with the same x and texts does nothing. Any direct print or clear forgets that record.
 */
#include "monitor/views/trend/TrendScaleBox.h"

#include "monitor/views/ViewConventions.h"
#include "monitor/views/trend/TrendLogic.h"
#include "platform/controls/RotatedText.h"
#include "platform/controls/Twips.h"

#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace vx::monitor {

namespace {
int px(double twipsValue) { return int(std::lround(twipsValue / vx::controls::kTwipsPerPixel)); }
} // namespace

TrendScaleBox::TrendScaleBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int k = 0; k < 9; ++k)
        tickY[k] = float(kTrendSurfaceHeight) / 10.0f * float(k + 1);
}

void TrendScaleBox::resizeEvent(QResizeEvent*)
{
    // Only a real size change drops what was printed. Until the first resize the image is null,
    // and printUpward does nothing.
    if (mImage.size() != size()) {
        mShown.reset();
        mImage = QImage(size(), QImage::Format_RGB32);
        mImage.fill(viewColor(kBack));
    }
}

void TrendScaleBox::showUpward(double x, const std::array<Upward, 3>& texts)
{
    if (mShown && mShown->first == x && mShown->second == texts)
        return;
    clearBox();
    for (const Upward& u : texts)
        printUpward(x, u.y, u.text);
    // This is recorded only after printing, because printUpward clears mShown.
    mShown = std::make_pair(x, texts);
}

void TrendScaleBox::clearBox()
{
    mShown.reset();
    mImage.fill(viewColor(kBack));
    update();
}

void TrendScaleBox::printUpward(double x, double y, const QString& text)
{
    if (mImage.isNull())
        return;
    // Direct printing makes the image differ from what showUpward recorded, so the record is
    // dropped.
    mShown.reset();
    QPainter p(&mImage);
    p.setPen(palette().color(QPalette::WindowText));
    vx::controls::printRotatedString(p, vx::controls::kTwipsPerPixel, x, y, text, 90, 1, 1, 2);
    update();
}

void TrendScaleBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Only the dirty part of the image is copied, and the ticks are then drawn over it with a
    // cosmetic black pen.
    p.drawImage(event->rect(), mImage, event->rect());
    p.setPen(QPen(Qt::black, 0));
    for (double y : tickY)
        p.drawLine(0, px(y), px(120) - 1, px(y));
}

} // namespace vx::monitor
