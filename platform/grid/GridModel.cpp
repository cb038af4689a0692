/*
 * Presents a vx::Grid as a flat Qt table model, mapping zero-based model indexes to the grid's
 * one-based rows and columns, and reading headers from grid row 0 and column 0. Edits from views
 * go back through the grid's setters and raise the grid's own signals. Program changes are only
 * noted: noteCells grows one dirty rectangle, and the other notes set flags. schedule then queues
 * a single flush on the event loop, which sends dataChanged, headerDataChanged and the grid's
 * layoutChanged once the grid's update depth is zero. Rows appended at the end reach views in a
 * batch through publishRows, so rows_ can trail the grid's row count until the next flush or
 * structural change.
 */
#include "platform/grid/GridModel.h"

#include "platform/text/ShownText.h"

#include <QBrush>
#include <QColor>
#include <QMetaObject>

namespace vx {

// rows_ starts at the grid's row count, so views see the rows that already exist without any
// insert notification.
GridModel::GridModel(Grid* grid)
    : QAbstractTableModel(nullptr)
    , grid_(grid)
    , rows_(grid->d->rowCount)
{
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // Reports rows_ rather than the grid's count, so a view never learns of a row before its
    // beginInsertRows has been sent.
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_->d->columnCount;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Model cell (0,0) is grid cell (1,1); header cells are served by headerData, never by data.
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const GridData& d = *grid_->d;
    if (!d.valid(row, column))
        return {};
    const Cell* cell = d.cell(row, column);
    const CellFormat* format = cell ? cell->format.get() : nullptr;
    const Grid::CellType type = format ? format->type : Grid::CellType::Text;
    switch (role) {
    case Qt::DisplayRole:
        // Checkbox and picture cells show no text; their content reaches views through
        // CheckStateRole and DecorationRole instead.
        if (type == Grid::CellType::CheckBox || type == Grid::CellType::Picture)
            return {};
        // A text source fills in cells that have no stored text, and stored text always wins over
        // it. EditRole below still returns the stored text, so an editor opens empty on such a
        // cell.
        if ((!cell || cell->text.isEmpty()) && d.textSource)
            return d.textSource(row, column);
        if (!cell)
            return {};
        return shownText(cell->text);
    case Qt::EditRole:
        return cell ? cell->text : QString();
    case Qt::CheckStateRole:
        if (type != Grid::CellType::CheckBox)
            return {};
        // The checked state is stored as the text "1"; any other text, and a cell never written,
        // reads as unchecked.
        return (cell && cell->text == QLatin1String("1")) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
        // An invalid colour yields no brush, so the view's own default background applies.
        const QColor c = Grid::toQColor(grid_->backColor(row, column));
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = grid_->shownTextColor(row, column);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::DecorationRole:
        if (type == Grid::CellType::Picture && format && !format->picture.isNull())
            return format->picture;
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags first means a locked cell, a picture cell or a grid with editing off rejects
    // every write from a view.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const Grid::CellType type = grid_->cellType(row, column);
    if (role == Qt::CheckStateRole && type == Grid::CellType::CheckBox) {
        // Only Qt::Checked counts as down; PartiallyChecked is stored as "0".
        const bool down = value.toInt() == Qt::Checked;
        grid_->setText(row, column, down ? QStringLiteral("1") : QStringLiteral("0"));
        // The signal follows setText, so its handlers already read the new state.
        emit grid_->buttonClicked(row, column, down);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Committing unchanged text reports success without calling setText or emitting signals, so
    // reopening and closing an editor raises no textEdited.
    if (text == grid_->text(row, column))
        return true;
    grid_->setText(row, column, text);
    // Combo cells raise comboSelChange before the textEdited that every text edit raises.
    if (type == Grid::CellType::ComboBox)
        emit grid_->comboSelChange(row, column);
    emit grid_->textEdited(row, column);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // With editing off grid-wide, or the cell locked, a cell stays selectable but cannot be edited
    // or checked.
    if (!grid_->d->editable || grid_->isCellLocked(row, column))
        return f;
    switch (grid_->cellType(row, column)) {
    case Grid::CellType::Text:
    case Grid::CellType::ComboBox:
        f |= Qt::ItemIsEditable;
        break;
    case Grid::CellType::CheckBox:
        f |= Qt::ItemIsUserCheckable;
        break;
    case Grid::CellType::Picture:
        break;
    }
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Only the first header level is shown here: horizontal section 2 reads grid cell (0, 3),
    // vertical section 2 reads (3, 0).
    return orientation == Qt::Horizontal ? grid_->text(0, section + 1) : grid_->text(section + 1, 0);
}

// --- Change notes ----------------------------------------------------------------------------
// Program writes arrive cell by cell, often hundreds of thousands in a burst; views only need
// to know the rectangle that changed once the burst is over.

void GridModel::noteCells(int row1, int column1, int row2, int column2)
{
    // Any note touching row or column 0 or less marks the headers; the rectangle keeps only its
    // data part. For example, noteCells(0, 3, 5, 3) marks the headers and dirties rows 1 to 5 of
    // column 3.
    if (row1 <= 0 || column1 <= 0)
        headersDirty_ = true;
    // A rectangle lying wholly in the header area only marks the headers.
    if (row2 >= 1 && column2 >= 1) {
        row1 = std::max(row1, 1);
        column1 = std::max(column1, 1);
        if (!dirty_) {
            dirty_ = true;
            r1_ = row1, c1_ = column1, r2_ = row2, c2_ = column2;
        } else {
            // Notes merge into their bounding box: (2,2)-(3,3) and then (10,1)-(10,1) give
            // (2,1)-(10,3), which also resends the untouched cells between them.
            r1_ = std::min(r1_, row1), c1_ = std::min(c1_, column1);
            r2_ = std::max(r2_, row2), c2_ = std::max(c2_, column2);
        }
    }
    schedule();
}

void GridModel::noteAll()
{
    // Using at least 1 keeps the rectangle non-empty even for an empty grid; flush clamps it to
    // the real size later.
    noteCells(1, 1, std::max(grid_->d->rowCount, 1), std::max(grid_->d->columnCount, 1));
    // noteCells starting at row 1 and column 1 never marks headers, so it is done here; the flush
    // already queued by noteCells picks it up.
    headersDirty_ = true;
}

void GridModel::noteHeaders()
{
    headersDirty_ = true;
    schedule();
}

void GridModel::noteLayout()
{
    layoutDirty_ = true;
    schedule();
}

void GridModel::schedule()
{
    // During an update no flush is queued and notes keep accumulating in the dirty state; at most
    // one flush is pending at a time.
    if (scheduled_ || grid_->d->updateDepth > 0)
        return;
    scheduled_ = true;
    // The queued call runs on a later event-loop pass, so every note made in the current burst
    // goes out in one flush.
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

// The new rows are found in flush by comparing the grid's row count with rows_.
void GridModel::noteRowsAdded() { schedule(); }

void GridModel::publishRows()
{
    const int rows = grid_->d->rowCount;
    // Only growth is published here; removals always go through beginRows and endRows. For
    // example, rows_ 10 with 15 grid rows inserts rows 10 to 14.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

void GridModel::flush()
{
    // Cleared before anything else, so a note made while the signals below run queues a fresh
    // flush.
    scheduled_ = false;
    // If an update began after the flush was queued, all dirty state is kept for later.
    if (grid_->d->updateDepth > 0)
        return;
    // New rows are published first so the dirty rectangle can refer to them.
    publishRows();
    const int rows = rows_;
    const int columns = grid_->d->columnCount;
    if (dirty_) {
        dirty_ = false;
        // The rectangle is clamped to the rows and columns views know. For example, noteAll on a
        // grid with no columns leaves c2 at 0, below c1_ of 1, so nothing is sent.
        const int r2 = std::min(r2_, rows), c2 = std::min(c2_, columns);
        if (r1_ <= r2 && c1_ <= c2)
            emit dataChanged(index(r1_ - 1, c1_ - 1), index(r2 - 1, c2 - 1));
    }
    if (headersDirty_) {
        headersDirty_ = false;
        if (columns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
        if (rows > 0)
            emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
    if (layoutDirty_) {
        layoutDirty_ = false;
        // layoutChanged is emitted by the grid, not by the model.
        emit grid_->layoutChanged();
    }
}

void GridModel::beginRows(bool insert, int first, int last)
{
    // Pending appended rows are inserted first, so first and last describe rows the views already
    // know.
    publishRows();
    if (insert)
        beginInsertRows({}, first, last);
    else
        beginRemoveRows({}, first, last);
}

void GridModel::endRows(bool insert)
{
    // After any insert or removal, rows_ matches the grid again.
    rows_ = grid_->d->rowCount;
    if (insert)
        endInsertRows();
    else
        endRemoveRows();
}

void GridModel::beginColumns(bool insert, int first, int last)
{
    if (insert)
        beginInsertColumns({}, first, last);
    else
        beginRemoveColumns({}, first, last);
}

void GridModel::endColumns(bool insert)
{
    if (insert)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::beginReset() { beginResetModel(); }

void GridModel::endReset()
{
    // After a reset views read everything afresh, so rows_ takes the grid's full count.
    rows_ = grid_->d->rowCount;
    endResetModel();
}

} // namespace vx
