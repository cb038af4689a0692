#include "datafile/FileSizeLimit.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/InstallDialogs.h"
#include "viewer/app/MainFrame.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    vx::datafile::ignoreFileSizeLimitSignal();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Registration switches: nothing to register, and no window.
    if (vx::viewer::isRegistrationCommandLine(arguments))
        return 0;

    QApplication app(argc, argv);
    // Numbers in labels and files are written in the C locale whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    vx::viewer::CMainFrame frame;
    vx::viewer::installDialogs(frame.dialogs(), frame.channelBar());
    frame.show();
    // A data file named on the command line is opened as Open would open it.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1Char('-'))) {
            frame.view()->OpenPath(a);
            break;
        }
    }
    return app.exec();
}
