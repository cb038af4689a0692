// The visible face of a vx::Grid: a table view with up to three column-header rows and two
// row-header columns (with header spans), odd/even colours, check-box, drop-down and picture
// cells. User actions reach the program as the Grid's signals (clicked, buttonClicked,
// leaveCell, comboSelChange, textEdited), so callers connect to the Grid, not to the view.
// Several views may show one grid; a grid never needs a view.
#pragma once

#include <QFont>
#include <QPointer>
#include <QTableView>

#include <optional>

namespace vx {

class Grid;
class GridHeaderView;

class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);
    explicit GridView(Grid* grid, QWidget* parent = nullptr);
    ~GridView() override;

    Grid* grid() const;
    void setGrid(Grid* grid);                        // nullptr detaches

    // Pixel size of `chars` character units in this view's font: chars times the width of
    // '0' plus a 4-pixel cell margin.
    int charUnitsToPixels(double chars) const;
    // Character units count '0' digits of this font instead of the view's own, so that a grid
    // drawn in a large font keeps the column widths it was laid out with in an ordinary one.
    void setCharUnitFont(const QFont& font);
    // Points (1/72 inch) to pixels at the view's logical DPI. Both give 0 for a size not above
    // 0 (or not a number) and never more than 32767 pixels.
    int pointsToPixels(double points) const;
    // Twips (1/1440 inch) to pixels at the view's logical DPI; used by windows whose layout
    // gives the grid's place and size in twips.
    int twipsToPixels(int twips) const;
    void setGeometryTwips(int left, int top, int width, int height);

    // The viewport rectangle of a data cell or of a header cell (header cells lie in the
    // header views; their rectangle is given in that header's coordinates). Mainly for tests.
    QRect cellRect(int row, int column) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLayout();
    bool allowMoveTo(const QModelIndex& target);

    QPointer<Grid> grid_;
    GridHeaderView* hHeader_ = nullptr;
    GridHeaderView* vHeader_ = nullptr;
    QWidget* corner_ = nullptr; // the table's corner, where the corner cell's text shows
    QList<QMetaObject::Connection> connections_;
    bool syncingCurrent_ = false;
    bool currentPending_ = false; // the grid's active cell moved while the view was hidden
    bool hasDataSpans_ = false;
    std::optional<QFont> charUnitFont_;
};

} // namespace vx
