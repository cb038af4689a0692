/*
 * Prints text, lines, boxes, check boxes and bitmaps on a QPainter for one page. CPage keeps the
 * drawing state in a single PrintContext holding edges, font, flags, colours, text and the last
 * text extent. Each call converts inch positions to units with rowUnits and columnUnits, writes
 * the context, and hands it to CPrinter, which draws and records where the text ended. Calls
 * needing a temporary edge or style push the context with saveContext and pop it afterwards, and
 * m_nLastRight, kept outside the context, carries the continuation column across them.
 * CPrintRegion fills a rectangle when created, and region calls then offset positions by its inner
 * origin and clip them to its right and bottom. Units are device pixels, or a 1000 by 1000 window
 * when the page is scaled.
 */
#include "viewer/app/print/Page.h"

#include "platform/text/NumberText.h"
#include "viewer/app/print/DibFile.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace vx::viewer::print {

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Truncation of a non-negative double to int without undefined conversions.
int truncUnits(double v) {
    // NaN and negative values both give 0, because the test is written so NaN fails it.
    if (!(v > 0))
        return 0;
    // Values past INT_MAX clamp instead of overflowing the conversion.
    if (v >= 2147483647.0)
        return 2147483647;
    return static_cast<int>(v);
}

Qt::PenStyle lineStyleOf(unsigned style) {
    // The first matching bit wins in this order, and no bit means solid.
    if (style & LS_DASH)
        return Qt::DashLine;
    if (style & LS_DOT)
        return Qt::DotLine;
    if (style & LS_DASHDOT)
        return Qt::DashDotLine;
    if (style & LS_DASHDOTDOT)
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

Qt::PenStyle boxStyleOf(unsigned style) {
    // Boxes take only dash or dot. Other style bits draw solid.
    if (style & LS_DASH)
        return Qt::DashLine;
    if (style & LS_DOT)
        return Qt::DotLine;
    return Qt::SolidLine;
}

int qtTextFlags(unsigned flags) {
    int f = 0;
    // PF_CENTER wins over PF_RIGHT, and left is the default.
    if (flags & PF_CENTER)
        f |= Qt::AlignHCenter;
    else if (flags & PF_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    f |= (flags & PF_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (flags & PF_EXPANDTABS)
        f |= Qt::TextExpandTabs;
    if (flags & PF_NOCLIP)
        f |= Qt::TextDontClip;
    // Text wraps at word boundaries unless single-line is asked for.
    f |= (flags & PF_SINGLELINE) ? Qt::TextSingleLine : Qt::TextWordWrap;
    return f;
}

// Plain mapping draws in device pixels; the scaled one goes through the painter's
// window/viewport. Text is always laid out in device pixels so its size follows the device.
struct DeviceScope {
    // The transform is captured before it is reset, so rectangles in page units can still be
    // mapped to device pixels. save and restore put the painter back when the scope ends, even on
    // early return.
    explicit DeviceScope(QPainter* p) : painter(p), toDevice(p->combinedTransform()) {
        painter->save();
        painter->setViewTransformEnabled(false);
        painter->setWorldTransform(QTransform());
    }
    ~DeviceScope() { painter->restore(); }
    QRect toDev(const QRect& r) const { return toDevice.mapRect(r); }
    QRect fromDev(const QRect& r) const { return toDevice.inverted().mapRect(r); }
    QPainter* painter;
    QTransform toDevice;
};

// Takes exclusive right and bottom edges, since QRect's corner points are inclusive: l = 10, r =
// 20 gives width 10.
QRect ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

} // namespace

QBrush fillBrush(unsigned fill) {
    // When several fill bits are set, gray wins, then light gray, dark gray and black.
    if (fill & FILL_GRAY)
        return QBrush(QColor(128, 128, 128));
    if (fill & FILL_LTGRAY)
        return QBrush(QColor(192, 192, 192));
    if (fill & FILL_DKGRAY)
        return QBrush(QColor(64, 64, 64));
    if (fill & FILL_BLACK)
        return QBrush(Qt::black);
    return QBrush(Qt::NoBrush);
}

QFont contextFont(const PrintContext& ctx, int pixelsPerInchY) {
    QFont font(ctx.strFontName);
    font.setStyleHint(QFont::SansSerif);
    // Points become device pixels at the device's vertical resolution: 12 pt at 600 dpi gives 100
    // px. The result is kept between 1 and 100000.
    const long px = std::lround(static_cast<double>(ctx.nPointSize) * pixelsPerInchY / 72.0);
    font.setPixelSize(static_cast<int>(std::clamp<long>(px, 1, 100000)));
    font.setWeight((ctx.uFlags & PF_BOLD) ? QFont::Bold : QFont::Normal);
    font.setItalic(ctx.uFlags & PF_ITALIC);
    font.setUnderline(ctx.uFlags & PF_UNDERLINE);
    font.setStrikeOut(ctx.uFlags & PF_STRIKEOUT);
    return font;
}

// ---- CPrinter ----

void CPrinter::textBlock(PrintContext& ctx, bool draw) {
    // Empty text or no painter leaves every extent field of the context unchanged.
    if (ctx.strText.isEmpty() || ctx.pDC == nullptr)
        return;
    const int off = ctx.nOffsetX;
    int l = ctx.left + off;
    int t = ctx.top;
    // The right edge may go no farther than the offset in from the page width, so shifted text
    // stays on the page.
    int r = std::min(ctx.right + off, ctx.nWidthUnits - off);
    int b = ctx.bottom;

    DeviceScope dev(ctx.pDC);
    QPainter* p = ctx.pDC;
    const QFont font = contextFont(ctx, m_page.pixelsY());
    const QFontMetrics fm(font, p->device());
    const int flags = qtTextFlags(ctx.uFlags);

    QRect rect = dev.toDev(ltrb(l, t, r, b));
    // With both right and bottom at 0, the rectangle shrinks to the unwrapped text's size, from
    // the given top-left.
    if (ctx.right == 0 && ctx.bottom == 0) {
        const QRect calc = fm.boundingRect(QRect(rect.topLeft(), QSize(0, 0)), flags & ~Qt::TextWordWrap,
                                           ctx.strText);
        rect = QRect(rect.topLeft(), calc.size());
    }

    if (draw) {
        p->setFont(font);
        QColor textColor = ctx.textColor;
        bool transparent = ctx.transparentBackground;
        if (ctx.uFlags & PF_BOXED) {
            // A light gray, dark gray or black fill forces a transparent text background so the
            // fill shows through. Dark fills also switch the text to white.
            if (ctx.uFillFlags & (FILL_LTGRAY | FILL_DKGRAY | FILL_BLACK))
                transparent = true;
            if (ctx.uFillFlags & (FILL_DKGRAY | FILL_BLACK))
                textColor = Qt::white;
            p->setBrush(fillBrush(ctx.uFillFlags));
            p->setPen(QPen(Qt::black, 1));
            // The frame reaches a tenth of the offset left and a twentieth above the text
            // rectangle. The -1 adjustment keeps the outline inside the rectangle's pixels.
            const QRect box = dev.toDev(ltrb(l - off / 10, t - off / 20, r, b));
            p->drawRect(box.adjusted(0, 0, -1, -1));
        }
        p->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
        p->setBackground(QBrush(Qt::white));
        p->setPen(textColor);
        p->drawText(rect, flags, ctx.strText);
    }

    // The extent starts at the rectangle's left and top and ends where the text ends.
    const QRect laid = fm.boundingRect(rect, flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter),
                                       ctx.strText);
    const QRect ext = dev.fromDev(QRect(rect.topLeft(), laid.size()));
    ctx.nLastHeight = ext.height();
    ctx.rcLastLeft = ext.left();
    ctx.rcLastTop = ext.top();
    ctx.rcLastRight = ext.left() + ext.width();
    ctx.rcLastBottom = ext.top() + ext.height();
    ctx.nLastRight = ctx.rcLastRight;
    // Font metrics are updated only when drawing, so MeasureText leaves them as the last drawn
    // text set them.
    if (draw && ctx.pTextMetrics != nullptr) {
        ctx.pTextMetrics->height = fm.height();
        ctx.pTextMetrics->maxCharWidth = fm.maxWidth();
        ctx.pTextMetrics->aveCharWidth = fm.averageCharWidth();
    }
}

void CPrinter::MeasureText(PrintContext& ctx) { textBlock(ctx, false); }

void CPrinter::DrawTextBlock(PrintContext& ctx) { textBlock(ctx, true); }

void CPrinter::DrawLine(PrintContext& ctx, int penWidth) {
    if (ctx.pDC == nullptr)
        return;
    QPainter* p = ctx.pDC;
    p->save();
    // A negative width becomes 0. Unlike text, lines draw in the painter's current page units, and
    // the horizontal offset is added to both ends.
    p->setPen(QPen(ctx.textColor, std::max(0, penWidth), lineStyleOf(ctx.uLineStyle)));
    p->drawLine(ctx.left + ctx.nOffsetX, ctx.top, ctx.right + ctx.nOffsetX, ctx.bottom);
    p->restore();
}

void CPrinter::DrawBox(PrintContext& ctx, int penWidth) {
    if (ctx.pDC == nullptr)
        return;
    QPainter* p = ctx.pDC;
    p->save();
    p->setBrush(fillBrush(ctx.uFillFlags));
    p->setPen(QPen(ctx.textColor, std::max(0, penWidth), boxStyleOf(ctx.uLineStyle)));
    const int o = ctx.nOffsetX;
    // Drawn as a closed polygon, so the outline is filled with the fill brush of the context.
    p->drawPolygon(QPolygon({QPoint(ctx.left + o, ctx.top), QPoint(ctx.right + o, ctx.top),
                             QPoint(ctx.right + o, ctx.bottom), QPoint(ctx.left + o, ctx.bottom)}));
    p->restore();
}

void CPrinter::FillBox(PrintContext& ctx) {
    if (ctx.pDC == nullptr)
        return;
    const QBrush brush = fillBrush(ctx.uFillFlags);
    // With no fill bit, nothing is painted.
    if (brush.style() == Qt::NoBrush)
        return;
    ctx.pDC->fillRect(ltrb(ctx.left + ctx.nOffsetX, ctx.top, ctx.right + ctx.nOffsetX, ctx.bottom), brush);
}

// ---- CPage ----

CPage::CPage(int left, int top, int right, int bottom, QPainter* painter, int mapMode, int orientation)
    : m_printer(*this), m_nOrientation(orientation) {
    // mapMode 8 selects the scaled mapping, in which a 1000 by 1000 window is stretched over the
    // viewport built from the given edges.
    m_scaled = mapMode == 8;
    if (painter != nullptr && painter->device() != nullptr) {
        m_nPixelsX = std::max(1, painter->device()->logicalDpiX());
        m_nPixelsY = std::max(1, painter->device()->logicalDpiY());
    }
    m_ctx.pDC = painter;
    if (m_scaled) {
        if (painter != nullptr) {
            painter->setWindow(0, 0, 1000, 1000);
            painter->setViewport(left, top, right, bottom);
        }
        m_ctx.left = 0;
        m_ctx.top = 0;
        m_ctx.right = 1000;
        m_ctx.bottom = 1000;
        m_ctx.nWidthUnits = 1000;
        m_ctx.nHeightUnits = 1000;
    } else {
        m_ctx.left = left;
        m_ctx.top = top;
        m_ctx.right = right;
        m_ctx.bottom = bottom;
        m_ctx.nWidthUnits = right;
        m_ctx.nHeightUnits = bottom;
    }
    // Page size in inches is the right and bottom edges over the device resolution, in both
    // mappings.
    m_dPageWidthIn = static_cast<double>(right) / m_nPixelsX;
    m_dPageHeightIn = static_cast<double>(bottom) / m_nPixelsY;
    m_ctx.pTextMetrics = &m_tmLast;

    double excess = 0;
    // Orientation 2 starts offsetting above 10.9 inches and centres a 10.5-inch layout. Other
    // orientations centre an 8-inch layout. An 8.5-inch page at 600 dpi gives 300 units of excess,
    // so an offset of 150.
    if (m_nOrientation == 2) {
        if (m_dPageWidthIn > 10.9)
            excess = m_dPageWidthIn - 10.5;
    } else if (m_dPageWidthIn > 8.0) {
        excess = m_dPageWidthIn - 8.0;
    }
    m_ctx.nOffsetX = columnUnits(excess) / 2;
}

CPage::~CPage() = default;

int CPage::rowUnits(double inches) const {
    if (!(inches > 0))
        return 0;
    if (m_scaled)
        return truncUnits(inches / (m_dPageHeightIn / 1000.0));
    return truncUnits(inches * m_nPixelsY);
}

int CPage::columnUnits(double inches) const {
    if (!(inches > 0))
        return 0;
    if (m_scaled)
        return truncUnits(inches / (m_dPageWidthIn / 1000.0));
    return truncUnits(inches * m_nPixelsX);
}

double CPage::rowInches(int units) const {
    if (units <= 0)
        return 0.0;
    return m_scaled ? units * (m_dPageHeightIn / 1000.0) : static_cast<double>(units) / m_nPixelsY;
}

double CPage::columnInches(int units) const {
    if (units <= 0)
        return 0.0;
    return m_scaled ? units * (m_dPageWidthIn / 1000.0) : static_cast<double>(units) / m_nPixelsX;
}

// 72 points make one inch.
int CPage::pointUnits(int points) const { return rowUnits(points / 72.0); }

void CPage::saveContext() { m_ctxStack.push_back(m_ctx); }

void CPage::restoreContext() {
    // Restoring with nothing saved leaves the context as it is.
    if (m_ctxStack.empty())
        return;
    m_ctx = m_ctxStack.back();
    m_ctxStack.pop_back();
}

int CPage::lineSpacingUnits() const {
    // A factor of 1 or less adds nothing. At 1.5 with 12 pt at 600 dpi, the gap is 0.5 × 100 = 50
    // units.
    if (!(m_dLineSpacing > 1.0))
        return 0;
    return truncUnits((m_dLineSpacing - 1.0) * pointUnits(m_ctx.nPointSize));
}

int CPage::PrintAt(const QString& text, int column, unsigned flags, int size) {
    // A column past the right edge, or a top past the bottom, prints nothing and returns the top
    // unchanged.
    if (column > m_ctx.right)
        return m_ctx.top;
    if (m_ctx.top > m_ctx.bottom)
        return m_ctx.top;
    m_ctx.strText = text;
    // A size of 0 or less keeps the current size, and kKeep keeps the current flags. Text, size,
    // flags and left remain in the context after the call.
    if (size > 0)
        m_ctx.nPointSize = size;
    if (flags != kKeep)
        m_ctx.uFlags = flags;
    // Column -1 continues where the last text ended.
    m_ctx.left = column == -1 ? m_ctx.nLastRight : column;
    m_printer.DrawTextBlock(m_ctx);
    m_nLastRight = m_ctx.nLastRight;
    return m_ctx.rcLastBottom;
}

// Returns the row for the next line: the text's bottom plus the line-spacing gap.
int CPage::printFormattedCore(int row, int column, unsigned flags, int size, const QString& text) {
    m_ctx.top = row;
    int r = PrintAt(text, column, flags, size);
    r += lineSpacingUnits();
    return r;
}

double CPage::PrintText(double row, double column, unsigned flags, int size, const QString& text) {
    // Converts inches to units and back, so the result is truncated to whole units.
    return rowInches(printFormattedCore(rowUnits(row), columnUnits(column), flags, size, text));
}

int CPage::PrintTextUnits(int row, int column, unsigned flags, int size, const QString& text) {
    return printFormattedCore(row, column, flags, size, text);
}

// Formats the variable arguments through vcFormat and decodes the result as UTF-8. va_end runs
// before the text is printed.
#define VX_FORMAT(fmt, out)                                                                                        \
    std::va_list args_;                                                                                            \
    va_start(args_, fmt);                                                                                          \
    const QString out = fromUtf8(vx::vcFormat(fmt, args_));                                                        \
    va_end(args_)

double CPage::PrintFormatted(double row, double column, unsigned flags, int size, const char* format, ...) {
    VX_FORMAT(format, text);
    return PrintText(row, column, flags, size, text);
}

int CPage::PrintFormattedUnits(int row, int column, unsigned flags, int size, const char* format, ...) {
    VX_FORMAT(format, text);
    return printFormattedCore(row, column, flags, size, text);
}

double CPage::PrintFormattedNext(double row, double* column, unsigned flags, int size, const char* format, ...) {
    VX_FORMAT(format, text);
    // A null column prints at column 0. A given one is advanced to where the text ended, so calls
    // can be chained along a line.
    const double r = PrintText(row, column ? *column : 0.0, flags, size, text);
    if (column)
        *column = columnInches(m_nLastRight);
    return r;
}

int CPage::PrintFormattedNextUnits(int row, int* column, unsigned flags, int size, const char* format, ...) {
    VX_FORMAT(format, text);
    const int r = printFormattedCore(row, column ? *column : 0, flags, size, text);
    if (column)
        *column = m_nLastRight;
    return r;
}

double CPage::PrintFormattedDefault(double row, double column, const char* format, ...) {
    VX_FORMAT(format, text);
    // Prints with the context's current flags and size.
    return PrintText(row, column, m_ctx.uFlags, m_ctx.nPointSize, text);
}

int CPage::PrintFormattedDefaultUnits(int row, int column, const char* format, ...) {
    VX_FORMAT(format, text);
    return printFormattedCore(row, column, m_ctx.uFlags, m_ctx.nPointSize, text);
}

void CPage::applyRegionShading(CPrintRegion* region) {
    // Any fill makes the text background transparent, and fills above 2 make the text white. It
    // changes m_ctx, so callers save the context first.
    if (region->fill != 0)
        m_ctx.transparentBackground = true;
    if (region->fill > 2)
        m_ctx.textColor = Qt::white;
}

int CPage::regionText(CPrintRegion* region, int row, int column, unsigned flags, int size, const QString& text) {
    if (region == nullptr)
        return 0;
    // Row and column are relative to the region's inner origin, and the edges are the region's.
    // The returned row is relative to the region again, so it can be passed back in.
    saveContext();
    m_ctx.top = row + region->innerTop;
    m_ctx.bottom = region->bottom;
    m_ctx.right = region->right;
    m_ctx.left = region->innerLeft;
    applyRegionShading(region);
    int r = PrintAt(text, column + region->innerLeft, flags, size);
    r += lineSpacingUnits();
    restoreContext();
    return r - region->innerTop;
}

double CPage::PrintFormattedInRegion(CPrintRegion* region, double row, double column, unsigned flags, int size,
                                     const char* format, ...) {
    VX_FORMAT(format, text);
    return rowInches(regionText(region, rowUnits(row), columnUnits(column), flags, size, text));
}

int CPage::PrintFormattedInRegionUnits(CPrintRegion* region, int row, int column, unsigned flags, int size,
                                       const char* format, ...) {
    VX_FORMAT(format, text);
    return regionText(region, row, column, flags, size, text);
}

#undef VX_FORMAT

double CPage::PrintCallback(double row, double column, unsigned flags, int size, void* data) {
    // Without a callback nothing is printed and 0 is returned. The callback's text is printed
    // literally, never used as a format.
    if (!m_pfnTextCallback)
        return 0.0;
    return PrintText(row, column, flags, size, m_pfnTextCallback(data));
}

int CPage::PrintCallbackUnits(int row, int column, unsigned flags, int size, void* data) {
    if (!m_pfnTextCallback)
        return 0;
    return printFormattedCore(row, column, flags, size, m_pfnTextCallback(data));
}

double CPage::PrintCallbackDefault(double row, double column, void* data) {
    return PrintCallback(row, column, m_ctx.uFlags, m_ctx.nPointSize, data);
}

int CPage::PrintCallbackDefaultUnits(int row, int column, void* data) {
    return PrintCallbackUnits(row, column, m_ctx.uFlags, m_ctx.nPointSize, data);
}

double CPage::PrintCallbackInRegion(CPrintRegion* region, double row, double column, unsigned flags, int size,
                                    void* data) {
    if (!m_pfnTextCallback)
        return 0.0;
    return rowInches(regionText(region, rowUnits(row), columnUnits(column), flags, size, m_pfnTextCallback(data)));
}

int CPage::PrintCallbackInRegionUnits(CPrintRegion* region, int row, int column, unsigned flags, int size,
                                      void* data) {
    if (!m_pfnTextCallback)
        return 0;
    return regionText(region, row, column, flags, size, m_pfnTextCallback(data));
}

void CPage::rectText(int top, int left, int bottom, int right, unsigned flags, int size, const QString& text) {
    // The context is restored afterwards, so the text's size, flags and edges do not persist. Only
    // m_nLastRight survives, and only for non-empty text, since empty text leaves the extent
    // untouched.
    saveContext();
    m_ctx.strText = text;
    if (size > 0)
        m_ctx.nPointSize = size;
    if (flags != kKeep)
        m_ctx.uFlags = flags;
    m_ctx.left = left;
    m_ctx.top = top;
    m_ctx.right = right;
    m_ctx.bottom = bottom;
    m_printer.DrawTextBlock(m_ctx);
    const int lastRight = m_ctx.nLastRight;
    restoreContext();
    if (!text.isEmpty())
        m_nLastRight = lastRight;
}

void CPage::PrintTextInRect(double top, double left, double bottom, double right, unsigned flags, int size,
                            const QString& text) {
    // Nothing is printed when the left edge lies past the right edge, or the top below the bottom
    // edge, of the current context.
    if (left > columnInches(m_ctx.right) || top > rowInches(m_ctx.bottom))
        return;
    rectText(rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), flags, size, text);
}

