// Internal to the grid layer: the sparse storage behind vx::Grid and the item model that
// views show. Not for use outside platform/grid.
#pragma once

#include "platform/grid/Grid.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

namespace vx {

// Everything a cell holds besides its text; allocated only for cells that have any of it.
struct CellFormat
{
    std::optional<Grid::Color> back;
    std::optional<Grid::Color> fore;
    Grid::CellType type = Grid::CellType::Text;
    QStringList items;
    QImage picture;
    bool locked = false;

    bool isDefault() const
    {
        return !back && !fore && type == Grid::CellType::Text && items.isEmpty()
               && picture.isNull() && !locked;
    }
};

struct Cell
{
    QString text;
    std::unique_ptr<CellFormat> format;
};

// One row: cells indexed by column + 1 (the second row-header column -1 is slot 0, the
// row-header column 0 slot 1, data column 1 slot 2 ...), as long as the highest column
// written, and the row's own settings.
struct RowData
{
    std::vector<Cell> cells;
    std::optional<Grid::Color> back;
    std::optional<Grid::Color> fore;
    double height = -1.0;
    bool hidden = false;

    bool isDefault() const
    {
        return cells.empty() && !back && !fore && height < 0 && !hidden;
    }
};

struct ColumnData
{
    double width = -1.0;
    bool hidden = false;
};

constexpr int kColumnSlotOffset = Grid::MaxHeaderColumns - 1;

struct GridData
{
    int rowCount = 0;
    int columnCount = 0;
    int headerRows = 1;
    int headerColumns = 1;
    bool columnHeadersVisible = true;
    bool rowHeadersVisible = true;
    bool editable = true;

    std::vector<std::unique_ptr<RowData>> rows;     // data row r at index r - 1
    RowData headers[Grid::MaxHeaderRows];            // header row -l at index l
    std::vector<ColumnData> columns;                 // column c at index c + kColumnSlotOffset

    Grid::Color defaultBack = Grid::White;
    Grid::Color defaultFore = Grid::Black;
    bool oddEven = false;
    Grid::Color oddBack = Grid::White;
    Grid::Color oddFore = Grid::Black;
    Grid::Color evenBack = Grid::White;
    Grid::Color evenFore = Grid::Black;
    double defaultWidth = 8.0;
    double defaultHeight = 12.0;

    QList<Grid::Span> spans;
    Grid::TextSource textSource;
    int activeRow = 0;
    int activeColumn = 0;
    int updateDepth = 0;

    bool validRow(int row) const { return row <= rowCount && row > -headerRows; }
    bool validColumn(int column) const { return column <= columnCount && column > -headerColumns; }
    bool valid(int row, int column) const { return validRow(row) && validColumn(column); }

    const RowData* rowData(int row) const
    {
        return row >= 1 ? rows[std::size_t(row - 1)].get() : &headers[-row];
    }
    RowData& rowDataFor(int row)
    {
        if (row <= 0)
            return headers[-row];
        auto& slot = rows[std::size_t(row - 1)];
        if (!slot)
            slot = std::make_unique<RowData>();
        return *slot;
    }
    const Cell* cell(int row, int column) const
    {
        const RowData* r = rowData(row);
        if (!r)
            return nullptr;
        const std::size_t slot = std::size_t(column + kColumnSlotOffset);
        return slot < r->cells.size() ? &r->cells[slot] : nullptr;
    }
    Cell& cellFor(int row, int column)
    {
        RowData& r = rowDataFor(row);
        const std::size_t slot = std::size_t(column + kColumnSlotOffset);
        if (slot >= r.cells.size())
            r.cells.resize(slot + 1);
        return r.cells[slot];
    }
    CellFormat& formatFor(int row, int column)
    {
        Cell& c = cellFor(row, column);
        if (!c.format)
            c.format = std::make_unique<CellFormat>();
        return *c.format;
    }
    const CellFormat* format(int row, int column) const
    {
        const Cell* c = cell(row, column);
        return c ? c->format.get() : nullptr;
    }
    ColumnData& columnDataFor(int column) { return columns[std::size_t(column + kColumnSlotOffset)]; }
    const ColumnData& columnData(int column) const
    {
        return columns[std::size_t(column + kColumnSlotOffset)];
    }
};

// Visual order of rows and columns, header levels first: row 0 -> -3, -1 -> -2, -2 -> -1,
// data row 1 -> 0. Spans are kept and checked in these terms.
constexpr int visualRow(int row) { return row <= 0 ? -row - Grid::MaxHeaderRows : row - 1; }
constexpr int visualColumn(int column)
{
    return column <= 0 ? -column - Grid::MaxHeaderColumns : column - 1;
}
constexpr int rowFromVisual(int v) { return v < 0 ? -(v + Grid::MaxHeaderRows) : v + 1; }
constexpr int columnFromVisual(int v) { return v < 0 ? -(v + Grid::MaxHeaderColumns) : v + 1; }

class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(Grid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Change notes from the grid; coalesced and sent by flush().
    void noteCells(int row1, int column1, int row2, int column2);
    void noteAll();
    void noteHeaders();
    void noteLayout();
    void flush();

    // Rows added at the end reach views in one batch with the next flush; every other
    // structural change publishes those first and is then sent at once.
    void noteRowsAdded();
    void publishRows();
    void beginRows(bool insert, int first, int last);
    void endRows(bool insert);
    void beginColumns(bool insert, int first, int last);
    void endColumns(bool insert);
    void beginReset();
    void endReset();

private:
    void schedule();

    Grid* grid_;
    int rows_ = 0;   // data rows the views know of, never more than the grid has
    bool scheduled_ = false;
    bool dirty_ = false;
    int r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
    bool headersDirty_ = false;
    bool layoutDirty_ = false;
};

} // namespace vx
