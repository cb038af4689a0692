// Which parameter page a click on one of the editor's grids opens, with the tab and the
// channel (or M number) it opens on. Pure logic: the editor asks, then calls the page's hook.
#pragma once

#include <QString>

namespace vx::monitor::params {

enum class ParamPage {
    None,
    Main02,   // record and display pages by channel count
    Main04,
    Main06,
    Main12,
    Display,
    System,
    Channel,
    ArmDi,    // alarms and digital inputs
};

enum class EditorGrid { Common, Channels, MemFormulas, ChannelFormulas };

struct PageRequest {
    ParamPage page = ParamPage::None;
    int tab = -1;       // tab of the page's tab control; -1 = not preset
    int channel = 0;    // lblCH_No; 0 = not preset
    int memNo = 0;      // lblMemNo; 0 = not preset
    bool operator==(const PageRequest&) const = default;
};

// What the routing depends on besides the clicked cell.
struct RoutingContext {
    int recorderChannels = 12;   // gChCount: the recorder selected in the main window
    int setChannels = 12;        // gParamChCount: the set in the editor
    double setVersion = 0;       // gParamVersion
    QString row14Label;          // the common grid's label of row 14
};

// The record/display page of a channel count (2, 4, 6, 12); None for any other count.
ParamPage recordDisplayPage(int channels);

// The page for a click at (row, column) of a grid. Clicks on the common grid's label or key
// columns, on its rows 8-9, on formula grid headers, or on a channel column beyond the set's
// channels open nothing.
PageRequest routeClick(EditorGrid grid, int row, int column, const RoutingContext& ctx);

} // namespace vx::monitor::params