void CPage::PrintTextInRectUnits(int top, int left, int bottom, int right, unsigned flags, int size,
                                 const QString& text) {
    if (left > m_ctx.right || top > m_ctx.bottom)
        return;
    rectText(top, left, bottom, right, flags, size, text);
}

void CPage::regionRectText(CPrintRegion* region, int top, int left, int bottom, int right, unsigned flags, int size,
                           const QString& text) {
    if (region == nullptr)
        return;
    // Edges are shifted into the region, then clipped to its bottom and right. Shading is applied
    // inside a saved context.
    left += region->innerLeft;
    right += region->innerLeft;
    top += region->innerTop;
    bottom += region->innerTop;
    bottom = std::min(bottom, region->bottom);
    top = std::min(top, region->bottom);
    left = std::min(left, region->right);
    right = std::min(right, region->right);
    saveContext();
    applyRegionShading(region);
    rectText(top, left, bottom, right, flags, size, text);
    restoreContext();
}

void CPage::PrintTextInRegionRect(CPrintRegion* region, double top, double left, double bottom, double right,
                                  unsigned flags, int size, const QString& text) {
    regionRectText(region, rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), flags, size, text);
}

void CPage::PrintTextInRegionRectUnits(CPrintRegion* region, int top, int left, int bottom, int right,
                                       unsigned flags, int size, const QString& text) {
    regionRectText(region, top, left, bottom, right, flags, size, text);
}

