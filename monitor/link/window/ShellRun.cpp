/*
 * Wraps program start and URL opening in replaceable functions: desktop() fills them with Qt's
 * detached start and the desktop's URL opening, and the helpers build paths under the program
 * folder and pass them on.
 */
#include "monitor/link/window/ShellRun.h"

#include <QDesktopServices>
#include <QProcess>

namespace vx::monitor {

Shell Shell::desktop()
{
    Shell shell;
    shell.startProgram = [](const QString& program, const QStringList& arguments, const QString& folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    shell.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return shell;
}

QString viewerProgramPath(const QString& programFolder) { return programFolder + QStringLiteral("/VX300_GView"); }
QString helpFilePath(const QString& programFolder) { return programFolder + QStringLiteral("/Help/VX300_File.chm"); }
QString manualFilePath(const QString& programFolder) { return programFolder + QStringLiteral("/VX300.pdf"); }

void runViewer(const Shell& shell, const QString& programFolder)
{
    // An empty member skips the call, so a Shell with neither function set does nothing.
    if (shell.startProgram)
        shell.startProgram(viewerProgramPath(programFolder), {}, programFolder);
}

void runDocument(const Shell& shell, const QString& path)
{
    if (shell.openUrl)
        shell.openUrl(QUrl::fromLocalFile(path));
}

} // namespace vx::monitor
