// frmVX_Main: the start-up window of the monitoring program and the only one that is not
// modal. It owns the serial port, the recorder link, the data grids and the status bar;
// every other window is opened from its menus and button bar.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/engine/RecorderLink.h"
#include "monitor/link/window/ShellRun.h"
#include "monitor/link/window/WindowHooks.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vx {
class GridView;
class SerialPort;
namespace controls {
class Lamp;
class PanelStatusBar;
} // namespace controls
} // namespace vx

namespace vx::monitor {

inline constexpr const char* kMainCaption = "VX300 EV5.4.1 (File Type)";
// Caption of message boxes that name none.
inline constexpr const char* kProgramTitle = "VX300_File";

using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;

struct MainWindowSetup {
    // Where Comm.CFG and CFG/ live: the executable's folder in the program.
    QString programFolder;
    // Serial ports: the main window's and the port dialog's test port.
    SerialPortFactory portFactory;
    WindowHooks hooks;
    Shell shell;
    Globals* globals = nullptr;               // nullptr: the program-wide instance
    RecorderLink::Intervals linkIntervals {}; // timing of the link (tests shorten it)
};

class frmVX_Main : public QMainWindow, public LinkHost {
    Q_OBJECT
public:
    explicit frmVX_Main(MainWindowSetup setup, QWidget* parent = nullptr);
    ~frmVX_Main() override;

    // ---- What other windows use -------------------------------------------------------------
    Globals& g() { return *mG; }
    MainGrids& grids() { return *mGrids; }
    RecorderLink& link() { return *mLink; }
    SerialPort& port() { return *mPort; }
    const QString& programFolder() const { return mFolder; }
    const WindowHooks& hooks() const { return mHooks; }
    SerialPortFactory portFactory() const { return mPortFactory; }

    // The port state other windows test: true while the port menu reads "&Port Close".
    bool portMenuSaysClose() const;
    QString portMenuCaption() const;

    // Recording (start-up step 5 and the recording dialog's OK): the four "Data Save"
    // labels from gDSaveEnable, gDSaveIntv, gDSaveUnit and gDaySave.
    void showSaveSettings();
    // The recording tick last handled by the recording timer; 100000 = none yet.
    std::int32_t mLastSaveTick = 100000;
    // The recording timer (50 ms), disabled until the recording start-up step enables it.
    QTimer tmrDSave;

    // Status bar panels 1, 2 and 5 from the port globals.
    void showPortSettings();
    // The meter list changed (dialog OK): arrays, meter rows, selected meter; a scan under
    // way starts again on the new list.
    void applyMeterList(const std::vector<std::int32_t>& meters);

    // ---- Commands (menu items and buttons) -------------------------------------------------
    void EnableOffline(bool offline);
    void mSetMC_Click();
    void mSetDSave_Click();
    void mSetPort_Click();
    void mExit_Click();
    void mOnlinePortOpen_Click();
    void mOnlineSingleLine_Click();
    void mOnlineSingleBar_Click();
    void mOnlineSingleText_Click();
    void mOnlineMulti_Click();
    void mOnlineMultiPV_Click();
    void mPMeterList_Click();
    void mPMeterSysDate_Click();
    void mHelpAbout_Click();
    void mHelpHelp_Click();
    void mHelpManual_Click();
    void mHelpViewComm_Click();
    void mHelpGView_Click();
    void btnMenu_Click(int index);

    // ---- LinkHost -------------------------------------------------------------------------
    void setStatusMessage(const QString& text) override;
    void enableOffline(bool offline) override { EnableOffline(offline); }
    void setSendLamp(bool lit) override;
    void setRecvLamp(bool lit) override;
    void portClosedByLink() override;
    void showSelectedMeter(const QString& text) override;

    // ---- Controls (public for the other windows of the program and for tests) ------------
    QAction* mSetMC = nullptr;
    QAction* mSetDSave = nullptr;
    QAction* mSetPort = nullptr;
    QAction* mExit = nullptr;
    QAction* mOnlinePortOpen = nullptr;
    QAction* mOnlineSingleLine = nullptr;
    QAction* mOnlineSingleBar = nullptr;
    QAction* mOnlineSingleText = nullptr;
    QAction* mOnlineMulti = nullptr;
    QAction* mOnlineMultiPV = nullptr;
    QAction* mPMeterList = nullptr;
    QAction* mPMeterSysDate = nullptr;
    QAction* mHelpAbout = nullptr;
    QAction* mHelpHelp = nullptr;
    QAction* mHelpManual = nullptr;
    QAction* mHelpViewComm = nullptr;
    QAction* mHelpGView = nullptr;
    std::array<QPushButton*, 15> btnMenu {};
    QLabel* lblMC_No = nullptr;
    QLabel* lblDSave_Enable = nullptr;
    QLabel* lblDSave_Intv = nullptr;
    QLabel* lblDSave_Unit = nullptr;
    QLabel* lblDaySave = nullptr;
    vx::controls::Lamp* shpSend = nullptr;
    vx::controls::Lamp* shpRecv = nullptr;
    vx::GridView* sprdStatusView = nullptr;
    vx::GridView* sprdCommStateView = nullptr;
    vx::GridView* sprdCommView = nullptr;
    QPushButton* btnCountClear = nullptr;
    vx::controls::PanelStatusBar* StatusBar1 = nullptr;

signals:
    // The user confirmed "Quit?": the program ends.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    // Widens the window's right-hand column until the status grid shows all its columns.
    void fitStatusPanel(QWidget* client, QWidget* frame2, QWidget* picCommSTS, QWidget* frame1);
    void Form_Load();
    void LoadMeterList();
    void LoadCommCfg();
    bool portOpen();
    void portClose();
    void openHook(const WindowHooks::Open& hook);
    void openByChannelCount(const WindowHooks::Open& two, const WindowHooks::Open& four,
                            const WindowHooks::Open& six, const WindowHooks::Open& twelve);
    void setPortCaptions(bool open);

    QString mFolder;
    SerialPortFactory mPortFactory;
    WindowHooks mHooks;
    Shell mShell;
    Globals* mG;
    std::unique_ptr<MainGrids> mGrids;
    std::unique_ptr<SerialPort> mPort;
    std::unique_ptr<RecorderLink> mLink;
};

} // namespace vx::monitor
