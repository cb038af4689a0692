// The main window: start-up, settings dialogs, Port Open / Port Close, commands and quit.
// Runs offscreen; message boxes are answered by a handler, serial ports are fakes except
// where a real tty (a socat pty pair) is the point.
#include "monitor/link/protocol/Comm.h"
#include "monitor/link/window/AboutDialog.h"
#include "monitor/link/window/MainWindow.h"
#include "monitor/link/window/MonitorSettings.h"
#include "monitor/link/window/SetMCDialog.h"
#include "monitor/link/window/SetPortDialog.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/PanelStatusBar.h"
#include "platform/grid/GridView.h"
#include "platform/serial/FakeSerialPort.h"
#include "platform/serial/QtSerialPort.h"
#include "tests/support/TestFiles.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/Pixels.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollBar>
#include <QHeaderView>
#include <QStyle>

#include <gtest/gtest.h>

using namespace vx::monitor;
using vx::controls::MessageRequest;
using vx::test::readFile;
using vx::test::writeFile;

namespace {

// Fixture shared by every test. Each test builds its own frmVX_Main from setup(), so the window
// sees this fixture's folder, globals, port factory, window hooks and shell through the
// MainWindowSetup.
class MainWindowTest : public ::testing::Test {
protected:
    // Fresh temporary folder per test, used as the program folder. Settings files a test writes
    // here before constructing the window are what the window reads at start.
    QTemporaryDir dir;
    // Globals handed to the window by pointer. Tests read it to check the window's state and write
    // it to steer the window, as in MeterListOkKeepsTheSelectedRecorderInStep.
    Globals g;
    QStringList opened;                 // windows opened through the hooks
    QList<MessageRequest> messages;     // message boxes asked
    // Button returned for every message box the window asks. A test must set it before the action
    // that asks, as QuitAsksAndNoKeepsRunning does with No and then Yes.
    QMessageBox::StandardButton answer = QMessageBox::No;
    // One line per shell request. Both shell functions return false, so nothing is really started
    // or opened.
    QStringList shellCalls;
    // Raw pointers to ports the window owns. They are only valid while that window lives. Index 0
    // is the main window's port; a port dialog adds the next one (see
    // PortTestReportsInvalidAndBusyPorts).
    std::vector<vx::FakeSerialPort*> fakes; // every port the window made, in order
    // Read at each factory call, not when setup() runs, so it must be set before the window or
    // dialog that creates the port.
    bool realPorts = false;
    // Records each request in `messages` and answers with the current `answer`, so a test can
    // check both the text asked and the reply's effect.
    vx::controls::ScopedMessageHandler handler {[this](const MessageRequest& m) {
        messages.push_back(m);
        return answer;
    }};

    QString folder() const { return dir.path(); }

    // Builds a new setup on every call. All its lambdas capture `this`, so a second call, as in
    // AboutBoxOpensItsAddress, records into the same fixture lists.
    MainWindowSetup setup()
    {
        MainWindowSetup s;
        s.programFolder = folder();
        s.globals = &g;
        // Creates a real Qt serial port only when realPorts is set. Otherwise it keeps a pointer
        // to the fake before handing ownership to the window.
        s.portFactory = [this]() -> std::unique_ptr<vx::SerialPort> {
            if (realPorts)
                return std::make_unique<vx::QtSerialPort>();
            auto port = std::make_unique<vx::FakeSerialPort>();
            fakes.push_back(port.get());
            return port;
        };
        // Returns a hook that appends `name` to `opened`, so tests can assert which child windows
        // were requested, and in what order, without creating them.
        auto record = [this](const char* name) { return [this, name](frmVX_Main&) { opened << name; }; };
        WindowHooks& h = s.hooks;
        h.monLine02 = record("Line02");
        h.monLine04 = record("Line04");
        h.monLine06 = record("Line06");
        h.monLine12 = record("Line12");
        h.monBar02 = record("Bar02");
        h.monBar04 = record("Bar04");
        h.monBar06 = record("Bar06");
        h.monBar12 = record("Bar12");
        h.monText02 = record("Text02");
        h.monText04 = record("Text04");
        h.monText06 = record("Text06");
        h.monText12 = record("Text12");
        h.monMulti = record("Multi");
        h.monMultiPV = record("MultiPV");
        h.parameter = record("Parameter");
        h.dateReserve = record("DateReserve");
        h.setDSave = record("DSave");
        h.loadSaveCfg = record("loadSaveCfg");
        h.startRecording = record("startRecording");
        // Formats a call as "start program [args] in folder", with the args comma-joined, so a
        // test compares paths exactly as passed.
        s.shell.startProgram = [this](const QString& program, const QStringList& args, const QString& folder) {
            shellCalls << QStringLiteral("start %1 [%2] in %3").arg(program, args.join(','), folder);
            return false;
        };
        s.shell.openUrl = [this](const QUrl& url) {
            shellCalls << QStringLiteral("open %1").arg(url.toString());
            return false;
        };
        return s;
    }
};

// Texts of panels 1 to 5. In the tests these are port name, settings, port state, message and
// protocol.
QStringList statusPanels(frmVX_Main& w)
{
    QStringList texts;
    for (int p = 1; p <= 5; ++p)
        texts << w.StatusBar1->panelText(p);
    return texts;
}

// Which of the fifteen buttons are enabled, as a string of 0/1.
QString buttonStates(frmVX_Main& w)
{
    // Characters follow btnMenu order. With the captions in MenusCaptionsAndAccelerators,
    // "111100000101111" means buttons 0–3, 9 and 11–14 enabled, and 4–8 and 10 disabled.
    QString s;
    for (QPushButton* b : w.btnMenu)
        s += b->isEnabled() ? '1' : '0';
    return s;
}

// Runs `answer` on the next modal dialog of type T that opens.
template <typename T>
void whenModal(std::function<void(T&)> answer)
{
    // The zero-delay timer fires only once an event loop runs, which is the modal dialog's own
    // loop. So this must be called before the click that opens the dialog. If the active modal
    // widget is not a T, `answer` is not called.
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            answer(*dialog);
    });
}

} // namespace

