/*
 * Hosts the graph window in the view and routes menu and tool-bar commands to the view model
 * m_graph and the channel bar. runCommand lets the window settle, then a handler edits the model's
 * draw request, zoom, cursor or display fields and calls Repaint, which requests a new picture and
 * republishes the zoom and command states. updateCommandState answers enable and check queries,
 * and its interval-view query moves a just-opened file to settled. Dialog actions come from the
 * optional m_dialogs; a missing one leaves its command doing nothing, or falls back to Qt's file
 * dialogs for open and text export.
 */
#include "viewer/app/GraphView.h"

#include "platform/controls/MessageBox.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/ViewerCommands.h"
#include "viewer/app/ViewerDialogs.h"
#include "viewer/engine/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QResizeEvent>
#include <QUrl>

#include <cmath>

namespace vx::viewer {

using controls::messageBox;

CVX300ViewerUpdateView::CVX300ViewerUpdateView(QWidget* parent)
    : QWidget(parent)
    , m_window(new GraphWindow(m_graph, this))
{
    setObjectName(QStringLiteral("GraphView"));
    // The window starts at the view's size, and resizeEvent keeps the two the same after that.
    m_window->setGeometry(rect());
    connect(m_window, &GraphWindow::pointPlaced, this, [this](std::size_t record) {
        // Point and interval values are shown only while a channel bar is attached.
        if (m_bar)
            m_bar->ShowPointValues(record);
    });
    connect(m_window, &GraphWindow::intervalPlaced, this, [this](std::size_t a, std::size_t b) {
        if (m_bar)
            m_bar->ShowIntervalValues(a, b);
    });
    // A box pushes a level and a paint sets the level's factors and the layout: both change
    // what the zoom rules read.
    connect(m_window, &GraphWindow::mouseReleased, this, [this] { refreshZoomStates(); });
    connect(m_window, &GraphWindow::pictureDrawn, this, [this] {
        // The first drawn picture marks the file as shown; from then on storeZoomFlags and
        // updateCommandState test whether each zoom fits.
        m_bFileShown = true;
        refreshZoomStates();
    });
}

void CVX300ViewerUpdateView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_window->setGeometry(0, 0, event->size().width(), event->size().height());
    // A new size asks the window for a new picture at that size.
    m_window->requestPicture();
}

void CVX300ViewerUpdateView::Repaint()
{
    m_window->requestPicture();
    refreshZoomStates();
    emit commandStatesChanged();
}

bool CVX300ViewerUpdateView::runCommand(int id)
{
    // A command (a key, a click that came before the window painted) acts on the graph as
    // the screen is about to show it.
    m_window->settle();
    // An unknown id returns false and changes nothing beyond the settle above.
    switch (id) {
    case ID_FILE_OPEN: OnFileOpen(); break;
    case ID_MULTI_FILE_OPEN: OnMultiFileOpen(); break;
    case ID_GRAPH_SAVE: OnGraphSave(); break;
    case ID_SAVE_AS_TEXT: OnSaveAsText(); break;
    case ID_FILE_PRINT: OnFilePrint(); break;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); break;
    case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); break;
    case ID_ZOOM_X: OnZoomX(); break;
    case ID_ZOOM_Y: OnZoomY(); break;
    case ID_ZOOM_XY: OnZoomXY(); break;
    case ID_ZOOM_OUT: OnZoomOut(); break;
    case ID_ZOOM_RESET: OnZoomReset(); break;
    case ID_GRAPH_CHANNEL: OnGraphChannel(); break;
    case ID_Y_SCALE: OnYScale(); break;
    case ID_Y_AUTO_SCALE: OnYAutoScale(); break;
    case ID_X_SCALE: OnXScale(); break;
    case ID_X_SCALE_RESET: OnXScaleReset(); break;
    case ID_GRAPH_TYPE: OnGraphType(); break;
    case ID_LINE_TYPE: OnLineType(); break;
    case ID_LINE_THICK: OnLineThick(); break;
    case ID_GRID_1: OnGrid(kGridNormal); break;
    case ID_GRID_2: OnGrid(kGridDouble); break;
    case ID_GRID_4: OnGrid(kGridQuad); break;
    case ID_DATA_LIST: OnDataList(); break;
    case ID_POINT_VIEW: OnPointView(); break;
    case ID_INTERVAL_VIEW: OnIntervalView(); break;
    case ID_X_AXIS_DATE_TIME: OnXAxis(kAxisDateTime); break;
    case ID_X_AXIS_TIME: OnXAxis(kAxisTime); break;
    case ID_X_AXIS_ELAPSE: OnXAxis(kAxisElapsed); break;
    case ID_HELP: OnHelp(); break;
    case ID_BLACK_WHITE_PRINT: OnBlackWhitePrint(); break;
    default: return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Command states

