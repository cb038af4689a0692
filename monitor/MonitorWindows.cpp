// Where each window that the main window opens is created and shown.
#include "MonitorWindows.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/parameters/clock/DateReserveDialog.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "monitor/parameters/editor/ChannelPageHook.h"
#include "monitor/parameters/pages/PageHooks.h"
#include "monitor/parameters/clock/DateReserveDialog.h"
#include "monitor/recording/MainWindowRecording.h"
#include "monitor/views/MultiMonitor.h"
#include "monitor/views/MainWindowViews.h"
#include "monitor/views/trend/MainWindowTrend.h"


namespace vx::monitor {

namespace {

// Trend views (frmVX_Mon_Line02 .. frmVX_Mon_Line12).
void openMonLine02(frmVX_Main& main) { openTrendViewInMain(main, 2); }
// Each trend, bar and digital entry only passes its view's channel count (2, 4, 6 or 12) to the
// shared opener.
void openMonLine04(frmVX_Main& main) { openTrendViewInMain(main, 4); }
void openMonLine06(frmVX_Main& main) { openTrendViewInMain(main, 6); }
void openMonLine12(frmVX_Main& main) { openTrendViewInMain(main, 12); }

// Bar-graph views (frmVX_Mon_Bar02 .. frmVX_Mon_Bar12).
void openMonBar02(frmVX_Main& main) { openBarViewInMain(main, 2); }
void openMonBar04(frmVX_Main& main) { openBarViewInMain(main, 4); }
void openMonBar06(frmVX_Main& main) { openBarViewInMain(main, 6); }
void openMonBar12(frmVX_Main& main) { openBarViewInMain(main, 12); }

// Digital views (frmVX_Mon_Text02 .. frmVX_Mon_Text12).
void openMonText02(frmVX_Main& main) { openTextViewInMain(main, 2); }
void openMonText04(frmVX_Main& main) { openTextViewInMain(main, 4); }
void openMonText06(frmVX_Main& main) { openTextViewInMain(main, 6); }
void openMonText12(frmVX_Main& main) { openTextViewInMain(main, 12); }

// Overviews (frmVX_Mon_Multi, frmVX_Mon_MultiPV).
void openMonMulti(frmVX_Main& main) { showMonMulti(main); }
void openMonMultiPV(frmVX_Main& main) { showMonMultiPV(main); }

// Parameter editor (frmVX_Parameter) and recorder clock (frmVX_DateReserve).
void openParameter(frmVX_Main& main)
{
    // Built on the stack with the main window's shared state, grids and link, the main window as
    // parent; exec() runs it modally, and the editor is destroyed when this entry returns.
    frmVX_Parameter editor(main.g(), main.grids(), &main.link(), &main);
    editor.exec();
}
void openDateReserve(frmVX_Main& main)
{
    // Same pattern as the parameter editor, without the link.
    frmVX_DateReserve dialog(main.g(), main.grids(), &main);
    dialog.exec();
}

// Recording: settings dialog (frmVX_Set_DSave), start-up reading of the settings with
// the four labels, and the recording timer.
void openSetDSave(frmVX_Main& main) { openSetDSaveInMain(main); }
void loadSaveCfg(frmVX_Main& main) { loadSaveCfgInMain(main); }
void startRecording(frmVX_Main& main) { startRecordingInMain(main); }

} // namespace

// Fills the hook entries with the functions above; the main window calls each one with itself.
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
    // Building the hooks also installs the parameter editor's page hooks and its channel-page
    // hook, so they are in place before the parameter entry can open the editor; every call to
    // this function repeats the installation.
    params::installPageHooks(paramPageHooks());
    installChannelPageHook();
    h.dateReserve = openDateReserve;
    h.setDSave = openSetDSave;
    h.loadSaveCfg = loadSaveCfg;
    h.startRecording = startRecording;
    return h;
}

} // namespace vx::monitor
