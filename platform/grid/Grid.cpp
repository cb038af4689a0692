/*
 * Keeps a table of texts, colours, cell kinds, sizes and joined cells in the GridData held by d.
 * Data rows and columns count from 1; header rows and columns count from 0 downward. Each setter
 * normalises header row numbers, checks or clips the position, changes d, and then tells the
 * lazily created GridModel which cells, rows or layout changed. Colours resolve from the cell
 * outward to the grid defaults. A grid is saved to a versioned QDataStream file, and a load fills
 * a fresh GridData that replaces d only after the whole file has been read and checked.
 */
#include "platform/grid/Grid.h"

#include "platform/grid/GridModel.h"
#include "platform/text/ShownText.h"

#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

int clampCount(int n, int max) { return std::clamp(n, 0, max); }

// Header rows also answer to -1000, -999 and -998, the numbers the windows' layouts use.
int shortRow(int row) { return (row >= -1000 && row <= -998) ? -(row + 1000) : row; }

// The first colour given wins, going outward from the cell. The cell's own format comes first. A
// header cell then takes its header row's colour or ButtonFace, and a row-header cell of a data
// row takes ButtonFace directly. After that come the data row's colour, the odd/even pair by
// parity (row 1 is odd) and the grid default. Callers check validity first, since headers[-row]
// needs row within the header rows.
Grid::Color resolveBack(const GridData& d, int row, int column)
{
    if (const CellFormat* f = d.format(row, column); f && f->back)
        return *f->back;
    if (row <= 0 || column <= 0) {
        // Header cells: a header row's own colour applies to it, otherwise the button face.
        if (row <= 0 && d.headers[-row].back)
            return *d.headers[-row].back;
        return Grid::ButtonFace;
    }
    if (const RowData* r = d.rowData(row); r && r->back)
        return *r->back;
    if (d.oddEven)
        return (row % 2) ? d.oddBack : d.evenBack;
    return d.defaultBack;
}

// Same order as resolveBack, except that header cells end at Black.
Grid::Color resolveFore(const GridData& d, int row, int column)
{
    if (const CellFormat* f = d.format(row, column); f && f->fore)
        return *f->fore;
    if (row <= 0 || column <= 0) {
        if (row <= 0 && d.headers[-row].fore)
            return *d.headers[-row].fore;
        return Grid::Black;
    }
    if (const RowData* r = d.rowData(row); r && r->fore)
        return *r->fore;
    if (d.oddEven)
        return (row % 2) ? d.oddFore : d.evenFore;
    return d.defaultFore;
}

// How closely a colour was given: 3 for the cell itself, 2 for its row (or header row), 1
// for the odd/even row colours, 0 for the grid's defaults.
int colorLevel(const GridData& d, int row, int column, bool back)
{
    auto given = [back](const auto& holder) { return back ? holder.back.has_value() : holder.fore.has_value(); };
    if (const CellFormat* f = d.format(row, column); f && given(*f))
        return 3;
    // A header cell ranks 2 only when its header row gives the colour. A row-header cell of a data
    // row never looks at its row and ranks 0.
    if (row <= 0 || column <= 0)
        return row <= 0 && given(d.headers[-row]) ? 2 : 0;
    if (const RowData* r = d.rowData(row); r && given(*r))
        return 2;
    return d.oddEven ? 1 : 0;
}

// Orders a block's corners and cuts it to the grid; false when nothing of it lies inside.
bool clipBlock(const GridData& d, int& r1, int& c1, int& r2, int& c2)
{
    // Header rows given by their -1000-based numbers are mapped first, then the corners are
    // ordered. Example, with 2 header rows, 8 rows and 10 columns: (5, 12, -7, 3) becomes rows
    // -1..5 and columns 3..10.
    r1 = shortRow(r1);
    r2 = shortRow(r2);
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 1 - d.headerRows);
    c1 = std::max(c1, 1 - d.headerColumns);
    r2 = std::min(r2, d.rowCount);
    c2 = std::min(c2, d.columnCount);
    return r1 <= r2 && c1 <= c2;
}

void dropEmptyFormat(Cell& c)
{
    // A format left with only default values is freed, so a cell that lost its last setting costs
    // no format and is not saved as formatted.
    if (c.format && c.format->isDefault())
        c.format.reset();
}

} // namespace

Grid::Grid(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<GridData>())
{
    // Slots for columns -kColumnSlotOffset through 0 exist before any data column does.
    d->columns.resize(kColumnSlotOffset + 1);
}

Grid::Grid(int rows, int columns, QObject* parent)
    : Grid(parent)
{
    setColumnCount(columns);
    setRowCount(rows);
}

Grid::~Grid()
{
    // The model is created by model() and is owned by the grid.
    delete model_;
}

// --- Size ------------------------------------------------------------------------------------

int Grid::rowCount() const { return d->rowCount; }
int Grid::columnCount() const { return d->columnCount; }

