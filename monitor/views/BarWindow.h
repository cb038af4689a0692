// frmVX_Mon_Bar02 .. frmVX_Mon_Bar12: the bar-graph view of the selected recorder, one
// window class for the four members. It refreshes itself from the main window's grids every
// 500 ms; while the selected recorder has not answered or no monitor block has arrived it
// keeps what it shows. It writes nothing outside itself but the shared number formats.
#pragma once

#include "monitor/views/BarViewLogic.h"
#include "monitor/views/StatusStrip.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace vx::controls {
class StretchedImage;
}

namespace vx::monitor {

class ScaleBox;

class frmVX_Mon_Bar : public QDialog {
    Q_OBJECT
public:
    frmVX_Mon_Bar(const BarMember& member, MainGrids& grids, Globals& g, QString programFolder,
                  QWidget* parent = nullptr);
    ~frmVX_Mon_Bar() override;

    // One refresh (the timer's tick).
    void tmrDispGraph_Timer();

    const BarMember& member() const { return mMember; }
    const BarViewState& state() const { return mState; }
    // Ticks that passed the guard.
    int refreshCount() const { return mRefreshes; }

    QTimer tmrDispGraph;
    QToolButton* btnClose = nullptr;
    QLabel* Label10 = nullptr;
    std::unique_ptr<StatusStrip> strip;
    std::vector<ScaleBox*> picRowScale;
    std::vector<QLabel*> lblRowScale_Max, lblRowScale_Mid, lblRowScale_Min;
    std::vector<QLabel*> lblCH, lblCH_Val, lblCH_Unit;
    std::vector<std::array<vx::controls::StretchedImage*, 4>> imgALM; // [channel][alarm]

private:
    void apply();

    BarMember mMember;
    MainGrids& mGrids;
    Globals& mG;
    BarViewState mState;
    int mRefreshes = 0;
};

} // namespace vx::monitor
