// VX300_File: the monitoring and configuration program. Its settings live beside the
// executable.
#include "MonitorWindows.h"
#include "datafile/FileSizeLimit.h"
#include "monitor/link/window/MainWindow.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    vx::datafile::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VX300_File"));
    // Every window of the program shows Korean texts somewhere: use a font that has them.
    QFont font(QStringLiteral("NanumGothic"), 9);
    font.setFamilies({QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("DejaVu Sans")});
    QApplication::setFont(font);

    vx::monitor::MainWindowSetup setup;
    setup.programFolder = QCoreApplication::applicationDirPath();
    setup.hooks = vx::monitor::monitorWindowHooks();
    setup.shell = vx::monitor::Shell::desktop();

    vx::monitor::frmVX_Main window(std::move(setup));
    QObject::connect(&window, &vx::monitor::frmVX_Main::programEnding, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app.exec();
}
