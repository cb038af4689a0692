/*
 * The parameter editor dialog builds its buttons, labels and progress bar, and points four grid
 * views at the grids of its own ParamSheet. When a link is given, the dialog makes itself the
 * link's progress sink and hands the link the builder of download data. It then runs formLoad,
 * which starts the 50 ms single-shot tmrRefresh; its handler converts the main window's raw grids
 * into the sheet. Upload and Download only post a code in gCommModeReq, and the link reports back
 * through setProgress, setMessage, startRefresh and portLost. File commands read and write the
 * sheet together with the globals' image and formula buffers. Cell clicks go through routeClick to
 * one entry of the page hooks.
 */
#include "monitor/parameters/editor/ParameterEditor.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/protocol/Requests.h"
#include "monitor/link/window/MainWindow.h"
#include "monitor/parameters/codec/DownloadData.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamFile.h"
#include "monitor/parameters/codec/ParamLists.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/text/NumberText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vx::monitor {

using namespace params;
using controls::placeTwips;

namespace {

// One filter serves the Open, Save and Save As dialogs.
const QString kFilter = QStringLiteral("VX300 Config Files(*.CFG)");
constexpr int kGridHeightShort = 7935;  // the formula grids show below
constexpr int kGridHeightTall = 9375;   // the grids cover the formula grids

// Places a button in twips and paints its background with the grid colour, which is in 0x00BBGGRR
// form and is converted through vx::Grid::toQColor.
QPushButton* button(QWidget* parent, const QString& text, vx::Grid::Color back, int l, int t, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    placeTwips(b, l, t, w, h);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(vx::Grid::toQColor(back).name()));
    return b;
}

} // namespace

// The table is created on the first call and is the same object on every later call. Each editor
// copies it into mHooks when it is constructed, so entries installed after an editor opens do not
// reach that editor.
ParamPageHooks& paramPageHooks()
{
    static ParamPageHooks hooks;
    return hooks;
}

// buildControls must run before formLoad, because formLoad's followStatus enables or disables
// btnDownload and btnUpload, which must already exist.
frmVX_Parameter::frmVX_Parameter(Globals& g, MainGrids& grids, RecorderLink* link, QWidget* parent)
    : QDialog(parent), mG(g), mGrids(grids), mLink(link), mHooks(paramPageHooks())
{
    setWindowTitle(QStringLiteral("Parameter Setup"));
    setModal(true);
    setFixedSize(controls::twips(15240), controls::twips(10545));
    buildControls();
    // A start yields one timeout, so each upload end, New or initial load triggers a single
    // conversion.
    tmrRefresh.setSingleShot(true);
    tmrRefresh.setInterval(50);
    connect(&tmrRefresh, &QTimer::timeout, this, &frmVX_Parameter::tmrRefresh_Timer);
    if (mLink) {
        mLink->setProgressSink(this);
        mLink->setWriteDataBuilder(&downloadWriteDataFromGlobals);
    }
    formLoad();
}

frmVX_Parameter::~frmVX_Parameter()
{
    // The views go before the grids they show (the grids are members, the views children).
    for (GridView* v : {viewP, viewP_CH, viewFormual_Mem, viewFormual_CH})
        delete v;
    // Progress arriving after the window has gone is dropped by the link.
    if (mLink && mLink->progressSink() == this)
        mLink->setProgressSink(nullptr);
}

