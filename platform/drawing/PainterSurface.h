// A surface that draws through QPainter onto whatever the painter paints (an image, a
// widget, a printer). Lines are drawn without anti-aliasing, like the rest of the pictures.
#pragma once

#include "platform/drawing/Surface.h"

#include <QFont>
#include <QPen>

class QPainter;

namespace vx::drawing {

class PainterSurface : public Surface {
public:
    // The painter stays the caller's; the surface changes its pen, brush and font.
    explicit PainterSurface(QPainter& painter);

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
};

} // namespace vx::drawing
