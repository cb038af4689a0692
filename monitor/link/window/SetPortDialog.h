// frmVX_SetPort, "PC Port Setup": the seven port settings, a test of whether a port can
// be opened, and Comm.CFG written on OK.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace vx {
class SerialPort;
}

namespace vx::monitor {

class frmVX_Main;

class frmVX_SetPort : public QDialog {
    Q_OBJECT
public:
    explicit frmVX_SetPort(frmVX_Main& main);
    ~frmVX_SetPort() override;

    // Opens the dialog's own port with this number and reports why it could not be opened
    // (invalid port, already open) in lblMsg; empties lblMsg when it could.
    void TestPort(int port);
    // The test for a port text: "/dev/..." as it stands, else the number after its first
    // three characters.
    void testPortText(const QString& text);
    void cmbPort_Click(int index);
    void btnOK_Click();
    void btnCancel_Click();

    QComboBox* cmbPort = nullptr;
    QComboBox* cmbBaud = nullptr;
    QComboBox* cmbParity = nullptr;
    QComboBox* cmbData = nullptr;
    QComboBox* cmbStop = nullptr;
    QComboBox* cmbProtocol = nullptr;
    QComboBox* cmbRTS = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void Form_Load();
    void showTestResult(bool opened);

    frmVX_Main& mMain;
    std::unique_ptr<SerialPort> mTestPort; // MSComm1 of the dialog
};

} // namespace vx::monitor
