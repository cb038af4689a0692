// The monitoring program's main window on the recorder simulator's line (see
// tests/platform/serial/SerialLine.h): its program folder, its setup on the real serial port,
// Port Open up to monitoring, and a modal window driven from inside its loop.
#pragma once

#include "monitor/link/window/MainWindow.h"
#include "platform/serial/SerialPort.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>

namespace vx::monitor::test {

// Writes Comm.CFG naming the line's device (38400,N,8,1, Modbus RTU, logging off) into a
// program folder and, when recorders > 0, CFG/SetEnv.INI listing that many meters; false
// when a file cannot be written.
bool writeSimProgramFolder(const QString& folder, const QString& device, int recorders);

// The setup of a main window run from that folder on the real serial port, with its own
// globals.
MainWindowSetup simMainWindowSetup(const QString& folder, Globals& g);

// Port Open, then waits until the selected recorder's parameters are read and its monitor
// data has come; a fatal failure otherwise (wrap the call in ASSERT_NO_FATAL_FAILURE).
void openPortUntilMonitoring(frmVX_Main& w, int ms);

// Gives the command (which opens a modal window) and, from inside the window's loop, hands
// the window to `inside` if it is a View, then accepts it. False when no View opened.
template <typename View>
bool insideModal(frmVX_Main& w, void (frmVX_Main::*command)(), const std::function<void(View&)>& inside)
{
    bool opened = false;
    QTimer::singleShot(0, &w, [&] {
        auto* view = qobject_cast<View*>(QApplication::activeModalWidget());
        if (!view)
            return;
        opened = true;
        inside(*view);
        view->accept();
    });
    (w.*command)();
    return opened;
}

} // namespace vx::monitor::test
