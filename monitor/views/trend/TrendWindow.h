// The trend view windows of the selected recorder, one member per channel count
// (frmVX_Mon_Line02, 04, 06 and 12): a line trend scrolling right to left with its grid and
// time labels, a scale box per channel, a panel per channel below, the status strip on top.
// The trend itself (buffer, placement, scrolling, marks) lives in TrendLogic; the window
// reads the main window's grids, keeps its controls and draws what the logic asks.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/trend/TrendLogic.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace vx::controls {
class Lamp;
}

namespace vx::monitor {

class StatusStrip;
class TrendSurface;
class TrendScaleBox;

// What a member keeps while it is closed: its trend logic (window-level variables, marks)
// and its channel error flags. One per member, living as long as the program.
struct TrendWindowState {
    explicit TrendWindowState(int channels, Globals& g);
    TrendLogic logic;
    std::array<bool, kMaxChannels> mChError {};
};

// Where a member finds the program's shared state.
struct TrendWindowSetup {
    Globals* g = nullptr;
    MainGrids* grids = nullptr;
    QString programFolder; // where the status strip's icons lie
    TrendWindowState* state = nullptr;
};

class frmVX_Mon_Line : public QDialog {
    Q_OBJECT
public:
    frmVX_Mon_Line(int channels, TrendWindowSetup setup, QWidget* parent = nullptr);
    ~frmVX_Mon_Line() override;

    int channels() const { return mN; }
    const TrendMember& member() const { return mMember; }
    TrendLogic& logic() { return mState->logic; }
    const std::array<bool, kMaxChannels>& chError() const { return mState->mChError; }
    std::uint32_t barColour(int ch) const { return mBarColour[ch]; }

    // The refresh tick (500 ms): status strip, channel panels and scales, one sample, while
    // the selected recorder's link flag and the monitor-data flag are set.
    void tmrDispGraph_Timer();
    void DispStatus();
    void DispChannelInfo();
    void AddTrendPoint();
    void RedrawTrend();
    // A click on a channel's panel (or, in the 12-channel member, its number label only).
    void toggleChannel(int ch);

    // Controls, public for tests.
    QToolButton* btnClose = nullptr;
    QWidget* Picture5 = nullptr;
    QLabel* Label10 = nullptr;
    std::unique_ptr<StatusStrip> strip;
    QWidget* picBGraph = nullptr;
    TrendSurface* picGraph = nullptr;
    std::vector<TrendScaleBox*> picRowScale;
    std::vector<vx::controls::Lamp*> shpRowScale_Bar;
    std::vector<QLabel*> lblRowScale_Max, lblRowScale_Mid, lblRowScale_Min;
    std::vector<QWidget*> picCH;
    std::vector<QLabel*> lblCH, lblCH_Unit, lblCH_Val;
    QTimer tmrDispGraph;

    static constexpr const char* kCaption = "Single Monitoring - LINE";
    static constexpr const char* kTraceOff = "CH.OFF";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildStatusStrip();
    void Form_Load();
    TrendChannels channelStates() const;
    void writeScales(int ch, bool drawUpward);
    void setPen(int ch, std::uint32_t colour);
    QString chText(int row, int ch) const;
    double chNumber(int row, int ch) const;

    int mN;
    TrendMember mMember;
    Globals& mG;
    MainGrids& mGrids;
    QString mFolder;
    TrendWindowState* mState;
    std::unique_ptr<TrendCanvas> mCanvas;
    std::array<std::uint32_t, kMaxChannels> mBarColour {}; // fill of shpRowScale_Bar
};

// The four members.
class frmVX_Mon_Line02 : public frmVX_Mon_Line {
public:
    explicit frmVX_Mon_Line02(TrendWindowSetup s, QWidget* parent = nullptr) : frmVX_Mon_Line(2, s, parent) { }
};
class frmVX_Mon_Line04 : public frmVX_Mon_Line {
public:
    explicit frmVX_Mon_Line04(TrendWindowSetup s, QWidget* parent = nullptr) : frmVX_Mon_Line(4, s, parent) { }
};
class frmVX_Mon_Line06 : public frmVX_Mon_Line {
public:
    explicit frmVX_Mon_Line06(TrendWindowSetup s, QWidget* parent = nullptr) : frmVX_Mon_Line(6, s, parent) { }
};
class frmVX_Mon_Line12 : public frmVX_Mon_Line {
public:
    explicit frmVX_Mon_Line12(TrendWindowSetup s, QWidget* parent = nullptr) : frmVX_Mon_Line(12, s, parent) { }
};

} // namespace vx::monitor
