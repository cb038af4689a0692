/*
 * Keeps a trend surface's drawing in an RGB32 back buffer and shows it with the grid drawn on top.
 * Lines of one colour queue in mPending and are rasterised into the image by hand when the colour
 * changes, before any text, and at flush or paint time. Text goes through a QPainter on the image
 * that is created on first use and dropped before pixels are written directly or the image is
 * shown. Each drawing call widens mDirty, and flush() repaints only that rectangle, while clear()
 * marks the whole image dirty.
 */
#include "monitor/views/trend/TrendSurface.h"

#include "platform/controls/Twips.h"
#include "platform/grid/Grid.h"
#include "platform/text/StandInFont.h"

#include <QLabel>
#include <QPaintEvent>

#include <cstdlib>
#include <utility>

namespace vx::monitor {

using vx::controls::twips;

namespace {

QColor colourOf(std::uint32_t bgr) { return vx::Grid::toQColor(bgr); }

// Converts twips to whole pixels with std::lround, so halves round away from zero; at 15 twips a
// pixel, 22.5 twips give 2 pixels.
int px(double twipsValue) { return int(std::lround(twipsValue / vx::controls::kTwipsPerPixel)); }

} // namespace

TrendSurface::TrendSurface(const TrendMember& member, QWidget* viewport)
    : QWidget(viewport)
    , mImage(twips(kTrendSurfaceWidth), twips(kTrendSurfaceHeight), QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("picGraph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    vx::controls::placeTwips(this, 0, 0, kTrendSurfaceWidth, kTrendSurfaceHeight);
    mImage.fill(Qt::black);

    // Nine horizontal lines split the height into ten equal bands; the positions stay in
    // fractional twips and are rounded to pixels only when painted.
    for (int k = 0; k < 9; ++k)
        lineRowY[k] = float(kTrendSurfaceHeight) / 10.0f * float(k + 1);
    // Six vertical lines start at the member's gridX0 and step by its division.
    for (int k = 0; k < 6; ++k)
        lineColX[k] = member.gridX0 + member.division * k;

    QFont font = vx::standInFont(QStringLiteral("Tahoma"));
    font.setPointSizeF(9);
    font.setBold(true);
    for (int k = 0; k < kTrendTimeLabels; ++k) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblGTime%1").arg(k));
        label->setFont(font);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colourOf(0x808080));
        label->setPalette(p);
        // Each time label sits 105 twips right of the grid line with the same index, 6960 twips
        // down the surface.
        vx::controls::placeTwips(label, member.gridX0 + 105 + member.division * k, 6960, 855, 255);
        lblGTime[k] = label;
    }
}

TrendSurface::~TrendSurface() = default;

// Created on first use so that successive texts share one painter; every path that writes pixels
// directly or reads the image for display resets it first.
QPainter& TrendSurface::painter()
{
    if (!mPainter) {
        mPainter = std::make_unique<QPainter>(&mImage);
        // The painter draws in the widget's font.
        mPainter->setFont(font());
    }
    return *mPainter;
}

void TrendSurface::setBackground(bool white)
{
    // A new back colour erases what was drawn, as on any picture box; a redraw follows
    // when there is a trend to draw.
    mWhite = white;
    clear();
    // The viewport takes the same colour, so any part of it the surface does not cover matches the
    // new background.
    if (auto* viewport = parentWidget()) {
        QPalette p = viewport->palette();
        p.setColor(QPalette::Window, white ? Qt::white : Qt::black);
        viewport->setPalette(p);
        viewport->setAutoFillBackground(true);
    }
}

