// The main window's "Monitoring - &LINE" command: shows the trend member for the channel
// count modally over the main window and returns when it has closed. The program puts this
// into the main window's hooks (WindowHooks::monLine02 .. monLine12).
#pragma once

namespace vx::monitor {

class frmVX_Main;

// channels 2, 4, 6 or 12; any other count opens nothing. Each member keeps its window-level
// state (trend logic, error flags) from one opening to the next; its controls go when it
// closes.
void openTrendViewInMain(frmVX_Main& main, int channels);

} // namespace vx::monitor