// Constructs the window in an empty folder, with no Comm.CFG and no CFG/SetEnv.INI.
TEST_F(MainWindowTest, StartsWithDefaultsAndOneMeterWithoutSettingsFiles)
{
    frmVX_Main w(setup());
    EXPECT_EQ(w.windowTitle(), "VX300 EV5.4.1 (File Type)");
    EXPECT_EQ(statusPanels(w), QStringList({"COM1", "38400,N,8,1", "CLOSE", "", "Modbus RTU"}));
    EXPECT_EQ(w.StatusBar1->panelToolTip(2), "Port Settings");
    EXPECT_EQ(w.StatusBar1->panelToolTip(4), "Message");

    // Without a meter file the list holds only meter 1. gMeterLast is the index of its last entry,
    // 0 here.
    EXPECT_EQ(g.gMeterNo, std::vector<std::int32_t> {1});
    EXPECT_EQ(g.gMeterLast, 0);
    EXPECT_EQ(g.gChCount, 12);
    // Grid row 0 holds the headers, so meter 1 is row 1. Its number is in column 1 of the status
    // grid and column 0 of the monitor and counter grids.
    EXPECT_EQ(w.grids().sprdStatus.rowCount(), 1);
    EXPECT_EQ(w.grids().sprdStatus.text(1, 1), "1");
    EXPECT_EQ(w.grids().sprdMon.text(1, 0), "1");
    EXPECT_EQ(w.grids().sprdCommState.text(1, 0), "1");

    // Start-up creates the CFG folder but writes neither settings file.
    EXPECT_TRUE(QDir(folder() + "/CFG").exists());
    EXPECT_FALSE(QFile::exists(folder() + "/Comm.CFG"));
    EXPECT_FALSE(QFile::exists(folder() + "/CFG/SetEnv.INI"));

    // Recording reads its settings at step 5 and starts its timer last.
    EXPECT_EQ(opened, QStringList({"loadSaveCfg", "startRecording"}));
    // Data-save labels read "No" and "min" when no settings exist.
    EXPECT_EQ(w.lblDSave_Enable->text(), "No");
    EXPECT_EQ(w.lblDSave_Unit->text(), "min");
    EXPECT_EQ(w.lblDaySave->text(), "No");
    EXPECT_EQ(w.mLastSaveTick, 100000);

    // Offline: settings commands on, online commands off, the rest always on.
    EXPECT_EQ(buttonStates(w), "111100000101111");
    // Menu items track the same offline state as the buttons: meter setup and the parameter list
    // are on, multi monitoring and date reserve are off.
    EXPECT_TRUE(w.mSetMC->isEnabled());
    EXPECT_FALSE(w.mOnlineMulti->isEnabled());
    EXPECT_FALSE(w.mPMeterSysDate->isEnabled());
    EXPECT_TRUE(w.mPMeterList->isEnabled());
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
    EXPECT_EQ(w.btnMenu[3]->text(), "Port Open");
    // The link counters, frame log and their clear button start hidden; only the status grid
    // shows.
    EXPECT_TRUE(w.sprdCommView->isHidden());
    EXPECT_TRUE(w.sprdCommStateView->isHidden());
    EXPECT_TRUE(w.btnCountClear->isHidden());
    EXPECT_FALSE(w.sprdStatusView->isHidden());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindowTest, ReadsTheSettingsFiles)
{
    // Comm.CFG is seven CRLF lines: port, baud, parity, data bits, stop bits, protocol, RTS.
    ASSERT_TRUE(writeFile(folder() + "/Comm.CFG", "COM3\r\n9600\r\nE\r\n7\r\n2\r\nModbus RTU\r\nON\r\n"));
    QByteArray meters;
    // Meters 2 and 5 are marked "O"; the other 38 lines are "X".
    for (int n = 1; n <= 40; ++n)
        meters += (n == 2 || n == 5) ? "O\tdesc\r\n" : "X\t\r\n";
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", meters));

    frmVX_Main w(setup());
    EXPECT_EQ(statusPanels(w), QStringList({"COM3", "9600,E,7,2", "CLOSE", "", "Modbus RTU"}));
    EXPECT_EQ(g.gRTS, "ON");
    // Only "O" lines enter the list, by line number, giving {2, 5}. gMeterLast is 1, the index of
    // 5.
    EXPECT_EQ(g.gMeterNo, (std::vector<std::int32_t> {2, 5}));
    EXPECT_EQ(g.gMeterLast, 1);
    EXPECT_EQ(w.grids().sprdStatus.rowCount(), 2);
    EXPECT_EQ(w.grids().sprdStatus.text(1, 1), "2");
    EXPECT_EQ(w.grids().sprdStatus.text(2, 1), "5");
    EXPECT_EQ(w.grids().sprdMon.rowCount(), 2);
    EXPECT_EQ(w.grids().sprdCommState.text(2, 0), "5");
}

TEST_F(MainWindowTest, SixLineCommCfgGivesEveryDefault)
{
    // Same as ReadsTheSettingsFiles but without the RTS line. The whole file is then ignored: port
    // and line settings fall back to COM1 and 38400,N,8,1, not just RTS.
    ASSERT_TRUE(writeFile(folder() + "/Comm.CFG", "COM3\r\n9600\r\nE\r\n7\r\n2\r\nModbus RTU\r\n"));
    frmVX_Main w(setup());
    EXPECT_EQ(statusPanels(w), QStringList({"COM1", "38400,N,8,1", "CLOSE", "", "Modbus RTU"}));
    EXPECT_EQ(g.gRTS, "OFF");
}

TEST_F(MainWindowTest, PortDialogOkWritesTheFileAndTheStatusBar)
{
    frmVX_Main w(setup());
    // The dialog starts from the window's current settings. Its port box lists COM1 to COM16.
    frmVX_SetPort dialog(w);
    EXPECT_EQ(dialog.windowTitle(), "PC Port Setup");
    EXPECT_EQ(dialog.cmbPort->count(), 16);
    EXPECT_EQ(dialog.cmbPort->itemText(15), "COM16");
    EXPECT_EQ(dialog.cmbPort->currentText(), "COM1");
    EXPECT_EQ(dialog.cmbRTS->currentText(), "OFF");

    // Typed values are kept as typed.
    dialog.cmbPort->setEditText("COM20");
    // Edit texts outside the lists, such as COM20 or 4800, are accepted unchanged.
    dialog.cmbBaud->setEditText("4800");
    dialog.cmbParity->setEditText("E");
    dialog.cmbData->setEditText("7");
    dialog.cmbStop->setEditText("2");
    dialog.cmbRTS->setEditText("ON");
    dialog.btnOK->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK writes all seven lines with CRLF, including the protocol line the dialog does not edit,
    // and updates globals and status bar at once.
    EXPECT_EQ(readFile(folder() + "/Comm.CFG"), QByteArray("COM20\r\n4800\r\nE\r\n7\r\n2\r\nModbus RTU\r\nON\r\n"));
    EXPECT_EQ(statusPanels(w), QStringList({"COM20", "4800,E,7,2", "CLOSE", "", "Modbus RTU"}));
    EXPECT_EQ(g.gPortName, "COM20");
    EXPECT_EQ(g.gRTS, "ON");
}

TEST_F(MainWindowTest, PortDialogCancelWritesNothing)
{
    frmVX_Main w(setup());
    frmVX_SetPort dialog(w);
    dialog.cmbPort->setEditText("COM9");
    // Cancel leaves both the file and gPortName untouched.
    dialog.btnCancel->click();
    EXPECT_FALSE(QFile::exists(folder() + "/Comm.CFG"));
    EXPECT_EQ(g.gPortName, "COM1");
}

TEST_F(MainWindowTest, PortTestReportsInvalidAndBusyPorts)
{
    frmVX_Main w(setup());
    frmVX_SetPort dialog(w);
    // Opening the dialog creates a second port and immediately tests the current port (COM1) on
    // it. The open succeeds, is closed again, and the message stays empty.
    ASSERT_EQ(fakes.size(), 2u) << "the main window's port and the dialog's test port";
    vx::FakeSerialPort* testPort = fakes[1];
    EXPECT_EQ(dialog.lblMsg->text(), "") << "COM1 opened and closed again";
    EXPECT_EQ(testPort->portName(), "COM1");
    EXPECT_FALSE(testPort->isOpen());

    // failNextOpen affects only the next open on this port.
    testPort->failNextOpen(vx::kSerialPortAlreadyOpen);
    dialog.cmbPort->setEditText("COM9");
    // The argument is a combo index. Index 2 tests COM3, index + 1, regardless of the edit text
    // COM9.
    dialog.cmbPort_Click(2); // the third entry tests port 3 whatever the box says
    EXPECT_EQ(testPort->portName(), "COM3");
    EXPECT_EQ(dialog.lblMsg->text(), vx::serialErrorText(vx::kSerialPortAlreadyOpen));

    // Port number 0 is refused as invalid without any open.
    dialog.TestPort(0);
    EXPECT_EQ(dialog.lblMsg->text(), vx::serialErrorText(vx::kSerialInvalidPortNumber));

    // Other failures leave the message as it was.
    testPort->failNextOpen(vx::kSerialPortUnavailable);
    // An open failing with kSerialPortUnavailable does not replace the message. The invalid-number
    // text from the previous test stays.
    dialog.TestPort(4);
    EXPECT_EQ(dialog.lblMsg->text(), vx::serialErrorText(vx::kSerialInvalidPortNumber));

    // A clean open of COM4 clears the message.
    dialog.TestPort(4);
    EXPECT_EQ(dialog.lblMsg->text(), "");
    EXPECT_TRUE(messages.isEmpty()) << "the test only informs";
}