bool CVX300ViewerUpdateView::ZoomFits(int mode) const
{
    // The model answers whether this zoom mode can be used on the graph as it is currently laid
    // out.
    return m_graph.ZoomAvailable(mode);
}

void CVX300ViewerUpdateView::storeZoomFlags()
{
    // Until the file state settles and the file is first drawn (its plot laid out) every
    // zoom command stays offered, with no test.
    if (m_nFileState != kFileSettled || !m_bFileShown)
        return;
    // updateCommandState writes the same flags from the same test when it answers for a zoom
    // command.
    m_graph.m_bZoomX = ZoomFits(kZoomModeX);
    m_graph.m_bZoomY = ZoomFits(kZoomModeY);
    m_graph.m_bZoomXY = ZoomFits(kZoomModeXY);
}

void CVX300ViewerUpdateView::refreshZoomStates()
{
    // The mouse reads the flags at once; the menu and the tool bar follow the same answer.
    storeZoomFlags();
    emit zoomStatesChanged();
}

CVX300ViewerUpdateView::CommandState CVX300ViewerUpdateView::updateCommandState(int id)
{
    CommandState s;
    const bool needsData = m_nFileState != kNoFile;
    const bool settled = m_nFileState == kFileSettled;
    // Check marks are set only once the file has settled; before that every check keeps its
    // default.
    auto mark = [&](bool on) {
        if (settled)
            s.checked = on;
    };
    switch (id) {
    case ID_FILE_OPEN:
    case ID_MULTI_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
    case ID_HELP:
        s.enabled = true;
        break;
    case ID_ZOOM_X:
    case ID_ZOOM_Y:
    case ID_ZOOM_XY: {
        const int mode = id == ID_ZOOM_X ? kZoomModeX : id == ID_ZOOM_Y ? kZoomModeY : kZoomModeXY;
        // With no file, all three zoom commands are off. Just after an open, or before the first
        // picture, they are on without a test. After that each follows ZoomFits, which is also
        // stored into that mode's flag, and it shows checked only while its box mode is the armed
        // command.
        if (m_nFileState == kNoFile) {
            s.enabled = false;
        } else if (m_nFileState == kFileJustOpened || !m_bFileShown) {
            s.enabled = true;
        } else {
            const bool fits = ZoomFits(mode);
            (mode == kZoomModeX ? m_graph.m_bZoomX : mode == kZoomModeY ? m_graph.m_bZoomY : m_graph.m_bZoomXY) = fits;
            s.enabled = fits;
            s.checked = m_graph.m_nZoomBoxMode == mode && m_graph.m_bZoomCommand;
        }
        break;
    }
    case ID_ZOOM_OUT:
    case ID_ZOOM_RESET:
        // Zoom Out and Zoom Reset need a file and are never shown checked.
        s.enabled = needsData;
        s.checked = false;
        break;
    case ID_GRID_1: s.enabled = needsData; mark(m_graph.m_nGridMode == kGridNormal); break;
    case ID_GRID_2: s.enabled = needsData; mark(m_graph.m_nGridMode == kGridDouble); break;
    case ID_GRID_4: s.enabled = needsData; mark(m_graph.m_nGridMode == kGridQuad); break;
    case ID_POINT_VIEW: s.enabled = needsData; mark(m_graph.m_bPointView); break;
    case ID_INTERVAL_VIEW:
        s.enabled = needsData;
        mark(m_graph.m_bIntervalView);
        // The first state update after an open settles the file state; from then on the
        // zoom commands follow their rules.
        if (m_nFileState == kFileJustOpened) {
            m_nFileState = kFileSettled;
            refreshZoomStates();
        }
        break;
    case ID_X_AXIS_DATE_TIME: s.enabled = needsData; mark(m_graph.m_nXAxisMode == kAxisDateTime); break;
    case ID_X_AXIS_TIME: s.enabled = needsData; mark(m_graph.m_nXAxisMode == kAxisTime); break;
    case ID_X_AXIS_ELAPSE: s.enabled = needsData; mark(m_graph.m_nXAxisMode == kAxisElapsed); break;
    case ID_BLACK_WHITE_PRINT: s.enabled = needsData; mark(m_graph.m_bBlackWhitePrint); break;
    default:
        s.enabled = needsData;
        break;
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// Open flows

void CVX300ViewerUpdateView::setVisibilityByModel(bool always)
{
    const std::string code = std::to_string(m_graph.m_byModelCode);
    // The model code is compared as text with the last one stored, so an unchanged model leaves
    // the channel choices alone unless always is set.
    if (!always && code == m_graph.m_strLastModelCode)
        return;
    int lastShown = -1;
    // The model code picks the last visible channel: 0 shows up to channel 2, 4 up to 4, 1 up to 6
    // and 2 up to 12. An unknown code shows all 12 only when always is set; otherwise it changes
    // nothing.
    switch (m_graph.m_byModelCode) {
    case 0: lastShown = 2; break;
    case 4: lastShown = 4; break;
    case 1: lastShown = 6; break;
    case 2: lastShown = 12; break;
    default: lastShown = always ? 12 : -1; break;
    }
    if (lastShown > 0)
        for (int ch = 3; ch <= kChannelSlots; ++ch)
            m_graph.m_bChannelVisible[ch - 1] = ch <= lastShown;
}

void CVX300ViewerUpdateView::showOpenError(int code, bool merge)
{
    const std::string_view text = merge ? mergeErrorMessage(code) : openErrorMessage(code);
    // A code with no message shows no box.
    if (!text.empty())
        messageBox(this, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), kViewerTitle,
                   QMessageBox::Ok, QMessageBox::Warning);
}

void CVX300ViewerUpdateView::OnFileOpen()
{
    QString path;
    if (m_dialogs && m_dialogs->chooseOpenFile)
        path = m_dialogs->chooseOpenFile(this);
    else
        path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Data Files (*.VXG *.vxg *.DAT *.dat);;All Files (*)"));
    if (path.isEmpty()) {
        // Cancelled: nothing is shown.
        m_graph.m_nErrorCode = 0;
        Repaint();
        return;
    }
    OpenPath(path);
}

void CVX300ViewerUpdateView::OpenPath(const QString& path)
{
    mdlViewProcess& g = m_graph;
    g.m_nErrorCode = 0;
    // On success, the opened view range is recorded as the data range, which X-scale reset and the
    // X-scale dialog read later.
    if (g.OpenDataFile(path.toStdString())) {
        g.m_dtDataStart = { g.m_dViewStart, true };
        g.m_dtDataEnd = { g.m_dViewEnd, true };
        // Just opened and not yet shown: the zoom commands stay offered until the first picture
        // and the first state query.
        m_nFileState = kFileJustOpened;
        m_bFileShown = false;
        g.m_nDrawRequest = kDrawFull;
        g.m_bPointView = false;
        g.m_bZoomCommand = false;
        g.m_nZoomBoxMode = kZoomModeNone;
        g.m_nActiveZoomMode = kZoomModeNone;
        g.m_bIntervalView = false;
        g.m_nZoomLevel = 0;
        // Visibility is reset only when the model differs from the last file's; the new code is
        // then stored for the next open.
        setVisibilityByModel(false);
        g.m_strLastModelCode = std::to_string(g.m_byModelCode);
        if (m_bar) {
            m_bar->setTableEnabled(true);
            m_bar->LoadChannelTable();
            m_bar->RefreshChannelTable();
        }
    } else {
        const int code = g.m_nErrorCode;
        showOpenError(code, false);
        // Only an abnormal or too-big file clears the file state and empties the bar; other
        // failures leave both as they were.
        if (code == kOpenAbnormal || code == kOpenTooBig) {
            m_nFileState = kNoFile;
            if (m_bar) {
                m_bar->HideAllColumns();
                m_bar->setTableEnabled(false);
            }
        }
    }
    Repaint();
}

void CVX300ViewerUpdateView::OnMultiFileOpen()
{
    mdlViewProcess& g = m_graph;
    g.m_nErrorCode = 0;
    // A cancelled or missing multi-file dialog only repaints.
    if (!(m_dialogs && m_dialogs->multiFileOpen && m_dialogs->multiFileOpen(this, g))) {
        Repaint();
        return;
    }
    // Data in a buffer this view owns is released before new files load, and the zoom level
    // restarts at 0.
    if (g.m_bOwnsFileBuffer) {
        g.ReleaseLoadedData();
        g.m_nZoomLevel = 0;
    }
    // The files are opened here only in time filter mode 1; any other mode opens nothing and only
    // repaints.
    if (g.m_nTimeFilterMode == 1) {
        if (g.OpenMultiFiles()) {
            m_nFileState = kFileJustOpened;
            m_bFileShown = false;
            g.m_bOwnsFileBuffer = true;
            // A cursor-only request is set first and then replaced by the full draw below, after
            // the bar has reloaded and saved its table.
            g.SetDrawRequest(kDrawCursorsOnly);
            g.m_dtDataEnd = { g.m_dViewEnd, true };
            g.m_dtDataStart = { g.m_dViewStart, true };
            g.m_bFileLoaded = true;
            if (m_bar) {
                m_bar->LoadChannelTable();
                m_bar->RefreshChannelTable();
                m_bar->SaveChannelTableMulti();
                m_bar->setTableEnabled(true);
            }
            g.m_nDrawRequest = kDrawFull;
            g.m_bPointView = false;
            g.m_nZoomBoxMode = kZoomModeNone;
            g.m_nActiveZoomMode = kZoomModeNone;
            g.m_bIntervalView = false;
            // Unlike a single open, visibility is always reset here, and an unknown model shows
            // all 12 channels.
            setVisibilityByModel(true);
        } else {
            showOpenError(g.m_nErrorCode, true);
            m_nFileState = kNoFile;
            g.m_bFileLoaded = false;
            if (m_bar) {
                m_bar->HideAllColumns();
                m_bar->setTableEnabled(false);
            }
        }
    }
    Repaint();
}

// ---------------------------------------------------------------------------------------
// Saves, printing, dialogs

void CVX300ViewerUpdateView::OnGraphSave()
{
    if (m_dialogs && m_dialogs->graphSave)
        m_dialogs->graphSave(this, m_graph);
}

void CVX300ViewerUpdateView::OnSaveAsText()
{
    QString path;
    if (m_dialogs && m_dialogs->chooseTextFile)
        path = m_dialogs->chooseTextFile(this);
    else
        path = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Text Files(*.txt)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // A cancelled path writes nothing; a failed export shows its message as a critical box.
    const ExportResult result = m_graph.SaveAsTextFile(path.toStdString());
    if (!result.ok())
        messageBox(this, QString::fromUtf8(result.message.data(), static_cast<qsizetype>(result.message.size())),
                   kViewerTitle, QMessageBox::Ok, QMessageBox::Critical);
}

void CVX300ViewerUpdateView::OnFilePrint()
{
    if (m_dialogs && m_dialogs->print)
        m_dialogs->print(this, m_graph);
}

void CVX300ViewerUpdateView::OnFilePrintPreview()
{
    if (m_dialogs && m_dialogs->printPreview)
        m_dialogs->printPreview(this, m_graph);
}

void CVX300ViewerUpdateView::OnFilePrintSetup()
{
    if (m_dialogs && m_dialogs->printSetup)
        m_dialogs->printSetup(this, m_graph);
}

void CVX300ViewerUpdateView::OnGraphChannel()
{
    // A cancelled or missing dialog changes nothing. An accepted one is applied to the bar, which
    // then saves its table before the repaint.
    if (!(m_dialogs && m_dialogs->channelColors && m_dialogs->channelColors(this, m_graph)))
        return;
    if (m_bar) {
        m_bar->ApplyChannelDialog();
        m_bar->update();
        m_bar->SaveChannelTable();
    }
    Repaint();
}

void CVX300ViewerUpdateView::OnYScale()
{
    if (!(m_dialogs && m_dialogs->yScale && m_dialogs->yScale(this, m_graph)))
        return;
    if (m_bar) {
        m_bar->ApplyRangeDialog();
        m_bar->update();
        m_bar->SaveChannelTable();
    }
    Repaint();
}

void CVX300ViewerUpdateView::OnYAutoScale()
{
    if (messageBox(this, QStringLiteral("Would you like to Y-Auto Scale?"), QStringLiteral("Y-Auto Scale"),
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon)
        != QMessageBox::Ok)
        return;
    // One range for all channels; texts longer than the 15-character fields are cut.
    const std::string min = fixed2Text(m_graph.m_dMinValue - 30);
    // Each limit is the data's extreme widened by 30, so data from 12.5 to 80 gives limits of
    // -17.5 and 110 before formatting.
    const std::string max = fixed2Text(m_graph.m_dMaxValue + 30);
    for (ChannelEntry& ch : m_graph.m_channels) {
        copyToField(ch.szScaleMin, sizeof ch.szScaleMin, min);
        copyToField(ch.szScaleMax, sizeof ch.szScaleMax, max);
    }
    if (m_bar) {
        m_bar->RefreshChannelTable();
        m_bar->SaveChannelTable();
    }
    Repaint();
}

void CVX300ViewerUpdateView::OnXScale()
{
    if (!(m_dialogs && m_dialogs->xScale && m_dialogs->xScale(this, m_graph)))
        return;
    // An accepted dialog has already written the model's view range; a full draw shows it.
    m_graph.m_nDrawRequest = kDrawFull;
    Repaint();
}

void CVX300ViewerUpdateView::OnXScaleReset()
{
    // The view returns to the range recorded when the file was opened.
    m_graph.m_dViewStart = m_graph.m_dtDataStart.date;
    m_graph.m_dViewEnd = m_graph.m_dtDataEnd.date;
    m_graph.m_nDrawRequest = kDrawFull;
    Repaint();
}

void CVX300ViewerUpdateView::OnGraphType()
{
    if (m_dialogs && m_dialogs->lineType && m_dialogs->lineType(this, m_graph))
        Repaint();
}

void CVX300ViewerUpdateView::OnLineType()
{
    if (m_dialogs && m_dialogs->lineStyle && m_dialogs->lineStyle(this, m_graph))
        Repaint();
}

void CVX300ViewerUpdateView::OnLineThick()
{
    if (m_dialogs && m_dialogs->lineWidth && m_dialogs->lineWidth(this, m_graph))
        Repaint();
}

void CVX300ViewerUpdateView::OnDataList()
{
    if (m_dialogs && m_dialogs->dataList)
        m_dialogs->dataList(this, m_graph);
}

void CVX300ViewerUpdateView::OnGrid(int mode)
{
    m_graph.m_nGridMode = mode;
    Repaint();
}

void CVX300ViewerUpdateView::OnXAxis(int mode)
{
    m_graph.m_nXAxisMode = mode;
    Repaint();
}

void CVX300ViewerUpdateView::OnBlackWhitePrint()
{
    // Only the command states are republished; no new picture is requested.
    m_graph.m_bBlackWhitePrint = !m_graph.m_bBlackWhitePrint;
    emit commandStatesChanged();
}

void CVX300ViewerUpdateView::OnHelp()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Help/VX300_GViewer[File].chm");
    // When set, m_dialogs->openDocument opens the help file instead of the desktop's handler.
    if (m_dialogs && m_dialogs->openDocument)
        m_dialogs->openDocument(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// ---------------------------------------------------------------------------------------
// Zoom, point and interval view

void CVX300ViewerUpdateView::endCursorViews()
{
    // When both views are on, only the interval view ends in this call; the toggles below keep the
    // two apart.
    if (m_graph.m_bIntervalView) {
        m_graph.m_bIntervalView = false;
        if (m_bar)
            m_bar->RefreshChannelTable();
        Repaint();
    } else if (m_graph.m_bPointView) {
        m_graph.m_bPointView = false;
        if (m_bar)
            m_bar->RefreshChannelTable();
        Repaint();
    }
}

void CVX300ViewerUpdateView::zoomCommand(int mode)
{
    m_graph.m_nZoomBoxMode = mode;
    m_graph.m_bZoomCommand = true;
    // Arming a mode clears the other two flags, until refreshZoomStates recomputes them, but only
    // once the file is settled and shown.
    m_graph.m_bZoomX = mode == kZoomModeX;
    m_graph.m_bZoomY = mode == kZoomModeY;
    m_graph.m_bZoomXY = mode == kZoomModeXY;
    endCursorViews();
    refreshZoomStates();
    emit commandStatesChanged();
}

void CVX300ViewerUpdateView::OnZoomX() { zoomCommand(kZoomModeX); }
void CVX300ViewerUpdateView::OnZoomY() { zoomCommand(kZoomModeY); }
void CVX300ViewerUpdateView::OnZoomXY() { zoomCommand(kZoomModeXY); }

void CVX300ViewerUpdateView::OnZoomOut()
{
    m_graph.m_nScrollAction = 0;
    m_graph.m_nTrackState = 0;
    m_graph.m_nDrawRequest = kDrawZoomOut;
    m_graph.m_bZoomCommand = true;
    // Steps out one level, and reaching level 0 turns the request into a reset. Level 2 goes to 1
    // with a zoom-out draw; level 1 or 0 ends at 0 with a reset.
    if (m_graph.m_nZoomLevel > 0)
        --m_graph.m_nZoomLevel;
    if (m_graph.m_nZoomLevel == 0)
        m_graph.m_nDrawRequest = kDrawZoomReset;
    endCursorViews();
    Repaint();
}

void CVX300ViewerUpdateView::OnZoomReset()
{
    m_graph.m_nZoomLevel = 0;
    m_graph.m_nDrawRequest = kDrawZoomReset;
    m_graph.m_bZoomCommand = true;
    endCursorViews();
    m_graph.m_nScrollAction = 0;
    Repaint();
}

void CVX300ViewerUpdateView::OnPointView()
{
    // Point view clears both cursors to 0, while interval view sets them to -2. Turning either
    // view on turns the other off, and the bar's table is refreshed whenever a view ends.
    m_graph.m_nCursorX1 = 0;
    m_graph.m_nCursorX2 = 0;
    m_graph.m_bPointView = !m_graph.m_bPointView;
    if (!m_graph.m_bPointView && m_bar)
        m_bar->RefreshChannelTable();
    if (m_graph.m_bIntervalView) {
        m_graph.m_bIntervalView = false;
        if (m_bar)
            m_bar->RefreshChannelTable();
    }
    // Either view toggle disarms a pending zoom box command.
    m_graph.m_bZoomCommand = false;
    Repaint();
}

void CVX300ViewerUpdateView::OnIntervalView()
{
    m_graph.m_nCursorX1 = -2;
    m_graph.m_nCursorX2 = -2;
    m_graph.m_bIntervalView = !m_graph.m_bIntervalView;
    if (!m_graph.m_bIntervalView && m_bar)
        m_bar->RefreshChannelTable();
    if (m_graph.m_bPointView) {
        m_graph.m_bPointView = false;
        if (m_bar)
            m_bar->RefreshChannelTable();
    }
    m_graph.m_bZoomCommand = false;
    Repaint();
}

} // namespace vx::viewer
