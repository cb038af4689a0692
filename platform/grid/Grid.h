// The grid every window of the suite uses: as a visible table (shown by vx::GridView) and as a
// hidden store of device data that no view ever shows.
//
// Addressing
//   Every call takes (row, column) in that order. Data cells count from 1.
//   Row 0 is the top column-header row; a grid with two or three column-header rows addresses
//   the lower ones as row -1 and row -2 (Grid::headerRow(level) gives the number). The header
//   rows also answer to -1000, -999 and -998 (rows 0, -1, -2), wherever a row is taken.
//   Column 0 is the row-header column; a second row-header column, to the right of it, is
//   column -1 (Grid::headerColumn(level)).
//   Cell (0, 0) is the corner cell. A header cell of a data column is (headerRow(l), column);
//   a header cell of a data row is (row, headerColumn(l)).
//   Hiding a row or column never renumbers anything.
//
// Out of range
//   A read of a cell outside the grid (beyond the row or column count, or a header level the
//   grid does not have) gives "" / the default colour; a write there does nothing. Nothing
//   outside the grid is ever read or written.
//
// Texts
//   A cell holds a QString. A cell never written reads "", and a cell reads back exactly the
//   text written, embedded NULs included. Check-box cells hold "1" (ticked) or "0"; a
//   drop-down cell holds the text of its chosen item.
//
// Colours
//   Grid::Color is a 24-bit RGB value with red in the LOW byte: 0x00BBGGRR (so 0x00FF00 is
//   green, 0xFF0000 blue, 0x0000FF red). Values with the top bit set are system colours; the
//   one in use is Grid::ButtonFace (0x8000000F), shown in the palette's button colour.
//   Grid::toQColor / Grid::fromQColor convert.
//   The back colour of a cell is, first found: its own colour, its row's colour (set by a
//   block covering every column), the odd/even row colour, the grid default (white for data
//   cells, ButtonFace for header cells). Text colours resolve the same way (default black).
//
// Sizes
//   Column widths are in the grid's character units: the width of that many '0' digits of the
//   view's font plus a fixed 4-pixel cell margin (GridView::charUnitsToPixels). Row heights
//   are in points (1/72 inch); GridView::pointsToPixels converts at the screen's logical DPI.
//   A width or height of a negative value means the grid default.
//
// Storage is sparse: a grid of 86,400 x 13 or 1000 x 512 costs memory only for cells written,
// and setting cells with no view attached costs no signal emission at all. With a view, cell
// changes are coalesced into one dataChanged per event-loop pass (or per beginUpdate /
// endUpdate bracket), and so are rows added at the end; every other change of the row or
// column count reaches the model at once.
//
// All calls belong to the user-interface thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QColor;

namespace vx {

class GridModel;
struct GridData;

class Grid : public QObject
{
    Q_OBJECT

public:
    using Color = quint32;                        // 0x00BBGGRR, or a system colour
    static constexpr Color White = 0xFFFFFF;
    static constexpr Color Black = 0x000000;
    static constexpr Color ButtonFace = 0x8000000F;

    enum class CellType {
        Text,       // plain text (the default)
        CheckBox,   // "1" ticked, "0" or anything else unticked
        ComboBox,   // drop-down list: items, chosen index; the text is the chosen item
        Picture,    // shows the cell's picture, centred and scaled down to fit
    };

    static constexpr int MaxHeaderRows = 3;
    static constexpr int MaxHeaderColumns = 2;
    // Row and column counts are clamped to these; more is never needed and a damaged file or
    // a wild count must not exhaust memory.
    static constexpr int MaxRows = 4'000'000;
    static constexpr int MaxColumns = 65'536;

    // Row / column number of header level 0 (top row / leftmost column), 1, 2.
    static constexpr int headerRow(int level) { return -level; }
    static constexpr int headerColumn(int level) { return -level; }

    explicit Grid(QObject* parent = nullptr);
    Grid(int rows, int columns, QObject* parent = nullptr);
    ~Grid() override;

    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // --- Size ------------------------------------------------------------------------------
    int rowCount() const;
    int columnCount() const;
    // Growing adds empty rows/columns; shrinking drops the rows/columns beyond the new count
    // with everything in them (0 wipes every data row, header rows stay).
    void setRowCount(int rows);
    void setColumnCount(int columns);
    // Adds one empty row at the end; returns its number (the new row count).
    int appendRow();
    // Removes the row; the rows below move up one place and the row count goes down by one.
    // Out of range: nothing happens.
    void deleteRow(int row);

    // Column-header rows 1..3 and row-header columns 1..2 (default 1 and 1).
    int headerRowCount() const;
    int headerColumnCount() const;
    void setHeaderRowCount(int levels);
    void setHeaderColumnCount(int levels);
    // Whether a view shows the column headers / the row headers at all (default: shown).
    bool columnHeadersVisible() const;
    bool rowHeadersVisible() const;
    void setColumnHeadersVisible(bool visible);
    void setRowHeadersVisible(bool visible);

    // --- Texts -----------------------------------------------------------------------------
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    bool isValidCell(int row, int column) const;     // inside the grid, headers included
    // Empties the texts of the block (corners in any order, headers allowed), keeping colours,
    // types and every other format.
    void clearTexts(int row1, int column1, int row2, int column2);

    // Texts worked out when asked instead of stored: a data row's cell (row-header column
    // included) that holds no text of its own reads source(row, column). Lets a grid show
    // and print a large table without keeping its cells. An empty function stops it.
    using TextSource = std::function<QString(int row, int column)>;
    void setTextSource(TextSource source);

