// Fills the editor's hook for the channel page: clicks on channel rows 1-25 and on the two
// formula grids open frmVX_P_Channel on the clicked tab, channel and M number.
#pragma once

namespace vx::monitor {

struct ParamPageHooks;

void installChannelPageHook(ParamPageHooks& hooks);
// The same for the program's hooks (paramPageHooks()).
void installChannelPageHook();

} // namespace vx::monitor
