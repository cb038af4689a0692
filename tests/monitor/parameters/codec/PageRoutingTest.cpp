/*
 * Checks routeClick, which maps a click on one of the editor grids to the page, tab and channel to
 * open, against a table of cases. Each case gives the grid, row and column, the recorder's and the
 * set's channel counts, the version and the text of common row 14, and the request it wants. A
 * request is compared whole, so a case that names only a page also expects tab and channel at
 * their default values.
 */
#include "monitor/parameters/codec/PageRouting.h"

#include <gtest/gtest.h>

using namespace vx::monitor::params;

TEST(PageRouting, ClicksOpenThePageTabAndChannelOfTheirRow)
{
    using P = ParamPage;
    using G = EditorGrid;
    struct Case { G grid; int row; int col; int recorder; int set; double v; const char* row14; PageRequest want; };
    // On the common grid, row 1 follows the recorder's count (6 gives Main06, 12 gives Main12, 8
    // gives nothing), while channel-grid row 3 follows the set's count. A channel column past the
    // set, such as column 9 (channel 7) of a 6-channel set, opens nothing even on a 12-channel
    // recorder. Some channel rows also move tab with the version: row 15 opens tab 3 at 1.1, and
    // row 13 opens tab 3 at 1.16.
    const Case cases[] = {
        // Common grid: value column only, by row.
        {G::Common, 1, 3, 6, 12, 2.0, "", {P::Main06}},
        {G::Common, 1, 3, 12, 6, 2.0, "", {P::Main12}},
        {G::Common, 1, 3, 8, 6, 2.0, "", {P::None}},
        {G::Common, 1, 1, 6, 6, 2.0, "", {P::None}},
        {G::Common, 5, 3, 6, 6, 2.0, "", {P::Display}},
        {G::Common, 8, 3, 6, 6, 2.0, "", {P::None}},
        {G::Common, 9, 3, 6, 6, 2.0, "", {P::None}},
        {G::Common, 10, 3, 6, 6, 2.0, "", {P::System, 0}},
        {G::Common, 17, 3, 6, 6, 2.0, "", {P::System, 0}},
        {G::Common, 14, 3, 6, 12, 2.0, "DISPLAY GROUP", {P::Main12}},
        {G::Common, 14, 3, 6, 6, 2.0, "REC. WITH BUFFER", {P::System, 0}},
        {G::Common, 15, 3, 6, 6, 2.0, "", {P::System, 1}},
        {G::Common, 16, 3, 6, 6, 2.0, "", {P::System, 5}},
        {G::Common, 69, 3, 6, 6, 2.0, "", {P::System, 5}},
        {G::Common, 25, 3, 6, 6, 2.0, "", {P::System, 2}},
        {G::Common, 33, 3, 6, 6, 2.0, "", {P::System, 3}},
        {G::Common, 44, 3, 6, 6, 2.0, "", {P::System, 4}},
        {G::Common, 45, 3, 6, 6, 2.0, "", {P::ArmDi}},
        {G::Common, 0, 3, 6, 6, 2.0, "", {P::None}},
        // Channel grid: channel = column - 2; header row 0 opens the channel page on tab 0.
        {G::Channels, 0, 5, 6, 6, 2.0, "", {P::Channel, 0, 3}},
        {G::Channels, 3, 4, 12, 6, 2.0, "", {P::Main06}},
        {G::Channels, 3, 4, 6, 12, 2.0, "", {P::Main12}},
        {G::Channels, 10, 3, 6, 6, 2.0, "", {P::System, 1}},
        {G::Channels, 40, 8, 6, 6, 2.0, "", {P::ArmDi}},
        {G::Channels, 7, 3, 6, 6, 2.0, "", {P::Channel, 0, 1}},
        {G::Channels, 19, 4, 6, 6, 2.0, "", {P::Channel, 1, 2}},
        {G::Channels, 24, 8, 6, 6, 2.0, "", {P::Channel, 2, 6}},
        {G::Channels, 15, 3, 6, 6, 1.1, "", {P::Channel, 3, 1}},
        {G::Channels, 12, 3, 6, 6, 1.5, "", {P::Channel, 0, 1}},
        {G::Channels, 13, 3, 6, 6, 1.16, "", {P::Channel, 3, 1}},
        {G::Channels, 21, 3, 6, 6, 2.0, "", {P::Channel, 4, 1}},
        {G::Channels, 2, 2, 6, 6, 2.0, "", {P::None}},
        {G::Channels, 2, 9, 12, 6, 2.0, "", {P::None}}, // channel 7 of a 6-channel set
        // Formula grids.
        {G::ChannelFormulas, 4, 1, 6, 6, 2.0, "", {P::Channel, 3, 4}},
        {G::MemFormulas, 5, 1, 6, 6, 2.0, "", {P::Channel, 3, 1, 5}},
        {G::MemFormulas, 0, 1, 6, 6, 2.0, "", {P::None}},
        {G::ChannelFormulas, 0, 1, 6, 6, 2.0, "", {P::None}},
    };
    for (const auto& c : cases) {
        // Row 14's text goes into every context, because the same row opens Main12 when it holds
        // DISPLAY GROUP and system tab 0 when it holds REC. WITH BUFFER.
        const RoutingContext ctx{c.recorder, c.set, c.v, QString::fromLatin1(c.row14)};
        const PageRequest got = routeClick(c.grid, c.row, c.col, ctx);
        // The message prints the grid, row and column next to the page, tab and channel that came
        // back, so a failing row of the table can be found without a debugger.
        EXPECT_EQ(got, c.want) << int(c.grid) << " row " << c.row << " col " << c.col << ": got page "
                               << int(got.page) << " tab " << got.tab << " ch " << got.channel;
    }
}
