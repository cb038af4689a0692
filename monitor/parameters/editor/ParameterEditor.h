// "Parameter Setup" (frmVX_Parameter): the window in which the user handles one parameter
// set: Upload from and Download to the selected recorder through the recorder link, New,
// Open, Save and Save As of parameter files, and the four grids of the set. A click on a
// value cell opens the parameter page that edits it, through the page hooks; an empty hook
// opens nothing.
//
// The window talks to no port: it posts requests in gCommModeReq, and the link reports
// progress into lblMsg and GaugetteCtl1 (this window is its ProgressSink while open) and
// starts tmrRefresh at the end of an upload, which converts the main window's raw grids into
// the grids here.
#pragma once

#include "monitor/link/engine/RecorderLink.h"
#include "monitor/parameters/codec/PageRouting.h"
#include "monitor/parameters/codec/ParamSheet.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {
class GridView;
}
namespace vx::controls {
class GradientLabel;
}

namespace vx::monitor {

struct Globals;
struct MainGrids;
class frmVX_Parameter;

// The parameter pages, one entry each; the pages fill them in (paramPageHooks()). Each entry
// shows its page modally over the editor, on the tab and channel of the request, and returns
// when the page has closed. An empty entry opens nothing.
struct ParamPageHooks {
    using Open = std::function<void(frmVX_Parameter&, const params::PageRequest&)>;
    Open main02, main04, main06, main12; // record and display pages
    Open display;
    Open system;                        // request.tab: SSTab1
    Open channel;                       // request.tab, request.channel (lblCH_No), request.memNo (lblMemNo)
    Open armDi;
};

// The program's page hooks, taken by every editor when it opens.
ParamPageHooks& paramPageHooks();

class frmVX_Parameter : public QDialog, public ProgressSink
{
    Q_OBJECT
public:
    // `link` may be null (no transfers: tests of the grids alone).
    frmVX_Parameter(Globals& g, MainGrids& grids, RecorderLink* link, QWidget* parent = nullptr);
    ~frmVX_Parameter() override;

    // ---- What the pages use -------------------------------------------------------------
    params::ParamSheet& sheet() { return mSheet; }
    Globals& g() { return mG; }
    MainGrids& mainGrids() { return mGrids; }

    // ---- Controls (tests and pages read them) -------------------------------------------
    QProgressBar* GaugetteCtl1 = nullptr;
    QLabel* Label1 = nullptr;
    controls::GradientLabel* lblFName = nullptr;
    controls::GradientLabel* lblMsg = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSaveAs = nullptr;
    GridView* viewP = nullptr;
    GridView* viewP_CH = nullptr;
    GridView* viewFormual_Mem = nullptr;
    GridView* viewFormual_CH = nullptr;
    QTimer tmrRefresh;

    void setPageHooks(ParamPageHooks hooks) { mHooks = std::move(hooks); }

    // ---- Handlers (the buttons call them; tests call them as clicks) ---------------------
    void btnUpload_Click();
    void btnDownload_Click();
    void btnNew_Click();
    void btnOpen_Click();
    void btnSave_Click();
    void btnSaveAs_Click();
    void tmrRefresh_Timer();
    // A click on a cell of one of the grids: opens the page of the cell.
    void cellClick(params::EditorGrid grid, int row, int column);
    // Opens the file as Open does after its dialog (the path chosen).
    void openFile(const QString& path);

    // The page a click would open (what cellClick calls).
    params::PageRequest pageFor(params::EditorGrid grid, int row, int column) const;

    // ProgressSink
    void setProgress(int percent, const QString& text) override;
    void setMessage(const QString& text) override;
    void startRefresh() override;
    void portLost() override;

    void done(int result) override;

private:
    void buildControls();
    void formLoad();
    // Upload and Download are offered while the selected recorder answers ("OK" in the
    // status grid).
    bool followStatus();
    void setGridHeightsTwips(int twips);
    // Upload (200) or Download (501): posts the request with the progress bar at 0.
    void postTransfer(int code);
    bool writeTo(const QString& path);
    QString statusText(int column) const;

    Globals& mG;
    MainGrids& mGrids;
    RecorderLink* mLink;
    params::ParamSheet mSheet;
    ParamPageHooks mHooks;
    bool mClosed = false;
};

} // namespace vx::monitor
