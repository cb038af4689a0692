#include "monitor/link/engine/Globals.h"

namespace vx::monitor {

namespace {
Globals& instance()
{
    static Globals g;
    return g;
}
} // namespace

Globals& globals() { return instance(); }

void resetGlobals() { instance() = Globals {}; }

} // namespace vx::monitor
