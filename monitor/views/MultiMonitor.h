// The two overview windows: frmVX_Mon_Multi ("Multi Monitoring": link state, values, inputs,
// relays and alarms of every enabled recorder) and frmVX_Mon_MultiPV ("Multi Monitoring - PV":
// link mark and values). Each shows its own grid, which OverviewGrids.h fills from the main
// window's grids at the load and on every tick of the window's 500-ms timer. Both are
// resizable: the grid keeps its place and its margins to the window's edges.
#pragma once

#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/OverviewGrids.h"
#include "platform/grid/Grid.h"

#include <QDialog>
#include <QTimer>

class QPushButton;

namespace vx {
class GridView;
}

namespace vx::monitor {

class frmVX_Main;

// What both windows share: Close button, grid view, refresh timer, resize rule.
class OverviewWindow : public QDialog {
    Q_OBJECT
public:
    OverviewWindow(const MainGrids& main, const QString& caption, QWidget* parent);
    ~OverviewWindow() override;

    vx::Grid grid;                      // the overview's own sprdMon
    vx::GridView* sprdMon = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer tmrRefresh;                  // 500 ms, running from the load

    // One tick of the timer; returns the number of cells changed.
    virtual int refresh() = 0;

protected:
    // Font of the grid, and row heights that fit it.
    void setGridFont(const QFont& font);
    void resizeEvent(QResizeEvent* event) override;
    // Starts the timer; the derived window calls it at the end of its load.
    void startRefresh();

    const MainGrids& mMain;
};

class frmVX_Mon_Multi : public OverviewWindow {
    Q_OBJECT
public:
    explicit frmVX_Mon_Multi(const MainGrids& main, QWidget* parent = nullptr);
    int refresh() override { return mOverview.refresh(mMain); }

private:
    MultiOverview mOverview;
};

class frmVX_Mon_MultiPV : public OverviewWindow {
    Q_OBJECT
public:
    explicit frmVX_Mon_MultiPV(const MainGrids& main, QWidget* parent = nullptr);
    int refresh() override { return mOverview.refresh(mMain); }

private:
    PvOverview mOverview;
};

// The main window's "Multi Monitoring" and "Multi Monitoring(PV)" commands: the window, new
// and loaded, shown modally over the main window until its Close button.
void showMonMulti(frmVX_Main& main);
void showMonMultiPV(frmVX_Main& main);

} // namespace vx::monitor
