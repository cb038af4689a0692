// The page-layout toolkit the viewer prints through: text, framed text, lines, boxes,
// shaded regions, check boxes, ruled tables and bitmap files placed on one page by rows and
// columns in inches from the top-left corner of the printable area. It draws with a
// QPainter on any paint device (printer, PDF writer, image), so pages can be checked on an
// image or in a PDF.
//
// Units: with the plain mapping (map mode 1, the one the viewer uses) a unit is a device
// pixel; with the scaled mapping (8) the page is 1000 x 1000 units. The "double" forms take
// inches, the "Units" forms units. Texts are UTF-8; formats are printf formats formatted in
// the C locale, of any length.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx::viewer::print {

// Text style flags.
enum : unsigned {
    PF_BOLD = 0x1,
    PF_ITALIC = 0x2,
    PF_UNDERLINE = 0x4,
    PF_STRIKEOUT = 0x8,
    PF_BOXED = 0x10,
    PF_LEFT = 0x20,
    PF_RIGHT = 0x40,
    PF_CENTER = 0x80,
    PF_EXPANDTABS = 0x100,
    PF_SINGLELINE = 0x200,
    PF_NOCLIP = 0x400,
    PF_VCENTER = 0x800,
};

// "Leave the current value" for flags, fills and line styles.
inline constexpr unsigned kKeep = 0xFFFF;

// Fill flags (first match wins): 0x1 gray, 0x2 light gray, 0x4 dark gray, 0x8 black.
enum : unsigned { FILL_GRAY = 0x1, FILL_LTGRAY = 0x2, FILL_DKGRAY = 0x4, FILL_BLACK = 0x8 };

// Line style flags: for lines 0x2 dashed, 0x1 dotted, 0x10 dash-dot, 0x20 dash-dot-dot;
// box outlines know only dashed and dotted.
enum : unsigned { LS_DOT = 0x1, LS_DASH = 0x2, LS_DASHDOT = 0x10, LS_DASHDOTDOT = 0x20 };

struct TextMetrics {
    int height = 0;
    int maxCharWidth = 0;
    int aveCharWidth = 0;
};

class CPage;

struct PrintContext {
    QPainter* pDC = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    int nPointSize = 10;
    QString strText;
    unsigned uFlags = PF_LEFT | PF_NOCLIP;
    unsigned uFillFlags = 0;
    unsigned uLineStyle = 0;
    QString strFontName = QStringLiteral("Times New Roman");
    int nWidthUnits = 0, nHeightUnits = 0;
    int nLastRight = 0;
    int nLastHeight = 10;
    int rcLastLeft = 0, rcLastTop = 0, rcLastRight = 0, rcLastBottom = 0;
    int nOffsetX = 0;
    TextMetrics* pTextMetrics = nullptr;
    // Drawing state a device context keeps between calls.
    QColor textColor = Qt::black;
    bool transparentBackground = false;
};

// The drawing component of a page: turns a context into painter calls.
class CPrinter {
public:
    explicit CPrinter(CPage& page) : m_page(page) {}
    virtual ~CPrinter() = default;
    virtual void MeasureText(PrintContext& ctx);
    virtual void DrawTextBlock(PrintContext& ctx);
    virtual void DrawLine(PrintContext& ctx, int penWidth);
    virtual void DrawBox(PrintContext& ctx, int penWidth);
    virtual void FillBox(PrintContext& ctx);

private:
    void textBlock(PrintContext& ctx, bool draw);
    CPage& m_page;
};

class CPrintRegion {
public:
    virtual ~CPrintRegion() = default;
    virtual bool Create(CPage* page, int top, int left, int right, int bottom, unsigned fill);
    virtual void SetTitle(const QString& text, int size, unsigned flags, unsigned fill);
    virtual void DrawBorder();

    int innerTop = 0, innerLeft = 0;
    int top = 0, left = 0, right = 0, bottom = 0;
    unsigned fill = 0;
    CPage* page = nullptr;
};

struct PrintTableColumn {
    double width = 0;
    QString title;
    unsigned fill = 0;
};

class CPrintTable;

struct PrintTableDesc {
    int nRowLineEvery = 0;
    int bInches = 0;
    int bEqualWidths = 0;
    unsigned uTitleFill = 0;
    int nPointSize = 10;
    int nLineWidth = 1;
    int nCols = 0;
    int nRows = 0;
    int bOutline = 0;
    int bColLines = 0;
    int bRowLines = 0;
    int bPlainCells = 0;
    int bNoTitle = 0;
    int nTitleRows = 0;
    int nLinesPerRow = 1;
    double dTop = 0, dLeft = 0, dRight = 0, dBottom = 0;
    std::array<PrintTableColumn, 25> columns {};
    std::shared_ptr<CPrintTable> pTable;
};