// Only two lines are on file. The dialog still shows 99 meter rows, filling missing lines as "X"
// with empty text.
TEST_F(MainWindowTest, MeterDialogOkWrites99LinesAndRebuildsTheRows)
{
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "X\tfirst\r\nO\r\n"));
    frmVX_Main w(setup());
    frmVX_SetMC dialog(w);
    EXPECT_EQ(dialog.windowTitle(), "Using Device Setup");
    vx::Grid& list = dialog.sprdList();
    // rowCount counts data rows; row 0 is the header "Meter", so rows 1 to 99 are meters.
    EXPECT_EQ(list.rowCount(), 99);
    EXPECT_EQ(list.text(0, 0), "Meter");
    EXPECT_EQ(list.text(1, 1), "X");
    EXPECT_EQ(list.text(1, 2), "first");
    EXPECT_EQ(list.text(2, 1), "O");
    EXPECT_EQ(list.text(99, 1), "X");
    // Column 1 of every meter row is a combo limited to O and X.
    EXPECT_EQ(list.comboItems(5, 1), QStringList({"O", "X"}));

    // Meter 2 off, meters 3 and 7 on, and meter 3 given the text "kiln".
    list.setText(2, 1, "X");
    list.setText(7, 1, "O");
    list.setText(3, 1, "O");
    list.setText(3, 2, "kiln");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    QByteArray expected;
    for (int n = 1; n <= 99; ++n)
        expected += n == 1 ? QByteArray("X\tfirst\r\n")
                  : n == 3 ? QByteArray("O\tkiln\r\n")
                  : n == 7 ? QByteArray("O\t\r\n")
                           : QByteArray("X\t\r\n");
    EXPECT_EQ(readFile(folder() + "/CFG/SetEnv.INI"), expected);
    // OK also rebuilds the window: meter list {3, 7} and two status rows.
    EXPECT_EQ(g.gMeterNo, (std::vector<std::int32_t> {3, 7}));
    EXPECT_EQ(w.grids().sprdStatus.rowCount(), 2);
    EXPECT_EQ(w.grids().sprdStatus.text(1, 1), "3");
    EXPECT_EQ(w.grids().sprdStatus.text(2, 1), "7");
    // With no meter selected before, the first enabled meter becomes current: number 3 at index 0.
    EXPECT_EQ(g.gCurMeterNo, 3) << "with none selected the first enabled meter is the selected number";
    EXPECT_EQ(g.gCurMeter, 0);
}

TEST_F(MainWindowTest, MeterDialogRefusesAnEmptyList)
{
    frmVX_Main w(setup());
    frmVX_SetMC dialog(w);
    // Turning meter 1 off leaves no meter enabled.
    dialog.sprdList().setText(1, 1, "X");
    dialog.btnOK->click();
    // OK then asks one Ok-only box, "Check.". The dialog is not accepted, no file is written and
    // the list stays {1}.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Check.");
    EXPECT_EQ(messages[0].title, "VX300_File");
    EXPECT_EQ(messages[0].buttons, QMessageBox::Ok);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(folder() + "/CFG/SetEnv.INI"));
    EXPECT_EQ(g.gMeterNo, std::vector<std::int32_t> {1});
}

TEST_F(MainWindowTest, MeterListOkKeepsTheSelectedRecorderInStep)
{
    // Meters 2 and 5 enabled; meter 5 is index 1 and its row is 2.
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "X\t\r\nO\t\r\nX\t\r\nX\t\r\nO\t\r\n"));
    frmVX_Main w(setup());
    // Simulates meter 5 already being the selected recorder.
    g.gCurMeterNo = 5;
    g.gCurMeter = 1;
    w.lblMC_No->setText("5");

    // Meter 5 moves to index 2 in {1, 3, 5}. gCurMeter follows it, so status row gCurMeter + 1 = 3
    // still shows 5.
    w.applyMeterList({1, 3, 5});
    EXPECT_EQ(g.gCurMeterNo, 5);
    EXPECT_EQ(g.gCurMeter, 2) << "row gCurMeter + 1 is meter 5's row again";
    EXPECT_EQ(w.grids().sprdStatus.text(g.gCurMeter + 1, 1), "5");
    EXPECT_EQ(w.lblMC_No->text(), "5");

    // When the selected meter is missing from the new list, the first entry (8 at index 0) becomes
    // selected and the label follows.
    w.applyMeterList({8});
    EXPECT_EQ(g.gCurMeterNo, 8);
    EXPECT_EQ(g.gCurMeter, 0);
    EXPECT_EQ(w.lblMC_No->text(), "8");
}

