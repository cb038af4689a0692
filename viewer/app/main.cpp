#include "datafile/FileSizeLimit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    vx::datafile::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VX300_GView"));
    window.show();
    return app.exec();
}