void Grid::setRowCount(int rows)
{
    // Counts are clamped to 0..MaxRows, so a negative request empties the grid.
    rows = clampCount(rows, MaxRows);
    const int old = d->rowCount;
    if (rows == old)
        return;
    // Growing only notes the added rows. Shrinking brackets the removal with beginRows and
    // endRows; the model's rows count from 0 here, so going from 10 rows to 7 removes 7..9.
    if (rows > old) {
        d->rows.resize(std::size_t(rows));
        d->rowCount = rows;
        if (model_)
            model_->noteRowsAdded();
        return;
    }
    if (model_)
        model_->beginRows(false, rows, old - 1);
    d->rows.resize(std::size_t(rows));
    d->rows.shrink_to_fit();
    d->rowCount = rows;
    // An active cell on a removed row is reset to (0, 0); one on the new last row stays.
    if (d->activeRow > rows) {
        d->activeRow = 0;
        d->activeColumn = 0;
    }
    if (model_)
        model_->endRows(false);
}

void Grid::setColumnCount(int columns)
{
    columns = clampCount(columns, MaxColumns);
    const int old = d->columnCount;
    if (columns == old)
        return;
    // Row changes already noted are published before the column change begins.
    if (model_)
        model_->publishRows();
    const bool grow = columns > old;
    if (model_)
        model_->beginColumns(grow, grow ? old : columns, (grow ? columns : old) - 1);
    // Column c lives at slot c + kColumnSlotOffset, so the vector needs columns +
    // kColumnSlotOffset + 1 slots. Shrinking also cuts the cells past the last column in every
    // allocated row and header row, so dropped texts and formats do not reappear if the grid grows
    // again.
    d->columns.resize(std::size_t(columns + kColumnSlotOffset + 1));
    if (!grow) {
        const std::size_t keep = std::size_t(columns + kColumnSlotOffset + 1);
        auto cut = [keep](RowData& r) {
            if (r.cells.size() > keep) {
                r.cells.resize(keep);
                r.cells.shrink_to_fit();
            }
        };
        for (auto& r : d->rows)
            if (r)
                cut(*r);
        for (auto& h : d->headers)
            cut(h);
    }
    d->columnCount = columns;
    if (d->activeColumn > columns) {
        d->activeRow = 0;
        d->activeColumn = 0;
    }
    if (model_) {
        model_->endColumns(grow);
        model_->noteLayout();
    }
}

int Grid::appendRow()
{
    setRowCount(d->rowCount + 1);
    return d->rowCount;
}

void Grid::deleteRow(int row)
{
    if (row < 1 || row > d->rowCount)
        return;
    if (model_)
        model_->beginRows(false, row - 1, row - 1);
    // Later rows move up by one; the active row follows them, or is reset if it was the deleted
    // row.
    d->rows.erase(d->rows.begin() + (row - 1));
    d->rowCount -= 1;
    if (d->activeRow == row) {
        d->activeRow = 0;
        d->activeColumn = 0;
    } else if (d->activeRow > row) {
        d->activeRow -= 1;
    }
    if (model_) {
        model_->endRows(false);
        if (d->oddEven)
            model_->noteAll();   // the rows below changed parity
    }
}

int Grid::headerRowCount() const { return d->headerRows; }
int Grid::headerColumnCount() const { return d->headerColumns; }

void Grid::setHeaderRowCount(int levels)
{
    levels = std::clamp(levels, 1, MaxHeaderRows);
    if (levels == d->headerRows)
        return;
    // Header row -l is headers[l]. Levels from the new count upward are reset, so a level that is
    // dropped and later restored comes back empty.
    for (int l = levels; l < MaxHeaderRows; ++l)
        d->headers[l] = RowData{};
    d->headerRows = levels;
    if (model_)
        model_->noteLayout();
}

void Grid::setHeaderColumnCount(int levels)
{
    levels = std::clamp(levels, 1, MaxHeaderColumns);
    if (levels == d->headerColumns)
        return;
    // Forget the texts and formats of the dropped row-header columns.
    for (int l = levels; l < MaxHeaderColumns; ++l) {
        // Header column -l sits at slot kColumnSlotOffset - l. Its cells are blanked in every
        // allocated row and header row, and its column data is reset.
        const std::size_t slot = std::size_t(-l + kColumnSlotOffset);
        auto clear = [slot](RowData& r) {
            if (slot < r.cells.size())
                r.cells[slot] = Cell{};
        };
        for (auto& r : d->rows)
            if (r)
                clear(*r);
        for (auto& h : d->headers)
            clear(h);
        d->columnDataFor(-l) = ColumnData{};
    }
    d->headerColumns = levels;
    if (model_)
        model_->noteLayout();
}

bool Grid::columnHeadersVisible() const { return d->columnHeadersVisible; }
bool Grid::rowHeadersVisible() const { return d->rowHeadersVisible; }

void Grid::setColumnHeadersVisible(bool visible)
{
    d->columnHeadersVisible = visible;
    if (model_)
        model_->noteLayout();
}

void Grid::setRowHeadersVisible(bool visible)
{
    d->rowHeadersVisible = visible;
    if (model_)
        model_->noteLayout();
}

// --- Texts -----------------------------------------------------------------------------------

bool Grid::isValidCell(int row, int column) const { return d->valid(shortRow(row), column); }

