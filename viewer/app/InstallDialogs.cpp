#include "viewer/app/InstallDialogs.h"

#include "viewer/app/ChannelDialogs.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/DataListDlg.h"
#include "viewer/app/DlgXScaleSetup.h"
#include "viewer/app/LineDialogs.h"
#include "viewer/app/MultiFileOpenDlg.h"
#include "viewer/app/ViewerDialogs.h"

namespace vx::viewer {

namespace {

template <typename Dlg>
bool runModal(QWidget* parent, mdlViewProcess& graph)
{
    Dlg dlg(graph, parent);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

void installDialogs(ViewerDialogs& d, CChannelStateDlg* bar)
{
    d.multiFileOpen = [bar](QWidget* parent, mdlViewProcess& graph) {
        // The list of the last merge comes back from the channel bar's settings file.
        if (bar)
            bar->LoadChannelTableMulti();
        return runModal<CMultiFileOpenDlg>(parent, graph);
    };
    d.channelColors = runModal<CSetColorDlg>;
    d.yScale = runModal<CSetRangeDlg>;
    d.xScale = runModal<CDlgXScaleSetup>;
    d.lineType = runModal<CLineTypeDlg>;
    d.lineStyle = runModal<CLineStyleDlg>;
    d.lineWidth = runModal<CLineWidthDlg>;
    d.dataList = [](QWidget*, mdlViewProcess& graph) {
        // Built without a parent, as its own window.
        CDataListDlg dlg(graph);
        dlg.exec();
    };
}

} // namespace vx::viewer