void CPage::PrintCallbackInRect(double top, double left, double bottom, double right, unsigned flags, int size,
                                void* data) {
    if (m_pfnTextCallback)
        PrintTextInRect(top, left, bottom, right, flags, size, m_pfnTextCallback(data));
}

void CPage::PrintCallbackInRectUnits(int top, int left, int bottom, int right, unsigned flags, int size,
                                     void* data) {
    if (m_pfnTextCallback)
        PrintTextInRectUnits(top, left, bottom, right, flags, size, m_pfnTextCallback(data));
}

void CPage::PrintCallbackInRegionRect(CPrintRegion* region, double top, double left, double bottom, double right,
                                      unsigned flags, int size, void* data) {
    if (m_pfnTextCallback)
        PrintTextInRegionRect(region, top, left, bottom, right, flags, size, m_pfnTextCallback(data));
}

void CPage::PrintCallbackInRegionRectUnits(CPrintRegion* region, int top, int left, int bottom, int right,
                                           unsigned flags, int size, void* data) {
    if (m_pfnTextCallback)
        PrintTextInRegionRectUnits(region, top, left, bottom, right, flags, size, m_pfnTextCallback(data));
}

double CPage::SetLineSpacing(double factor) {
    const double old = m_dLineSpacing;
    // A factor of 0 or less only returns the current value.
    if (factor > 0)
        m_dLineSpacing = factor;
    return old;
}