// The formula views are created first, and viewP and viewP_CH are raised above them later. This
// lets the main grids cover the formula grids in the tall layout.
void frmVX_Parameter::buildControls()
{
    GaugetteCtl1 = new QProgressBar(this);
    placeTwips(GaugetteCtl1, 120, 120, 5175, 375);
    GaugetteCtl1->setRange(0, 100);
    GaugetteCtl1->setValue(0);
    GaugetteCtl1->setTextVisible(true);
    GaugetteCtl1->setAlignment(Qt::AlignCenter);
    GaugetteCtl1->setFormat(QStringLiteral("0%"));

    Label1 = new QLabel(QStringLiteral("File Name"), this);
    placeTwips(Label1, 5400, 240, 1095, 255);
    lblFName = new controls::GradientLabel(QString(), this);
    placeTwips(lblFName, 6600, 120, 7215, 375);
    btnClose = button(this, QStringLiteral("&Close"), 0xC0C0C0, 13920, 120, 1215, 375);
    btnDownload = button(this, QStringLiteral("&Download (PC => VX300)"), 0xFFC0FF, 120, 600, 2535, 375);
    btnUpload = button(this, QStringLiteral("&Upload (VX300 => PC)"), 0xFFC0FF, 2760, 600, 2535, 375);
    lblMsg = new controls::GradientLabel(QString(), this);
    placeTwips(lblMsg, 5400, 600, 4455, 375);
    btnNew = button(this, QStringLiteral("&New"), 0xC0C0FF, 9960, 600, 1215, 375);
    btnOpen = button(this, QStringLiteral("&Open"), 0xC0C0FF, 11280, 600, 1215, 375);
    btnSave = button(this, QStringLiteral("&Save"), 0xC0C0FF, 12600, 600, 1215, 375);
    btnSaveAs = button(this, QStringLiteral("Save &As"), 0xC0C0FF, 13920, 600, 1215, 375);

    viewFormual_Mem = new GridView(&mSheet.sprdFormual_Mem, this);
    viewFormual_Mem->setGeometryTwips(120, 9120, 5175, 1335);
    viewFormual_CH = new GridView(&mSheet.sprdFormual_CH, this);
    viewFormual_CH->setGeometryTwips(5400, 9120, 9735, 1335);
    viewP = new GridView(&mSheet.sprdP, this);
    viewP_CH = new GridView(&mSheet.sprdP_CH, this);
    // The short height is 1080 + 7935 = 9015 twips, which ends above the formula views' top at
    // 9120, so both stay visible. The tall height is 1080 + 9375 = 10455 twips, which overlaps
    // them.
    setGridHeightsTwips(kGridHeightShort);
    // The pages edit the cells; the grids themselves only show them.
    for (vx::Grid* grid : {&mSheet.sprdP, &mSheet.sprdP_CH, &mSheet.sprdFormual_Mem, &mSheet.sprdFormual_CH})
        grid->setEditable(false);

    // reject() ends in done(), which restores monitoring and detaches the sink.
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnUpload, &QPushButton::clicked, this, &frmVX_Parameter::btnUpload_Click);
    connect(btnDownload, &QPushButton::clicked, this, &frmVX_Parameter::btnDownload_Click);
    connect(btnNew, &QPushButton::clicked, this, &frmVX_Parameter::btnNew_Click);
    connect(btnOpen, &QPushButton::clicked, this, &frmVX_Parameter::btnOpen_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmVX_Parameter::btnSave_Click);
    connect(btnSaveAs, &QPushButton::clicked, this, &frmVX_Parameter::btnSaveAs_Click);
    // Each lambda tags the click with its grid, so routing can tell the same row and column in
    // different grids apart.
    connect(&mSheet.sprdP, &vx::Grid::clicked, this,
            [this](int row, int col) { cellClick(EditorGrid::Common, row, col); });
    connect(&mSheet.sprdP_CH, &vx::Grid::clicked, this,
            [this](int row, int col) { cellClick(EditorGrid::Channels, row, col); });
    connect(&mSheet.sprdFormual_Mem, &vx::Grid::clicked, this,
            [this](int row, int col) { cellClick(EditorGrid::MemFormulas, row, col); });
    connect(&mSheet.sprdFormual_CH, &vx::Grid::clicked, this,
            [this](int row, int col) { cellClick(EditorGrid::ChannelFormulas, row, col); });
}

// The raise keeps the main grids on top wherever they overlap the formula views.
void frmVX_Parameter::setGridHeightsTwips(int h)
{
    viewP->setGeometryTwips(120, 1080, 5175, h);
    viewP_CH->setGeometryTwips(5400, 1080, 9735, h);
    viewP->raise();
    viewP_CH->raise();
}

QString frmVX_Parameter::statusText(int column) const
{
    return mGrids.sprdStatus.text(mG.gCurMeter + 1, column);
}

// Before any conversion, common row 14 and channel rows 12-16 start hidden. The channel count is
// the recorder's while the status reads "OK", otherwise 12. The common grid has 69 rows when the
// firmware text is empty or its leading number is at least 1.1. A leading number of 1.08, for
// example, gives 68 rows, which removes FILE_PREFIX.
void frmVX_Parameter::formLoad()
{
    auto& p = mSheet.sprdP;
    auto& ch = mSheet.sprdP_CH;
    p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, true);
    for (int r = ChannelRow::MATH_FTYPE; r <= ChannelRow::MATH_B_CONST; ++r)
        ch.setRowHidden(r, true);
    const bool ok = followStatus();
    mSheet.setChannelCount(ok ? mG.gChCount : kMaxSetChannels);
    const QString fw = statusText(StatusCol::FwVersion);
    p.setRowCount(fw.isEmpty() || vx::leadingNumber(fw) >= 1.1 ? CommonRow::Count : CommonRow::CountBelow11);
    tmrRefresh.start();
}

