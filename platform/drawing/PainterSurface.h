// A surface that draws through QPainter onto whatever the painter paints (an image, a
// widget, a printer). Lines are drawn without anti-aliasing, like the rest of the pictures.
// Consecutive line-to calls are gathered into one polyline and handed to the painter when
// anything else is drawn, the pen or the position changes, flush() is called or the
// surface ends: thousands of short segments cost one painter call. When the painter paints
// straight onto a 32-bit image without transform or clipping, vertical and horizontal
// lines of a one-pixel solid pen are written into the image directly (the same pixels,
// both ends included, as the painter draws them), which dense curves are made of.
#pragma once

#include "platform/drawing/Surface.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPolygon>

class QPainter;

namespace vx::drawing {

class PainterSurface : public Surface {
public:
    // The painter stays the caller's; the surface changes its pen, brush and font.
    explicit PainterSurface(QPainter& painter);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // Hands the gathered lines to the painter (before the painter is used directly).
    void flush();

    void setPen(const Pen& pen) override;
    Pen pen() const override { return m_pen; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void fillRect(const Box& box, Color color) override;
    void ellipse(const Box& box, Color fill) override;
    void setFont(const Font& font) override;
    Font font() const override { return m_font; }
    void setTextColor(Color color) override { m_textColor = color; }
    Color textColor() const override { return m_textColor; }
    void textOut(int x, int y, std::string_view text) override;
    Size textExtent(std::string_view text) const override;

    // The Qt pen and font a pen or a font stands for.
    static QPen qtPen(const Pen& pen);
    static QFont qtFont(const Font& font);

private:
    QPainter& m_painter;
    Pen m_pen;
    Font m_font;
    QFont m_qfont;
    Color m_textColor = kBlack;
    int m_x = 0, m_y = 0;
    QPolygon m_polyline;
    QImage* m_image = nullptr; // the image the painter paints on, when pixels may be written directly
    bool directLines() const;
    void span(int x1, int y1, int x2, int y2);
};

} // namespace vx::drawing
