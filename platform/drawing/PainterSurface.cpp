/*
 * Carries the surface calls onto a caller's QPainter, turning pens and fonts into Qt ones and
 * passing every coordinate through clampCoordinate. A line-to either joins m_polyline, or, when
 * directLines() holds, is written straight into the painter's 32-bit image by span(). flush()
 * hands m_polyline to the painter before any other drawing, pen change or move, and when the
 * surface is destroyed. Drawing and measuring text share one decoding.
 */
#include "platform/drawing/PainterSurface.h"

#include "platform/text/ByteText.h"
#include "platform/text/StandInFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vx::drawing {

namespace {

QColor qtColor(Color c)
{
    return QColor(c.r, c.g, c.b);
}

QString textOf(std::string_view text)
{
    // Names and units come from the recorders' files in code page 949; drawing and
    // measuring both go through this one decoding, so a text is placed by the width it
    // is drawn with.
    return displayFromCp949(text);
}

} // namespace

PainterSurface::PainterSurface(QPainter& painter)
    : m_painter(painter)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setPen(qtPen(m_pen));
    m_qfont = qtFont(m_font);
    QPaintDevice* device = m_painter.device();
    // Only these 32-bit formats are kept, because span() stores one QRgb per pixel at bytesPerLine
    // strides; any other device leaves m_image null and every line goes through the painter.
    if (device && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        const QImage::Format f = image->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)
            m_image = image;
    }
}

bool PainterSurface::directLines() const
{
    // Checked at every line, because the caller may give the painter clipping, a transform,
    // another composition mode or an opacity between calls, and direct writes honour none of
    // these.
    return m_image && m_pen.width <= 1 && m_pen.style == PenStyle::Solid && !m_painter.hasClipping()
           && m_painter.transform().isIdentity() && m_painter.compositionMode() == QPainter::CompositionMode_SourceOver
           && m_painter.opacity() == 1.0;
}

void PainterSurface::span(int x1, int y1, int x2, int y2)
{
    const QRgb rgb = qRgb(m_pen.color.r, m_pen.color.g, m_pen.color.b);
    const int w = m_image->width(), h = m_image->height();
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    auto put = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
    };
    if (x1 == x2) {
        if (x1 < 0 || x1 >= w)
            return;
        // The line is cut to rows 0..h-1 before the loop, so a line from y = -500 to 40000 writes
        // at most h pixels.
        const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), h - 1);
        for (int y = top; y <= bottom; ++y)
            reinterpret_cast<QRgb*>(bits + y * stride)[x1] = rgb;
        return;
    }
    if (y1 == y2) {
        if (y1 < 0 || y1 >= h)
            return;
        const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), w - 1);
        QRgb* line = reinterpret_cast<QRgb*>(bits + y1 * stride);
        for (int x = left; x <= right; ++x)
            line[x] = rgb;
        return;
    }
    // Any other line, both ends included (Bresenham): the coordinate along the longer axis
    // moves by one at each step k, the other by ceil((2·k·minor − major) / (2·major)),
    // which is where the step-by-step error term puts it. Only the steps whose longer-axis
    // coordinate lies on the image are worked out, so that a line reaching far beyond the
    // image (a curve value at the coordinate band's edge) costs no more than the pixels it
    // can touch.
    const long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = std::llabs(static_cast<long long>(y2) - y1);
    const bool steep = dy >= dx;
    const long long major = steep ? dy : dx, minor = steep ? dx : dy;
    const int majorFrom = steep ? y1 : x1, minorFrom = steep ? x1 : y1;
    const int majorStep = (steep ? y1 < y2 : x1 < x2) ? 1 : -1, minorStep = (steep ? x1 < x2 : y1 < y2) ? 1 : -1;
    const long long majorSize = steep ? h : w;
    long long kFrom = 0, kTo = major;
    // kFrom and kTo keep along inside the image. A line rising from majorFrom -5 starts at k = 5
    // (along 0). A line falling from 30000 on a 100-pixel side starts at k = 29901 (along 99).
    if (majorStep > 0) {
        kFrom = std::max(kFrom, -static_cast<long long>(majorFrom));
        kTo = std::min(kTo, majorSize - 1 - majorFrom);
    } else {
        kFrom = std::max(kFrom, static_cast<long long>(majorFrom) - (majorSize - 1));
        kTo = std::min(kTo, static_cast<long long>(majorFrom));
    }
    // Example, (0,0) to (4,2): major 4, minor 2, b 8. For k = 0..4, a is -4, 0, 4, 8, 12 and the
    // offsets are 0, 0, 1, 1, 2, giving pixels (0,0), (1,0), (2,1), (3,1), (4,2).
    for (long long k = kFrom; k <= kTo; ++k) {
        const long long a = 2 * k * minor - major, b = 2 * major;
        // For negative a, the negated truncated quotient rounds toward zero, which for negatives
        // is also the ceiling; a = -4 with b = 8 gives 0.
        const long long offset = a >= 0 ? (a + b - 1) / b : -(-a / b);
        const int along = majorFrom + static_cast<int>(majorStep * k);
        const int across = minorFrom + static_cast<int>(minorStep * offset);
        if (steep)
            put(across, along);
        else
            put(along, across);
    }
}

