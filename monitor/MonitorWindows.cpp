// Where each window that the main window opens is created and shown. A window not built
// yet shows an empty modal box with its caption.
#include "MonitorWindows.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/parameters/clock/DateReserveDialog.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "monitor/parameters/editor/ChannelPageHook.h"
#include "monitor/parameters/pages/PageHooks.h"
#include "monitor/recording/MainWindowRecording.h"

#include <QDialog>

namespace vx::monitor {

namespace {

void showPlaceholder(frmVX_Main& main, const QString& caption)
{
    QDialog dialog(&main);
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    dialog.resize(480, 320);
    dialog.exec();
}

// Trend views (frmVX_Mon_Line02 .. frmVX_Mon_Line12).
void openMonLine02(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - LINE (2CH)")); }
void openMonLine04(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - LINE (4CH)")); }
void openMonLine06(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - LINE (6CH)")); }
void openMonLine12(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - LINE (12CH)")); }

// Bar-graph views (frmVX_Mon_Bar02 .. frmVX_Mon_Bar12).
void openMonBar02(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - BAR (2CH)")); }
void openMonBar04(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - BAR (4CH)")); }
void openMonBar06(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - BAR (6CH)")); }
void openMonBar12(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - BAR (12CH)")); }

// Digital views (frmVX_Mon_Text02 .. frmVX_Mon_Text12).
void openMonText02(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - TEXT (2CH)")); }
void openMonText04(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - TEXT (4CH)")); }
void openMonText06(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - TEXT (6CH)")); }
void openMonText12(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Monitoring - TEXT (12CH)")); }

// Overviews (frmVX_Mon_Multi, frmVX_Mon_MultiPV).
void openMonMulti(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Multi Monitoring")); }
void openMonMultiPV(frmVX_Main& main) { showPlaceholder(main, QStringLiteral("Multi Monitoring - PV")); }

// Parameter editor (frmVX_Parameter) and recorder clock (frmVX_DateReserve).
void openParameter(frmVX_Main& main)
{
    frmVX_Parameter editor(main.g(), main.grids(), &main.link(), &main);
    editor.exec();
}
void openDateReserve(frmVX_Main& main)
{
    frmVX_DateReserve dialog(main.g(), main.grids(), &main);
    dialog.exec();
}

// Recording: settings dialog (frmVX_Set_DSave), start-up reading of the settings with
// the four labels, and the recording timer.
void openSetDSave(frmVX_Main& main) { openSetDSaveInMain(main); }
void loadSaveCfg(frmVX_Main& main) { loadSaveCfgInMain(main); }
void startRecording(frmVX_Main& main) { startRecordingInMain(main); }

} // namespace

WindowHooks monitorWindowHooks()
{
    WindowHooks h;
    h.monLine02 = openMonLine02;
    h.monLine04 = openMonLine04;
    h.monLine06 = openMonLine06;
    h.monLine12 = openMonLine12;
    h.monBar02 = openMonBar02;
    h.monBar04 = openMonBar04;
    h.monBar06 = openMonBar06;
    h.monBar12 = openMonBar12;
    h.monText02 = openMonText02;
    h.monText04 = openMonText04;
    h.monText06 = openMonText06;
    h.monText12 = openMonText12;
    h.monMulti = openMonMulti;
    h.monMultiPV = openMonMultiPV;
    h.parameter = openParameter;
    params::installPageHooks(paramPageHooks());
    installChannelPageHook();
    h.dateReserve = openDateReserve;
    h.setDSave = openSetDSave;
    h.loadSaveCfg = loadSaveCfg;
    h.startRecording = startRecording;
    return h;
}

} // namespace vx::monitor