bool frmVX_Parameter::followStatus()
{
    // Only the exact text "OK" counts as answering; any other status disables both transfers.
    const bool ok = statusText(StatusCol::Sts) == QLatin1String("OK");
    btnDownload->setEnabled(ok);
    btnUpload->setEnabled(ok);
    return ok;
}

// A lost port only re-reads the status, so the transfer buttons follow it.
void frmVX_Parameter::portLost()
{
    followStatus();
}

// The mClosed guard makes the teardown run once even if done is called again. Setting gCommModeReq
// to MonitorParams overrides any upload or download still requested.
void frmVX_Parameter::done(int result)
{
    if (!mClosed) {
        mClosed = true;
        mG.gCommModeReq = CommMode::MonitorParams; // back to monitoring, whatever runs
        if (mLink && mLink->progressSink() == this)
            mLink->setProgressSink(nullptr);
        tmrRefresh.stop();
    }
    QDialog::done(result);
}

// ---- Transfers --------------------------------------------------------------------------

void frmVX_Parameter::btnUpload_Click()
{
    // The layout is chosen before the request is posted, from the version of the set already held.
    // The new layout hides common row 14, shows row 17 and hides channel rows 12-16, with short
    // grids so the formula grids show. The old layout does the reverse and covers the formula
    // grids.
    const QString fw = statusText(StatusCol::FwVersion);
    auto& p = mSheet.sprdP;
    auto& ch = mSheet.sprdP_CH;
    const bool newLayout = fw.isEmpty() || hasFormulas(mSheet.gParamVersion);
    p.setRowHidden(CommonRow::RECORD_WITH_BUFFER, newLayout);
    p.setRowHidden(CommonRow::CH_SETUP_PWD, !newLayout);
    for (int r = ChannelRow::MATH_FTYPE; r <= ChannelRow::MATH_B_CONST; ++r)
        ch.setRowHidden(r, newLayout);
    setGridHeightsTwips(newLayout ? kGridHeightShort : kGridHeightTall);
    postTransfer(CommMode::ParamUpload);
}

void frmVX_Parameter::btnDownload_Click()
{
    // Channels the set does not hold would go out from stale image bytes and overwrite the
    // recorder's settings: ask first when the counts differ.
    if (mSheet.gParamChCount != mG.gChCount) {
        const QString text = QStringLiteral("The parameter set has %1 channels; the recorder has %2. Download anyway?")
                                 .arg(mSheet.gParamChCount)
                                 .arg(mG.gChCount);
        const auto answer = controls::messageBox(this, text, QString::fromLatin1(kProgramTitle),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer != QMessageBox::Yes)
            return;
    }
    // The sheet is encoded into gParamImage and gFormula before the code is posted, so the link
    // sends the current edits.
    sheetsToImage(mSheet, mG.gParamImage, mG.gFormula);
    postTransfer(CommMode::ParamDownload);
}

void frmVX_Parameter::postTransfer(int code)
{
    // The bar and the message line show this transfer from its start: the link writes them
    // only after a reply, and until then (a recorder that has fallen silent is asked again
    // and again) they would show what the last transfer left.
    setProgress(0, QStringLiteral("0%"));
    setMessage(transferInProgressCaption(code));
    // The code is posted last, after the bar and the message are reset.
    mG.gCommModeReq = code;
}

void frmVX_Parameter::setProgress(int percent, const QString& text)
{
    // Out-of-range percentages are held to 0-100, while the text is shown as given.
    GaugetteCtl1->setValue(std::clamp(percent, 0, 100));
    GaugetteCtl1->setFormat(text);
}

void frmVX_Parameter::setMessage(const QString& text)
{
    lblMsg->setText(text);
}

void frmVX_Parameter::startRefresh()
{
    tmrRefresh.start();
}

// The timer's handler converts with the selected recorder's model code and firmware text. It then
// mirrors the set's channel count into the globals and its version as text with two decimals, so
// 1.1 becomes "1.10".
void frmVX_Parameter::tmrRefresh_Timer()
{
    tmrRefresh.stop();
    convertUpload(mSheet, {mGrids.sprdP_Common, mGrids.sprdP_CH, mGrids.sprdFormual_Mem, mGrids.sprdFormual_CH},
                  {statusText(StatusCol::ModelCode), statusText(StatusCol::FwVersion)});
    mG.gParamChCount = mSheet.gParamChCount;
    mG.gParamVersion = vx::cFormat("%.2f", mSheet.gParamVersion).c_str();
}

// ---- Files ------------------------------------------------------------------------------

