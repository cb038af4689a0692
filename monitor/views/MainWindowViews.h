// The main window's bar-graph and digital view commands: each shows the member for its
// channel count modally over the main window and returns when it has closed. The program
// puts these into the main window's hooks (WindowHooks::monBar02 .. monText12).
#pragma once

namespace vx::monitor {

class frmVX_Main;

// channels 2, 4, 6 or 12; any other count opens nothing.
void openBarViewInMain(frmVX_Main& main, int channels);
void openTextViewInMain(frmVX_Main& main, int channels);

} // namespace vx::monitor