TEST_F(MainWindowTest, PortOpenAndClose)
{
    frmVX_Main w(setup());
    auto* port = fakes[0];
    // Marks row 1 as answering, with the green status colour, to see what Port Open resets.
    w.grids().sprdStatus.setText(1, 2, "OK");
    w.grids().sprdStatus.setBackColor(1, 2, kColorGreen);

    // Button 3 is Port Open. It opens the fake with the window's port name and line settings.
    w.btnMenu[3]->click();
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->portName(), "COM1");
    EXPECT_EQ(port->settingsText(), "38400,N,8,1");
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Close");
    EXPECT_EQ(w.btnMenu[3]->text(), "Port Close");
    EXPECT_TRUE(w.portMenuSaysClose());
    // Opening clears the status texts but keeps their back colours. gCommModeReq becomes 99 and
    // the link is armed to transmit while the scan runs.
    EXPECT_EQ(w.grids().sprdStatus.text(1, 2), "");
    EXPECT_EQ(w.grids().sprdStatus.backColor(1, 2), kColorGreen) << "colours stay";
    EXPECT_EQ(g.gCommModeReq, 99);
    EXPECT_TRUE(w.link().transmitArmed());
    EXPECT_EQ(buttonStates(w), "111100000101111") << "offline until the scan has found a recorder";

    // The same menu action now closes the port, disarms the link, and sets gPollIdxNext to -1 and
    // gCommModeReq to 0.
    w.mOnlinePortOpen->trigger();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
    EXPECT_EQ(w.btnMenu[3]->text(), "Port Open");
    EXPECT_FALSE(w.link().transmitArmed());
    // Closing keeps meter numbers, row count and headers, and asks nothing.
    EXPECT_EQ(g.gPollIdxNext, -1);
    EXPECT_EQ(g.gCommModeReq, 0);
    EXPECT_EQ(w.grids().sprdStatus.text(1, 1), "1") << "the meter number stays";
    EXPECT_EQ(w.grids().sprdStatus.rowCount(), 1);
    EXPECT_EQ(w.grids().sprdStatus.text(0, 2), "STS") << "headers stay";
    EXPECT_EQ(buttonStates(w), "111100000101111");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindowTest, PortOpenWithBadSettingsOpensNothing)
{
    // Parity "Q" is not a valid setting.
    ASSERT_TRUE(writeFile(folder() + "/Comm.CFG", "COM2\r\n38400\r\nQ\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n"));
    frmVX_Main w(setup());
    w.mOnlinePortOpen_Click();
    // The invalid settings stop Port Open before any open attempt, and no message is shown.
    EXPECT_EQ(fakes[0]->openCount(), 0);
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
    EXPECT_FALSE(w.link().transmitArmed());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindowTest, PortOpenOnAMissingDeviceChangesNothing)
{
    // Real ports, so each name is opened on the system.
    realPorts = true;
    // Each name gets a new window in the loop, because Comm.CFG is read only at construction.
    for (const char* name : {"COM99", "/dev/vx-no-such-tty", "COM0", "XY"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFile(folder() + "/Comm.CFG", QByteArray(name) + "\r\n38400\r\nN\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n"));
        frmVX_Main w(setup());
        w.grids().sprdStatus.setText(1, 2, "OK");
        // Prepares grid contents that a successful open would reset, so the test can show a failed
        // open leaves them.
        w.grids().sprdComm.setRowCount(3);
        // A failed open keeps the menu text, status texts, frame log rows, link state and
        // gCommModeReq unchanged, and shows no message box.
        w.mOnlinePortOpen_Click();
        EXPECT_FALSE(w.port().isOpen());
        EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
        EXPECT_EQ(w.btnMenu[3]->text(), "Port Open");
        EXPECT_EQ(w.grids().sprdStatus.text(1, 2), "OK");
        EXPECT_EQ(w.grids().sprdComm.rowCount(), 3);
        EXPECT_FALSE(w.link().transmitArmed());
        EXPECT_EQ(g.gCommModeReq, 0);
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(MainWindowTest, PortOpensOnAPseudoTerminal)
{
    // socat provides two linked pseudo-terminals; without it the test is skipped, not failed.
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty())
        GTEST_SKIP() << "socat is not installed";
    // The symlinks go in a fresh temp folder, so names from other runs cannot clash.
    QTemporaryDir links(QDir::tempPath() + "/vx-main-XXXXXX");
    ASSERT_TRUE(links.isValid());
    QProcess pair;
    // The two -d flags raise socat's logging; each pty end is raw, without echo, and symlinked as
    // a or b in the folder.
    pair.start(socat, {"-d", "-d", "pty,raw,echo=0,link=" + links.path() + "/a",
                       "pty,raw,echo=0,link=" + links.path() + "/b"});
    ASSERT_TRUE(pair.waitForStarted(5000));
    QString device;
    // Polls up to 100 times at 50 ms, about 5 s, until link a points to an existing device.
    for (int i = 0; i < 100 && device.isEmpty(); ++i) {
        QFileInfo a(links.path() + "/a");
        if (a.isSymLink() && QFileInfo::exists(a.symLinkTarget()))
            device = a.symLinkTarget();
        else
            QTest::qWait(50);
    }
    ASSERT_FALSE(device.isEmpty()) << "socat made no pty";
    ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();
    // A pseudo-terminal takes no parity setting, so the line is set up without parity.

    realPorts = true;
    // Parity N, since the pseudo-terminal takes no parity setting.
    ASSERT_TRUE(writeFile(folder() + "/Comm.CFG", device.toUtf8() + "\r\n19200\r\nN\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n"));
    {
        frmVX_Main w(setup());
        w.mOnlinePortOpen_Click();
        EXPECT_TRUE(w.port().isOpen());
        EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Close");
        EXPECT_EQ(w.btnMenu[3]->text(), "Port Close");
        EXPECT_TRUE(w.link().transmitArmed());

        // The dialog's test of the port the main window holds reports it as already open.
        {
            // A dialog opened while the window holds the port tests that same device, and the real
            // open reports it as already open.
            frmVX_SetPort dialog(w);
            EXPECT_EQ(dialog.lblMsg->text(), vx::serialErrorText(vx::kSerialPortAlreadyOpen));
        }

        // Port Close on the real device, inside the block so the window and its port are gone
        // before socat is stopped.
        w.mOnlinePortOpen_Click();
        EXPECT_FALSE(w.port().isOpen());
        EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
    }
    // Asks socat to end. If it does not within 3 s, it is killed.
    pair.terminate();
    if (!pair.waitForFinished(3000)) {
        pair.kill();
        pair.waitForFinished(3000);
    }
}

TEST_F(MainWindowTest, MeterListOkWhileScanningRestartsTheScan)
{
    frmVX_Main w(setup());
    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(w.port().isOpen());
    // Simulates a scan in progress; index 3 would be out of range for a two-meter list.
    g.gPollIdx = 0;
    g.gPollIdxNext = 3; // would point past the new list
    // Applying a list while the port is open restarts the scan from index 0, keeps requesting it
    // (99) and leaves the link armed.
    w.applyMeterList({4, 6});
    EXPECT_EQ(g.gMeterNo, (std::vector<std::int32_t> {4, 6}));
    EXPECT_EQ(g.gPollIdxNext, 0);
    EXPECT_EQ(g.gPollIdx, 0);
    EXPECT_EQ(g.gCommModeReq, 99);
    EXPECT_TRUE(w.link().transmitArmed());
    EXPECT_EQ(w.grids().sprdStatus.rowCount(), 2);

    // The first scan went online while the dialog was open: the new scan is offline again
    // until it has found a recorder.
    w.EnableOffline(false);
    // The new list takes the window back to offline buttons until the restarted scan finds a
    // recorder.
    w.applyMeterList({6});
    EXPECT_EQ(g.gCommModeReq, 99);
    EXPECT_EQ(buttonStates(w), "111100000101111");
    EXPECT_FALSE(w.mOnlineMulti->isEnabled());
}

TEST_F(MainWindowTest, ViewCommandsFollowTheChannelCount)
{
    frmVX_Main w(setup());
    opened.clear();
    // Online state: every button is on except 0 (Enable Meter) and 2 (Port Setup), and the port
    // menu item is off.
    w.EnableOffline(false);
    EXPECT_EQ(buttonStates(w), "010111111111111");
    EXPECT_FALSE(w.mSetPort->isEnabled());

    // Each channel count opens its own LINE, BAR and TEXT windows. Counts with no window of their
    // own, 3 and 0, open nothing.
    const std::pair<int, QStringList> cases[] = {
        {2, {"Line02", "Bar02", "Text02"}},
        {4, {"Line04", "Bar04", "Text04"}},
        {6, {"Line06", "Bar06", "Text06"}},
        {12, {"Line12", "Bar12", "Text12"}},
        {3, {}},
        {0, {}},
    };
    for (const auto& [count, windows] : cases) {
        g.gChCount = count;
        opened.clear();
        // Buttons 4, 5 and 6 and the three single-monitor menu items must request the same
        // windows.
        w.btnMenu[4]->click();
        w.btnMenu[5]->click();
        w.btnMenu[6]->click();
        EXPECT_EQ(opened, windows) << count;
        opened.clear();
        w.mOnlineSingleLine->trigger();
        w.mOnlineSingleBar->trigger();
        w.mOnlineSingleText->trigger();
        EXPECT_EQ(opened, windows) << count;
    }

    opened.clear();
    // Buttons 1, 7, 8, 9 and 10 go to data save, the two multi monitors, parameter setup and date
    // reserve, in that order.
    for (int i : {1, 7, 8, 9, 10})
        w.btnMenu[std::size_t(i)]->click();
    EXPECT_EQ(opened, QStringList({"DSave", "Multi", "MultiPV", "Parameter", "DateReserve"}));
}

TEST_F(MainWindowTest, MenusCaptionsAndAccelerators)
{
    frmVX_Main w(setup());
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Settings", "&Online", "&Parameter", "Helper[&H]"}));

    // Each action's caption, with its & accelerator, and its shortcut key. An empty QKeySequence
    // means no shortcut.
    const std::tuple<QAction*, const char*, QKeySequence> items[] = {
        {w.mSetMC, "&Meter", QKeySequence(Qt::Key_F8)},
        {w.mSetDSave, "&Data Save", QKeySequence(Qt::Key_F7)},
        {w.mSetPort, "&Port", QKeySequence(Qt::Key_F6)},
        {w.mExit, "&Quit", QKeySequence()},
        {w.mOnlinePortOpen, "&Port Open", QKeySequence(Qt::Key_F5)},
        {w.mOnlineSingleLine, "Monitoring - &LINE", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {w.mOnlineSingleBar, "Monitoring - &BAR", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {w.mOnlineSingleText, "Monitoring - &TEXT", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {w.mOnlineMulti, "&Multi Monitoring", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {w.mOnlineMultiPV, "Multi Monitoring - P&V", QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {w.mPMeterList, "&Parameter Setup", QKeySequence(Qt::Key_F9)},
        {w.mPMeterSysDate, "Date/Time &Reserve", QKeySequence(Qt::Key_F11)},
        {w.mHelpAbout, "&About", QKeySequence()},
        {w.mHelpHelp, "&Help", QKeySequence(Qt::Key_F1)},
        {w.mHelpManual, "VX300 &Manual", QKeySequence(Qt::Key_F2)},
        {w.mHelpViewComm, "Communication Data &View", QKeySequence(Qt::Key_F12)},
        {w.mHelpGView, "&Graph Viewer", QKeySequence(Qt::Key_F3)},
    };
    for (const auto& [action, caption, key] : items) {
        EXPECT_EQ(action->text(), caption);
        EXPECT_EQ(action->shortcut(), key) << caption;
    }
    const char* const buttons[15] = {"Enable Meter",     "Data Save Setup",   "Port Setup",       "Port Open",
                                     "Monitoring(LINE)", "Monitoring(BAR)",   "Monitoring(TEXT)", "Multi Monitoring",
                                     "Multi Monitoring(PV)", "Parameter Setup", "Date/Time Reserve", "About",
                                     "Help",             "VX300 Manual",      "Graph Viewer"};
    // Tops are scaled down by 15 to pixels, for example 600 / 15 = 40 for the first button and
    // 8760 / 15 = 584 for the last.
    const int tops[15] = {600, 1080, 1560, 2520, 3000, 3480, 3960, 4440, 4920, 5880, 6360, 7320, 7800, 8280, 8760};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(w.btnMenu[std::size_t(i)]->text(), buttons[i]);
        EXPECT_EQ(w.btnMenu[std::size_t(i)]->geometry(), QRect(8, tops[i] / 15, 145, 25)) << i;
    }
}

TEST_F(MainWindowTest, F12ShowsAndHidesTheLinkCountersAndFrameLog)
{
    frmVX_Main w(setup());
    // Keyboard input needs the window shown, exposed and active, or F12 would not reach its
    // shortcut.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // F12 shows the counters grid, the frame log and the clear button together, and checks the
    // menu item.
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_FALSE(w.sprdCommView->isHidden());
    EXPECT_FALSE(w.sprdCommStateView->isHidden());
    EXPECT_FALSE(w.btnCountClear->isHidden());
    EXPECT_TRUE(w.mHelpViewComm->isChecked());

    // Column 1 holds a counter of meter 1.
    w.grids().sprdCommState.setText(1, 1, "5");
    // The clear button empties the counters but keeps the meter number in column 0.
    w.btnCountClear->click();
    EXPECT_EQ(w.grids().sprdCommState.text(1, 1), "");
    EXPECT_EQ(w.grids().sprdCommState.text(1, 0), "1");

    // Triggering the checked item hides all three again.
    w.mHelpViewComm->trigger();
    EXPECT_TRUE(w.sprdCommView->isHidden());
    EXPECT_TRUE(w.sprdCommStateView->isHidden());
    EXPECT_TRUE(w.btnCountClear->isHidden());
    EXPECT_FALSE(w.mHelpViewComm->isChecked());
    answer = QMessageBox::Yes;
}

// The frame log takes a row per frame sent or received. Hidden, it keeps no view busy with
// them; opened after many frames, it shows the newest row as the active cell, and follows
// each new one while open, and again after it was closed and opened.
TEST_F(MainWindowTest, TheFrameLogOpensOnItsNewestRow)
{
    frmVX_Main w(setup());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The frame log grid the link writes to; views only show it.
    vx::Grid& log = w.grids().sprdComm;
    // Logs `count` copies of one frame, alternating SEND for even i and RECV for odd i.
    const auto logFrames = [&log](int count) {
        for (int i = 0; i < count; ++i)
            vx::monitor::mdlComm::CommLog(i % 2 ? QStringLiteral("RECV") : QStringLiteral("SEND"),
                                          QByteArray::fromHex("0103753100028FC8"), log);
    };
    logFrames(300);
    QCoreApplication::processEvents();
    // While the log is hidden its view has no model at all, so 300 new rows reach no view.
    EXPECT_EQ(w.sprdCommView->model(), nullptr); // no view is told of rows nobody sees

    // Checks that the view shows `row` rows, that the current index is the last one, and that the
    // last row's first byte column is inside the viewport. cellRect takes 1-based grid
    // coordinates; model indexes are 0-based, hence row - 1.
    const auto newestShown = [&](int row) {
        SCOPED_TRACE(row);
        ASSERT_NE(w.sprdCommView->model(), nullptr);
        EXPECT_EQ(w.sprdCommView->model()->rowCount(), row);
        EXPECT_EQ(w.sprdCommView->currentIndex(), w.sprdCommView->model()->index(row - 1, 0));
        const QRect cell = w.sprdCommView->cellRect(row, 1);
        EXPECT_TRUE(w.sprdCommView->viewport()->rect().contains(cell.center()));
        EXPECT_EQ(w.sprdCommView->model()->data(w.sprdCommView->model()->index(row - 1, 0)).toString(), "01");
    };
    w.mHelpViewComm->trigger();
    QCoreApplication::processEvents();
    newestShown(300);
    // Saves the opened log to the temp folder for a look by eye; nothing asserts on the image.
    const QImage opened = w.sprdCommView->grab().toImage();
    opened.save(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath("frame-log-opened.png"));
    // Rows added while open are followed: 300 + 2 = 302.
    logFrames(2);
    QCoreApplication::processEvents();
    newestShown(302);

    // Closed, 40 more rows are logged unseen; on reopening, the newest row, 342, is shown again.
    w.mHelpViewComm->trigger();
    logFrames(40);
    QCoreApplication::processEvents();
    w.mHelpViewComm->trigger();
    QCoreApplication::processEvents();
    newestShown(342);
}

// The shown grids are the link's store: what the user types must not reach them (a typed
// "OK" would let a silent recorder be selected, a typed meter number address another one).
TEST_F(MainWindowTest, ShownGridsTakeNoTyping)
{
    // Two meters enabled, so the status grid has rows 1 and 2.
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "O\t\r\nO\t\r\n"));
    frmVX_Main w(setup());
    w.grids().sprdStatus.setText(2, 2, "NG");
    w.grids().sprdCommState.setText(1, 1, "4");
    w.grids().sprdComm.setRowCount(1);
    w.grids().sprdComm.setText(1, 1, "01");
    w.show();
    w.mHelpViewComm->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Each case is a grid coordinate (1-based, row 0 and column 0 as in the grids) with the text
    // it must keep.
    const struct {
        vx::GridView* view;
        int row, column;
        const char* before;
    } cases[] = {
        {w.sprdStatusView, 2, 2, "NG"},
        {w.sprdStatusView, 1, 1, "1"},
        {w.sprdCommStateView, 1, 1, "4"},
        {w.sprdCommView, 1, 1, "01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        c.view->setFocus();
        // Model indexes are 0-based, so grid cell (row, column) is index (row - 1, column - 1).
        c.view->setCurrentIndex(c.view->model()->index(c.row - 1, c.column - 1));
        // Tries to type straight into the cell and commit with Return in whatever widget took
        // focus.
        QTest::keyClicks(c.view, "OK");
        if (QWidget* editor = QApplication::focusWidget())
            QTest::keyClick(editor, Qt::Key_Return);
        // Then tries to open an editor by double-clicking. If a widget other than the view takes
        // focus, it types "9" and commits.
        QTest::mouseDClick(c.view->viewport(), Qt::LeftButton, {},
                           c.view->visualRect(c.view->currentIndex()).center());
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != c.view) {
            QTest::keyClicks(editor, "9");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // After both attempts the grid text must be unchanged.
        EXPECT_EQ(c.view->grid()->text(c.row, c.column), c.before);
    }
    // Clicking row 2 whose status is still "NG" must not start a selection; gCommModeReq stays 0.
    emit w.grids().sprdStatus.clicked(2, 1);
    EXPECT_EQ(g.gCommModeReq, 0) << "a row that is not OK selects nothing";
    answer = QMessageBox::Yes;
}

TEST_F(MainWindowTest, QuitAsksAndNoKeepsRunning)
{
    frmVX_Main w(setup());
    bool ended = false;
    // programEnding is emitted only when quitting is confirmed.
    QObject::connect(&w, &frmVX_Main::programEnding, [&] { ended = true; });
    w.show();
    // The port is opened first, so the test can show that No leaves the link running.
    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(w.port().isOpen());

    answer = QMessageBox::No;
    // Quit asks "Quit?" under "Confirm" with Yes and No.
    w.mExit_Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Quit?");
    EXPECT_EQ(messages[0].title, "Confirm");
    EXPECT_EQ(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(w.port().isOpen());
    EXPECT_TRUE(w.link().transmitArmed());

    answer = QMessageBox::Yes;
    // close() goes through the same question, so messages becomes 2. With Yes the window accepts
    // the close, emits programEnding, closes the port, and leaves the link neither armed nor
    // awaiting a reply.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w.port().isOpen());
    EXPECT_FALSE(w.link().transmitArmed());
    EXPECT_FALSE(w.link().awaitingReply());
}

TEST_F(MainWindowTest, ShellCommandsPassPathsAsTheyAre)
{
    frmVX_Main w(setup());
    // Button 14 (Graph Viewer) starts VX300_GView in the program folder with no arguments. The
    // Help item and button 13 (manual) open local-file URLs for the help file and the PDF.
    w.btnMenu[14]->click();
    w.mHelpHelp->trigger();
    w.btnMenu[13]->click();
    const QString f = folder();
    // Expected order matches the calls above: start, then open help, then open manual.
    EXPECT_EQ(shellCalls, QStringList({"start " + f + "/VX300_GView [] in " + f,
                                       "open " + QUrl::fromLocalFile(f + "/Help/VX300_File.chm").toString(),
                                       "open " + QUrl::fromLocalFile(f + "/VX300.pdf").toString()}));
    EXPECT_TRUE(messages.isEmpty()) << "nothing is reported when nothing opens";
}

TEST_F(MainWindowTest, AboutBoxOpensItsAddress)
{
    frmVX_Main w(setup());
    // A second setup only to get a Shell whose openUrl records into shellCalls.
    Shell shell = setup().shell;
    frmVX_About about(shell, &w);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.Label2->text(), "VX300-File EV5.4.0");
    EXPECT_EQ(about.btnClose->text(), "&Close");
    // A click on the home-page label passes its text to openUrl unchanged.
    QTest::mouseClick(about.lblHomePage, Qt::LeftButton);
    EXPECT_EQ(shellCalls, QStringList({"open " + about.lblHomePage->text()}));

    // The menu opens it modally; Close ends it.
    whenModal<frmVX_About>([](frmVX_About& box) { box.btnClose->click(); });
    // Button 11 opens the About box modally. The handler queued just before closes it, so the
    // click returns.
    w.btnMenu[11]->click();
}

TEST_F(MainWindowTest, SettingsDialogsOpenModallyFromTheMenus)
{
    frmVX_Main w(setup());
    bool portShown = false, meterShown = false;
    // Each handler is queued just before its click, because each zero-delay timer fires inside the
    // dialog opened next.
    whenModal<frmVX_SetPort>([&](frmVX_SetPort& d) {
        portShown = true;
        d.btnCancel->click();
    });
    // Button 2 opens the port dialog and the Meter menu item opens the meter dialog, both modally.
    w.btnMenu[2]->click();
    whenModal<frmVX_SetMC>([&](frmVX_SetMC& d) {
        meterShown = true;
        d.btnCancel->click();
    });
    w.mSetMC->trigger();
    EXPECT_TRUE(portShown);
    EXPECT_TRUE(meterShown);
}

TEST_F(MainWindowTest, LampsAndStatusMessagesFromTheLink)
{
    frmVX_Main w(setup());
    // Calls go through the LinkHost interface that the window implements, as the link would make
    // them.
    LinkHost& host = w;
    host.setSendLamp(true);
    host.setRecvLamp(true);
    // Send lamp on is red, receive lamp on is green, and a lamp off is black.
    EXPECT_EQ(w.shpSend->fillColor(), QColor(255, 0, 0));
    EXPECT_EQ(w.shpRecv->fillColor(), QColor(0, 255, 0));
    host.setSendLamp(false);
    EXPECT_EQ(w.shpSend->fillColor(), QColor(0, 0, 0));
    host.setStatusMessage("Meter [1] ==> COMM. Error");
    EXPECT_EQ(w.StatusBar1->panelText(4), "Meter [1] ==> COMM. Error");
    host.showSelectedMeter("7");
    EXPECT_EQ(w.lblMC_No->text(), "7");
}

// Every column of the status grid shows whole in the fonts installed here, with room for the
// scroll bar of a long meter list, and its headers and texts fit their columns.
TEST_F(MainWindowTest, StatusGridShowsEveryColumnWhole)
{
    // The status grid is measured only once the window is laid out and shown.
    frmVX_Main w(setup());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Typical texts for the STS, channel and version columns.
    w.grids().sprdStatus.setText(1, 2, "OK");
    w.grids().sprdStatus.setText(1, 3, "20");
    w.grids().sprdStatus.setText(1, 4, "2.10");
    QTest::qWait(20);
    // The status view is found by object name, as the window lays it out.
    auto* view = w.findChild<vx::GridView*>("sprdStatus");
    ASSERT_NE(view, nullptr);
    // The vertical scroll bar's width in this style, reserved while that bar is not shown.
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // The columns fit even once a long meter list brings the vertical scroll bar.
    const int room = view->viewport()->width() - (view->verticalScrollBar()->isVisible() ? 0 : scrollBar);
    // The total header length must fit the room left beside a scroll bar. For example, a 300 px
    // viewport with the bar hidden and a 16 px extent leaves 284 px.
    EXPECT_LE(view->horizontalHeader()->length(), room);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(view->horizontalHeader()->font());
    // Data columns 1 to 4 of row 1. Each must have width and end inside the viewport.
    for (int c = 1; c <= 4; ++c) {
        const QRect cell = view->cellRect(1, c);
        EXPECT_GT(cell.width(), 0) << c;
        EXPECT_LE(cell.right(), view->viewport()->width()) << c;
        // The header text, wrapped as the header draws it, fits its section.
        const QString head = w.grids().sprdStatus.text(0, c);
        const int width = view->horizontalHeader()->sectionSize(c - 1);
        // Word-wrapped bounds of the header in its section minus 4 px of margin. The text must fit
        // in width and in the header's height.
        const QRect needed = metrics.boundingRect(QRect(0, 0, width - 4, 1000), Qt::AlignCenter | Qt::TextWordWrap, head);
        EXPECT_LE(needed.width(), width - 4) << head.toStdString();
        EXPECT_LE(needed.height(), view->horizontalHeader()->height()) << head.toStdString();
        // So do the texts of the row.
        EXPECT_LE(metrics.horizontalAdvance(w.grids().sprdStatus.text(1, c)), width) << c;
    }
    // The panel stays inside the window, beside everything on its left.
    auto* frame2 = w.findChild<QWidget*>("Frame2");
    ASSERT_NE(frame2, nullptr);
    // The panel ends inside the central widget and starts at 13440 / 15 = 896 px. The status view
    // lies within it.
    EXPECT_LE(frame2->geometry().right(), w.centralWidget()->width());
    EXPECT_EQ(frame2->x(), 13440 / 15);
    EXPECT_TRUE(frame2->geometry().contains(view->geometry().translated(frame2->geometry().topLeft())));
}

// Renders the window as it starts, and with the link view open, for a look by eye.
TEST_F(MainWindowTest, Screenshot)
{
    // Screenshots go to the build folder given by VX_BINARY_DIR, made if missing.
    frmVX_Main w(setup());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    // The drawn size, widened on the right only as far as the status grid needs.
    EXPECT_GE(w.centralWidget()->width(), 1016);
    // Height is fixed at 658. The width may grow beyond 1016 only as far as the status grid needs.
    EXPECT_EQ(w.centralWidget()->height(), 658);
    EXPECT_TRUE(w.grab().save(out + "/main.png"));

    // Fills the status, counter and frame log grids and lights the send lamp, so the second shot
    // shows the link view in use.
    w.grids().sprdStatus.setText(1, 2, "OK");
    w.grids().sprdStatus.setBackColor(1, 2, kColorGreen);
    w.grids().sprdStatus.setText(1, 3, "20");
    w.grids().sprdStatus.setText(1, 4, "2.10");
    w.grids().sprdCommState.setText(1, 1, "12");
    w.grids().sprdComm.setRowCount(2);
    w.grids().sprdComm.setText(1, 0, "SEND");
    w.grids().sprdComm.setText(2, 0, "RECV");
    for (int c = 1; c <= 8; ++c) {
        w.grids().sprdComm.setText(1, c, "01");
        w.grids().sprdComm.setText(2, c, "03");
    }
    // Light-green back colour for a block of the second log row.
    w.grids().sprdComm.setBlockBackColor(2, 1, 2, 512, kColorLightGreen);
    w.lblMC_No->setText("1");
    w.setSendLamp(true);
    w.mHelpViewComm->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(w.grab().save(out + "/main-comm.png"));

    // The Korean tool tip of the selected-meter label, in a font that has the glyphs.
    const QString tip = w.lblMC_No->toolTip();
    // The tool tip is compared byte for byte as UTF-8.
    EXPECT_EQ(tip, QString::fromUtf8("\xEA\xB8\xB0\xEA\xB8\xB0\xEB\xB2\x88\xED\x98\xB8 \xEC\x84\xA0\xED\x83\x9D"));
    const QFontMetrics metrics(w.lblMC_No->font());
    // Each character of the tip must exist in the label's font, so the shot shows glyphs and not
    // empty boxes.
    for (const QChar c : tip)
        EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    // A label styled like a tool tip, since a real tool tip is not grabbed here.
    QLabel tipLabel(tip);
    tipLabel.setFont(w.font());
    tipLabel.setStyleSheet("background: #ffffe1; border: 1px solid black; padding: 2px;");
    tipLabel.adjustSize();
    EXPECT_TRUE(tipLabel.grab().save(out + "/main-tooltip.png"));

    // The dialogs of the main window.
    frmVX_SetPort port(w);
    // Each dialog is shown and grabbed without running its event loop, so no answer is needed.
    port.show();
    EXPECT_TRUE(port.grab().save(out + "/setport.png"));
    frmVX_SetMC meters(w);
    meters.show();
    EXPECT_TRUE(meters.grab().save(out + "/setmc.png"));
    Shell shell;
    frmVX_About about(shell, &w);
    about.show();
    EXPECT_TRUE(about.grab().save(out + "/about.png"));
}

// A recorder behind the fake port: every function-3 read answered, model code 4 (4 channels)
// in register 30001 and firmware 2.11 in 30002, zeros elsewhere.
std::optional<vx::FakeReply> answerAsRecorder(const QByteArray& request, int address)
{
    // Answers only requests of at least 8 bytes addressed to `address` with function 3. Anything
    // else gets no reply, as from a silent device.
    if (request.size() < 8 || std::uint8_t(request[0]) != address || request[1] != 3)
        return std::nullopt;
    // Start register and count are big-endian. For example, bytes 0x75 0x31 give 30001.
    const int first = std::uint8_t(request[2]) << 8 | std::uint8_t(request[3]);
    const int count = std::uint8_t(request[4]) << 8 | std::uint8_t(request[5]);
    QList<quint16> values;
    // A read of 2 registers from 30001 yields {40, 0x020B}: high byte 2 and low byte 11, the 2.11
    // above.
    for (int r = first; r < first + count; ++r)
        values << (r == 30001 ? 40 : r == 30002 ? 0x020B : 0);
    // Builds the function-3 reply for those words, with the reply's address.
    return vx::FakeReply::registers(quint8(address), values);
}

TEST_F(MainWindowTest, ScanThatFindsARecorderGoesOnline)
{
    // Meters 2 and 3 enabled. Only address 3 answers, so the scan must pass over meter 2.
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "X\t\r\nO\t\r\nO\t\r\n"));
    MainWindowSetup s = setup();
    // Intervals go in the setup because the window takes them at construction.
    s.linkIntervals = {1, 150, 2};
    frmVX_Main w(std::move(s));
    // The fake exists once the window is built; its responder is attached before Port Open sends
    // anything.
    fakes[0]->setResponder([](const QByteArray& request) { return answerAsRecorder(request, 3); });
    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(w.port().isOpen());
    QElapsedTimer t;
    t.start();
    // Waits up to 10 s for button 4, which is enabled only online.
    while (!w.btnMenu[4]->isEnabled() && t.elapsed() < 10000)
        QTest::qWait(5);
    EXPECT_EQ(buttonStates(w), "010111111111111");
    // Meter 3 is selected. Its register 30001 value 40 gives 4 channels, and its row 2 reads "OK".
    EXPECT_EQ(w.lblMC_No->text(), "3");
    EXPECT_EQ(g.gCurMeterNo, 3);
    EXPECT_EQ(g.gChCount, 4);
    EXPECT_EQ(w.grids().sprdStatus.text(2, 2), "OK");
    // The message panel is empty again once a recorder answered.
    EXPECT_EQ(w.StatusBar1->panelText(4), "") << "cleared when the scan found a recorder";
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Close");
    EXPECT_GT(w.grids().sprdComm.rowCount(), 0);
}

TEST_F(MainWindowTest, ScanWithoutAnswersClosesThePort)
{
    MainWindowSetup s = setup();
    // No responder is set, so every request stays unanswered.
    s.linkIntervals = {1, 60, 2};
    frmVX_Main w(std::move(s));
    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(w.port().isOpen());
    QElapsedTimer t;
    t.start();
    // The link closes the port by itself when no meter answers; the test waits up to 10 s.
    while (w.port().isOpen() && t.elapsed() < 10000)
        QTest::qWait(5);
    EXPECT_FALSE(w.port().isOpen());
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");
    EXPECT_EQ(w.btnMenu[3]->text(), "Port Open");
    EXPECT_EQ(w.StatusBar1->panelText(4), "Meter [1] ==> COMM. Error");
    // The window is back to offline buttons, and the error is shown for meter 1.
    EXPECT_EQ(buttonStates(w), "111100000101111");
    // Meter 1's counter in column 2 reads 3 when the link gives up.
    EXPECT_EQ(w.grids().sprdCommState.text(1, 2), "3");
}

TEST_F(MainWindowTest, ClickOnAnAnsweringStatusRowSelectsIt)
{
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "O\t\r\nO\t\r\n"));
    frmVX_Main w(setup());
    vx::Grid& status = w.grids().sprdStatus;
    // Meter 2's row is not answering.
    status.setText(2, 2, "NG");
    emit status.clicked(2, 1);
    EXPECT_EQ(g.gCommModeReq, 0) << "a row that is not OK selects nothing";

    status.setText(2, 2, "OK");
    // Row 2 answers with "40" in column 3 and version 1.16.
    status.setText(2, 3, "40");
    status.setText(2, 4, "1.16");
    // Clicking any column of an "OK" row selects that meter. The value 40 gives 4 channels, meter
    // index 1, number 2, and gCommModeReq 100.
    emit status.clicked(2, 3);
    EXPECT_EQ(g.gChCount, 4);
    EXPECT_EQ(g.gCurMeter, 1);
    EXPECT_EQ(g.gCurMeterNo, 2);
    EXPECT_EQ(w.lblMC_No->text(), "2");
    EXPECT_EQ(g.gCommModeReq, 100);
}

