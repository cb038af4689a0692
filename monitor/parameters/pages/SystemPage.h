// frmVX_P_System, "SYSTEM SETUP": record period, blackout resume, beep, screen saver, the
// record-with-buffer switch or the password (PAGE 1), channel and screen colours (PAGE 2),
// the recorder clock and reserved start, shown only (PAGE 3), the two serial interfaces
// (PAGE 4 and 5), language and file prefix (PAGE 6). The set-up by the selected recorder
// (palette, colour paging, buffer or password) happens when the page opens.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"
#include "monitor/parameters/pages/SystemRules.h"
#include "platform/controls/ChoiceButtons.h"
#include "platform/controls/MyLabel.h"

#include <QDateTime>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vx::monitor::params {

class frmVX_P_System : public PageFrame {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // paramMapRev: gParamMapRev of the selected recorder. tab: the tab to open on (0-5).
    frmVX_P_System(ParamSheet& sheet, PageContext context, double paramMapRev, int tab = 0,
                   QWidget* parent = nullptr, Clock now = {});

    QTabWidget* SSTab1 = nullptr;

    // PAGE 1
    QPushButton *btnDN_SI = nullptr, *btnUP_SI = nullptr;
    vx::controls::MyText* txtSaveInterval = nullptr;
    vx::controls::ChoiceButtons btnPowReturn, btnBeep, btnBufferAfter;
    vx::controls::MyText* txtScrSaver_T = nullptr;
    vx::controls::MyText* txtSysPass = nullptr;
    QLabel *Label4 = nullptr, *Label8 = nullptr;

    // PAGE 2
    std::array<vx::controls::MyLabel*, 12> lblCH_Color {};
    std::array<vx::controls::ChoiceButtons*, 12> obtCH_Color {};
    QWidget* picColor = nullptr; // channels 7-12
    QWidget* picColorLow = nullptr; // channels 1-6
    QPushButton *btnUP_Color = nullptr, *btnDN_Color = nullptr;
    vx::controls::MyLabel* lblBColor = nullptr;
    vx::controls::ChoiceButtons obtBK_Color;

    // PAGE 3 (shown only)
    QLabel* lblDateTime = nullptr;
    std::array<vx::controls::MyText*, 6> txtSYS {}, txtRSV {};
    QPushButton* btnSYS_DTSet = nullptr;
    vx::controls::ChoiceButtons btnRSV;

    // PAGE 4 and 5: index 0 RS-232, 1 RS-422/485.
    struct Serial {
        vx::controls::MyText* id = nullptr;
        vx::controls::MyLabel* protocol = nullptr;
        vx::controls::MyLabel *baud = nullptr, *parity = nullptr, *data = nullptr, *stop = nullptr;
        vx::controls::MyText* resT = nullptr;
        QPushButton *dnBaud = nullptr, *upBaud = nullptr, *dnParity = nullptr, *upParity = nullptr;
        QPushButton *dnData = nullptr, *upData = nullptr, *dnStop = nullptr, *upStop = nullptr;
        QPushButton *dnResT = nullptr, *upResT = nullptr;
    };
    std::array<Serial, 2> serial;

    // PAGE 6
    vx::controls::ChoiceButtons obtLanguage;
    QPushButton *Command32 = nullptr, *Command33 = nullptr;
    vx::controls::MyText* txtSD_FName = nullptr;

    QTimer tmrDT;

    // Handlers, named as the form names them.
    void btnUP_SI_Click();
    void btnDN_SI_Click();
    void txtSaveInterval_TextCommit();
    void txtScrSaver_T_TextCommit();
    void txtSysPass_TextCommit();
    void txtSD_FName_TextCommit(const QString& newText);
    void obtLanguage_Click(int index);
    void obtCH_Color_Click(int channel, int index); // channel 1-12
    void obtBK_Color_Click(int index);
    void btnColorPage_Click();
    void serialStep(int port, int what, bool up);
    void txtID_TextCommit(int port);
    void txtResT_Changed(int port);
    void tmrDT_Timer();

protected:
    void refresh() override;

private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildSerial(int port);
    QWidget* buildPage6();
    void Form_Load(double paramMapRev);
    void onOff(vx::controls::ChoiceButtons& pair, int row, int index);
    static void showOnOff(vx::controls::ChoiceButtons& pair, const QString& cell);

    Clock mNow;
};

// Opens the system page modally on `tab`.
void openSystemPage(ParamSheet& sheet, const PageContext& context, double paramMapRev, int tab,
                    QWidget* parent = nullptr);

} // namespace vx::monitor::params
