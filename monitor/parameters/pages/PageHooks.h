// The pages behind the parameter editor's click routing: fills the editor's page hooks with
// the record and display pages, the display page and the alarm/DI page.
#pragma once

#include "monitor/parameters/pages/PageFrame.h"

namespace vx::monitor {
class frmVX_Parameter;
struct ParamPageHooks;
} // namespace vx::monitor

namespace vx::monitor::params {

// What a page opened from the editor takes from the main window: the selected recorder's
// channel count and firmware text, and the program's folder.
PageContext pageContext(frmVX_Parameter& editor, const QString& programFolder);

// Sets the hooks of the pages above; the others are left as they are.
void installPageHooks(ParamPageHooks& hooks);

} // namespace vx::monitor::params
