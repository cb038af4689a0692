/*
 * Lays a grid out on paper and paints it. layout() splits the visible columns into groups that fit
 * the printable width, and the visible rows into runs that fit between the header band plus column
 * headings and the footer band. Pages count down the row runs of one column group before moving on
 * to the next group. All geometry is in points, and renderPage draws one page on any painter whose
 * transform maps points to the device; the preview, pageImage and print all use it. Header and
 * footer strings become left, centre and right runs of text with fonts, with page numbers filled
 * in. Every query recomputes the layout from the grid.
 */
#include "platform/grid/GridPrint.h"
#include "platform/text/ShownText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace vx {

namespace {

// A band is its largest font size times this plus 4: a 9-point font gives 16.6 points.
constexpr double kLineFactor = 1.4;   // line height per point of font size
constexpr double kCellPad = 2.0;

// Fonts on the printing painter are sized in its own unit (a point), so that the world
// transform alone scales them to the device.
QFont pointFont(const QString& family, double size, bool bold = false)
{
    QFont f(family);
    // Rounds half up, with a minimum of 1: 9.4 gives 9 and 0.2 gives 1.
    f.setPixelSize(std::max(1, int(size + 0.5)));
    f.setBold(bold);
    return f;
}

// Fonts made by pointFont carry a pixel size; other fonts fall back to their point size.
double fontSize(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF(); }

// Reads a quoted value after /fn or /fz: "..." (the quotes are dropped); without quotes, the
// run of characters up to the next blank or slash.
QString quotedValue(const QString& codes, qsizetype& i)
{
    QString v;
    // A quoted value may hold blanks and slashes: "Times New" gives Times New. Without a closing
    // quote, the value runs to the end of the string.
    if (i < codes.size() && codes[i] == u'"') {
        ++i;
        while (i < codes.size() && codes[i] != u'"')
            v += codes[i++];
        if (i < codes.size())
            ++i;
        return v;
    }
    // Unquoted, /fz12/fb1 reads 12 and stops at the slash.
    while (i < codes.size() && codes[i] != u' ' && codes[i] != u'/')
        v += codes[i++];
    return v;
}

} // namespace

bool PrintCodeLine::isEmpty() const
{
    // A section counts as blank when every run is whitespace only, and so does a section with no
    // runs.
    auto blank = [](const QVector<Run>& runs) {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.text.trimmed().isEmpty(); });
    };
    return blank(left) && blank(centre) && blank(right);
}