QString CPage::SetFontName(const QString& name) {
    const QString old = m_ctx.strFontName;
    // An empty name only returns the current one.
    if (!name.isEmpty())
        m_ctx.strFontName = name;
    return old;
}

double CPage::GetNextColumn(bool inInches, bool addCharWidth) const {
    // Optionally adds the widest character of the last drawn font as a gap before the next piece
    // of text.
    const int v = m_nLastRight + (addCharWidth ? m_tmLast.maxCharWidth : 0);
    if (inInches)
        return columnInches(v);
    return static_cast<double>(v);
}

QColor CPage::SetColor(QColor color) {
    const QColor old = m_ctx.textColor;
    m_ctx.textColor = color;
    return old;
}

int CPage::SetFontSize(int points) {
    const int old = m_ctx.nPointSize;
    m_ctx.nPointSize = points;
    return old;
}

namespace {

// An edge setter's rule: a value above 0 sets the edge, -1 puts it back at the page's size,
// 0 only asks.
void applyEdge(int& edge, int pageSize, double value, int units) {
    if (value > 0)
        edge = units;
    else if (value == -1)
        edge = pageSize;
}

} // namespace

double CPage::SetRightEdge(double inches) {
    const double old = columnInches(m_ctx.right);
    applyEdge(m_ctx.right, m_ctx.nWidthUnits, inches, columnUnits(inches));
    return old;
}