// The cell's own text wins. Only an empty one asks the text source, and only in data rows, so
// header texts never come from the source.
QString Grid::text(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return {};
    const Cell* c = d->cell(row, column);
    if (c && !c->text.isEmpty())
        return c->text;
    if (row >= 1 && d->textSource)
        return d->textSource(row, column);
    return QString();
}

void Grid::setTextSource(TextSource source)
{
    d->textSource = std::move(source);
    if (model_)
        model_->noteAll();
}

void Grid::setText(int row, int column, const QString& text)
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return;
    if (text.isEmpty()) {
        // Writing "" to a never-written cell allocates nothing.
        Cell* c = const_cast<Cell*>(d->cell(row, column));
        if (!c || c->text.isEmpty())
            return;
        c->text = QString();
    } else {
        QString& held = d->cellFor(row, column).text;
        if (held == text)
            return; // nothing for a view to repaint
        held = text;
    }
    if (model_)
        model_->noteCells(row, column, row, column);
}

void Grid::clearTexts(int row1, int column1, int row2, int column2)
{
    if (!clipBlock(*d, row1, column1, row2, column2))
        return;
    for (int r = row1; r <= row2; ++r) {
        // A data row never written has no texts and is skipped without allocating; header rows
        // always go through rowDataFor.
        if (r >= 1 && !d->rows[std::size_t(r - 1)])
            continue;
        RowData& rd = d->rowDataFor(r);
        // Only slots already allocated are visited, so clearing a wide block allocates no cells.
        const std::size_t last = std::min(rd.cells.size(), std::size_t(column2 + kColumnSlotOffset + 1));
        for (std::size_t s = std::size_t(column1 + kColumnSlotOffset); s < last; ++s)
            rd.cells[s].text = QString();
    }
    if (model_)
        model_->noteCells(row1, column1, row2, column2);
}

// --- Colours ---------------------------------------------------------------------------------

Grid::Color Grid::backColor(int row, int column) const
{
    row = shortRow(row);
    // Outside the grid, header positions report ButtonFace and other positions the default, as an
    // unset cell would.
    if (!d->valid(row, column))
        return row <= 0 || column <= 0 ? ButtonFace : d->defaultBack;
    return resolveBack(*d, row, column);
}

Grid::Color Grid::foreColor(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return row <= 0 || column <= 0 ? Black : d->defaultFore;
    return resolveFore(*d, row, column);
}

bool Grid::textColorFollowsBack(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return false;
    // Text follows the background when the back colour is given more closely than the fore colour.
    // For example, a cell with its own back colour in a grid with only default colours ranks 3
    // against 0, so its text colour is chosen to read well on that back.
    return colorLevel(*d, row, column, true) > colorLevel(*d, row, column, false);
}

QColor Grid::shownTextColor(int row, int column) const
{
    if (textColorFollowsBack(row, column)) {
        const QColor back = toQColor(backColor(row, column));
        // A system back colour converts to an invalid QColor, and then the stored fore colour is
        // used.
        if (back.isValid())
            return readableTextColor(back);
    }
    return toQColor(foreColor(row, column));
}

void Grid::setBackColor(int row, int column, Color color)
{
    setBlockBackColor(row, column, row, column, color);
}

void Grid::setForeColor(int row, int column, Color color)
{
    setBlockForeColor(row, column, row, column, color);
}

namespace {

void setBlockColor(GridData& d, int r1, int c1, int r2, int c2, Grid::Color color, bool back)
{
    auto member = [back](auto& holder) -> std::optional<Grid::Color>& {
        return back ? holder.back : holder.fore;
    };
    for (int r = r1; r <= r2; ++r) {
        // A block covering every data column of a data row sets the row's colour instead, and
        // removes that colour kind from each cell's format so the row colour shows through. Header
        // columns inside the block still get cell formats.
        if (r >= 1 && c1 <= 1 && c2 >= d.columnCount && d.columnCount > 0) {
            // A whole data row: one colour for the row, cells drop their own.
            RowData& rd = d.rowDataFor(r);
            member(rd) = color;
            for (std::size_t s = kColumnSlotOffset + 1; s < rd.cells.size(); ++s) {
                if (rd.cells[s].format) {
                    member(*rd.cells[s].format).reset();
                    dropEmptyFormat(rd.cells[s]);
                }
            }
            if (c1 <= 0)
                for (int c = c1; c <= 0; ++c)
                    member(d.formatFor(r, c)) = color;
            continue;
        }
        for (int c = c1; c <= c2; ++c)
            member(d.formatFor(r, c)) = color;
    }
}

// A single cell that already has this colour of its own: setting it changes nothing.
bool holdsOwnColor(const GridData& d, int row, int column, Grid::Color color, bool back)
{
    const Cell* c = d.cell(row, column);
    if (!c || !c->format)
        return false;
    const std::optional<Grid::Color>& own = back ? c->format->back : c->format->fore;
    return own && *own == color;
}

bool unchangedCell(const GridData& d, int r1, int c1, int r2, int c2, Grid::Color color, bool back)
{
    // In a one-column grid a single data cell counts as a whole row, so it always reaches
    // setBlockColor.
    const bool wholeRow = r1 >= 1 && c1 <= 1 && c2 >= d.columnCount;
    return r1 == r2 && c1 == c2 && !wholeRow && holdsOwnColor(d, r1, c1, color, back);
}

} // namespace

