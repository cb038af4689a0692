// A surface that draws nothing and keeps every primitive it is given, in order, for tests
// of what a picture is made of. Text extents are worked out by a fixed rule (each character
// half the font's pixel height wide, rounded up; the height is the pixel height), so that
// placements measured from them are exact and the same on every machine.
#pragma once

#include "platform/drawing/Surface.h"

#include <string>
#include <vector>

namespace vx::drawing {

struct Primitive {
    enum Kind { Line, FillRect, Ellipse, Text };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends; box corners; text position in x1, y1
    Pen pen;                            // lines and ellipses
    Color color;                        // fill colour; text colour
    Font font;                          // text
    std::string text;
};

class RecordingSurface : public Surface {
public:
    void setPen(const Pen& pen) override { m_pen = pen; }
    Pen pen() const override { return m_pen; }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void fillRect(const Box& box, Color color) override;
    void ellipse(const Box& box, Color fill) override;
    void setFont(const Font& font) override { m_font = font; }
    Font font() const override { return m_font; }
    void setTextColor(Color color) override { m_textColor = color; }
    Color textColor() const override { return m_textColor; }
    void textOut(int x, int y, std::string_view text) override;
    Size textExtent(std::string_view text) const override;

    const std::vector<Primitive>& primitives() const { return m_list; }
    void clear() { m_list.clear(); }

    // Convenience views for tests.
    std::vector<Primitive> lines() const { return only(Primitive::Line); }
    std::vector<Primitive> texts() const { return only(Primitive::Text); }
    std::vector<Primitive> fills() const { return only(Primitive::FillRect); }
    std::vector<Primitive> ellipses() const { return only(Primitive::Ellipse); }

private:
    std::vector<Primitive> only(Primitive::Kind kind) const;

    std::vector<Primitive> m_list;
    Pen m_pen;
    Font m_font;
    Color m_textColor = kBlack;
    int m_x = 0, m_y = 0;
};

} // namespace vx::drawing
