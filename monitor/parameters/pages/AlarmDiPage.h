// frmVX_P_ARM_DI ("ALARM/DI SETUP"): the four alarms of every channel (channel rows 26-61)
// and the six digital inputs (common rows 45-68). It opens on channel 1, alarm 1 and input 1;
// the steppers and the number boxes choose what it shows, every other control writes its
// cell at once.
//
// The shown channel steps through 1..gChCount (the connected recorder's count). A channel the
// edited set has no column for is shown empty and its alarm half is disabled: nothing reads or
// writes beyond the set's last column. Numbers typed but not yet confirmed are brought into
// their range before they address a row or column.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"
#include "platform/controls/ChoiceButtons.h"

#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace vx::controls {
class MyLabel;
}

namespace vx::monitor::params {

class frmVX_P_ARM_DI : public PageFrame {
    Q_OBJECT
public:
    frmVX_P_ARM_DI(ParamSheet& sheet, PageContext context, QWidget* parent = nullptr);

    // Channel selection.
    QPushButton* btnDN_CH = nullptr;
    QPushButton* btnUP_CH = nullptr;
    vx::controls::MyText* txtCH_No = nullptr;
    // Alarm half.
    QWidget* Picture1 = nullptr;
    vx::controls::ChoiceButtons obtALM_No;
    QLabel* lblALM_No = nullptr;          // hidden: the shown alarm
    QPushButton* btnDN_ALT = nullptr;
    QPushButton* btnUP_ALT = nullptr;
    vx::controls::MyLabel* lblALM_Type = nullptr;
    QLabel* picALM_Type = nullptr;
    QWidget* picBase = nullptr;           // the base value boxes under the panels
    QLabel* lblTT_SV = nullptr;
    QLabel* lblTT_HYS = nullptr;
    std::array<vx::controls::MyText*, 3> txtALM_SV {};
    std::array<vx::controls::MyText*, 2> txtALM_HYS {};
    std::array<QWidget*, 4> picALT {};
    QLabel* Label21 = nullptr;
    vx::controls::MyText* txtALM_RATE = nullptr;
    vx::controls::MyText* txtALM_CCH = nullptr;
    vx::controls::ChoiceButtons obtTUNIT;
    vx::controls::ChoiceButtons btnALM_RCD;
    vx::controls::MyText* txtALM_RYO = nullptr;
    vx::controls::MyText* txtALM_RYT = nullptr;
    // Digital-input half.
    QPushButton* btnDN_DI = nullptr;
    QPushButton* btnUP_DI = nullptr;
    vx::controls::MyText* txtDI_No = nullptr;
    QWidget* Picture3 = nullptr;
    vx::controls::ChoiceButtons btnDI_Level;
    vx::controls::ChoiceButtons btnDI_RCD;
    vx::controls::MyText* txtDI_RYO = nullptr;
    vx::controls::MyText* txtDI_RYT = nullptr;

    // The channel grid column the alarm handlers write into, as the last alarm refresh left
    // it; 0 when the shown channel has no column in the set.
    int alarmColumn() const { return mAlarmColumn; }

    void RefreshAlarm();
    void RefreshDI();

    void obtALM_No_Click(int index);
    void btnUP_CH_Click() { stepChannel(true); }
    void btnDN_CH_Click() { stepChannel(false); }
    void txtCH_No_TextCommit();
    void btnUP_ALT_Click() { stepType(true); }
    void btnDN_ALT_Click() { stepType(false); }
    void txtALM_SV_TextCommit(int index);
    void txtALM_HYS_TextCommit(int index);
    void txtALM_RATE_TextCommit();
    void txtALM_CCH_Change();
    void obtTUNIT_Click(int index);
    void btnALM_RCD_Click(int index);
    void txtALM_RYO_TextCommit();
    void txtALM_RYT_TextCommit();
    void btnUP_DI_Click() { stepInput(true); }
    void btnDN_DI_Click() { stepInput(false); }
    void txtDI_No_TextCommit();
    void btnDI_Level_Click(int index);
    void btnDI_RCD_Click(int index);
    void txtDI_RYO_TextCommit();
    void txtDI_RYT_TextCommit();

protected:
    void refresh() override;

private:
    int recorderChannels() const;
    int shownAlarm() const;
    int shownInput();
    // Cells of the shown alarm (offset 0 = SV .. 8 = RYT) in the refresh's column.
    QString alarmCell(int offset) const;
    void setAlarmCell(int offset, const QString& text);
    QString inputCell(int offset);
    void setInputCell(int offset, const QString& text);
    // Clamps a box after its entry (only when the text is out of range).
    static void settle(vx::controls::MyText* box, const QString& text);
    void stepChannel(bool up);
    void stepType(bool up);
    void stepInput(bool up);
    void showPicture(int type);

    int mAlarmColumn = 0;
};

} // namespace vx::monitor::params