void TrendSurface::drawPending()
{
    if (mPending.isEmpty())
        return;
    // One-pixel lines straight into the back buffer: a redraw puts thousands of short
    // segments, which a general-purpose painter takes several times longer for.
    mPainter.reset();
    const QRgb rgb = colourOf(mPendingColour).rgb();
    const int w = mImage.width();
    const int h = mImage.height();
    uchar* bits = mImage.bits();
    const qsizetype bpl = mImage.bytesPerLine();
    for (const QLine& l : std::as_const(mPending)) {
        int x0 = l.x1(), y0 = l.y1();
        const int x1 = l.x2(), y1 = l.y2();
        // A segment with both ends beyond the same edge cannot touch the image and is skipped; any
        // other segment is walked in full and clipped pixel by pixel below.
        if ((x0 < 0 && x1 < 0) || (x0 >= w && x1 >= w) || (y0 < 0 && y1 < 0) || (y0 >= h && y1 >= h))
            continue;
        // Integer Bresenham with one error term for both axes, where dy is kept negative; from
        // (0,0) to (3,1) it sets (0,0), (1,0), (2,1), (3,1).
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h)
                reinterpret_cast<QRgb*>(bits + y0 * bpl)[x0] = rgb;
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    mPending.clear();
}

void TrendSurface::clear()
{
    mPending.clear(); // cleared before it was ever shown
    mPainter.reset();
    // The fill follows mWhite, so setBackground decides what clear() erases to.
    mImage.fill(mWhite ? Qt::white : Qt::black);
    // With the whole image dirty, line() stops widening the rectangle until the next flush.
    mDirty = mImage.rect();
}

void TrendSurface::line(int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    // The queue holds one colour only, so a new colour first pushes out the waiting batch.
    if (colour != mPendingColour)
        drawPending();
    mPendingColour = colour;
    const QPoint a(px(x1), px(y1));
    const QPoint b(px(x2), px(y2));
    mPending.append(QLine(a, b));
    // The segment's box is widened by a pixel on each side before it joins the dirty region.
    if (mDirty != mImage.rect())
        mDirty |= QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
}

void TrendSurface::text(int x, int y, const QString& text, std::uint32_t colour)
{
    // Queued lines go out first so that the text lies over them, as the call order asks.
    drawPending();
    QPainter& p = painter();
    p.setPen(colourOf(colour));
    // The rectangle is the text's single-line size at its top-left point; the same rectangle is
    // marked dirty.
    const QRect r(QPoint(px(x), px(y)), p.fontMetrics().size(Qt::TextSingleLine, text));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
    mDirty |= r;
}

void TrendSurface::setLeft(int leftTwips)
{
    mLeftTwips = leftTwips;
    // Only the widget moves; the image keeps its pixels, so scrolling needs no redraw.
    move(px(leftTwips), 0);
}

void TrendSurface::setTimeLabels(const std::array<QString, kTrendTimeLabels>& captions)
{
    // A caption is set only when it differs, so an unchanged tick does not repaint the labels.
    for (int k = 0; k < kTrendTimeLabels; ++k)
        if (lblGTime[k]->text() != captions[k])
            lblGTime[k]->setText(captions[k]);
}

void TrendSurface::flush()
{
    drawPending();
    // The painter is ended so that the image is complete before the repaint reads it.
    mPainter.reset();
    if (!mDirty.isEmpty())
        update(mDirty);
    // The next batch starts with nothing dirty.
    mDirty = QRect();
}

void TrendSurface::paintEvent(QPaintEvent* event)
{
    drawPending(); // a batch not yet flushed still shows
    mPainter.reset();
    QPainter p(this);
    const QRect r = event->rect();
    // Widget and image share coordinates, so only the exposed rectangle of the buffer is copied.
    p.drawImage(r, mImage, r);
    // The grid lies over the traces.
    p.setPen(QPen(colourOf(kGridColour), 0));
    for (double y : lineRowY) {
        const int yy = px(y);
        // A grid line is painted only where it falls inside the exposed rectangle.
        if (yy >= r.top() && yy <= r.bottom())
            p.drawLine(r.left(), yy, r.right(), yy);
    }
    for (int k = 0; k < 6; ++k) {
        const int xx = px(lineColX[k]);
        if (xx >= r.left() && xx <= r.right())
            p.drawLine(xx, px(0), xx, px(k == 5 ? 7200 : 7560));
    }
}

} // namespace vx::monitor