    // --- Colours ---------------------------------------------------------------------------
    Color backColor(int row, int column) const;      // effective colour (see above)
    Color foreColor(int row, int column) const;
    void setBackColor(int row, int column, Color color);
    void setForeColor(int row, int column, Color color);
    // The whole block; a block that spans every data column sets the rows' own colour.
    void setBlockBackColor(int row1, int column1, int row2, int column2, Color color);
    void setBlockForeColor(int row1, int column1, int row2, int column2, Color color);
    // Defaults of data rows with no colour of their own: odd rows 1, 3, 5 ... and even rows.
    void setOddEvenRowColors(Color oddBack, Color oddFore, Color evenBack, Color evenFore);
    void setDefaultColors(Color back, Color fore);   // data cells, when no odd/even colours set
    // Whether the cell's back colour was given more closely than its text colour (a cell's
    // own back colour over a row's or the grid's text colour, say): its text then takes the
    // readable colour of that back colour instead.
    bool textColorFollowsBack(int row, int column) const;
    // The colour a view draws the cell's text in: the text colour, or black or white on a
    // back colour given more closely (invalid: the view's own text colour).
    QColor shownTextColor(int row, int column) const;

    static QColor toQColor(Color color);
    static Color fromQColor(const QColor& color);

    // --- Rows and columns ------------------------------------------------------------------
    bool isRowHidden(int row) const;
    bool isColumnHidden(int column) const;
    void setRowHidden(int row, bool hidden);
    void setColumnHidden(int column, bool hidden);
    double columnWidth(int column) const;            // character units; default 8.0
    void setColumnWidth(int column, double chars);   // column 0 / -1: the row-header columns
    double rowHeight(int row) const;                 // points; default 12.0
    void setRowHeight(int row, double points);       // row 0 / -1 / -2: header rows
    void setDefaultColumnWidth(double chars);
    void setDefaultRowHeight(double points);

    // --- Spans (joins) ---------------------------------------------------------------------
    // Joins a block into one cell showing the text of its first cell. Meant for header cells
    // (a header span stays within the column-header rows or the row-header columns); a span
    // that would overlap another is refused. Returns whether the span was made.
    bool addSpan(int row, int column, int rowSpan, int columnSpan);
    void removeSpan(int row, int column);
    struct Span { int row = 0; int column = 0; int rowSpan = 1; int columnSpan = 1; };
    QList<Span> spans() const;

    // --- Cell types ------------------------------------------------------------------------
    CellType cellType(int row, int column) const;
    void setCellType(int row, int column, CellType type);
    QStringList comboItems(int row, int column) const;
    void setComboItems(int row, int column, const QStringList& items);
    // The index of the cell's text among its items, -1 when none matches.
    int comboIndex(int row, int column) const;
    // Chooses item index (the text becomes the item; -1 or out of range empties the text).
    void setComboIndex(int row, int column, int index);
    QImage cellPicture(int row, int column) const;
    void setCellPicture(int row, int column, const QImage& picture);
    // A locked cell cannot be changed by the user (the program still can).
    bool isCellLocked(int row, int column) const;
    void setCellLocked(int row, int column, bool locked);
    // Whether the user may edit text cells at all (default true); check boxes and drop-down
    // lists follow it too.
    bool isEditable() const;
    void setEditable(bool editable);

    // --- Active cell and scrolling ---------------------------------------------------------
    int activeRow() const;                           // 0 when none
    int activeColumn() const;
    // Makes a data cell the active one (a view shows it selected). Fires no leaveCell.
    void setActiveCell(int row, int column);
    // Asks every view to scroll so that the row is visible.
    void showRow(int row);

    // --- Files -----------------------------------------------------------------------------
    // The whole grid (sizes, header levels, non-empty texts, non-default colours, widths,
    // heights, hidden rows and columns, spans, cell types, combo items, pictures, locks) in
    // the suite's own grid file format. Returns false when the file cannot be written.
    bool saveToFile(const QString& path) const;
    // Replaces the whole grid with the file's contents. A missing, unreadable, foreign or
    // damaged file returns false and leaves the grid exactly as it was.
    bool loadFromFile(const QString& path);

    // --- Batching --------------------------------------------------------------------------
    // Between beginUpdate and endUpdate (nestable), views see one change for the lot.
    void beginUpdate();
    void endUpdate();

    // The item model that views show; created on first use and owned by the grid. Rows and
    // columns of the model are the data rows and columns (model row r = grid row r + 1).
    QAbstractItemModel* model();

signals:
    // Events from a view (never from program calls, except where noted). Header clicks report
    // the header row (0, -1, -2) or column (0, -1).
    void clicked(int row, int column);
    void doubleClicked(int row, int column);
    // A check box the user toggled; down is its new state (true = ticked).
    void buttonClicked(int row, int column, bool down);
    // The active cell is about to move from (row, column) to (newRow, newColumn); a handler
    // may set *cancel = true to keep it. Connect with a direct connection only.
    void leaveCell(int row, int column, int newRow, int newColumn, bool* cancel);
    // The user chose another item of a drop-down cell.
    void comboSelChange(int row, int column);
    // The user changed a cell's text by editing (not sent for program writes).
    void textEdited(int row, int column);

    // For views: header layout, sizes, hidden rows/columns, spans or colours changed.
    void layoutChanged();
    void activeCellChanged(int row, int column);
    void showRowRequested(int row);

private:
    friend class GridModel;
    friend class GridView;
    std::unique_ptr<GridData> d;
    GridModel* model_ = nullptr;
};

} // namespace vx
