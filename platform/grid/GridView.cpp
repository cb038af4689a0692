/*
 * A QTableView that shows a Grid's model and keeps the two in step. The grid numbers cells from 1,
 * with header rows and columns at 0 and below; the model and view count from 0, so each call into
 * the grid adds 1. setGrid connects the grid's signals and calls applyLayout, which copies hidden
 * flags, sizes and joined data cells into the table. Two GridHeaderView objects paint header
 * cells, spans included, straight from the grid, and GridDelegate handles drop-down and picture
 * cells. Every mouse or key move first passes allowMoveTo, which lets leaveCell handlers refuse
 * it, and syncingCurrent_ keeps the view's current cell and the grid's active cell from echoing
 * each other.
 */
#include "platform/grid/GridView.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/text/ShownText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace vx {

namespace {

// Uses the grid's own colour when toQColor gives a valid one; otherwise it falls back to the
// palette's button or button-text colour, so an unset colour paints like a plain header.
QColor paintColor(Grid::Color c, const QPalette& palette, bool background)
{
    const QColor q = Grid::toQColor(c);
    if (q.isValid())
        return q;
    return background ? palette.color(QPalette::Button) : palette.color(QPalette::ButtonText);
}

// Compares in visual positions and returns the first span in grid.spans() that covers the cell, so
// where spans overlap the earlier one wins. For example, a span whose anchor maps to visual row 2,
// column 3, with rowSpan 2 and columnSpan 1, covers visual rows 2 and 3 of visual column 3.
std::optional<Grid::Span> spanAt(const Grid& grid, int row, int column)
{
    const int vr = visualRow(row);
    const int vc = visualColumn(column);
    for (const Grid::Span& s : grid.spans()) {
        const int top = visualRow(s.row);
        const int left = visualColumn(s.column);
        if (vr >= top && vr < top + s.rowSpan && vc >= left && vc < left + s.columnSpan)
            return s;
    }
    return std::nullopt;
}

// Check boxes, drop-down lists and pictures inside the table.
class GridDelegate : public QStyledItemDelegate
{
public:
    // Keeps the view rather than the grid and asks it for the grid on every call, because the
    // view's grid can be replaced or cleared.
    explicit GridDelegate(GridView* view)
        : QStyledItemDelegate(view)
        , view_(view)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        Grid* grid = view_->grid();
        // Only drop-down cells get a combo box; every other cell gets the default editor.
        if (!grid || grid->cellType(index.row() + 1, index.column() + 1) != Grid::CellType::ComboBox)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(grid->comboItems(index.row() + 1, index.column() + 1));
        combo->setCurrentIndex(grid->comboIndex(index.row() + 1, index.column() + 1));
        // A choice commits at once, as a drop-down cell does.
        connect(combo, &QComboBox::activated, this, [this, combo](int) {
            // createEditor is const, but commitData and closeEditor are signals that need a
            // non-const object to be emitted on.
            auto* self = const_cast<GridDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Reads the choice from the grid's combo index, not from the model text.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (Grid* grid = view_->grid())
                combo->setCurrentIndex(grid->comboIndex(index.row() + 1, index.column() + 1));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The index is -1 when the list is empty or nothing is chosen, and then the model is
            // left unchanged; otherwise the chosen text, not its index, is written.
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        Grid* grid = view_->grid();
        // Picture cells paint their background first, then the picture; any other cell paints as
        // usual.
        if (!grid || grid->cellType(index.row() + 1, index.column() + 1) != Grid::CellType::Picture) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.canConvert<QBrush>())
            painter->fillRect(option.rect, back.value<QBrush>());
        const QImage picture = grid->cellPicture(index.row() + 1, index.column() + 1);
        if (picture.isNull())
            return;
        QSize size = picture.size();
        // A picture larger than the cell in either direction shrinks to fit while keeping its
        // aspect ratio, and a smaller one keeps its size. For example, 200x100 in a 50x50 cell
        // becomes 50x25, centred.
        if (size.width() > option.rect.width() || size.height() > option.rect.height())
            size.scale(option.rect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(option.rect.center());
        painter->drawImage(target, picture);
    }

private:
    GridView* view_;
};

} // namespace

// Column headers with up to three rows and row headers with up to two columns, each header
// cell painted from the grid with its own colours and joins.
class GridHeaderView : public QHeaderView
{
public:
    GridHeaderView(Qt::Orientation orientation, GridView* view)
        : QHeaderView(orientation, view)
        , view_(view)
    {
        // A minimum of 0 lets the grid size a section down to nothing. Section clicks are off
        // because mousePressEvent and mouseReleaseEvent report clicks themselves.
        setMinimumSectionSize(0);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    int levels() const
    {
        // With no grid, the header has a single level.
        Grid* g = view_->grid();
        if (!g)
            return 1;
        return orientation() == Qt::Horizontal ? g->headerRowCount() : g->headerColumnCount();
    }

    int levelExtent(int level) const
    {
        Grid* g = view_->grid();
        // A column header's levels are header rows, with heights in points; a row header's levels
        // are header columns, with widths in character units. Without a grid they fall back to 12
        // points or 4 units.
        if (orientation() == Qt::Horizontal)
            return view_->pointsToPixels(g ? g->rowHeight(Grid::headerRow(level)) : 12.0);
        return view_->charUnitsToPixels(g ? g->columnWidth(Grid::headerColumn(level)) : 4.0);
    }

    int levelOffset(int level) const
    {
        // The sum of the extents of all earlier levels, recomputed on every call, so
        // levelOffset(levels()) is the whole thickness.
        int offset = 0;
        for (int l = 0; l < level; ++l)
            offset += levelExtent(l);
        return offset;
    }

    int totalExtent() const { return levelOffset(levels()); }

    QSize sizeHint() const override
    {
        // The length comes from the base class, and the thickness is the sum of all levels.
        QSize s = QHeaderView::sizeHint();
        if (orientation() == Qt::Horizontal)
            s.setHeight(totalExtent());
        else
            s.setWidth(totalExtent());
        return s;
    }

    // Grid cell of a header level and section.
    std::pair<int, int> cellOf(int level, int section) const
    {
        // For a column header, level l is header row Grid::headerRow(l) and section s is grid
        // column s+1; for a row header the roles swap.
        if (orientation() == Qt::Horizontal)
            return {Grid::headerRow(level), section + 1};
        return {section + 1, Grid::headerColumn(level)};
    }

    // Rectangle (in this header's viewport) of a header cell, spans included.
    QRect cellRect(int row, int column) const
    {
        Grid* g = view_->grid();
        int firstSection, lastSection, firstLevel, lastLevel;
        const bool horizontal = orientation() == Qt::Horizontal;
        int anchorRow = row, anchorColumn = column, rowSpan = 1, columnSpan = 1;
        if (g) {
            // A joined cell is measured from its anchor over its whole span.
            if (auto s = spanAt(*g, row, column)) {
                anchorRow = s->row, anchorColumn = s->column;
                rowSpan = s->rowSpan, columnSpan = s->columnSpan;
            }
        }
        if (horizontal) {
            firstSection = anchorColumn - 1, lastSection = anchorColumn - 1 + columnSpan - 1;
            // A header row's level is its negation, so row 0 is level 0 and row -1 is level 1.
            firstLevel = -anchorRow, lastLevel = -anchorRow + rowSpan - 1;
        } else {
            firstSection = anchorRow - 1, lastSection = anchorRow - 1 + rowSpan - 1;
            firstLevel = -anchorColumn, lastLevel = -anchorColumn + columnSpan - 1;
        }
        // A span may reach past the last section or level, so both ends are clamped.
        lastSection = std::min(lastSection, count() - 1);
        lastLevel = std::min(lastLevel, levels() - 1);
        int start = INT_MAX, end = INT_MIN;
        // Covers only the visible sections of the span. For example, a span anchored at row 0,
        // column 2 with columnSpan 3 and rowSpan 2 runs from section 1's left edge to section 3's
        // right edge, and from 0 to levelOffset(2).
        for (int s = firstSection; s <= lastSection; ++s) {
            if (isSectionHidden(s))
                continue;
            const int p = sectionViewportPosition(s);
            start = std::min(start, p);
            end = std::max(end, p + sectionSize(s));
        }
        // start is still INT_MAX when every covered section is hidden, and the cell then has no
        // rectangle.
        if (start > end)
            return {};
        const int a = levelOffset(firstLevel);
        const int b = levelOffset(lastLevel + 1);
        return horizontal ? QRect(start, a, end - start, b - a) : QRect(a, start, b - a, end - start);
    }

    // Returns the anchor of any span under the point, so a press and a release anywhere inside one
    // joined cell count as the same cell.
    std::optional<std::pair<int, int>> cellAt(const QPoint& pos) const
    {
        const bool horizontal = orientation() == Qt::Horizontal;
        const int section = logicalIndexAt(pos);
        if (section < 0)
            return std::nullopt;
        const int across = horizontal ? pos.y() : pos.x();
        for (int l = 0; l < levels(); ++l) {
            if (across >= levelOffset(l) && across < levelOffset(l + 1)) {
                auto [row, column] = cellOf(l, section);
                if (Grid* g = view_->grid())
                    if (auto s = spanAt(*g, row, column))
                        return std::pair{s->row, s->column};
                return std::pair{row, column};
            }
        }
        return std::nullopt;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        Grid* g = view_->grid();
        if (!g)
            return;
        painter->save();
        // Each section paints every level through the full rectangle of its cell, clipped to its
        // own strip, so a joined cell is built from the slices its sections paint.
        painter->setClipRect(rect);
        const QPalette& pal = palette();
        for (int l = 0; l < levels(); ++l) {
            auto [row, column] = cellOf(l, section);
            int anchorRow = row, anchorColumn = column;
            if (auto s = spanAt(*g, row, column))
                anchorRow = s->row, anchorColumn = s->column;
            QRect r = cellRect(row, column);
            if (r.isEmpty())
                continue;
            painter->fillRect(r, paintColor(g->backColor(anchorRow, anchorColumn), pal, true));
            painter->setPen(pal.color(QPalette::Mid));
            // Only the right and bottom edges get a line; the neighbouring cells draw the others.
            painter->drawLine(r.topRight(), r.bottomRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            const QString text = shownText(g->text(anchorRow, anchorColumn));
            const QColor pen = g->shownTextColor(anchorRow, anchorColumn);
            painter->setPen(pen.isValid() ? pen : pal.color(QPalette::ButtonText));
            painter->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        painter->restore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press on a resize handle records no cell, so dragging a section edge never counts as a
        // click.
        pressed_ = onHandle(event->position().toPoint()) ? std::nullopt
                                                         : cellAt(event->position().toPoint());
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class runs first so that a resize can finish. clicked is emitted only when the
        // release lands on the pressed cell.
        QHeaderView::mouseReleaseEvent(event);
        const auto released = cellAt(event->position().toPoint());
        if (pressed_ && released == pressed_)
            if (Grid* g = view_->grid())
                emit g->clicked(pressed_->first, pressed_->second);
        pressed_.reset();
    }

private:
    // Near a section edge a press starts resizing, not a click.
    bool onHandle(const QPoint& pos) const
    {
        const int along = orientation() == Qt::Horizontal ? pos.x() : pos.y();
        const int section = logicalIndexAt(pos);
        if (section < 0)
            return false;
        const int start = sectionViewportPosition(section);
        const int end = start + sectionSize(section);
        // The handle is the first 3 pixels and the last 3 of a section plus its end edge. For
        // example, a section at 100 with size 50 treats 100 to 102 and 147 to 150 as handles.
        return along - start < 3 || end - along <= 3;
    }

    GridView* view_;
    std::optional<std::pair<int, int>> pressed_;
};

GridView::GridView(QWidget* parent)
    : QTableView(parent)
{
    // The custom headers are installed before the delegate. The corner button is found as the
    // table's direct QAbstractButton child.
    hHeader_ = new GridHeaderView(Qt::Horizontal, this);
    vHeader_ = new GridHeaderView(Qt::Vertical, this);
    setHorizontalHeader(hHeader_);
    setVerticalHeader(vHeader_);
    setItemDelegate(new GridDelegate(this));
    setCornerButtonEnabled(false);
    // The corner cell (row 0, column 0) carries a caption in some grids ("Meter" over the
    // meter numbers); the table's own corner draws no text, so it is painted here.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_)
        corner_->installEventFilter(this);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A model index of row r is grid row r+1.
        if (!grid_ || !index.isValid())
            return;
        const int row = index.row() + 1, column = index.column() + 1;
        emit grid_->clicked(row, column);
        // grid_ is checked again after the emit, because the clicked handlers run first. A single
        // click opens an editable drop-down cell straight away.
        if (grid_ && grid_->cellType(row, column) == Grid::CellType::ComboBox
            && (model()->flags(index) & Qt::ItemIsEditable))
            edit(index);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (grid_ && index.isValid())
            emit grid_->doubleClicked(index.row() + 1, index.column() + 1);
    });
}

GridView::GridView(Grid* grid, QWidget* parent)
    : GridView(parent)
{
    setGrid(grid);
}

GridView::~GridView() = default;

Grid* GridView::grid() const { return grid_.data(); }

void GridView::setGrid(Grid* grid)
{
    // Drops the old grid's connections first, so its signals no longer reach this view.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    grid_ = grid;
    setModel(grid ? grid->model() : nullptr);
    if (!grid)
        return;
    connections_ << connect(grid, &Grid::layoutChanged, this, &GridView::applyLayout);
    connections_ << connect(grid->model(), &QAbstractItemModel::headerDataChanged, this, [this] {
        if (corner_)
            corner_->update();
    });
    connections_ << connect(grid, &Grid::activeCellChanged, this, [this](int row, int column) {
        // syncingCurrent_ is set while the view itself is changing the active cell; without this
        // check, setting the current index here would call setActiveCell through currentChanged
        // and be echoed back.
        if (syncingCurrent_ || !model())
            return;
        // A hidden view (the frame log, a new row each frame) takes the cell when shown.
        if (!isVisible()) {
            currentPending_ = true;
            return;
        }
        syncingCurrent_ = true;
        selectionModel()->setCurrentIndex(model()->index(row - 1, column - 1),
                                          QItemSelectionModel::ClearAndSelect);
        syncingCurrent_ = false;
    });
    connections_ << connect(grid, &Grid::showRowRequested, this, [this](int row) {
        if (!model() || model()->columnCount() == 0)
            return;
        // Keeps the current column, or column 0 when there is none, and only scrolls the row into
        // view.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        scrollTo(model()->index(row - 1, column), QAbstractItemView::EnsureVisible);
    });
    applyLayout();
    // An active row of 0 or below means there is no active cell to select.
    if (grid->activeRow() > 0)
        selectionModel()->setCurrentIndex(model()->index(grid->activeRow() - 1, grid->activeColumn() - 1),
                                          QItemSelectionModel::ClearAndSelect);
}

namespace {

// Largest row height or column width shown, in pixels. Sizes come from grid files too, where
// any double can stand; capped, no size overflows an int, nor does the headers' total length
// (65536 columns of this width stay below 2^31).
constexpr double kMaxSectionPixels = 32767.0;

int sectionPixels(double pixels, int margin = 0)
{
    // The value is capped before rounding and the margin is added after, so the result never
    // passes 32767. For example, 40000 with margin 4 gives min(40000, 32763) + 4 = 32767.
    return qRound(std::min(pixels, kMaxSectionPixels - margin)) + margin;
}

} // namespace

int GridView::charUnitsToPixels(double chars) const
{
    if (!(chars > 0)) // also not-a-number
        return 0;
    const QFontMetrics metrics = charUnitFont_ ? QFontMetrics(*charUnitFont_, this) : fontMetrics();
    // Width is chars times the advance of the digit '0', plus 4 pixels. For example, 10 units at a
    // 7-pixel '0' gives 74. Negative values and NaN give 0.
    return sectionPixels(chars * metrics.horizontalAdvance(QLatin1Char('0')), 4);
}

void GridView::setCharUnitFont(const QFont& font)
{
    charUnitFont_ = font;
    applyLayout();
}

int GridView::pointsToPixels(double points) const
{
    if (!(points > 0))
        return 0;
    // Uses the vertical logical DPI, so 12 points at 96 dpi is 16 pixels.
    return sectionPixels(points * logicalDpiY() / 72.0);
}

int GridView::twipsToPixels(int twips) const
{
    // 1440 twips to the inch, so 720 twips at 96 dpi is 48 pixels.
    return qRound(twips * logicalDpiX() / 1440.0);
}

void GridView::setGeometryTwips(int left, int top, int width, int height)
{
    // x and width use the horizontal DPI, and y and height the vertical.
    setGeometry(twipsToPixels(left), qRound(top * logicalDpiY() / 1440.0), twipsToPixels(width),
                qRound(height * logicalDpiY() / 1440.0));
}

QRect GridView::cellRect(int row, int column) const
{
    if (!grid_)
        return {};
    // Column-header cells go to the top header and row-header cells to the side header; the corner
    // and any other cell with no data row or column gets an empty rectangle.
    if (row <= 0 && column >= 1)
        return hHeader_->cellRect(row, column);
    if (column <= 0 && row >= 1)
        return vHeader_->cellRect(row, column);
    if (row >= 1 && column >= 1 && model())
        return visualRect(model()->index(row - 1, column - 1));
    return {};
}

void GridView::applyLayout()
{
    Grid* g = grid_.data();
    if (!g || !model())
        return;
    const GridData& d = *g->d;
    hHeader_->setVisible(d.columnHeadersVisible);
    vHeader_->setVisible(d.rowHeadersVisible);

    const int columns = d.columnCount;
    for (int c = 1; c <= columns; ++c) {
        const bool hidden = d.columnData(c).hidden;
        // Each setter runs only when the state differs. A hidden column keeps its last width.
        if (isColumnHidden(c - 1) != hidden)
            setColumnHidden(c - 1, hidden);
        const int w = charUnitsToPixels(g->columnWidth(c));
        if (columnWidth(c - 1) != w && !hidden)
            setColumnWidth(c - 1, w);
    }

    vHeader_->setDefaultSectionSize(pointsToPixels(d.defaultHeight));
    const int rows = model()->rowCount();   // the rows this view knows of so far
    for (int r = 1; r <= rows; ++r) {
        // A row with no RowData, or with a negative height, takes the default height.
        const RowData* rd = d.rows[std::size_t(r - 1)].get();
        const bool hidden = rd && rd->hidden;
        if (isRowHidden(r - 1) != hidden)
            setRowHidden(r - 1, hidden);
        if (hidden)
            continue;
        const int height = (rd && rd->height >= 0) ? pointsToPixels(rd->height)
                                                   : vHeader_->defaultSectionSize();
        if (vHeader_->sectionSize(r - 1) != height)
            setRowHeight(r - 1, height);
    }

    clearSpans();
    hasDataSpans_ = false;
    for (const Grid::Span& s : d.spans) {
        // Only spans that start in the data area, within the current rows and columns, join table
        // cells; header spans are painted by the headers through spanAt.
        if (s.row >= 1 && s.column >= 1 && s.row <= rows && s.column <= columns) {
            setSpan(s.row - 1, s.column - 1, s.rowSpan, s.columnSpan);
            hasDataSpans_ = true;
        }
    }

    updateGeometries();
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
    viewport()->update();
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles)
{
    // A block changed by the program: repaint only what of it is on screen (the base class
    // repaints the whole viewport for anything larger than one cell). While an editor is
    // open, or with joined data cells, the base class does it.
    if (topLeft.isValid() && bottomRight.isValid() && topLeft != bottomRight
        && state() != QAbstractItemView::EditingState && !hasDataSpans_) {
        // The rectangle runs from the top-left cell's corner to the far edge of the bottom-right
        // cell and is cut to the viewport, so an off-screen block repaints nothing. A single cell
        // (topLeft == bottomRight) goes to the base class.
        const int top = rowViewportPosition(topLeft.row());
        const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
        const int left = columnViewportPosition(topLeft.column());
        const int right = columnViewportPosition(bottomRight.column()) + columnWidth(bottomRight.column());
        const QRect shown = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(viewport()->rect());
        if (!shown.isEmpty())
            viewport()->update(shown);
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // Paints the corner as a header section showing grid cell (0, 0); returning true keeps the
    // button's own paint from running.
    if (watched == corner_ && event->type() == QEvent::Paint && grid_) {
        QStylePainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        // The corner takes no clicks, but its caption reads like the other headers.
        option.state |= QStyle::State_Enabled;
        option.palette = palette();
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = grid_->text(0, 0);
        option.textAlignment = Qt::AlignCenter;
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool GridView::allowMoveTo(const QModelIndex& target)
{
    const QModelIndex current = currentIndex();
    // Moves with no grid, to no cell, or onto the current cell are always allowed; otherwise
    // leaveCell handlers refuse a move by setting cancel to true.
    if (!grid_ || !current.isValid() || !target.isValid() || current == target)
        return true;
    bool cancel = false;
    emit grid_->leaveCell(current.row() + 1, current.column() + 1, target.row() + 1,
                          target.column() + 1, &cancel);
    return !cancel;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && !allowMoveTo(target)) {
        // A refused press is accepted and not passed on, so neither the selection nor the current
        // cell changes.
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    // An allowed press has already made the target current, so a target that differs here means
    // the press was refused.
    if (target.isValid() && target != currentIndex()) {
        event->accept();   // the press already refused to move there
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    // A refused key move returns the current index, so the cursor stays where it is.
    if (target.isValid() && !allowMoveTo(target))
        return currentIndex();
    return target;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Passes the view's change on to the grid unless the change came from the grid itself.
    if (!grid_ || syncingCurrent_ || !current.isValid())
        return;
    syncingCurrent_ = true;
    grid_->setActiveCell(current.row() + 1, current.column() + 1);
    syncingCurrent_ = false;
}

void GridView::showEvent(QShowEvent* event)
{
    // Applies an active cell that changed while the view was hidden; the flag is cleared either
    // way.
    if (currentPending_ && grid_ && model() && grid_->activeRow() > 0) {
        syncingCurrent_ = true;
        selectionModel()->setCurrentIndex(model()->index(grid_->activeRow() - 1, grid_->activeColumn() - 1),
                                          QItemSelectionModel::ClearAndSelect);
        syncingCurrent_ = false;
    }
    currentPending_ = false;
    QTableView::showEvent(event);
}

} // namespace vx
