// Puts the viewer's dialogs into the frame's dialog set, so that the commands run them.
#pragma once

namespace vx::viewer {

struct ViewerDialogs;

void installDialogs(ViewerDialogs& dialogs);

} // namespace vx::viewer
