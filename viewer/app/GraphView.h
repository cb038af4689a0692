// The viewer's one view: owns the graph object and its window over the whole client area,
// and handles every command except About, Exit and New (open and multi-file open, saves,
// printing, zoom, grid, time axis, scales, colours, lines, point and interval view, data
// list, black-and-white printing and help). Each command sets fields of the graph object,
// runs a dialog (ViewerDialogs) or an engine operation, then repaints.
#pragma once

#include "viewer/app/GraphWindow.h"
#include "viewer/engine/ViewProcess.h"

#include <QWidget>

#include <optional>

namespace vx::viewer {

class CChannelStateDlg;
struct ViewerDialogs;

class CVX300ViewerUpdateView : public QWidget {
    Q_OBJECT
public:
    enum FileState : int { kFileSettled = 0, kFileJustOpened = 1, kNoFile = 2 };

    explicit CVX300ViewerUpdateView(QWidget* parent = nullptr);

    mdlViewProcess& graph() { return m_graph; }
    GraphWindow* graphWindow() const { return m_window; }
    int fileState() const { return m_nFileState; }

    void setChannelBar(CChannelStateDlg* bar) { m_bar = bar; }
    void setDialogs(const ViewerDialogs* dialogs) { m_dialogs = dialogs; }

    // Runs a command by its identifier (menu, tool bar, key); false for one the view does
    // not handle.
    bool runCommand(int id);

    // What a command's menu item and button show: enabled, and the check mark (none when
    // the state leaves the mark as it is). Runs the command-state handler, with its effects
    // (the file state settles, the zoom conditions are stored).
    struct CommandState {
        bool enabled = true;
        std::optional<bool> checked;
    };
    CommandState updateCommandState(int id);

    // The open flow of a chosen path (Open's file dialog, the command line).
    void OpenPath(const QString& path);

    // Command handlers.
    void OnFileOpen();
    void OnMultiFileOpen();
    void OnGraphSave();
    void OnSaveAsText();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnZoomX();
    void OnZoomY();
    void OnZoomXY();
    void OnZoomOut();
    void OnZoomReset();
    void OnGraphChannel();
    void OnYScale();
    void OnYAutoScale();
    void OnXScale();
    void OnXScaleReset();
    void OnGraphType();
    void OnLineType();
    void OnLineThick();
    void OnGrid(int mode);
    void OnDataList();
    void OnPointView();
    void OnIntervalView();
    void OnXAxis(int mode);
    void OnHelp();
    void OnBlackWhitePrint();

    // Whether a further zoom of the kind (6 X, 2 Y, 3 XY) fits the current level.
    virtual bool ZoomFits(int mode) const;

    // Repaints the graph (the draw request stays as it is).
    void Repaint();

signals:
    // The command states may have changed (the frame refreshes its menus and buttons).
    void commandStatesChanged();
    // The zoom commands' states were just recomputed: the menu and the tool bar follow at
    // once, as the mouse's box does.
    void zoomStatesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setVisibilityByModel(bool always);
    void showOpenError(int code, bool merge);
    void zoomCommand(int mode);
    // Stores whether each zoom kind fits now (read by the mouse's box) and tells the frame.
    // Runs after every change the zoom rules read: open, zoom in, out and reset, a box, a
    // paint, the scale dialogs.
    void refreshZoomStates();
    void storeZoomFlags();
    void endCursorViews();

    mdlViewProcess m_graph;
    int m_nFileState = kNoFile;
    // The file opened last has been drawn at least once: its zoom rules can be read.
    bool m_bFileShown = false;
    GraphWindow* m_window = nullptr;
    CChannelStateDlg* m_bar = nullptr;
    const ViewerDialogs* m_dialogs = nullptr;
};

} // namespace vx::viewer
