// Trimmer: copies parts of a recorded data file into new data files.
#include "datafile/FileSizeLimit.h"
#include "sampler/SamplingDlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    vx::datafile::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    CSamplingDlg dialog;
    dialog.exec();
    return 0;
}
