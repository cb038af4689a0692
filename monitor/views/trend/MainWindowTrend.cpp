/*
 * Opens the trend window for a channel count modally and returns when it closes. One
 * TrendWindowState per Globals and channel count lives in a function-local static map, so that
 * state survives between openings while the window itself exists only for exec().
 */
#include "monitor/views/trend/MainWindowTrend.h"

#include "monitor/link/window/MainWindow.h"
#include "monitor/views/trend/TrendWindow.h"

#include <map>
#include <memory>

namespace vx::monitor {

void openTrendViewInMain(frmVX_Main& main, int channels)
{
    if (!trendMemberFor(channels))
        return;
    static std::map<std::pair<Globals*, int>, std::unique_ptr<TrendWindowState>> states;
    auto& state = states[{ &main.g(), channels }];
    if (!state)
        state = std::make_unique<TrendWindowState>(channels, main.g());
    frmVX_Mon_Line window(channels, { &main.g(), &main.grids(), main.programFolder(), state.get() }, &main);
    window.exec();
}

} // namespace vx::monitor
