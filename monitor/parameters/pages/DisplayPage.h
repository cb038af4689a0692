// frmVX_P_Display ("DISPLAY SETUP"): display mode, trend ruler, text bar and alarm marks,
// scroll speed, text-view window number and the history view's direction and source
// (common rows 2 to 9). A display-mode click refills the page, which then shows the panel of
// the chosen mode.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"
#include "platform/controls/ChoiceButtons.h"

class QPushButton;
class QWidget;

namespace vx::monitor::params {

class frmVX_P_Display : public PageFrame {
    Q_OBJECT
public:
    frmVX_P_Display(ParamSheet& sheet, PageContext context, QWidget* parent = nullptr);

    vx::controls::ChoiceButtons obtDisplayMode;
    vx::controls::ChoiceButtons btnRuler, btnTextBar, btnAlarmMark, btnTrendDir, btnReadFrom;
    QPushButton* btnDN_ScrollSpeed = nullptr;
    QPushButton* btnUP_ScrollSpeed = nullptr;
    vx::controls::MyText* txtScrollSpeed = nullptr;
    QPushButton* btnDN_TView_Win = nullptr;
    QPushButton* btnUP_TView_Win = nullptr;
    vx::controls::MyText* txtTView_Win = nullptr;
    QPushButton* Command17 = nullptr;
    QWidget* picTREND = nullptr;
    QWidget* picTView = nullptr;
    QWidget* picHISTVIEW = nullptr;

    void SetModeOption(int index, bool selected);
    void obtDisplayMode_Click(int index);
    void btnUP_ScrollSpeed_Click() { stepScrollSpeed(true); }
    void btnDN_ScrollSpeed_Click() { stepScrollSpeed(false); }
    void txtScrollSpeed_TextCommit();
    void btnUP_TView_Win_Click() { stepWindowNumber(true); }
    void btnDN_TView_Win_Click() { stepWindowNumber(false); }

protected:
    void refresh() override;

private:
    void stepScrollSpeed(bool up);
    void stepWindowNumber(bool up);
    // A pair of buttons for the words of one row; the click writes the clicked caption.
    QWidget* makePair(vx::controls::ChoiceButtons& pair, int row, const QString& word0, const QString& word1,
                      bool word1First, const QString& label, QWidget* parent);
    static void showPair(vx::controls::ChoiceButtons& pair, bool second);
};

} // namespace vx::monitor::params