void Grid::setBlockBackColor(int row1, int column1, int row2, int column2, Color color)
{
    if (!clipBlock(*d, row1, column1, row2, column2))
        return;
    // A single cell that already holds this colour returns before any notification, so repeated
    // sets repaint nothing.
    if (unchangedCell(*d, row1, column1, row2, column2, color, true))
        return;
    setBlockColor(*d, row1, column1, row2, column2, color, true);
    if (model_)
        model_->noteCells(row1, column1, row2, column2);
}

void Grid::setBlockForeColor(int row1, int column1, int row2, int column2, Color color)
{
    if (!clipBlock(*d, row1, column1, row2, column2))
        return;
    if (unchangedCell(*d, row1, column1, row2, column2, color, false))
        return;
    setBlockColor(*d, row1, column1, row2, column2, color, false);
    if (model_)
        model_->noteCells(row1, column1, row2, column2);
}

void Grid::setOddEvenRowColors(Color oddBack, Color oddFore, Color evenBack, Color evenFore)
{
    d->oddEven = true;
    d->oddBack = oddBack;
    d->oddFore = oddFore;
    d->evenBack = evenBack;
    d->evenFore = evenFore;
    if (model_)
        model_->noteAll();
}

void Grid::setDefaultColors(Color back, Color fore)
{
    d->defaultBack = back;
    d->defaultFore = fore;
    if (model_)
        model_->noteAll();
}

QColor Grid::toQColor(Color color)
{
    if (color & 0x80000000u)
        return QColor();   // a system colour: the view substitutes the palette's
    // Red is the low byte: 0x0080FF gives red 255, green 128 and blue 0. fromQColor packs in the
    // same order.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Grid::Color Grid::fromQColor(const QColor& color)
{
    const QColor c = color.toRgb();
    // The colour is converted to RGB first, so colours given in other specs still pack their RGB
    // values.
    return Color(c.red()) | (Color(c.green()) << 8) | (Color(c.blue()) << 16);
}

// --- Rows and columns ------------------------------------------------------------------------

bool Grid::isRowHidden(int row) const
{
    if (row < 1 || row > d->rowCount)
        return false;
    const RowData* r = d->rowData(row);
    return r && r->hidden;
}

bool Grid::isColumnHidden(int column) const
{
    if (column < 1 || column > d->columnCount)
        return false;
    return d->columnData(column).hidden;
}

void Grid::setRowHidden(int row, bool hidden)
{
    if (row < 1 || row > d->rowCount)
        return;
    // Showing a row that was never written needs nothing and allocates nothing.
    if (!hidden && !d->rows[std::size_t(row - 1)])
        return;
    RowData& r = d->rowDataFor(row);
    if (r.hidden == hidden)
        return;
    r.hidden = hidden;
    if (model_)
        model_->noteLayout();
}

void Grid::setColumnHidden(int column, bool hidden)
{
    if (column < 1 || column > d->columnCount)
        return;
    ColumnData& c = d->columnDataFor(column);
    if (c.hidden == hidden)
        return;
    c.hidden = hidden;
    if (model_)
        model_->noteLayout();
}

double Grid::columnWidth(int column) const
{
    if (!d->validColumn(column))
        return d->defaultWidth;
    const double w = d->columnData(column).width;
    // A negative width marks a column without its own width, which takes the default.
    return w < 0 ? d->defaultWidth : w;
}

void Grid::setColumnWidth(int column, double chars)
{
    if (!d->validColumn(column))
        return;
    // Any negative width is stored as -1, the mark for the default.
    d->columnDataFor(column).width = chars < 0 ? -1.0 : chars;
    if (model_)
        model_->noteLayout();
}

double Grid::rowHeight(int row) const
{
    row = shortRow(row);
    if (!d->validRow(row))
        return d->defaultHeight;
    const RowData* r = d->rowData(row);
    return (r && r->height >= 0) ? r->height : d->defaultHeight;
}

void Grid::setRowHeight(int row, double points)
{
    row = shortRow(row);
    if (!d->validRow(row))
        return;
    // Resetting the height of a data row never written allocates nothing.
    if (points < 0 && row >= 1 && !d->rows[std::size_t(row - 1)])
        return;
    d->rowDataFor(row).height = points < 0 ? -1.0 : points;
    if (model_)
        model_->noteLayout();
}

void Grid::setDefaultColumnWidth(double chars)
{
    if (chars < 0)
        return;
    d->defaultWidth = chars;
    if (model_)
        model_->noteLayout();
}

void Grid::setDefaultRowHeight(double points)
{
    if (points < 0)
        return;
    d->defaultHeight = points;
    if (model_)
        model_->noteLayout();
}

// --- Spans -----------------------------------------------------------------------------------

namespace {

struct VisualRect
{
    int top, left, bottom, right;
    bool intersects(const VisualRect& o) const
    {
        // Both ends are inclusive: rows 0..1 and 2..3 do not intersect, while rows 0..1 and 1..2
        // do.
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
};

VisualRect visualRect(const Grid::Span& s)
{
    const int top = visualRow(s.row);
    const int left = visualColumn(s.column);
    return {top, left, top + s.rowSpan - 1, left + s.columnSpan - 1};
}

} // namespace

namespace {

// The span rules, shared by addSpan and the file loader.
bool spanAccepted(const GridData& d, const Grid::Span& span)
{
    // A span must start at a valid cell, be at least 1 by 1, and be no larger than MaxRows by
    // MaxColumns.
    if (!d.valid(span.row, span.column) || span.rowSpan < 1 || span.columnSpan < 1)
        return false;
    if (span.rowSpan > Grid::MaxRows || span.columnSpan > Grid::MaxColumns)
        return false;
    const VisualRect v = visualRect(span);
    // A span stays within one region: column headers, row headers or data.
    if ((v.top < 0) != (v.bottom < 0) || (v.left < 0) != (v.right < 0))
        return false;
    if (v.top < 0 && v.left < 0)
        return false;   // the corner is not joinable
    // A 1 by 1 span joins nothing, so it is accepted without the overlap test and is never stored.
    if (span.rowSpan == 1 && span.columnSpan == 1)
        return true;
    // Overlap is tested in visual coordinates against every stored span; in the loader these are
    // the spans read so far.
    for (const Grid::Span& s : d.spans)
        if (visualRect(s).intersects(v))
            return false;
    return true;
}

} // namespace

bool Grid::addSpan(int row, int column, int rowSpan, int columnSpan)
{
    // The header row number is normalised before checking, so a stored span always holds the short
    // row.
    const Span span{shortRow(row), column, rowSpan, columnSpan};
    if (!spanAccepted(*d, span))
        return false;
    if (rowSpan == 1 && columnSpan == 1)
        return true;
    d->spans.append(span);
    if (model_)
        model_->noteLayout();
    return true;
}

void Grid::removeSpan(int row, int column)
{
    row = shortRow(row);
    // Only a span that starts exactly at this cell is removed; naming another cell inside a span
    // removes nothing.
    const auto n = d->spans.removeIf([&](const Span& s) { return s.row == row && s.column == column; });
    if (n && model_)
        model_->noteLayout();
}

QList<Grid::Span> Grid::spans() const { return d->spans; }

// --- Cell types ------------------------------------------------------------------------------

Grid::CellType Grid::cellType(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return CellType::Text;
    const CellFormat* f = d->format(row, column);
    return f ? f->type : CellType::Text;
}

void Grid::setCellType(int row, int column, CellType type)
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return;
    // Setting Text where no format exists changes nothing and allocates nothing.
    if (type == CellType::Text && !d->format(row, column))
        return;
    Cell& c = d->cellFor(row, column);
    // A format is created to hold the type and freed again if the type leaves it all default.
    if (!c.format)
        c.format = std::make_unique<CellFormat>();
    c.format->type = type;
    dropEmptyFormat(c);
    if (model_)
        model_->noteCells(row, column, row, column);
}

QStringList Grid::comboItems(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return {};
    const CellFormat* f = d->format(row, column);
    return f ? f->items : QStringList();
}

void Grid::setComboItems(int row, int column, const QStringList& items)
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return;
    d->formatFor(row, column).items = items;
    dropEmptyFormat(d->cellFor(row, column));
    if (model_)
        model_->noteCells(row, column, row, column);
}

