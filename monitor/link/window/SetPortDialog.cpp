/*
 * A modal dialog editing the seven serial settings in editable combo boxes. The constructor builds
 * the boxes, then fills them from the port fields of the main window's Globals and tests the saved
 * port at once; choosing a port from the list tests it again. Each test opens and at once closes a
 * dialog-owned serial port made by the main window's port factory, reporting an invalid or busy
 * port in lblMsg. OK writes Comm.CFG, copies the settings into Globals and calls showPortSettings
 * before closing.
 */
#include "monitor/link/window/SetPortDialog.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/link/window/MonitorSettings.h"
#include "platform/serial/SerialPort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vx::monitor {

namespace {
QComboBox* editableCombo(const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list, yet currentText still returns it, so a value
    // not listed, such as another baud rate, reaches btnOK_Click.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}
} // namespace

frmVX_SetPort::frmVX_SetPort(frmVX_Main& main) : QDialog(&main), mMain(main)
{
    setWindowTitle(QStringLiteral("PC Port Setup"));
    setModal(true);

    QStringList ports;
    // The list holds COM1..COM16 in order, so list index i is port i + 1, which cmbPort_Click
    // relies on.
    for (int n = 1; n <= 16; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    cmbPort = editableCombo(ports, this);
    cmbBaud = editableCombo({"9600", "19200", "38400", "57600"}, this);
    cmbParity = editableCombo({"N", "E", "O"}, this);
    cmbData = editableCombo({"7", "8"}, this);
    cmbStop = editableCombo({"1", "2"}, this);
    cmbProtocol = editableCombo({"Modbus RTU"}, this);
    cmbRTS = editableCombo({"OFF", "ON"}, this);
    cmbPort->setObjectName(QStringLiteral("cmbPort"));
    cmbBaud->setObjectName(QStringLiteral("cmbBaud"));
    cmbParity->setObjectName(QStringLiteral("cmbParity"));
    cmbData->setObjectName(QStringLiteral("cmbData"));
    cmbStop->setObjectName(QStringLiteral("cmbStop"));
    cmbProtocol->setObjectName(QStringLiteral("cmbProtocol"));
    cmbRTS->setObjectName(QStringLiteral("cmbRTS"));

    auto* grid = new QGridLayout;
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Port", cmbPort},       {"Baudrate", cmbBaud},     {"Parity Bit", cmbParity}, {"Data Bit", cmbData},
        {"Stop Bit", cmbStop}, {"Protocol", cmbProtocol}, {"RTS Control", cmbRTS},
    };
    int r = 0;
    for (const auto& [label, combo] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), r, 0);
        grid->addWidget(combo, r, 1);
        ++r;
    }
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumHeight(32);
    QPalette p = lblMsg->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(p);
    grid->addWidget(lblMsg, r++, 0, 1, 2);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, r, 0, 1, 2);
    setLayout(grid);
    setMinimumWidth(280);

    connect(btnOK, &QPushButton::clicked, this, &frmVX_SetPort::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmVX_SetPort::btnCancel_Click);
    // activated reports the index of the item the user chose in the list.
    connect(cmbPort, &QComboBox::activated, this, &frmVX_SetPort::cmbPort_Click);

    Form_Load();
}

frmVX_SetPort::~frmVX_SetPort()
{
    // mTestPort stays null when no test ever ran, hence the check before closing.
    if (mTestPort && mTestPort->isOpen())
        mTestPort->close();
}

void frmVX_SetPort::Form_Load()
{
    const Globals& g = mMain.g();
    cmbPort->setEditText(g.gPortName);
    cmbBaud->setEditText(g.gBaud);
    cmbParity->setEditText(g.gParity);
    cmbData->setEditText(g.gDataBits);
    cmbStop->setEditText(g.gStopBits);
    cmbProtocol->setEditText(g.gProtocol);
    cmbRTS->setEditText(g.gRTS);
    // An empty port name skips the test and leaves lblMsg empty; otherwise the saved port is tried
    // as soon as the dialog opens.
    if (!g.gPortName.isEmpty())
        testPortText(g.gPortName);
}

void frmVX_SetPort::cmbPort_Click(int index)
{
    // E.g. choosing COM3, the item at index 2, tests port 3.
    TestPort(index + 1);
}

void frmVX_SetPort::showTestResult(bool opened)
{
    if (opened) {
        // A successful test does not keep the port: it is closed at once so the dialog holds no
        // port open.
        mTestPort->close();
        lblMsg->clear();
        return;
    }
    const int error = mTestPort->error();
    // Only these two errors are shown; any other failure leaves lblMsg with whatever text it had
    // before.
    if (error == kSerialInvalidPortNumber || error == kSerialPortAlreadyOpen)
        lblMsg->setText(serialErrorText(error));
}

void frmVX_SetPort::TestPort(int port)
{
    // The port object is created on the first test and reused by later ones.
    if (!mTestPort)
        mTestPort = mMain.portFactory()();
    if (mTestPort->isOpen())
        mTestPort->close();
    // Clearing first keeps an earlier test's error from being reported for this one.
    mTestPort->clearError();
    // A number setPortNumber rejects goes to showTestResult(false) without any open attempt.
    if (!mTestPort->setPortNumber(port)) {
        showTestResult(false);
        return;
    }
    showTestResult(mTestPort->open());
}

void frmVX_SetPort::testPortText(const QString& text)
{
    // E.g. "/dev/ttyUSB0" is set by name, while "COM7" becomes TestPort(7) through portNumberOf.
    if (!text.startsWith(QLatin1String("/dev/"))) {
        TestPort(portNumberOf(text));
        return;
    }
    if (!mTestPort)
        mTestPort = mMain.portFactory()();
    if (mTestPort->isOpen())
        mTestPort->close();
    mTestPort->clearError();
    if (!mTestPort->setPortName(text)) {
        showTestResult(false);
        return;
    }
    showTestResult(mTestPort->open());
}

void frmVX_SetPort::btnOK_Click()
{
    // Field order follows PortSettings: port, baud, parity, data bits, stop bits, protocol, RTS.
    const PortSettings s {cmbPort->currentText(),   cmbBaud->currentText(), cmbParity->currentText(),
                          cmbData->currentText(),   cmbStop->currentText(), cmbProtocol->currentText(),
                          cmbRTS->currentText()};
    // A file that cannot be written leaves the settings in force for this run.
    writeCommCfg(mMain.programFolder(), s);
    setPortGlobals(mMain.g(), s);
    // Called after setPortGlobals, so it runs with the globals already holding the new settings.
    mMain.showPortSettings();
    accept();
}

void frmVX_SetPort::btnCancel_Click()
{
    reject();
}

} // namespace vx::monitor