int CPage::SetRightEdgeUnits(int units) {
    const int old = m_ctx.right;
    applyEdge(m_ctx.right, m_ctx.nWidthUnits, units, units);
    return old;
}

double CPage::SetBottomEdge(double inches) {
    const double old = rowInches(m_ctx.bottom);
    applyEdge(m_ctx.bottom, m_ctx.nHeightUnits, inches, rowUnits(inches));
    return old;
}

int CPage::SetBottomEdgeUnits(int units) {
    const int old = m_ctx.bottom;
    applyEdge(m_ctx.bottom, m_ctx.nHeightUnits, units, units);
    return old;
}

void CPage::lineUnits(int top, int left, int bottom, int right, int penWidth, unsigned lineStyle) {
    saveContext();
    // kKeep keeps the current style, and the context is restored afterwards, so style and edges do
    // not persist.
    if (lineStyle != kKeep)
        m_ctx.uLineStyle = lineStyle;
    m_ctx.top = top;
    m_ctx.left = left;
    m_ctx.bottom = bottom;
    m_ctx.right = right;
    m_printer.DrawLine(m_ctx, penWidth);
    restoreContext();
}

void CPage::boxUnits(int top, int left, int bottom, int right, int penWidth, unsigned fill, unsigned lineStyle) {
    saveContext();
    if (lineStyle != kKeep)
        m_ctx.uLineStyle = lineStyle;
    if (fill != kKeep)
        m_ctx.uFillFlags = fill;
    m_ctx.top = top;
    m_ctx.left = left;
    m_ctx.bottom = bottom;
    m_ctx.right = right;
    m_printer.DrawBox(m_ctx, penWidth);
    restoreContext();
}