int Grid::comboIndex(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return -1;
    const Cell* c = d->cell(row, column);
    if (!c || !c->format)
        return -1;
    // The index is the position of the cell's text in its item list, or -1 when the text is not
    // one of the items.
    return int(c->format->items.indexOf(c->text));
}

void Grid::setComboIndex(int row, int column, int index)
{
    if (!d->valid(row, column))
        return;
    const QStringList items = comboItems(row, column);
    // An index outside the item list clears the text.
    setText(row, column, (index >= 0 && index < items.size()) ? items[index] : QString());
}

QImage Grid::cellPicture(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return {};
    const CellFormat* f = d->format(row, column);
    return f ? f->picture : QImage();
}

void Grid::setCellPicture(int row, int column, const QImage& picture)
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return;
    d->formatFor(row, column).picture = picture;
    dropEmptyFormat(d->cellFor(row, column));
    if (model_)
        model_->noteCells(row, column, row, column);
}

bool Grid::isCellLocked(int row, int column) const
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return false;
    const CellFormat* f = d->format(row, column);
    return f && f->locked;
}

void Grid::setCellLocked(int row, int column, bool locked)
{
    row = shortRow(row);
    if (!d->valid(row, column))
        return;
    if (!locked && !d->format(row, column))
        return;
    d->formatFor(row, column).locked = locked;
    dropEmptyFormat(d->cellFor(row, column));
    if (model_)
        model_->noteCells(row, column, row, column);
}

bool Grid::isEditable() const { return d->editable; }

void Grid::setEditable(bool editable)
{
    d->editable = editable;
    if (model_)
        model_->noteAll();
}

// --- Active cell -----------------------------------------------------------------------------

int Grid::activeRow() const { return d->activeRow; }
int Grid::activeColumn() const { return d->activeColumn; }

