#include "platform/drawing/PainterSurface.h"

#include <QFontMetrics>
#include <QPainter>

namespace vx::drawing {

namespace {

QColor qtColor(Color c)
{
    return QColor(c.r, c.g, c.b);
}

QString textOf(std::string_view text)
{
    // The picture's texts are plain ASCII (names, units and numbers); other bytes are
    // shown as Latin-1 rather than dropped.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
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
    QFont f(QString::fromStdString(font.face));
    f.setPixelSize(font.pixelHeight > 0 ? font.pixelHeight : 1);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void PainterSurface::setPen(const Pen& pen)
{
    m_pen = pen;
    m_painter.setPen(qtPen(pen));
}

void PainterSurface::moveTo(int x, int y)
{
    m_x = clampCoordinate(x);
    m_y = clampCoordinate(y);
}

void PainterSurface::lineTo(int x, int y)
{
    x = clampCoordinate(x);
    y = clampCoordinate(y);
    m_painter.drawLine(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void PainterSurface::fillRect(const Box& box, Color color)
{
    const int l = clampCoordinate(box.left), t = clampCoordinate(box.top);
    const int r = clampCoordinate(box.right), b = clampCoordinate(box.bottom);
    if (r > l && b > t)
        m_painter.fillRect(QRect(l, t, r - l, b - t), qtColor(color));
}

void PainterSurface::ellipse(const Box& box, Color fill)
{
    const int l = clampCoordinate(box.left), t = clampCoordinate(box.top);
    const int r = clampCoordinate(box.right), b = clampCoordinate(box.bottom);
    if (r - l < 1 || b - t < 1)
        return;
    const QBrush old = m_painter.brush();
    m_painter.setBrush(qtColor(fill));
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
    const QPen old = m_painter.pen();
    m_painter.setFont(m_qfont);
    m_painter.setPen(qtColor(m_textColor));
    const QFontMetrics fm(m_qfont);
    m_painter.drawText(QPoint(clampCoordinate(x), clampCoordinate(y + fm.ascent())), textOf(text));
    m_painter.setPen(old);
}

Size PainterSurface::textExtent(std::string_view text) const
{
    const QFontMetrics fm(m_qfont);
    return { fm.horizontalAdvance(textOf(text)), fm.height() };
}

} // namespace vx::drawing