// Text goes to the left section until /l, /c or /r switches sections; /p writes the page number
// and /pc the page count. /fn, /fz, /fb, /fi, /fu and /fk change only a font under construction,
// /fsN stores it in slot N, and /fN makes it the font of the following text. For example,
// /fb1/fs1/f1Page /p gives one bold run "Page 3" on page 3.
PrintCodeLine parsePrintCodes(const QString& codes, int page, int pages, const QFont& base)
{
    PrintCodeLine line;
    QVector<PrintCodeLine::Run>* section = &line.left;
    QFont building = base;
    QFont fonts[10];
    bool kept[10] = {};
    QFont current = base;
    auto write = [&](const QString& text) {
        if (text.isEmpty())
            return;
        // Consecutive text in the same font and section merges into one run.
        if (!section->isEmpty() && section->back().font == current)
            section->back().text += text;
        else
            section->append({ text, current });
    };
    for (qsizetype i = 0; i < codes.size();) {
        const QChar ch = codes[i];
        // A slash at the very end is written as text.
        if (ch != u'/' || i + 1 >= codes.size()) {
            write(QString(ch));
            ++i;
            continue;
        }
        const QChar code = codes[i + 1];
        qsizetype j = i + 2;
        if (code == u'l' || code == u'c' || code == u'r') {
            section = code == u'l' ? &line.left : code == u'c' ? &line.centre : &line.right;
            i = j;
        } else if (code == u'p') {
            if (j < codes.size() && codes[j] == u'c') {
                write(QString::number(pages));
                ++j;
            } else {
                write(QString::number(page));
            }
            i = j;
        } else if (code == u'f' && j < codes.size()) {
            const QChar what = codes[j++];
            if (what == u'n') {
                building.setFamily(quotedValue(codes, j));
            } else if (what == u'z') {
                const double size = quotedValue(codes, j).toDouble();
                if (size > 0 && size < 500)
                    building.setPixelSize(std::max(1, int(size + 0.5)));
            } else if (what == u'b' || what == u'i' || what == u'u' || what == u'k' || what == u's') {
                // A missing digit counts as 0, so /fb alone turns bold off, and /fs with no digit
                // or 0 stores nothing.
                const int digit = (j < codes.size() && codes[j].isDigit()) ? codes[j++].digitValue() : 0;
                if (what == u'b')
                    building.setBold(digit != 0);
                else if (what == u'i')
                    building.setItalic(digit != 0);
                else if (what == u'u')
                    building.setUnderline(digit != 0);
                else if (what == u'k')
                    building.setStrikeOut(digit != 0);
                else if (digit >= 1) {
                    fonts[digit] = building;
                    kept[digit] = true;
                }
            } else if (what.isDigit()) {
                const int n = what.digitValue();
                // /f0, or a slot never stored, returns to the base font.
                current = (n >= 1 && kept[n]) ? fonts[n] : base;
            } else {
                // An unknown /f code writes "/f" and resumes at the next character, so the unknown
                // letter then prints as plain text.
                write(QStringLiteral("/f"));
                j = i + 2;
            }
            i = j;
        } else {
            // Any other code writes the slash, and the next character is then read as ordinary
            // text.
            write(QStringLiteral("/"));
            i += 1;
        }
    }
    return line;
}

// Table text is 9 units in pixel size, which pointFont makes equal to points on the printing
// painter.
GridPrinter::GridPrinter(const Grid& grid, const GridPrintSettings& settings)
    : m_grid(grid)
    , m_settings(settings)
    , m_font(pointFont(QStringLiteral("Arial"), 9))
{
}

QSizeF GridPrinter::paperSize() const
{
    // From millimetres: the point size of a page is rounded to whole points.
    const QSizeF portrait = m_settings.pageSize.size(QPageSize::Millimeter) * (72.0 / 25.4);
    // Sorts the sides into portrait first. Orientation 2 keeps portrait, and any other value turns
    // the sheet to landscape; A4 comes to about 595 x 842 points.
    const QSizeF p(std::min(portrait.width(), portrait.height()), std::max(portrait.width(), portrait.height()));
    return m_settings.orientation == 2 ? p : p.transposed();
}

QRectF GridPrinter::printableRect() const
{
    const QSizeF paper = paperSize();
    // Negative margins count as zero.
    const double l = twipsToPoints(std::max(0, m_settings.marginLeft));
    const double r = twipsToPoints(std::max(0, m_settings.marginRight));
    const double t = twipsToPoints(std::max(0, m_settings.marginTop));
    const double b = twipsToPoints(std::max(0, m_settings.marginBottom));
    // Margins larger than the paper leave a sliver, never a negative area.
    const double w = std::max(paper.width() - l - r, 10.0);
    const double h = std::max(paper.height() - t - b, 10.0);
    // The origin stays at least 10 points inside the paper: with 600-point-wide paper and a
    // 700-point left margin, the area starts at 590 and is 10 wide.
    return QRectF(std::min(l, paper.width() - 10.0), std::min(t, paper.height() - 10.0), w, h);
}

double GridPrinter::columnWidthPoints(int column) const
{
    return m_grid.columnWidth(column) * kPointsPerCharUnit + kColumnPadding;
}