PainterSurface::~PainterSurface()
{
    flush();
}

void PainterSurface::flush()
{
    // A single point draws nothing, and clearing ends the run either way.
    if (m_polyline.size() >= 2)
        m_painter.drawPolyline(m_polyline);
    m_polyline.clear();
}

QPen PainterSurface::qtPen(const Pen& pen)
{
    QPen p(qtColor(pen.color));
    switch (pen.style) {
    case PenStyle::Solid: p.setStyle(Qt::SolidLine); break;
    case PenStyle::Dash: p.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: p.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    case PenStyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    }
    // Widths of 1, 0 or less all give a cosmetic one-pixel pen with square caps.
    if (pen.width <= 1) {
        p.setWidth(1);
        p.setCosmetic(true);
        p.setCapStyle(Qt::SquareCap);
    } else {
        // A wide pen has round ends and joins, as geometric pens have by default.
        p.setWidth(pen.width);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QFont PainterSurface::qtFont(const Font& font)
{
    QFont f = standInFont(QString::fromStdString(font.face));
    // Heights below 1 become 1, the least QFont::setPixelSize accepts.
    f.setPixelSize(font.pixelHeight > 0 ? font.pixelHeight : 1);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void PainterSurface::setPen(const Pen& pen)
{
    // Gathered lines are drawn with whatever pen the painter holds at flush time, so they must go
    // out before the new pen is set.
    flush();
    m_pen = pen;
    m_painter.setPen(qtPen(pen));
}

void PainterSurface::moveTo(int x, int y)
{
    // A move ends the run, so the next line-to starts a new polyline from here.
    flush();
    m_x = clampCoordinate(x);
    m_y = clampCoordinate(y);
}

void PainterSurface::lineTo(int x, int y)
{
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    if (directLines()) {
        // Lines gathered earlier are drawn first, so both paths keep the order in which lines were
        // given.
        flush();
        span(m_x, m_y, x, y);
        m_x = x;
        m_y = y;
        return;
    }
    if (m_polyline.isEmpty())
        m_polyline << QPoint(m_x, m_y);
    m_polyline << QPoint(x, y);
    m_x = x;
    m_y = y;
}

void PainterSurface::fillRect(const Box& box, Color color)
{
    flush();
    const int l = clampCoordinate(box.left), t = clampCoordinate(box.top);
    const int r = clampCoordinate(box.right), b = clampCoordinate(box.bottom);
    if (r > l && b > t)
        m_painter.fillRect(QRect(l, t, r - l, b - t), qtColor(color));
}

void PainterSurface::ellipse(const Box& box, Color fill)
{
    flush();
    const int l = clampCoordinate(box.left), t = clampCoordinate(box.top);
    const int r = clampCoordinate(box.right), b = clampCoordinate(box.bottom);
    if (r - l < 1 || b - t < 1)
        return;
    const QBrush old = m_painter.brush();
    m_painter.setBrush(qtColor(fill));
    // The rectangle is one pixel smaller each way than the box: (0, 0, 10, 6) gives QRect(0, 0, 9,
    // 5). Neither size is ever negative, since r - l and b - t are at least 1 here.
    m_painter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    m_painter.setBrush(old);
}

void PainterSurface::setFont(const Font& font)
{
    m_font = font;
    m_qfont = qtFont(font);
}

void PainterSurface::textOut(int x, int y, std::string_view text)
{
    flush();
    // The text colour is set as the painter's pen, so the line pen is saved and put back
    // afterwards.
    const QPen old = m_painter.pen();
    m_painter.setFont(m_qfont);
    m_painter.setPen(qtColor(m_textColor));
    const QFontMetrics fm(m_qfont);
    // drawText puts the baseline at the point; adding the ascent puts the text's top at y.
    m_painter.drawText(QPoint(clampCoordinate(x), clampCoordinate(y + fm.ascent())), textOf(text));
    m_painter.setPen(old);
}

Size PainterSurface::textExtent(std::string_view text) const
{
    const QFontMetrics fm(m_qfont);
    return { fm.horizontalAdvance(textOf(text)), fm.height() };
}

} // namespace vx::drawing
