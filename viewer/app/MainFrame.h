// The viewer's main frame: the menus, the tool bar, the status bar, the channel state bar
// and the view; the quit prompts; About and Exit.
#pragma once

#include "viewer/app/ViewerDialogs.h"

#include <QMainWindow>
#include <QMap>

class QAction;
class QLabel;
class QToolBar;

namespace vx::viewer {

class CChannelStateDlg;
class CVX300ViewerUpdateView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    CVX300ViewerUpdateView* view() const { return m_view; }
    CChannelStateDlg* channelBar() const { return m_bar; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The dialogs the commands run; fill them before the commands are used.
    ViewerDialogs& dialogs() { return m_dialogs; }
    // The action of a command (menu item, tool-bar button and key share it).
    QAction* action(int id) const { return m_actions.value(id); }

    // Runs a command as its menu item would.
    void runCommand(int id);
    // Brings every menu item and button up to date with the command states.
    void updateCommandStates();

    void OnAppAbout();
    void OnAppExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void scheduleStateUpdate();
    void updateZoomStates();
    void applyCommandState(int id, QAction* action);

    ViewerDialogs m_dialogs;
    CVX300ViewerUpdateView* m_view = nullptr;
    CChannelStateDlg* m_bar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMap<int, QAction*> m_actions;
    bool m_quitting = false;
    bool m_updateScheduled = false;
};

// Whether the command line asks only for the program's registration or its removal: a
// "-" or "/" followed, up to the end of the line, by "RegServer" or "UnregServer" in any
// case. The program then ends at once without a window.
bool isRegistrationCommandLine(const QStringList& arguments);

} // namespace vx::viewer