double GridPrinter::bandHeight(const QString& codes) const
{
    if (codes.isEmpty())
        return 0;
    // Measured as page 1 of 1, so the height depends only on the fonts.
    const PrintCodeLine line = parsePrintCodes(codes, 1, 1, m_font);
    double size = 0;
    for (const auto* runs : { &line.left, &line.centre, &line.right })
        for (const auto& r : *runs)
            size = std::max(size, fontSize(r.font));
    // Codes that produce no text runs, such as a lone /fb1, give a height of 0.
    return size > 0 ? size * kLineFactor + 4.0 : 0;
}

GridPrinter::Layout GridPrinter::layout() const
{
    Layout lay;
    const QRectF area = printableRect();
    lay.headerHeight = bandHeight(m_settings.header);
    lay.footerHeight = bandHeight(m_settings.footer);
    if (m_grid.columnHeadersVisible())
        for (int l = 0; l < m_grid.headerRowCount(); ++l)
            lay.columnHeadingHeight += m_grid.rowHeight(Grid::headerRow(l));
    // The row headings are as wide as grid column 0.
    lay.rowHeaderWidth = m_grid.rowHeadersVisible() ? columnWidthPoints(0) : 0;

    // Column pages.
    const double width = std::max(area.width() - lay.rowHeaderWidth, 1.0);
    QVector<int> group;
    double used = 0;
    for (int c = 1; c <= m_grid.columnCount(); ++c) {
        if (m_grid.isColumnHidden(c))
            continue;
        const double w = columnWidthPoints(c);
        // Greedy fill: a column that would overflow starts a new group, yet a column wider than
        // the page still gets a group to itself. With width 500, columns of 200, 200 and 200 give
        // {1,2} and {3}.
        if (!group.isEmpty() && used + w > width) {
            lay.columnPages.append(group);
            group.clear();
            used = 0;
        }
        group.append(c);
        used += w;
    }
    // With no visible columns one empty group remains, so the headings and bands still print.
    if (!group.isEmpty() || lay.columnPages.isEmpty())
        lay.columnPages.append(group);

    // Row pages: as many rows as fit under the headings, at least one.
    const double height = std::max(area.height() - lay.headerHeight - lay.footerHeight - lay.columnHeadingHeight, 1.0);
    lay.rows.reserve(m_grid.rowCount());
    double filled = 0;
    for (int r = 1; r <= m_grid.rowCount(); ++r) {
        if (m_grid.isRowHidden(r))
            continue;
        const double h = m_grid.rowHeight(r);
        // A row starts a new page only when the page already has rows, so a row taller than the
        // space gets a page to itself.
        if (lay.rowStarts.isEmpty() || (filled + h > height && filled > 0)) {
            // rowStarts holds the index into lay.rows where each row page begins.
            lay.rowStarts.append(int(lay.rows.size()));
            filled = 0;
        }
        lay.rows.append(r);
        filled += h;
    }
    if (lay.rowStarts.isEmpty())
        lay.rowStarts.append(0); // a grid without rows still prints its headings once
    return lay;
}

int GridPrinter::rowPageCount() const { return int(layout().rowStarts.size()); }
int GridPrinter::columnPageCount() const { return int(layout().columnPages.size()); }

int GridPrinter::pageCount() const
{
    const Layout lay = layout();
    // The page count is row pages times column groups, and it is never below 1.
    return int(lay.rowStarts.size() * lay.columnPages.size());
}