void Grid::setActiveCell(int row, int column)
{
    // Only data cells can become active.
    if (row < 1 || row > d->rowCount || column < 1 || column > d->columnCount)
        return;
    if (row == d->activeRow && column == d->activeColumn)
        return;
    d->activeRow = row;
    d->activeColumn = column;
    // Noted row changes reach the model before activeCellChanged is emitted, so receivers see the
    // current rows.
    if (model_)
        model_->publishRows();
    emit activeCellChanged(row, column);
}

void Grid::showRow(int row)
{
    if (row < 1 || row > d->rowCount)
        return;
    if (model_) {
        model_->publishRows();
        // Rows are published and the model flushed before showRowRequested, so a view asked to
        // show the row already has it.
        model_->flush();
    }
    emit showRowRequested(row);
}

// --- Batching and model ----------------------------------------------------------------------

void Grid::beginUpdate() { ++d->updateDepth; }

void Grid::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored; the model is flushed only when the
    // outermost one ends.
    if (d->updateDepth == 0)
        return;
    if (--d->updateDepth == 0 && model_)
        model_->flush();
}

QAbstractItemModel* Grid::model()
{
    // Created on first request and kept until the grid is destroyed.
    if (!model_)
        model_ = new GridModel(this);
    return model_;
}

// --- Files -----------------------------------------------------------------------------------
//
// Layout (QDataStream, Qt 6.0 encoding, big-endian):
//   magic "VXGRID", quint16 0x1A0A, quint32 version
//   grid settings, column records, row records, cell records, spans, end mark.
// Every record list is a count followed by the records; counts and numbers are checked on
// load against the sizes read before them, so a damaged file cannot make the grid huge.

namespace {

constexpr char kMagic[6] = {'V', 'X', 'G', 'R', 'I', 'D'};
constexpr quint16 kMagicTail = 0x1A0A;
constexpr quint32 kVersion = 1;
constexpr quint32 kEndMark = 0x56584745;   // "VXGE"
// The most combo items one loaded cell may carry.
constexpr quint32 kMaxItems = 100'000;

// What a loaded file may ask of memory and of a view. Cells are stored per row up to the
// highest column written, so a few records far right in many rows would cost gigabytes: the
// cell slots a file makes are bounded (the largest grids of the suite need about a million).
// Sizes are capped at what any window shows (255 characters, 409 points) so a view never
// lays out or paints sections of absurd size.
constexpr qint64 kMaxLoadedCellSlots = 2'000'000;
constexpr quint32 kMaxLoadedSpans = 10'000;
constexpr double kMaxLoadedWidth = 255.0;
constexpr double kMaxLoadedHeight = 409.0;

// Smallest encoded size of each record kind: a count is refused when the rest of the file
// cannot hold that many records.
constexpr qint64 kColumnRecordBytes = 4 + 8 + 1;
// 4 bytes for the row, two optional colours of a bool and a quint32 each, 8 for the height and 1
// for hidden: 23 bytes.
constexpr qint64 kRowRecordBytes = 4 + 2 * (1 + 4) + 8 + 1;
constexpr qint64 kCellRecordBytes = 4 + 4 + 4 + 1 + 1;
constexpr qint64 kSpanRecordBytes = 4 * 4;
constexpr qint64 kStringBytes = 4;

bool countFits(const QIODevice& file, quint32 count, qint64 recordBytes)
{
    // Example: 1,000 row records need at least 23,000 bytes left in the file, otherwise the count
    // is refused before any record is read.
    return qint64(count) * recordBytes <= file.bytesAvailable();
}

// A size read from a file: the default (negative) stays, anything else is capped; not a
// number is refused.
bool loadedSize(double& v, double max)
{
    // Example: a loaded height of 500 becomes 409, -3 becomes -1, and NaN fails the load.
    if (std::isnan(v))
        return false;
    if (v < 0)
        v = -1.0;
    else
        v = std::min(v, max);
    return true;
}

// A string whose stated length the rest of the file cannot hold is refused before anything
// is allocated for it.
bool readString(QDataStream& in, QString& text)
{
    QIODevice* dev = in.device();
    const QByteArray head = dev->peek(4);
    if (head.size() < 4)
        return false;
    // A QDataStream string starts with a big-endian quint32 byte length. 0xFFFFFFFF marks a null
    // string with no data after it, so that value is let through.
    const quint32 bytes = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                          | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    if (bytes != 0xFFFFFFFFu && qint64(bytes) > dev->bytesAvailable() - 4)
        return false;
    in >> text;
    return in.status() == QDataStream::Ok;
}

enum CellFlag : quint8 {
    HasBack = 1,
    HasFore = 2,
    HasItems = 4,
    HasPicture = 8,
    Locked = 16,
};

void writeOptional(QDataStream& out, const std::optional<Grid::Color>& c)
{
    // The value is written even when absent, so every optional colour takes the same 5 bytes.
    out << bool(c) << quint32(c.value_or(0));
}

bool readOptional(QDataStream& in, std::optional<Grid::Color>& c)
{
    bool has = false;
    quint32 v = 0;
    in >> has >> v;
    if (has)
        c = v;
    else
        c.reset();
    return in.status() == QDataStream::Ok;
}

void writeRow(QDataStream& out, qint32 row, const RowData& r)
{
    out << row;
    writeOptional(out, r.back);
    writeOptional(out, r.fore);
    out << r.height << r.hidden;
}

} // namespace

