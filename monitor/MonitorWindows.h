// The windows of the monitoring program that the main window opens through its hooks.
#pragma once

#include "monitor/link/window/WindowHooks.h"

namespace vx::monitor {

// One entry per window, each showing its window modally.
WindowHooks monitorWindowHooks();

} // namespace vx::monitor