// The status grid gives "NG" only a black back colour: its text is drawn white there, and
// "OK" on green stays black.
TEST_F(MainWindowTest, StatusGridNgReadsOnItsBlackBackColour)
{
    // Two meters set before construction; the rows are still set to 2 below.
    g.gMeterNo = {1, 2};
    frmVX_Main w(setup());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& status = w.grids().sprdStatus;
    status.setRowCount(2);
    status.setText(1, StatusCol::Sts, QStringLiteral("NG"));
    status.setBackColor(1, StatusCol::Sts, kColorBlack);
    status.setText(2, StatusCol::Sts, QStringLiteral("OK"));
    status.setBackColor(2, StatusCol::Sts, kColorGreen);
    QCoreApplication::processEvents();

    auto cell = [&](int row) {
        // The cell is inset by 2 px on each side, so grid lines and borders are not counted as
        // text pixels.
        const QRect r = w.sprdStatusView->cellRect(row, StatusCol::Sts).adjusted(2, 2, -2, -2);
        return w.sprdStatusView->viewport()->grab(r).toImage();
    };
    const QImage ng = cell(1), ok = cell(2);
    // More than 5 near-white pixels in the NG cell and near-black ones in the OK cell show the
    // text colour contrasts with each back colour.
    EXPECT_GT(vx::test::countPixels(ng, vx::test::nearWhite), 5) << "white text on black";
    EXPECT_GT(vx::test::countPixels(ok, vx::test::nearBlack), 5) << "black text on green";
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(w.sprdStatusView->grab().save(out + "/status-grid-ng.png"));
}