bool Grid::saveToFile(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kMagicTail << kVersion;

    out << qint32(d->rowCount) << qint32(d->columnCount) << qint32(d->headerRows)
        << qint32(d->headerColumns) << d->columnHeadersVisible << d->rowHeadersVisible
        << d->editable << d->defaultBack << d->defaultFore << d->oddEven << d->oddBack
        << d->oddFore << d->evenBack << d->evenFore << d->defaultWidth << d->defaultHeight;

    // Columns with their own width or hidden.
    QList<qint32> cols;
    // Header columns are included; only columns with their own width or a hidden flag are written.
    for (int c = 1 - d->headerColumns; c <= d->columnCount; ++c) {
        const ColumnData& cd = d->columnData(c);
        if (cd.width >= 0 || cd.hidden)
            cols.append(c);
    }
    out << quint32(cols.size());
    for (qint32 c : cols)
        out << c << d->columnData(c).width << d->columnData(c).hidden;

    // Rows with their own settings, header rows included.
    QList<qint32> rows;
    for (int r = 1 - d->headerRows; r <= d->rowCount; ++r) {
        const RowData* rd = d->rowData(r);
        if (rd && (rd->back || rd->fore || rd->height >= 0 || rd->hidden))
            rows.append(r);
    }
    out << quint32(rows.size());
    for (qint32 r : rows)
        writeRow(out, r, *d->rowData(r));

    // Cells with a text or a format, row by row.
    quint32 cellCount = 0;
    // The cell count must come before the cells, so this first pass counts, with the same test,
    // the cells the second pass writes.
    for (int r = 1 - d->headerRows; r <= d->rowCount; ++r)
        if (const RowData* rd = d->rowData(r))
            for (const Cell& c : rd->cells)
                cellCount += (!c.text.isEmpty() || c.format) ? 1 : 0;
    out << cellCount;
    for (int r = 1 - d->headerRows; r <= d->rowCount; ++r) {
        const RowData* rd = d->rowData(r);
        if (!rd)
            continue;
        for (std::size_t s = 0; s < rd->cells.size(); ++s) {
            const Cell& c = rd->cells[s];
            if (c.text.isEmpty() && !c.format)
                continue;
            // The column is the slot minus kColumnSlotOffset, which gives header columns their
            // negative numbers.
            out << qint32(r) << qint32(int(s) - kColumnSlotOffset) << c.text;
            static const CellFormat none;
            const CellFormat& f = c.format ? *c.format : none;
            quint8 flags = 0;
            if (f.back)
                flags |= HasBack;
            if (f.fore)
                flags |= HasFore;
            if (!f.items.isEmpty())
                flags |= HasItems;
            if (!f.picture.isNull())
                flags |= HasPicture;
            if (f.locked)
                flags |= Locked;
            // Flags and type come first, then only the parts the flags announce, in the order the
            // loader reads them: back, fore, items, picture.
            out << flags << quint8(f.type);
            if (f.back)
                out << *f.back;
            if (f.fore)
                out << *f.fore;
            if (!f.items.isEmpty()) {
                out << quint32(f.items.size());
                for (const QString& item : f.items)
                    out << item;
            }
            if (!f.picture.isNull())
                out << f.picture;
        }
    }

    out << quint32(d->spans.size());
    for (const Span& s : d->spans)
        out << qint32(s.row) << qint32(s.column) << qint32(s.rowSpan) << qint32(s.columnSpan);
    out << kEndMark;

    // On a stream error the file is never committed.
    if (out.status() != QDataStream::Ok)
        return false;
    return file.commit();
}

