#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VX300 EV5.4.1 (File Type)"));
    window.show();
    return app.exec();
}