class CPrintTable {
public:
    CPrintTable(CPage& page, PrintTableDesc& desc) : m_page(page), m_desc(desc) {}
    virtual ~CPrintTable() = default;
    virtual void Print();
    virtual void PrintBodyCell(const QString& text, int row, int column, int size, unsigned flags);
    virtual void PrintPlainCell(const QString& text, int row, int column, int size, unsigned flags);
    virtual void PrintColumnTitles();
    virtual void DrawOutline();
    virtual void DrawRowLines();
    virtual void DrawColumnLines();
    virtual int GetRowHeight(bool body);
    virtual void ShadeCell(int row, int column);

private:
    int columnLeft(int column) const;
    int bodyTop();
    void cell(const QString& text, int row, int column, int size, unsigned flags, int inset, bool plain);
    CPage& m_page;
    PrintTableDesc& m_desc;
};

class CPage {
public:
    using TextCallback = std::function<QString(void*)>;

    // The print job's drawing rectangle in device pixels (right and bottom exclusive, as the
    // page's size in units). orientation: the printer's (1 portrait, 2 landscape), 0 when
    // the device is not a printer.
    CPage(int left, int top, int right, int bottom, QPainter* painter, int mapMode, int orientation = 0);
    virtual ~CPage();
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    void SetTextCallback(TextCallback callback) { m_pfnTextCallback = std::move(callback); }

    int PrintAt(const QString& text, int column, unsigned flags, int size);

