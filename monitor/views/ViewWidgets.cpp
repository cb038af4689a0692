/*
 * Builds the widgets the live views share at the top of their windows, plus the bar-graph scale
 * box. The factory functions create children owned by the given parent, set their fonts and
 * palettes, and place them in twips through placeTwips. ScaleBox keeps a bar colour, top and
 * height in twips. setBar compares the rectangle barRect gives before and after a change and asks
 * Qt to repaint only the rows that differ. paintEvent then fills white, draws the clipped bar and
 * draws the nine tick marks.
 */
#include "monitor/views/ViewWidgets.h"

#include "platform/text/ShownText.h"

#include "monitor/views/ViewPictures.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace vx::monitor {

int twipsToPixels(double twips)
{
    // The result is rounded to the nearest pixel, then held to plus or minus one million, so an
    // extreme twips value still fits the int conversion.
    const double px = std::round(twips / vx::controls::kTwipsPerPixel);
    return int(std::clamp(px, -1.0e6, 1.0e6));
}

QToolButton* makeCloseButton(QWidget* window, const QString& family)
{
    auto* b = new QToolButton(window);
    b->setObjectName(QStringLiteral("btnClose"));
    b->setText(QStringLiteral("&Close"));
    b->setIcon(QIcon(QPixmap::fromImage(closeDoorPicture())));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont f(family);
    f.setPointSize(12);
    f.setBold(true);
    b->setFont(f);
    b->setAutoFillBackground(true);
    // The Button role colour shows only because autoFillBackground is on.
    QPalette p = b->palette();
    p.setColor(QPalette::Button, viewColor(ViewBgr::CloseButton));
    b->setPalette(p);
    // The arguments are left 120, top 120, width 855 and height 1215 twips, matching the banner's
    // top and height.
    vx::controls::placeTwips(b, 120, 120, 855, 1215);
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
                  Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(alignment);
    return l;
}

void setTextReadableOn(QWidget* widget, const QColor& back)
{
    // Comparing first avoids a setPalette call, and its repaint, when the text already has the
    // readable colour.
    const QColor text = vx::readableTextColor(back);
    if (widget->palette().color(QPalette::WindowText) == text)
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

QLabel* makeBanner(QWidget* window, const QString& title, const QString& family, int labelWidth, int labelHeight)
{
    // The banner is a borderless rectangular Lamp filled with the blue view colour. The caller
    // gets the white title label inside it, not the panel.
    auto* panel = new vx::controls::Lamp(window, vx::controls::Lamp::Shape::Rectangle);
    panel->setBorderVisible(false);
    panel->setFillColor(viewColor(ViewBgr::Blue));
    vx::controls::placeTwips(panel, 1080, 120, 3375, 1215);
    QLabel* l = makeLabel(panel, title, family, 20.25, true, Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    vx::controls::placeTwips(l, 120, 120, labelWidth, labelHeight);
    return l;
}

ScaleBox::ScaleBox(const std::array<double, 9>& ticks, QWidget* parent) : QWidget(parent), mTicks(ticks)
{
    // The box paints every pixel of each dirty area itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect ScaleBox::barRect() const
{
    // Clamped only here, for drawing: the state keeps the bar's true place.
    const int top = std::clamp(twipsToPixels(mTop), -1, height() + 1);
    // The sum is taken in double so mTop plus mHeight cannot overflow int. Clamping to -1 and
    // height()+1 keeps both edges just outside the box; for example, a top far above the box
    // becomes -1 and intersected trims it to row 0.
    const int bottom = std::clamp(twipsToPixels(double(mTop) + double(mHeight)), -1, height() + 1);
    // A zero or negative height gives an empty rectangle, meaning no bar is drawn.
    if (bottom <= top)
        return QRect();
    return QRect(0, top, width(), bottom - top).intersected(rect());
}

void ScaleBox::setBar(const QColor& colour, int topTwips, int heightTwips)
{
    const QRect before = barRect();
    // A colour change alters every bar pixel, so the union of the old and new rectangles is
    // repainted.
    const bool recolour = colour != mColour;
    mColour = colour;
    mTop = topTwips;
    mHeight = heightTwips;
    const QRect after = barRect();
    if (recolour) {
        update(before | after);
        return;
    }
    // The same rectangle and colour leave nothing to repaint.
    if (before == after)
        return;
    // Only the band between the old and the new edges changes.
    const int y0 = std::min(before.isEmpty() ? after.top() : before.top(), after.isEmpty() ? before.top() : after.top());
    const int y1 = std::max(before.isEmpty() ? after.bottom() : before.bottom(), after.isEmpty() ? before.bottom() : after.bottom());
    // With both bars visible, only the strip between the two tops and the strip between the two
    // bottoms change. For example, a top moving from row 40 to row 30 repaints rows 30 to 40, a
    // height of 11, because QRect::bottom is inclusive.
    if (!before.isEmpty() && !after.isEmpty()) {
        if (before.top() != after.top())
            update(QRect(0, std::min(before.top(), after.top()), width(), std::abs(before.top() - after.top()) + 1));
        if (before.bottom() != after.bottom())
            update(QRect(0, std::min(before.bottom(), after.bottom()), width(), std::abs(before.bottom() - after.bottom()) + 1));
        return;
    }
    // One bar is empty, so all rows of the remaining bar are repainted.
    update(QRect(0, y0, width(), y1 - y0 + 1));
}

void ScaleBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The dirty area is filled white, and the bar is then clipped to that same area.
    p.fillRect(event->rect(), Qt::white);
    const QRect bar = barRect();
    if (!bar.isEmpty())
        p.fillRect(bar & event->rect(), mColour);
    p.setPen(Qt::black);
    const int tickLength = vx::controls::twips(120);
    // Ticks are redrawn in every paint event at their twips heights, each from x 0 to one pixel
    // short of 120 twips.
    for (double t : mTicks) {
        const int y = twipsToPixels(t);
        p.drawLine(0, y, tickLength - 1, y);
    }
}

} // namespace vx::monitor