void CPage::DrawLine(double top, double left, double bottom, double right, int penWidth, unsigned lineStyle) {
    lineUnits(rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), penWidth, lineStyle);
}

void CPage::DrawLineUnits(int top, int left, int bottom, int right, int penWidth, unsigned lineStyle) {
    lineUnits(top, left, bottom, right, penWidth, lineStyle);
}

void CPage::DrawLineInRegionUnits(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                                  unsigned lineStyle) {
    if (region == nullptr)
        return;
    // Each end is offset into the region and clipped to its bottom or right, so lines never pass
    // those edges.
    top = std::min(top + region->innerTop, region->bottom);
    bottom = std::min(bottom + region->innerTop, region->bottom);
    left = std::min(left + region->innerLeft, region->right);
    right = std::min(right + region->innerLeft, region->right);
    saveContext();
    applyRegionShading(region);
    lineUnits(top, left, bottom, right, penWidth, lineStyle);
    restoreContext();
}

void CPage::DrawLineInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                             int penWidth, unsigned lineStyle) {
    DrawLineInRegionUnits(region, rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), penWidth,
                          lineStyle);
}

void CPage::DrawBox(double top, double left, double bottom, double right, int penWidth, unsigned fill,
                    unsigned lineStyle) {
    boxUnits(rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), penWidth, fill, lineStyle);
}

