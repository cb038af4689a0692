// frmVX_Mon_Text02 .. frmVX_Mon_Text12: the digital view of the selected recorder, one
// window class for the four members. Every 500 ms it shows each channel's value, unit,
// display range, a bar of where the value lies in the range and the four alarm lamps, and
// the status strip; it refreshes whether or not the recorder answers. It writes nothing
// outside itself but the shared number formats.
#pragma once

#include "monitor/views/StatusStrip.h"
#include "monitor/views/TextViewLogic.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace vx::controls {
class Gauge;
class GradientLabel;
class ShadowLabel;
} // namespace vx::controls

namespace vx::monitor {

class frmVX_Mon_Text : public QDialog {
    Q_OBJECT
public:
    frmVX_Mon_Text(const TextMember& member, MainGrids& grids, Globals& g, QString programFolder,
                   QWidget* parent = nullptr);
    ~frmVX_Mon_Text() override;

    void tmrDispGraph_Timer();

    const TextMember& member() const { return mMember; }
    const TextViewState& state() const { return mState; }
    int refreshCount() const { return mRefreshes; }

    QTimer tmrDispGraph;
    QToolButton* btnClose = nullptr;
    QLabel* Label10 = nullptr;
    std::unique_ptr<StatusStrip> strip;
    std::vector<vx::controls::GradientLabel*> lblPV, lblCH_Name, lblUnit;
    std::vector<vx::controls::ShadowLabel*> lblRangeL, lblRangeH;
    std::vector<vx::controls::Gauge*> GaugetteCtl1;
    std::vector<std::array<vx::controls::ShadowLabel*, 4>> lblALM; // [channel][A1..A4]

private:
    void apply();

    TextMember mMember;
    MainGrids& mGrids;
    Globals& mG;
    TextViewState mState;
    int mRefreshes = 0;
};

} // namespace vx::monitor
