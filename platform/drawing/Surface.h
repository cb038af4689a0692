// A drawing surface with the few primitives the graph pictures are made of: a current
// position with move-to / line-to, pens by style, width and colour, filled rectangles,
// ellipses, and text in a font chosen by face and pixel height.
//
// Two surfaces exist: PainterSurface draws through QPainter; RecordingSurface keeps the
// primitives in a list, so that layouts, axes, labels and curves are checked without pixels.
// Coordinates are device pixels, x to the right and y downward.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace vx::drawing {

// 24-bit colour with red, green and blue as separate bytes.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;

    // From a COLORREF value: red in the low byte.
    static constexpr Color fromColorRef(std::uint32_t v)
    {
        return { std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF), std::uint8_t((v >> 16) & 0xFF) };
    }
    constexpr std::uint32_t colorRef() const { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }
};

inline constexpr Color kBlack {0, 0, 0};
inline constexpr Color kWhite {255, 255, 255};

// Pen styles by their codes (0 solid .. 4 dash-dot-dot).
enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;          // pixels; 1 is a cosmetic one-pixel pen
    Color color = kBlack;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Font {
    std::string face = "System";
    int pixelHeight = 16;
    friend bool operator==(const Font&, const Font&) = default;
};

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Rectangle with the right and bottom edges excluded (a fill of (0, 0, 10, 5) covers
// 10 by 5 pixels).
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// A double turned into an integer between lo and hi: cut toward zero, anything beyond
// either end (infinities included) held at that end, not-a-number at lo. Every double of
// the graphs that becomes an integer (pixels, scroll positions, whole seconds, page
// counts) goes through here: the scales are free texts, and "1e308" or "inf" give steps
// and positions that no integer holds, whose plain conversion would be undefined.
template <class I>
constexpr I truncateInto(double v, I lo = std::numeric_limits<I>::min(), I hi = std::numeric_limits<I>::max())
{
    static_assert(std::is_integral_v<I>);
    if (!(v > static_cast<double>(lo))) // also not-a-number
        return lo;
    if (!(v < static_cast<double>(hi)))
        return hi;
    return static_cast<I>(v);
}

// Coordinates handed to a surface are kept inside this band, so that a wild value can
// never overflow a device's own arithmetic.
inline constexpr int kCoordinateLimit = 30000;
// A double turned into a pixel coordinate: cut toward zero, not-a-number and anything
// beyond the band held at the band's edge (not-a-number at the negative edge).
int toCoordinate(double v);
inline int clampCoordinate(long long v)
{
    return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : int(v);
}

class Surface {
public:
    virtual ~Surface() = default;

    // The pen that lines and ellipse outlines are drawn with. A fresh surface has a solid
    // black one-pixel pen, a black text colour and the font "System" of 16 pixels.
    virtual void setPen(const Pen& pen) = 0;
    virtual Pen pen() const = 0;
    virtual void moveTo(int x, int y) = 0;
    // A line from the current position to (x, y), both ends drawn; (x, y) becomes current.
    virtual void lineTo(int x, int y) = 0;
    // Fills the box (right and bottom excluded) with the colour; the pen is not used.
    virtual void fillRect(const Box& box, Color color) = 0;
    // An ellipse inside the box (right and bottom excluded), outlined with the current pen
    // and filled with the colour.
    virtual void ellipse(const Box& box, Color fill) = 0;

    virtual void setFont(const Font& font) = 0;
    virtual Font font() const = 0;
    virtual void setTextColor(Color color) = 0;
    virtual Color textColor() const = 0;
    // Text with its top-left corner at (x, y), on a transparent background. Texts are
    // bytes of code page 949, the recorders' own (plain ASCII is the same in it).
    virtual void textOut(int x, int y, std::string_view text) = 0;
    // Width and height of the text in the current font.
    virtual Size textExtent(std::string_view text) const = 0;
};

} // namespace vx::drawing