void CPage::DrawBoxUnits(int top, int left, int bottom, int right, int penWidth, unsigned fill, unsigned lineStyle) {
    boxUnits(top, left, bottom, right, penWidth, fill, lineStyle);
}

void CPage::DrawBoxInRegionUnits(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                                 unsigned fill, unsigned lineStyle) {
    if (region == nullptr)
        return;
    top = std::min(top + region->innerTop, region->bottom);
    bottom = std::min(bottom + region->innerTop, region->bottom);
    left = std::min(left + region->innerLeft, region->right);
    right = std::min(right + region->innerLeft, region->right);
    saveContext();
    applyRegionShading(region);
    boxUnits(top, left, bottom, right, penWidth, fill, lineStyle);
    restoreContext();
}

void CPage::DrawBoxInRegion(CPrintRegion* region, double top, double left, double bottom, double right,
                            int penWidth, unsigned fill, unsigned lineStyle) {
    DrawBoxInRegionUnits(region, rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), penWidth,
                         fill, lineStyle);
}

void CPage::checkBox(CPrintRegion* region, const QString& label, bool marked, int row, int column, int size,
                     int labelFirst, int penWidth, unsigned fillWhenMarked, unsigned flags) {
    // The box is size points square, converted separately for width and height.
    const int w = columnUnits(size / 72.0);
    const int h = rowUnits(size / 72.0);
    int rowBase = 0, colBase = 0;
    saveContext();
    if (region != nullptr) {
        rowBase = region->innerTop;
        colBase = region->innerLeft;
        m_ctx.bottom = region->bottom;
        m_ctx.right = region->right;
        applyRegionShading(region);
    }
    // The label is printed as it stands: a percent sign in it is just a percent sign.
    int boxLeft = column + colBase;
    // With labelFirst 1, the box follows the label after one widest-character gap. Otherwise the
    // label starts two box widths right of the column and the box sits at the column.
    if (labelFirst == 1) {
        printFormattedCore(row + rowBase, column + colBase, flags, size, label);
        boxLeft = m_nLastRight + m_tmLast.maxCharWidth;
    } else {
        printFormattedCore(row + rowBase, column + colBase + 2 * w, flags, size, label);
    }
    const int top = row + rowBase;
    boxUnits(top, boxLeft, top + h, boxLeft + w, penWidth, 0, 0);
    if (marked) {
        // A marked box is filled when a fill is given, otherwise crossed with both diagonals.
        if (fillWhenMarked != 0) {
            boxUnits(top, boxLeft, top + h, boxLeft + w, penWidth, fillWhenMarked, 0);
        } else {
            lineUnits(top, boxLeft, top + h, boxLeft + w, penWidth, 0);
            lineUnits(top + h, boxLeft, top, boxLeft + w, penWidth, 0);
        }
    }
    // The label's end stays the continuation column after the context is restored.
    const int lastRight = m_nLastRight;
    restoreContext();
    m_nLastRight = lastRight;
}

void CPage::DrawCheckBox(const QString& label, bool marked, double row, double column, int size, int labelFirst,
                         int penWidth, unsigned fillWhenMarked, unsigned flags) {
    checkBox(nullptr, label, marked, rowUnits(row), columnUnits(column), size, labelFirst, penWidth, fillWhenMarked,
             flags);
}

void CPage::DrawCheckBoxUnits(const QString& label, bool marked, int row, int column, int size, int labelFirst,
                              int penWidth, unsigned fillWhenMarked, unsigned flags) {
    checkBox(nullptr, label, marked, row, column, size, labelFirst, penWidth, fillWhenMarked, flags);
}

void CPage::DrawCheckBoxInRegion(CPrintRegion* region, const QString& label, bool marked, double row, double column,
                                 int size, int labelFirst, int penWidth, unsigned fillWhenMarked, unsigned flags) {
    if (region != nullptr)
        checkBox(region, label, marked, rowUnits(row), columnUnits(column), size, labelFirst, penWidth,
                 fillWhenMarked, flags);
}

