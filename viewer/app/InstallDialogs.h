// Puts the viewer's dialogs into the frame's dialog set, so that the commands run them.
#pragma once

namespace vx::viewer {

class CChannelStateDlg;
struct ViewerDialogs;

// bar: the channel state bar, which keeps the last multi-file list in its settings file
// and hands it to the multi-file dialog when that starts (may be null).
void installDialogs(ViewerDialogs& dialogs, CChannelStateDlg* bar);

} // namespace vx::viewer
