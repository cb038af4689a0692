#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Trimmer"));
    return dialog.exec() == QDialog::Accepted ? 0 : 0;
}
