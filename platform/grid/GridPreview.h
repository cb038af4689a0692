// The print preview of a vx::Grid: the pages that vx::GridPrinter makes of it, shown whole,
// at their natural size, at a percentage, fitted to the width or height, or several at once.
#pragma once

#include "platform/grid/GridPrint.h"

#include <QPointer>
#include <QWidget>

namespace vx {

class GridPreview : public QWidget
{
    Q_OBJECT

public:
    // Zoom states, in the order of a preview's zoom choices.
    enum ZoomState { WholePage = 0, NormalSize = 1, Percentage = 2, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

    explicit GridPreview(QWidget* parent = nullptr);

    // The grid previewed and its print settings (neither owned; both must outlive the
    // preview or be replaced). Setting them again redraws with their present state.
    void setGrid(const Grid* grid, const GridPrintSettings* settings);

    void setZoomState(int state);
    int zoomState() const { return m_nZoomState; }
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_nZoomPercent; }
    void setPagesAcross(int n);
    void setPagesDown(int n);
    int pagesAcross() const { return m_nAcross; }
    int pagesDown() const { return m_nDown; }

    int pageCount() const;
    int pageCurrent() const { return m_nPage; }
    void setPageCurrent(int page);

    // Pixels per point the page is drawn with now.
    double scale() const;

signals:
    // The page shown changed (by the keyboard, the wheel or setPageCurrent).
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<const Grid> m_grid;
    const GridPrintSettings* m_settings = nullptr;
    int m_nZoomState = WholePage;
    int m_nZoomPercent = 100;
    int m_nAcross = 0, m_nDown = 0;
    int m_nPage = 1;
};

} // namespace vx