    double PrintFormatted(double row, double column, unsigned flags, int size, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    int PrintFormattedUnits(int row, int column, unsigned flags, int size, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    double PrintFormattedNext(double row, double* column, unsigned flags, int size, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    int PrintFormattedNextUnits(int row, int* column, unsigned flags, int size, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    double PrintFormattedDefault(double row, double column, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    int PrintFormattedDefaultUnits(int row, int column, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    double PrintFormattedInRegion(CPrintRegion* region, double row, double column, unsigned flags, int size,
                                  const char* format, ...) __attribute__((format(printf, 7, 8)));
    int PrintFormattedInRegionUnits(CPrintRegion* region, int row, int column, unsigned flags, int size,
                                    const char* format, ...) __attribute__((format(printf, 7, 8)));

    double PrintCallback(double row, double column, unsigned flags, int size, void* data);
    int PrintCallbackUnits(int row, int column, unsigned flags, int size, void* data);
    double PrintCallbackDefault(double row, double column, void* data);
    int PrintCallbackDefaultUnits(int row, int column, void* data);
    double PrintCallbackInRegion(CPrintRegion* region, double row, double column, unsigned flags, int size,
                                 void* data);
    int PrintCallbackInRegionUnits(CPrintRegion* region, int row, int column, unsigned flags, int size, void* data);

    // Literal text forms: what the formatted forms print once formatted.
    double PrintText(double row, double column, unsigned flags, int size, const QString& text);
    int PrintTextUnits(int row, int column, unsigned flags, int size, const QString& text);

    void PrintTextInRect(double top, double left, double bottom, double right, unsigned flags, int size,
                         const QString& text);
    void PrintTextInRectUnits(int top, int left, int bottom, int right, unsigned flags, int size,
                              const QString& text);
    void PrintTextInRegionRect(CPrintRegion* region, double top, double left, double bottom, double right,
                               unsigned flags, int size, const QString& text);
    void PrintTextInRegionRectUnits(CPrintRegion* region, int top, int left, int bottom, int right, unsigned flags,
                                    int size, const QString& text);
    void PrintCallbackInRect(double top, double left, double bottom, double right, unsigned flags, int size,
                             void* data);
    void PrintCallbackInRectUnits(int top, int left, int bottom, int right, unsigned flags, int size, void* data);
    void PrintCallbackInRegionRect(CPrintRegion* region, double top, double left, double bottom, double right,
                                   unsigned flags, int size, void* data);
    void PrintCallbackInRegionRectUnits(CPrintRegion* region, int top, int left, int bottom, int right,
                                        unsigned flags, int size, void* data);

    double SetLineSpacing(double factor);
    QString SetFontName(const QString& name);
    double GetNextColumn(bool inInches, bool addCharWidth) const;
    QColor SetColor(QColor color);
    int SetFontSize(int points);
    double SetRightEdge(double inches);
    int SetRightEdgeUnits(int units);
    double SetBottomEdge(double inches);
    int SetBottomEdgeUnits(int units);

    void DrawLine(double top, double left, double bottom, double right, int penWidth, unsigned lineStyle);
    void DrawLineUnits(int top, int left, int bottom, int right, int penWidth, unsigned lineStyle);
    void DrawLineInRegion(CPrintRegion* region, double top, double left, double bottom, double right, int penWidth,
                          unsigned lineStyle);
    void DrawLineInRegionUnits(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                               unsigned lineStyle);
    void DrawBox(double top, double left, double bottom, double right, int penWidth, unsigned fill,
                 unsigned lineStyle);
    void DrawBoxUnits(int top, int left, int bottom, int right, int penWidth, unsigned fill, unsigned lineStyle);
    void DrawBoxInRegion(CPrintRegion* region, double top, double left, double bottom, double right, int penWidth,
                         unsigned fill, unsigned lineStyle);
    void DrawBoxInRegionUnits(CPrintRegion* region, int top, int left, int bottom, int right, int penWidth,
                              unsigned fill, unsigned lineStyle);
    void DrawCheckBox(const QString& label, bool marked, double row, double column, int size, int labelFirst,
                      int penWidth, unsigned fillWhenMarked, unsigned flags);
    void DrawCheckBoxUnits(const QString& label, bool marked, int row, int column, int size, int labelFirst,
                           int penWidth, unsigned fillWhenMarked, unsigned flags);
    void DrawCheckBoxInRegion(CPrintRegion* region, const QString& label, bool marked, double row, double column,
                              int size, int labelFirst, int penWidth, unsigned fillWhenMarked, unsigned flags);
    void DrawCheckBoxInRegionUnits(CPrintRegion* region, const QString& label, bool marked, int row, int column,
                                   int size, int labelFirst, int penWidth, unsigned fillWhenMarked, unsigned flags);

    void PrintTable(PrintTableDesc& desc);
    void PrintTableCell(PrintTableDesc& desc, int row, int column, int size, unsigned flags, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    CPrintRegion* CreateRegionUnits(int top, int left, int bottom, int right, unsigned fill);
    CPrintRegion* CreateRegion(double top, double left, double bottom, double right, unsigned fill);

    // Prints a bitmap file stretched into the box, without the page's horizontal offset.
    // A missing or unreadable file prints nothing.
    void PrintBitmapFile(double top, double left, double bottom, double right, const QString& path);
    void PrintBitmapFileUnits(int top, int left, int bottom, int right, const QString& path);

    // Conversions of the two mappings.
    int rowUnits(double inches) const;
    int columnUnits(double inches) const;
    double rowInches(int units) const;
    double columnInches(int units) const;
    int pointUnits(int points) const;

    // Inspection, for the printers of the page and for tests.
    PrintContext& context() { return m_ctx; }
    const PrintContext& context() const { return m_ctx; }
    int pixelsX() const { return m_nPixelsX; }
    int pixelsY() const { return m_nPixelsY; }
    int lastRight() const { return m_nLastRight; }
    const TextMetrics& lastMetrics() const { return m_tmLast; }
    double lineSpacing() const { return m_dLineSpacing; }
    double pageWidthInches() const { return m_dPageWidthIn; }
    double pageHeightInches() const { return m_dPageHeightIn; }
    bool scaled() const { return m_scaled; }
    QPainter* painter() const { return m_ctx.pDC; }
    CPrinter& printer() { return m_printer; }

    void saveContext();
    void restoreContext();
    void setLastRight(int v) { m_nLastRight = v; }

private:
    friend class CPrinter;
    friend class CPrintRegion;
    friend class CPrintTable;

    int lineSpacingUnits() const;
    int printFormattedCore(int row, int column, unsigned flags, int size, const QString& text);
    int regionText(CPrintRegion* region, int row, int column, unsigned flags, int size, const QString& text);
    void rectText(int top, int left, int bottom, int right, unsigned flags, int size, const QString& text);
    void regionRectText(CPrintRegion* region, int top, int left, int bottom, int right, unsigned flags, int size,
                        const QString& text);
    void applyRegionShading(CPrintRegion* region);
    void lineUnits(int top, int left, int bottom, int right, int penWidth, unsigned lineStyle);
    void boxUnits(int top, int left, int bottom, int right, int penWidth, unsigned fill, unsigned lineStyle);
    void checkBox(CPrintRegion* region, const QString& label, bool marked, int row, int column, int size,
                  int labelFirst, int penWidth, unsigned fillWhenMarked, unsigned flags);

    CPrinter m_printer;
    PrintContext m_ctx;
    std::vector<PrintContext> m_ctxStack;
    int m_nPixelsX = 96, m_nPixelsY = 96;
    int m_nLastRight = 0;
    TextMetrics m_tmLast;
    int m_nOrientation = 0;
    TextCallback m_pfnTextCallback;
    double m_dLineSpacing = 1.0;
    double m_dPageWidthIn = 0, m_dPageHeightIn = 0;
    std::vector<std::unique_ptr<CPrintRegion>> m_regions;
    bool m_scaled = false;
};

// The brush of a set of fill flags (none: hollow).
QBrush fillBrush(unsigned fill);
// The font of a context on a device of the given vertical resolution.
QFont contextFont(const PrintContext& ctx, int pixelsPerInchY);

} // namespace vx::viewer::print