void frmVX_Parameter::btnNew_Click()
{
    // The raw grids over the extent of the editor's grids: every cell converts anew from
    // empty, as a recorder answering zeros would.
    mGrids.sprdP_Common.clearTexts(1, 1, mSheet.sprdP.rowCount(), 1);
    mGrids.sprdP_CH.clearTexts(1, 1, mSheet.sprdP_CH.rowCount(), mSheet.sprdP_CH.columnCount());
    mGrids.sprdFormual_Mem.clearTexts(1, 1, mSheet.sprdFormual_Mem.rowCount(), 1);
    mGrids.sprdFormual_CH.clearTexts(1, 1, mSheet.sprdFormual_CH.rowCount(), 1);
    // With no file name left, a later Save asks for a path.
    lblFName->setText(QString());
    // The conversion now runs on the emptied raw grids and rebuilds every cell.
    tmrRefresh.start();
}

void frmVX_Parameter::btnOpen_Click()
{
    // Nothing happens when the dialog returns no path.
    const auto path = controls::fileDialog(this, {false, QStringLiteral("Open"), kFilter, QString()});
    if (path)
        openFile(*path);
}

void frmVX_Parameter::openFile(const QString& path)
{
    // The file fills the sheet and the globals' image and formula buffers, and it is checked
    // against the program's CFG header.
    const FileResult r = readParamFile(path, mSheet, {programCfgHeader(), mG.gParamImage, mG.gFormula});
    if (!r.ok) {
        // Nothing was read: the set and the file name stay as they were.
        controls::messageBox(this, r.message, QString::fromLatin1(kProgramTitle));
        return;
    }
    lblFName->setText(path);
    // The grid heights follow the file's version, so formula grids show only for versions that
    // have formulas.
    setGridHeightsTwips(hasFormulas(mSheet.gParamVersion) ? kGridHeightShort : kGridHeightTall);
    mG.gParamChCount = mSheet.gParamChCount;
    mG.gParamVersion = vx::cFormat("%.2f", mSheet.gParamVersion).c_str();
}

bool frmVX_Parameter::writeTo(const QString& path)
{
    // On failure the message is shown and false is returned; the callers here ignore the result.
    const FileResult r = writeParamFile(path, mSheet, {programCfgHeader(), mG.gParamImage, mG.gFormula});
    if (!r.ok)
        controls::messageBox(this, r.message, QString::fromLatin1(kProgramTitle));
    return r.ok;
}

void frmVX_Parameter::btnSave_Click()
{
    // An empty file name means the set has no file yet. The chosen path is kept even if the write
    // then fails.
    if (lblFName->text().isEmpty()) {
        const auto path = controls::fileDialog(this, {true, QStringLiteral("Save"), kFilter, QString()});
        if (!path)
            return;
        lblFName->setText(*path);
    }
    writeTo(lblFName->text());
}

void frmVX_Parameter::btnSaveAs_Click()
{
    // The dialog starts from the current file name.
    const auto path = controls::fileDialog(this, {true, QStringLiteral("Save As"), kFilter, lblFName->text()});
    if (!path)
        return;
    lblFName->setText(*path);
    writeTo(*path);
}

// ---- Pages ------------------------------------------------------------------------------

PageRequest frmVX_Parameter::pageFor(EditorGrid grid, int row, int column) const
{
    // Routing needs the recorder's and the set's channel counts, the set's version and the current
    // label of common row 14, which reads "DISPLAY GROUP" on sets of more than 6 channels.
    const RoutingContext ctx{mG.gChCount, mSheet.gParamChCount, mSheet.gParamVersion,
                             mSheet.sprdP.text(CommonRow::RECORD_WITH_BUFFER, CommonCol::Label)};
    return routeClick(grid, row, column, ctx);
}

void frmVX_Parameter::cellClick(EditorGrid grid, int row, int column)
{
    const PageRequest req = pageFor(grid, row, column);
    // A page with no matching case, or an empty hook, leaves hook null or empty, and nothing
    // opens.
    const ParamPageHooks::Open* hook = nullptr;
    switch (req.page) {
    case ParamPage::None: return;
    case ParamPage::Main02: hook = &mHooks.main02; break;
    case ParamPage::Main04: hook = &mHooks.main04; break;
    case ParamPage::Main06: hook = &mHooks.main06; break;
    case ParamPage::Main12: hook = &mHooks.main12; break;
    case ParamPage::Display: hook = &mHooks.display; break;
    case ParamPage::System: hook = &mHooks.system; break;
    case ParamPage::Channel: hook = &mHooks.channel; break;
    case ParamPage::ArmDi: hook = &mHooks.armDi; break;
    }
    // The hook returns only after its page has closed, so cell edits are in the sheet when this
    // returns.
    if (hook && *hook)
        (*hook)(*this, req);
}

} // namespace vx::monitor
