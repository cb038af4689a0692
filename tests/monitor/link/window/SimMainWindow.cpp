/*
 * Helpers that run the monitoring program's main window against the simulator line.
 * writeSimProgramFolder fills a program folder with its settings files, simMainWindowSetup points
 * a window setup at that folder and the Qt serial port, and openPortUntilMonitoring clicks Port
 * Open and waits for the first parameter read and monitor data.
 */
#include "SimMainWindow.h"

#include "monitor/link/window/MonitorSettings.h"
#include "platform/serial/QtSerialPort.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

namespace vx::monitor::test {

bool writeSimProgramFolder(const QString& folder, const QString& device, int recorders)
{
    // The seven CRLF lines match the count that readCommCfg needs.
    if (!vx::test::writeFile(commCfgPath(folder),
                             device.toUtf8() + "\r\n38400\r\nN\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n"))
        return false;
    // With no SetEnv.INI written, the meter list falls back to meter 1 alone.
    if (recorders <= 0)
        return true;
    QByteArray meters;
    // Each "O" line enables the next meter, so meters 1 to recorders are listed.
    for (int i = 0; i < recorders; ++i)
        meters += "O\t\r\n";
    return vx::test::writeFile(setEnvPath(folder), meters);
}

MainWindowSetup simMainWindowSetup(const QString& folder, Globals& g)
{
    MainWindowSetup setup;
    setup.programFolder = folder;
    setup.globals = &g;
    // Each call of the factory gives a new Qt serial port.
    setup.portFactory = [] { return std::make_unique<vx::QtSerialPort>(); };
    return setup;
}

void openPortUntilMonitoring(frmVX_Main& w, int ms)
{
    w.mOnlinePortOpen_Click();
    ASSERT_TRUE(w.port().isOpen());
    Globals& g = w.g();
    // Waits at most ms milliseconds for both flags to be set.
    ASSERT_TRUE(vx::test::runUntil([&] { return g.gParamReadDone && g.gMonDataReady; }, ms));
}

} // namespace vx::monitor::test