void CPage::DrawCheckBoxInRegionUnits(CPrintRegion* region, const QString& label, bool marked, int row, int column,
                                      int size, int labelFirst, int penWidth, unsigned fillWhenMarked,
                                      unsigned flags) {
    if (region != nullptr)
        checkBox(region, label, marked, row, column, size, labelFirst, penWidth, fillWhenMarked, flags);
}

CPrintRegion* CPage::CreateRegionUnits(int top, int left, int bottom, int right, unsigned fill) {
    // Create takes right before bottom. On failure nothing is kept and null is returned. The page
    // owns the region, and the returned pointer lives as long as the page.
    auto region = std::make_unique<CPrintRegion>();
    if (!region->Create(this, top, left, right, bottom, fill))
        return nullptr;
    m_regions.push_back(std::move(region));
    return m_regions.back().get();
}

CPrintRegion* CPage::CreateRegion(double top, double left, double bottom, double right, unsigned fill) {
    return CreateRegionUnits(rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), fill);
}

void CPage::PrintBitmapFile(double top, double left, double bottom, double right, const QString& path) {
    PrintBitmapFileUnits(rowUnits(top), columnUnits(left), rowUnits(bottom), columnUnits(right), path);
}

void CPage::PrintBitmapFileUnits(int top, int left, int bottom, int right, const QString& path) {
    if (m_ctx.pDC == nullptr)
        return;
    // The box uses the page units as given, without the horizontal offset. Whether the file could
    // be drawn is not reported.
    PrintDibFile(*m_ctx.pDC, QRect(left, top, right - left, bottom - top), path);
}

// ---- CPrintRegion ----

bool CPrintRegion::Create(CPage* p, int t, int l, int r, int b, unsigned f) {
    // Refuses a negative top or left, or a right or bottom past the page size. Right and bottom
    // are then clipped to the current edges.
    if (p == nullptr || t < 0 || l < 0 || r > p->m_ctx.nWidthUnits || b > p->m_ctx.nHeightUnits)
        return false;
    page = p;
    top = t;
    left = l;
    bottom = std::min(b, p->m_ctx.bottom);
    right = std::min(r, p->m_ctx.right);
    fill = f;
    // The inner origin sits one unit inside, so text starts just inside the border.
    innerTop = top + 1;
    innerLeft = left + 1;
    p->saveContext();
    p->m_ctx.top = top;
    p->m_ctx.left = left;
    p->m_ctx.bottom = bottom;
    p->m_ctx.right = right;
    p->m_ctx.uFillFlags = fill;
    // The fill is painted right away, so the region's content must be drawn after it is created.
    p->m_printer.FillBox(p->m_ctx);
    p->restoreContext();
    return true;
}

void CPrintRegion::SetTitle(const QString& text, int size, unsigned flags, unsigned titleFill) {
    if (page == nullptr)
        return;
    page->saveContext();
    PrintContext& ctx = page->m_ctx;
    ctx.top = top;
    ctx.left = left;
    ctx.right = right;
    ctx.bottom = bottom;
    ctx.strText = text;
    if (size > 0)
        ctx.nPointSize = size;
    // The title is always a single line, vertically centred.
    ctx.uFlags = flags | PF_SINGLELINE | PF_VCENTER;
    int titleBottom;
    // A boxed title is measured first, and its bottom is the text's bottom plus 10 units.
    // Otherwise it is two font heights tall, for example 200 units for 12 pt at 600 dpi.
    if (flags & PF_BOXED) {
        page->m_printer.MeasureText(ctx);
        titleBottom = ctx.rcLastBottom + 10;
    } else {
        titleBottom = top + 2 * page->pointUnits(ctx.nPointSize);
    }
    ctx.bottom = titleBottom;
    ctx.uFillFlags = titleFill;
    if (titleFill != 0)
        ctx.transparentBackground = true;
    if (titleFill > 2)
        ctx.textColor = Qt::white;
    page->m_printer.DrawTextBlock(ctx);
    page->restoreContext();
    // Later region text starts just below the title.
    innerTop = titleBottom + 1;
}

void CPrintRegion::DrawBorder() {
    if (page == nullptr)
        return;
    page->saveContext();
    page->m_ctx.top = top;
    page->m_ctx.left = left;
    page->m_ctx.right = right;
    page->m_ctx.bottom = bottom;
    // Drawn with no fill so the region's content stays visible, with a pen one unit wide.
    page->m_ctx.uFillFlags = 0;
    page->m_printer.DrawBox(page->m_ctx, 1);
    page->restoreContext();
}

} // namespace vx::viewer::print
