// Programs and documents handed to the desktop: the graph viewer, the help file, the
// manual and the About box's web address. Paths are handed over as they are, as program
// arguments or file URLs, never through a command line, so no character of a path can
// change what runs.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace vx::monitor {

struct Shell {
    // Starts a program without waiting for it; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>
        startProgram;
    // Opens a file or web address with the desktop's default handler.
    std::function<bool(const QUrl& url)> openUrl;

    // QProcess::startDetached and QDesktopServices::openUrl.
    static Shell desktop();
};

// File names in the program folder.
QString viewerProgramPath(const QString& programFolder); // <folder>/VX300_GView
QString helpFilePath(const QString& programFolder);      // <folder>/Help/VX300_File.chm
QString manualFilePath(const QString& programFolder);    // <folder>/VX300.pdf

// Starts the viewer with no arguments in the program folder. Nothing is reported when it
// cannot be started.
void runViewer(const Shell& shell, const QString& programFolder);
// Opens a document with the desktop's default handler; nothing visible happens when no
// handler can open it.
void runDocument(const Shell& shell, const QString& path);

} // namespace vx::monitor
