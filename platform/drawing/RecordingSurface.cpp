/*
 * Appends one Primitive per drawing call to m_list, copying the pen, colour and font current at
 * that moment, so later setter calls never alter recorded entries. moveTo only moves the position.
 */
#include "platform/drawing/RecordingSurface.h"

namespace vx::drawing {

void RecordingSurface::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void RecordingSurface::lineTo(int x, int y)
{
    // Both ends are kept exactly as given, without clamping.
    Primitive p;
    p.kind = Primitive::Line;
    p.x1 = m_x;
    p.y1 = m_y;
    p.x2 = x;
    p.y2 = y;
    p.pen = m_pen;
    m_list.push_back(std::move(p));
    m_x = x;
    m_y = y;
}

void RecordingSurface::fillRect(const Box& box, Color color)
{
    Primitive p;
    p.kind = Primitive::FillRect;
    p.x1 = box.left;
    p.y1 = box.top;
    p.x2 = box.right;
    p.y2 = box.bottom;
    p.color = color;
    m_list.push_back(std::move(p));
}

void RecordingSurface::ellipse(const Box& box, Color fill)
{
    Primitive p;
    p.kind = Primitive::Ellipse;
    p.x1 = box.left;
    p.y1 = box.top;
    p.x2 = box.right;
    p.y2 = box.bottom;
    p.pen = m_pen;
    p.color = fill;
    m_list.push_back(std::move(p));
}

void RecordingSurface::textOut(int x, int y, std::string_view text)
{
    Primitive p;
    p.kind = Primitive::Text;
    p.x1 = x;
    p.y1 = y;
    p.color = m_textColor;
    p.font = m_font;
    p.text = std::string(text);
    m_list.push_back(std::move(p));
}

Size RecordingSurface::textExtent(std::string_view text) const
{
    // Each character is (pixelHeight + 1) / 2 wide: 16 and 15 pixels both give 8, so "abc" in a
    // 15-pixel font measures 24 by 15.
    const int perChar = (m_font.pixelHeight + 1) / 2;
    return { static_cast<int>(text.size()) * perChar, m_font.pixelHeight };
}

std::vector<Primitive> RecordingSurface::only(Primitive::Kind kind) const
{
    std::vector<Primitive> out;
    for (const Primitive& p : m_list)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

} // namespace vx::drawing
