/*
 * Keeps one Globals as a function-local static made on first use; globals() returns it and
 * resetGlobals() overwrites it with a default-built one.
 */
#include "monitor/link/engine/Globals.h"

#include <algorithm>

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

int lastMeterIndex(const Globals& g)
{
    // Signed 64-bit arithmetic makes an empty list give -1 rather than a wrapped size.
    const auto listed = static_cast<std::int64_t>(g.gMeterNo.size()) - 1;
    return static_cast<int>(std::min<std::int64_t>(g.gMeterLast, listed));
}

} // namespace vx::monitor