void GridPrinter::renderPage(QPainter& p, int page) const
{
    const Layout lay = layout();
    const int rowPages = int(lay.rowStarts.size());
    const int pages = rowPages * int(lay.columnPages.size());
    if (page < 1 || page > pages)
        return;
    // With 3 row pages, page 5 is row page (4 % 3) = 1 of column group 4 / 3 = 1, the second of
    // each.
    const int rowPage = (page - 1) % rowPages;
    const QVector<int>& columns = lay.columnPages[(page - 1) / rowPages];
    const QRectF area = printableRect();

    p.save();
    const QPen linePen(QColor(0x60, 0x60, 0x60), 0.5);
    const QColor headingBack(0xF0, 0xF0, 0xF0);

    auto drawBand = [&](const QString& codes, double top, double height) {
        if (codes.isEmpty() || height <= 0)
            return;
        const PrintCodeLine line = parsePrintCodes(codes, page, pages, m_font);
        auto runsWidth = [](const QVector<PrintCodeLine::Run>& runs) {
            double w = 0;
            for (const auto& r : runs)
                w += QFontMetricsF(r.font).horizontalAdvance(r.text);
            return w;
        };
        auto drawRuns = [&](const QVector<PrintCodeLine::Run>& runs, double x) {
            for (const auto& r : runs) {
                p.setFont(r.font);
                const QFontMetricsF fm(r.font);
                p.setPen(Qt::black);
                // Places the baseline so the text sits centred vertically in the band.
                p.drawText(QPointF(x, top + (height + fm.ascent() - fm.descent()) / 2), r.text);
                x += fm.horizontalAdvance(r.text);
            }
        };
        drawRuns(line.left, area.left());
        // The centre runs are centred on the printable area, and the right runs end at its right
        // edge.
        drawRuns(line.centre, area.center().x() - runsWidth(line.centre) / 2);
        drawRuns(line.right, area.right() - runsWidth(line.right));
    };
    drawBand(m_settings.header, area.top(), lay.headerHeight);
    drawBand(m_settings.footer, area.bottom() - lay.footerHeight, lay.footerHeight);

    // Every cell is filled, outlined and given one line of text: headings centred, data
    // right-aligned.
    auto cell = [&](const QRectF& rc, const QString& cellText, const QColor& back, bool heading) {
        const QString text = shownText(cellText);
        if (back.isValid())
            p.fillRect(rc, back);
        p.setPen(linePen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rc);
        if (text.isEmpty())
            return;
        p.setPen(Qt::black);
        p.setFont(m_font);
        const QRectF inner = rc.adjusted(kCellPad, 0, -kCellPad, 0);
        p.drawText(inner, (heading ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignRight) | Qt::TextSingleLine, text);
    };

    // Column x positions on this page.
    QVector<double> xs;
    double x = area.left() + lay.rowHeaderWidth;
    for (int c : columns) {
        xs.append(x);
        x += columnWidthPoints(c);
    }
    double y = area.top() + lay.headerHeight;
    // Clips to the body between the bands, with 1 point of slack so borders on its edges stay
    // visible.
    p.setClipRect(QRectF(area.left(), y, area.width(), area.height() - lay.headerHeight - lay.footerHeight).adjusted(-1, -1, 1, 1));

    // Column headings, with joined cells drawn once over the part of them on this page.
    if (lay.columnHeadingHeight > 0) {
        QVector<double> ys;
        double yy = y;
        const int levels = m_grid.headerRowCount();
        for (int l = 0; l < levels; ++l) {
            ys.append(yy);
            yy += m_grid.rowHeight(Grid::headerRow(l));
        }
        ys.append(yy);
        if (lay.rowHeaderWidth > 0)
            cell(QRectF(area.left(), y, lay.rowHeaderWidth, lay.columnHeadingHeight), m_grid.text(0, 0), headingBack, true);
        const QList<Grid::Span> spans = m_grid.spans();
        QVector<bool> drawnSpan(spans.size(), false);
        for (int l = 0; l < levels; ++l) {
            const int row = Grid::headerRow(l);
            for (int k = 0; k < columns.size(); ++k) {
                const int c = columns[k];
                int found = -1;
                for (int s = 0; s < spans.size(); ++s) {
                    const Grid::Span& sp = spans[s];
                    // Header row level l is grid row -l. A span matches when it starts in the
                    // header rows, covers data columns, and contains both level l and column c.
                    const int top = -sp.row;
                    if (sp.row <= 0 && sp.column >= 1 && l >= top && l < top + sp.rowSpan && c >= sp.column
                        && c < sp.column + sp.columnSpan) {
                        found = s;
                        break;
                    }
                }
                if (found < 0) {
                    cell(QRectF(xs[k], ys[l], columnWidthPoints(c), ys[l + 1] - ys[l]), m_grid.text(row, c), headingBack, true);
                    continue;
                }
                // A span is drawn once per page, from the first of its columns on this page; its
                // other cells are skipped.
                if (drawnSpan[found])
                    continue;
                drawnSpan[found] = true;
                const Grid::Span& sp = spans[found];
                int lastK = k;
                // The span stretches over the following columns of this page that it covers; its
                // part on another column page is drawn there in the same way.
                while (lastK + 1 < columns.size() && columns[lastK + 1] < sp.column + sp.columnSpan)
                    ++lastK;
                const int top = -sp.row;
                // Cut off at the last header level the grid has.
                const int bottom = std::min(top + sp.rowSpan, levels);
                const QRectF rc(xs[k], ys[top], xs[lastK] + columnWidthPoints(columns[lastK]) - xs[k], ys[bottom] - ys[top]);
                cell(rc, m_grid.text(sp.row, sp.column), headingBack, true);
            }
        }
        y = yy;
    }

    // Data rows.
    const int from = lay.rowStarts[rowPage];
    // The last row page runs to the end of lay.rows.
    const int to = rowPage + 1 < rowPages ? lay.rowStarts[rowPage + 1] : int(lay.rows.size());
    for (int i = from; i < to; ++i) {
        const int r = lay.rows[i];
        const double h = m_grid.rowHeight(r);
        if (lay.rowHeaderWidth > 0)
            cell(QRectF(area.left(), y, lay.rowHeaderWidth, h), m_grid.text(r, 0), headingBack, true);
        for (int k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const QColor back = Grid::toQColor(m_grid.backColor(r, c));
            // White is treated as no background, so only coloured cells get a fill.
            cell(QRectF(xs[k], y, columnWidthPoints(c), h), m_grid.text(r, c),
                 back.isValid() && back != Qt::white ? back : QColor(), false);
        }
        y += h;
    }
    p.restore();
}

