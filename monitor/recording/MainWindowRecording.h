// Recording in the main window: the start-up reading of the settings with the four
// "Data Save" labels, the recording timer tmrDSave, and the recording dialog. The program
// puts these three into the main window's hooks (WindowHooks::loadSaveCfg,
// startRecording, setDSave).
#pragma once

namespace vx::monitor {

class frmVX_Main;
class RecordingTimer;

// Start-up step 5: CFG/SaveData.INI into the globals, then the four labels.
void loadSaveCfgInMain(frmVX_Main& main);

// Start-up step 10: runs a recording pass on every tick of main.tmrDSave. The timer runs
// while a pass can record (recording on, port open) and rests otherwise; it follows the
// port command and the recording dialog. The pass object lives as long as the window; the
// returned pointer is for tests.
RecordingTimer* startRecordingInMain(frmVX_Main& main);

// Starts or stops main.tmrDSave as timer.canRecord() says; portChanged when the port has
// just opened or closed.
void followRecordingState(frmVX_Main& main, RecordingTimer& timer, bool portChanged);

// "&Data Save" / "Data Save Setup": the recording dialog, modally; its OK refreshes the
// four labels.
void openSetDSaveInMain(frmVX_Main& main);

} // namespace vx::monitor
