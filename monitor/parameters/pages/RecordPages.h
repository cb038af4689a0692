// The record and display pages: SD recording (common row 1) and the displayed channels
// (channel row 3). frmVX_P_Main serves sets of 2, 4 and 6 channels with one check box per
// channel; frmVX_P_Main12 serves 12-channel sets, whose channels belong to two display groups
// of at most six (common row 14 holds the displayed group).
#pragma once

#include "monitor/parameters/pages/PageFrame.h"
#include "platform/controls/ChoiceButtons.h"

#include <QList>

class QCheckBox;
class QPushButton;

namespace vx::controls {
class GradientLabel;
class MyLabel;
} // namespace vx::controls

namespace vx::monitor::params {

// frmVX_P_Main02, frmVX_P_Main04, frmVX_P_Main06: `channels` is 2, 4 or 6. The page edits
// channels 1..channels of whatever set is in the editor (never a column the set lacks).
class frmVX_P_Main : public PageFrame {
    Q_OBJECT
public:
    frmVX_P_Main(ParamSheet& sheet, PageContext context, int channels, QWidget* parent = nullptr);

    int channelCount() const { return mChannels; }

    vx::controls::ChoiceButtons obtSD_Save;
    QList<QCheckBox*> chbDispCH;
    vx::controls::GradientLabel* lblSD = nullptr;
    vx::controls::GradientLabel* lblDisp = nullptr;
    vx::controls::GradientLabel* lblNote = nullptr;

    void obtSD_Save_Click(int index);
    void chbDispCH_Click(int index);

protected:
    void refresh() override;

private:
    // Sets a box's tick from code; a change counts as a click.
    void tickInCode(int index, bool ticked);

    int mChannels;
};

class frmVX_P_Main12 : public PageFrame {
    Q_OBJECT
public:
    static constexpr int kChannels = 12;

    frmVX_P_Main12(ParamSheet& sheet, PageContext context, QWidget* parent = nullptr);

    vx::controls::ChoiceButtons obtSD_Save;
    vx::controls::MyLabel* lblDispGroup = nullptr;
    QPushButton* btnGroupDN = nullptr;
    QPushButton* btnGroupUP = nullptr;
    QList<QPushButton*> btnDispCH;

    bool mBusy = false;
    int mGroup1Count = 0;
    int mGroup2Count = 0;

    void obtSD_Save_Click(int index);
    void btnGroupUP_Click() { stepGroup(true); }
    void btnGroupDN_Click() { stepGroup(false); }
    void btnDispCH_Click(int index);

protected:
    void refresh() override;

private:
    void stepGroup(bool up);
};

} // namespace vx::monitor::params