QImage GridPrinter::pageImage(int page, double scale) const
{
    const QSizeF paper = paperSize();
    // Rounded to whole pixels with a minimum of 1: 595.28 points at scale 2 gives 1191 pixels.
    QImage img(std::max(1, int(paper.width() * scale + 0.5)), std::max(1, int(paper.height() * scale + 0.5)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    renderPage(p, page);
    p.end();
    return img;
}

int GridPrinter::print(QPagedPaintDevice& device) const
{
    const int pages = pageCount();
    int first = 1, last = pages;
    // Print type 3 limits output to pageStart..pageEnd, clamped to the pages that exist; any other
    // type prints every page.
    if (m_settings.printType == 3) {
        first = std::max(1, m_settings.pageStart);
        last = std::min(pages, m_settings.pageEnd);
    }
    if (first > last)
        return 0;
    // The device gets zero margins because printableRect already places the margins in page
    // coordinates.
    device.setPageLayout(QPageLayout(m_settings.pageSize,
                                     m_settings.orientation == 2 ? QPageLayout::Portrait : QPageLayout::Landscape,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&device))
        return 0;
    // Device pixels per point: 600 dpi gives 8.333.
    const double scale = device.logicalDpiX() / 72.0;
    int printed = 0;
    for (int n = first; n <= last; ++n) {
        // A new page is started only between pages; if one fails, printing stops and the pages
        // done so far are counted.
        if (printed > 0 && !device.newPage())
            break;
        p.save();
        p.scale(scale, scale);
        renderPage(p, n);
        p.restore();
        ++printed;
    }
    p.end();
    return printed;
}

} // namespace vx
