// Printing a vx::Grid: page header and footer in the grid's header code syntax, margins in
// twips, orientation, the page count, one page rendered on any painter, and a whole print
// on a paged device (a printer or a PDF file).
//
// Header code syntax (header and footer texts)
//   /fn"name"  font name        /fz"size"  font size in points
//   /fb0 /fb1  bold off/on      /fi /fu /fk  italic, underline, strike-out, likewise
//   /fsN       keeps the font built so far as font N (1-9)
//   /fN        writes on with font N (a font never kept: the default font)
//   /l /c /r   writes on at the left, in the centre, at the right of the line
//   /p  the page number   /pc  the page count
//   Any other "/" stands for itself. Text before the first /l, /c or /r goes to the left.
//
// Layout, all in points (1/72 inch) from the paper's top left corner
//   The margins cut the paper to the printable area; the header line takes its top, the
//   footer line its bottom, and the table fills what is between them with its column
//   heading rows repeated on every page. A row-header column prints when the grid shows
//   row headers. Columns that do not fit side by side go to further pages: the pages run
//   down the rows first, then across the columns. Hidden rows and columns do not print.
//   A column is 5.5 points per character unit plus 3; a row as high as the grid says.
#pragma once

#include "platform/grid/Grid.h"

#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace vx {

struct GridPrintSettings {
    QString header;                 // header codes; empty: no header line
    QString footer;                 // footer codes; empty: no footer line
    int marginTop = 720;            // twips (1/1440 inch)
    int marginBottom = 720;
    int marginLeft = 720;
    int marginRight = 720;
    int orientation = 1;            // 1 landscape, 2 portrait (any other: landscape)
    QPageSize pageSize = QPageSize(QPageSize::A4);
    int printType = 0;              // 0 all pages, 3 the pages pageStart..pageEnd
    int pageStart = 1;
    int pageEnd = 1;
};

// One parsed header or footer line.
struct PrintCodeLine {
    struct Run {
        QString text;               // with /p and /pc already replaced
        QFont font;
    };
    QVector<Run> left, centre, right;
    bool isEmpty() const;
};

// Parses header codes for page `page` of `pages`, with `base` as the default font.
PrintCodeLine parsePrintCodes(const QString& codes, int page, int pages, const QFont& base);

class GridPrinter {
public:
    static constexpr double kPointsPerCharUnit = 5.5;
    static constexpr double kColumnPadding = 3.0;

    GridPrinter(const Grid& grid, const GridPrintSettings& settings);

    QSizeF paperSize() const;       // points, turned for the orientation
    QRectF printableRect() const;   // the paper less the margins
    int pageCount() const;
    // Rows and column groups the pages are cut into (for tests).
    int rowPageCount() const;
    int columnPageCount() const;

    // Draws page n (from 1) with the painter's unit a point and its origin at the paper's
    // top left corner. Nothing for a page outside 1..pageCount.
    void renderPage(QPainter& painter, int page) const;
    // The page as a picture, `scale` pixels per point, on white paper.
    QImage pageImage(int page, double scale) const;

    // Prints every page, or the range of a range print (cut to the pages there are), on the
    // device; returns the number of pages printed (0 when the device cannot be painted on).
    int print(QPagedPaintDevice& device) const;

    static double twipsToPoints(int twips) { return twips / 20.0; }

private:
    struct Layout {
        QVector<int> rowStarts;             // index into rows of each row page's first row
        QVector<int> rows;                  // the printed data rows
        QVector<QVector<int>> columnPages;  // the data columns of each column page
        double headerHeight = 0, footerHeight = 0;
        double columnHeadingHeight = 0;
        double rowHeaderWidth = 0;
    };
    Layout layout() const;
    double columnWidthPoints(int column) const;
    double bandHeight(const QString& codes) const;

    const Grid& m_grid;
    GridPrintSettings m_settings;
    QFont m_font;
};

} // namespace vx
