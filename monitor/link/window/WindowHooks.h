// The windows the main window opens but does not own: the live views of the selected
// recorder, the two overviews, the parameter editor, the clock dialog and the recording
// dialog, plus the two start-up steps of recording. Each has exactly one entry here; the
// program fills them in (monitor/MonitorWindows.cpp), tests put recorders in their place.
//
// Every window entry shows its window modally and returns when it has closed. An empty
// entry opens nothing.
#pragma once

#include <functional>

namespace vx::monitor {

class frmVX_Main;

struct WindowHooks {
    using Open = std::function<void(frmVX_Main&)>;

    // Trend, bar and digital views, one member per channel count.
    Open monLine02, monLine04, monLine06, monLine12;
    Open monBar02, monBar04, monBar06, monBar12;
    Open monText02, monText04, monText06, monText12;
    // Overviews of every enabled recorder.
    Open monMulti, monMultiPV;
    // Parameter editor, recorder clock and reserved start, recording settings.
    Open parameter, dateReserve, setDSave;

    // Start-up step 5: read the recording settings and show them in the four "Data Save"
    // labels (frmVX_Main::showSaveSettings). Without it the labels keep their design texts.
    Open loadSaveCfg;
    // Start-up step 10: start the recording timer (frmVX_Main::tmrDSave).
    Open startRecording;
};

} // namespace vx::monitor
