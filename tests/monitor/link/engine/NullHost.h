// A link host for tests that look only at the globals and the grids: the status bar, lamps
// and meter label the window would show are dropped.
#pragma once

#include "monitor/link/engine/RecorderLink.h"

namespace vx::monitor::test {

struct NullHost : LinkHost {
    void setStatusMessage(const QString&) override {}
    void enableOffline(bool) override {}
    void setSendLamp(bool) override {}
    void setRecvLamp(bool) override {}
    void portClosedByLink() override {}
    void showSelectedMeter(const QString&) override {}
};

} // namespace vx::monitor::test
