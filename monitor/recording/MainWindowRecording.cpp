#include "monitor/recording/MainWindowRecording.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/SaveSettings.h"
#include "monitor/recording/SetDSaveDialog.h"
#include "platform/controls/PanelStatusBar.h"

namespace vx::monitor {

void loadSaveCfgInMain(frmVX_Main& main)
{
    LoadSaveCfg(main.g(), main.programFolder());
    main.showSaveSettings();
}

RecordingTimer* startRecordingInMain(frmVX_Main& main)
{
    RecordingHost host;
    host.portOpen = [&main] { return main.portMenuSaysClose(); };
    host.showMessage = [&main](const QString& text) { main.setStatusMessage(text); };
    host.message = [&main] { return main.StatusBar1->panelText(4); };
    auto* timer = new RecordingTimer(main.g(), main.grids(), main.mLastSaveTick, std::move(host), systemClock, &main);
    QObject::connect(&main.tmrDSave, &QTimer::timeout, timer, [timer] { timer->tmrDSave_Timer(); });
    main.tmrDSave.start();
    return timer;
}

void openSetDSaveInMain(frmVX_Main& main)
{
    frmVX_Set_DSave dialog(main.programFolder(), main.g(), [&main] { main.showSaveSettings(); }, &main);
    dialog.exec();
}

} // namespace vx::monitor