bool Grid::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);

    // Nothing is read into a grid until the magic, tail and version match exactly.
    char magic[sizeof kMagic] = {};
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic)
        || !std::equal(magic, magic + sizeof magic, kMagic))
        return false;
    quint16 tail = 0;
    quint32 version = 0;
    in >> tail >> version;
    if (in.status() != QDataStream::Ok || tail != kMagicTail || version != kVersion)
        return false;

    // Everything is read into nd, so any failure below returns with the grid unchanged.
    auto nd = std::make_unique<GridData>();
    qint32 rows = 0, cols = 0, hr = 0, hc = 0;
    in >> rows >> cols >> hr >> hc >> nd->columnHeadersVisible >> nd->rowHeadersVisible
        >> nd->editable >> nd->defaultBack >> nd->defaultFore >> nd->oddEven >> nd->oddBack
        >> nd->oddFore >> nd->evenBack >> nd->evenFore >> nd->defaultWidth >> nd->defaultHeight;
    // The !(x >= 0) tests also refuse NaN default sizes.
    if (in.status() != QDataStream::Ok || rows < 0 || rows > MaxRows || cols < 0
        || cols > MaxColumns || hr < 1 || hr > MaxHeaderRows || hc < 1 || hc > MaxHeaderColumns
        || !(nd->defaultWidth >= 0) || !(nd->defaultHeight >= 0))
        return false;
    nd->defaultWidth = std::min(nd->defaultWidth, kMaxLoadedWidth);
    nd->defaultHeight = std::min(nd->defaultHeight, kMaxLoadedHeight);
    nd->rowCount = rows;
    nd->columnCount = cols;
    nd->headerRows = hr;
    nd->headerColumns = hc;
    nd->rows.resize(std::size_t(rows));
    nd->columns.resize(std::size_t(cols + kColumnSlotOffset + 1));

    quint32 n = 0;
    in >> n;
    // At most one record per column, header columns included; the row records below have the same
    // kind of bound.
    if (in.status() != QDataStream::Ok || n > quint32(cols + MaxHeaderColumns)
        || !countFits(file, n, kColumnRecordBytes))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 c = 0;
        ColumnData cd;
        in >> c >> cd.width >> cd.hidden;
        if (in.status() != QDataStream::Ok || !nd->validColumn(c) || !loadedSize(cd.width, kMaxLoadedWidth))
            return false;
        nd->columnDataFor(c) = cd;
    }

    in >> n;
    if (in.status() != QDataStream::Ok || n > quint32(rows + MaxHeaderRows)
        || !countFits(file, n, kRowRecordBytes))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 r = 0;
        in >> r;
        if (in.status() != QDataStream::Ok || !nd->validRow(r))
            return false;
        RowData& rd = nd->rowDataFor(r);
        if (!readOptional(in, rd.back) || !readOptional(in, rd.fore))
            return false;
        in >> rd.height >> rd.hidden;
        if (in.status() != QDataStream::Ok || !loadedSize(rd.height, kMaxLoadedHeight))
            return false;
    }

    in >> n;
    // Cell records have no count limit beyond what the file can hold; the slot budget below bounds
    // the memory they make.
    if (in.status() != QDataStream::Ok || !countFits(file, n, kCellRecordBytes))
        return false;
    qint64 cellSlots = 0;
    for (quint32 i = 0; i < n; ++i) {
        qint32 r = 0, c = 0;
        QString text;
        quint8 flags = 0, type = 0;
        in >> r >> c;
        if (in.status() != QDataStream::Ok || !readString(in, text))
            return false;
        in >> flags >> type;
        if (in.status() != QDataStream::Ok || !nd->valid(r, c)
            || type > quint8(CellType::Picture))
            return false;
        const RowData* existing = nd->rowData(r);
        const qint64 have = existing ? qint64(existing->cells.size()) : 0;
        // Only the slots a record adds to its row are counted. With kColumnSlotOffset K, a record
        // at column 9 in a row holding no cells adds 10 + K.
        cellSlots += std::max<qint64>(0, qint64(c) + kColumnSlotOffset + 1 - have);
        if (cellSlots > kMaxLoadedCellSlots)
            return false;
        Cell& cell = nd->cellFor(r, c);
        cell.text = text;
        // A record with no flags and type 0 is a text-only cell and gets no format.
        if (flags == 0 && type == 0)
            continue;
        auto f = std::make_unique<CellFormat>();
        f->type = CellType(type);
        f->locked = flags & Locked;
        if (flags & HasBack) {
            quint32 v = 0;
            in >> v;
            f->back = v;
        }
        if (flags & HasFore) {
            quint32 v = 0;
            in >> v;
            f->fore = v;
        }
        if (flags & HasItems) {
            quint32 count = 0;
            in >> count;
            // The item count is bounded both by kMaxItems and by 4 bytes per item left in the
            // file.
            if (in.status() != QDataStream::Ok || count > kMaxItems || !countFits(file, count, kStringBytes))
                return false;
            for (quint32 k = 0; k < count; ++k) {
                QString item;
                if (!readString(in, item))
                    return false;
                f->items.append(item);
            }
        }
        if (flags & HasPicture)
            in >> f->picture;
        if (in.status() != QDataStream::Ok)
            return false;
        cell.format = std::move(f);
    }

    in >> n;
    if (in.status() != QDataStream::Ok || n > kMaxLoadedSpans || !countFits(file, n, kSpanRecordBytes))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 r = 0, c = 0, rs = 0, cs = 0;
        in >> r >> c >> rs >> cs;
        // Only what addSpan would make: inside one region, overlapping no other join.
        if (in.status() != QDataStream::Ok || !spanAccepted(*nd, Span{r, c, rs, cs}))
            return false;
        // Accepted 1 by 1 spans are dropped, as addSpan does.
        if (rs > 1 || cs > 1)
            nd->spans.append(Span{r, c, rs, cs});
    }
    quint32 end = 0;
    in >> end;
    if (in.status() != QDataStream::Ok || end != kEndMark)
        return false;

    // The whole file is good: it replaces the grid in one step.
    nd->updateDepth = d->updateDepth;
    // The update depth and the text source carry over, so an open beginUpdate still balances and
    // rows keep their supplied texts.
    nd->textSource = std::move(d->textSource);
    // The model sees a reset around the swap, then a layout change and a flush, so views rebuild
    // from the new data.
    if (model_)
        model_->beginReset();
    d = std::move(nd);
    if (model_) {
        model_->endReset();
        model_->noteLayout();
        model_->flush();
    }
    return true;
}

} // namespace vx
