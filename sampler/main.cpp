// Trimmer: copies parts of a recorded data file into new data files.
#include "sampler/SamplingDlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CSamplingDlg dialog;
    dialog.exec();
    return 0;
}
