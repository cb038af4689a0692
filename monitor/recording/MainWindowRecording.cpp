/*
 * Connects the main window to the recording code: it loads the settings at start-up, creates the
 * RecordingTimer whose pass runs on each tick of tmrDSave, and keeps tmrDSave running only while a
 * pass could record. followRecordingState decides alone whether the timer starts or stops. It is
 * called once at start, whenever the port action changes, and after the recording dialog's OK.
 */
#include "monitor/recording/MainWindowRecording.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/SaveSettings.h"
#include "monitor/recording/SetDSaveDialog.h"
#include "platform/controls/PanelStatusBar.h"

#include <QAction>

namespace vx::monitor {

void loadSaveCfgInMain(frmVX_Main& main)
{
    LoadSaveCfg(main.g(), main.programFolder());
    main.showSaveSettings();
}

RecordingTimer* startRecordingInMain(frmVX_Main& main)
{
    RecordingHost host;
    // The three host functions capture the window by reference, which is sound because the timer
    // is parented to the window and is destroyed with it.
    host.portOpen = [&main] { return main.portMenuSaysClose(); };
    host.showMessage = [&main](const QString& text) { main.setStatusMessage(text); };
    host.message = [&main] { return main.StatusBar1->panelText(4); };
    auto* timer = new RecordingTimer(main.g(), main.grids(), main.mLastSaveTick, std::move(host), systemClock, &main);
    // The timer is the connection's context object, so the connection ends when the timer is
    // destroyed.
    QObject::connect(&main.tmrDSave, &QTimer::timeout, timer, [timer] { timer->tmrDSave_Timer(); });
    // The port state is the caption of the port command.
    QObject::connect(main.mOnlinePortOpen, &QAction::changed, timer,
                     [&main, timer] { followRecordingState(main, *timer, true); });
    followRecordingState(main, *timer, false);
    return timer;
}

void followRecordingState(frmVX_Main& main, RecordingTimer& timer, bool portChanged)
{
    if (!timer.canRecord()) {
        main.tmrDSave.stop();
        return;
    }
    // An active timer is left alone, so the resume step below runs only when the timer was
    // resting.
    if (main.tmrDSave.isActive())
        return;
    // Only after a port change: resuming takes the current tick, so the first pass after opening
    // does not write a record for a tick that the skipped passes would already have noted.
    if (portChanged)
        timer.resumeAfterPortClosed();
    main.tmrDSave.start();
}

void openSetDSaveInMain(frmVX_Main& main)
{
    frmVX_Set_DSave dialog(main.programFolder(), main.g(), [&main] {
        main.showSaveSettings();
        // The timer is found as a child of the window; without one, only the labels refresh.
        if (auto* timer = main.findChild<RecordingTimer*>())
            followRecordingState(main, *timer, false);
    }, &main);
    dialog.exec();
}

} // namespace vx::monitor