// The "Port Status" panel says whether the port is open, whatever opened or closed it: a
// Port Open that failed leaves it "CLOSE", as the start does.
TEST_F(MainWindowTest, PortStatusPanelFollowsThePort)
{
    // Only meter 1 enabled; the responder answers as address 1.
    ASSERT_TRUE(writeFile(folder() + "/CFG/SetEnv.INI", "O\t\r\n"));
    MainWindowSetup s = setup();
    s.linkIntervals = {1, 150, 2};
    frmVX_Main w(std::move(s));
    auto* port = fakes[0];
    port->setResponder([](const QByteArray& request) { return answerAsRecorder(request, 1); });
    // Panel 3 holds the port state text.
    const auto panel = [&] { return w.StatusBar1->panelText(3); };
    // Polls every 5 ms for up to 10 s and returns the final check, so a timeout fails the ASSERT.
    const auto waitUntil = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QTest::qWait(5);
        return done();
    };
    EXPECT_EQ(panel(), "CLOSE") << "at start";

    // The next open fails with code 16, so the following Port Open must leave "CLOSE".
    port->failNextOpen(16);
    w.mOnlinePortOpen_Click();
    ASSERT_FALSE(port->isOpen());
    EXPECT_EQ(panel(), "CLOSE") << "after a Port Open that failed";
    EXPECT_EQ(w.mOnlinePortOpen->text(), "&Port Open");

    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(panel(), "OPEN") << "after Port Open";
    // "OK" in row 1 shows the responder was reached through the open port.
    ASSERT_TRUE(waitUntil([&] { return w.grids().sprdStatus.text(1, 2) == "OK"; }));
    EXPECT_EQ(panel(), "OPEN") << "while the recorder answers";

    w.mOnlinePortOpen_Click();
    ASSERT_FALSE(port->isOpen());
    EXPECT_EQ(panel(), "CLOSE") << "after Port Close";

    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(panel(), "OPEN") << "after a second Port Open";
    ASSERT_TRUE(waitUntil([&] { return w.grids().sprdStatus.text(1, 2) == "OK"; }));
    // Closing the fake directly, without Port Close, makes the window notice the loss by itself.
    // It resets the menu, shows "Device Lost" for the port in panel 4 and sets panel 3 to "CLOSE".
    port->close(); // as a removed device would, without Port Close
    ASSERT_TRUE(waitUntil([&] { return !w.portMenuSaysClose(); }));
    EXPECT_EQ(w.StatusBar1->panelText(4), "Port [COM1] ==> Device Lost");
    EXPECT_EQ(panel(), "CLOSE") << "after the device was lost";
    EXPECT_EQ(statusPanels(w)[0], "COM1") << "the other panels keep their texts";
}
