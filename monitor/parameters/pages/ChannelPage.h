// frmVX_P_Channel, "CHANNEL SETUP": one channel of the set (its column of the channel grid,
// rows 1-25) on five tabs: input type, unit and name (PAGE 1), user and scale range and the
// decimal point (PAGE 2), input adjustment and read method (PAGE 3), math and the formulas
// (PAGE 4), a summary with the display range (PAGE 5). The refresh runs again whenever the
// channel changes; the boxes write what is typed without clamping, except the manual
// reference-junction value. The formula dialogs (FormulaDialogs.h) open from PAGE 4.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"
#include "platform/controls/ChoiceButtons.h"
#include "platform/controls/MyLabel.h"
#include "platform/grid/Grid.h"

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vx {
class GridView;
}

namespace vx::monitor::params {

class frmVX_P_Channel : public PageFrame {
    Q_OBJECT
public:
    // paramMapRev: gParamMapRev of the selected recorder (formula area from 1.07).
    // channel: lblCH_No (1 when 0); tab: SSTab1 (0-4); memNo: lblMemNo (1 when 0).
    frmVX_P_Channel(ParamSheet& sheet, PageContext context, double paramMapRev, int channel = 1, int tab = 0,
                    int memNo = 1, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    vx::controls::MyLabel* lblCH_No = nullptr;
    QPushButton *btnUP_CHNO = nullptr, *btnDN_CHNO = nullptr;

    // PAGE 1
    vx::controls::ChoiceButtons btnINP;  // 0 VDC, 1 RTD, 2 T/C
    vx::controls::MyLabel* lblINP = nullptr;
    QPushButton *btnUP_INP = nullptr, *btnDN_INP = nullptr;
    vx::controls::ChoiceButtons btnUnit; // 0 V .. 5 USER
    vx::controls::MyText* txtUnitName = nullptr;
    vx::controls::MyText* txtCH_Name = nullptr;
    QWidget* picRJC = nullptr;
    vx::controls::MyLabel* lblRJC_Val = nullptr;
    vx::controls::MyText* txtRJC_MAN = nullptr;
    QPushButton* btnUP_RJC = nullptr;

    // PAGE 2
    vx::controls::MyText *txtURange_L = nullptr, *txtURange_H = nullptr;
    vx::controls::MyLabel *lblINP_RangeMin = nullptr, *lblINP_RangeMax = nullptr;
    QPushButton* btnMaxRange = nullptr;
    vx::controls::ChoiceButtons btnSOnOff; // 0 OFF, 1 ON
    vx::controls::MyText *txtSRange_L = nullptr, *txtSRange_H = nullptr;
    vx::controls::ChoiceButtons btnDP;     // 0 "00000" .. 4 "0.0000"

    // PAGE 3
    vx::controls::MyText *txtEOffset = nullptr, *txtEHighPoint = nullptr, *txtELowPoint = nullptr;
    vx::controls::ChoiceButtons btnReadMode; // DIRECT, MAX, MIN, AVG
    vx::controls::MyText* txtReadTime = nullptr;

    // PAGE 4
    vx::controls::ChoiceButtons btnMOnOff; // 0 OFF, 1 ON
    vx::controls::MyLabel *lblMType_Code = nullptr, *lblMType = nullptr;
    QPushButton *btnUP_MType = nullptr, *btnDN_MType = nullptr;
    vx::controls::MyLabel *lblA_CH_Type = nullptr, *lblA_CH = nullptr;
    QPushButton *btnUpA_CH = nullptr, *btnDnA_CH = nullptr;
    vx::controls::ChoiceButtons btnBType; // 0 channel input, 1 constant input
    vx::controls::MyText* txtBVal = nullptr;
    QWidget* picFormula = nullptr;
    vx::Grid sprdFormulaCH;               // one cell: the channel formula
    vx::GridView* viewFormulaCH = nullptr;
    vx::controls::MyLabel* lblMemNo = nullptr;
    vx::controls::MyLabel* lblFormulaMEM = nullptr;
    QPushButton* btnMemUp = nullptr;

    // PAGE 5 (summary; the display range is edited here)
    vx::controls::MyLabel *lblURange_L = nullptr, *lblURange_H = nullptr;
    vx::controls::MyLabel *lblSRange_L = nullptr, *lblSRange_H = nullptr;
    std::array<vx::controls::MyLabel*, 2> lblMOnOff {};
    vx::controls::MyText *txtDRange_L = nullptr, *txtDRange_H = nullptr;
    std::array<vx::controls::MyLabel*, 2> lblDispTT {};

    // The edited channel (lblCH_No) and its grid column.
    int channelNo() const;

    // Handlers, named as the form names them.
    void btnUP_CHNO_Click();
    void btnDN_CHNO_Click();
    void btnINP_Click(int index);
    void btnUP_INP_Click();
    void btnDN_INP_Click();
    void btnMaxRange_Click();
    void btnUnit_Click(int index);
    void txtURange_H_TextCommit();
    void txtURange_L_TextCommit();
    void txtUnitName_TextCommit();
    void txtCH_Name_TextCommit();
    void btnSOnOff_Click(int index);
    void btnDP_Click(int index);
    void btnReadMode_Click(int index);
    void btnMOnOff_Click(int index);
    void btnUP_MType_Click();
    void btnDN_MType_Click();
    void btnUpA_CH_Click();
    void btnDnA_CH_Click();
    void btnBType_Click(int index);
    void txtBVal_TextCommit();
    void btnUP_RJC_Click();
    void txtRJC_MAN_TextCommit(const QString& oldText);
    void btnMemUp_Click();
    void lblFormulaMEM_Click();
    void sprdFormulaCH_CellClick();

protected:
    void refresh() override;

private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    QString cell(int row) const;
    void setCell(int row, const QString& text);
    bool rowsAreRjc() const; // rows 12-13 hold the RJC source and value (sets from 1.5)
    void SetInputDefaults(int code);
    void ShowInputName(int code);
    void ShowInputRange(int code);
    void ApplyDecimalPoint(int d);
    void UpdateMathControls(bool mathOn);
    void showAlphaChannel(int a);
    void stepInput(bool up);
    void stepMathType(bool up);
    void stepAlphaChannel(bool up);
    void showRjcSource(const QString& source);
    void showFormulas();

    double mParamMapRev;
    int mRangeDecimals = 1;
};

// Opens the channel page modally on a channel (lblCH_No), tab and M number (lblMemNo); a
// 0 or negative channel or M number opens on 1, a tab outside 0-4 on the first.
void openChannelPage(ParamSheet& sheet, const PageContext& context, double paramMapRev, int channel, int tab,
                     int memNo, QWidget* parent = nullptr);

} // namespace vx::monitor::params
