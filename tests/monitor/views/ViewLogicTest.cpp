// The refresh logic of the bar-graph and digital views on wild cell texts: every position
// that cannot be computed is skipped by an explicit check and leaves what it would have set.
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/BarViewLogic.h"
#include "monitor/views/TextViewLogic.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vx::monitor;

namespace {

struct Rig {
    MainGrids grids;
    Globals g;
    Rig()
    {
        g.gMeterNo = {1};
        g.gMeterCommOK = {true};
        g.gMeterLast = 0;
        g.gMonDataReady = true;
        grids.setMeterRows(g.gMeterNo);
    }
    void set(const char* max, const char* min, const char* pv, const char* places = "1")
    {
        grids.sprdP_CH.setText(PChRow::FpLocate, 1, places);
        grids.sprdP_CH.setText(PChRow::DispRangeMax, 1, max);
        grids.sprdP_CH.setText(PChRow::DispRangeMin, 1, min);
        grids.sprdMon.setText(1, MonCol::pv(1), pv);
    }
};

} // namespace

TEST(BarViewLogic, WildTextsNeverMoveTheBarOutOfItsChecks)
{
    const struct { const char* max; const char* min; const char* pv; bool moves; int top; } cases[] = {
        {"100", "0", "50", true, 3848},
        {"100", "0", "1e30", false, 0},    // top far beyond the 32-bit range: skipped
        {"100", "0", "-1e30", false, 0},   // likewise below
        {"1e39", "0", "5", true, 7695},    // a range beyond single precision: infinite top, value at the bottom
        {"10", "10", "5", false, 0},       // equal ends
        {"1e39", "1e39", "5", false, 0},   // both infinite: equal
        {"1e400", "-1e400", "0", false, 0},// infinite minus infinite: no number
        {"", "", "", false, 0},            // cleared parameters: 0 to 0
        {"0", "100", "25", true, 1924},    // an inverted range turns the bar upside down
    };
    for (const auto& c : cases) {
        Rig rig;
        BarViewState s = barInitialState(*barMember(2));
        s.ch[0].barTop = 111;
        s.ch[0].barHeight = 222;
        rig.set(c.max, c.min, c.pv);
        barRefreshChannels(s, *barMember(2), rig.grids, rig.g);
        if (c.moves) {
            EXPECT_EQ(s.ch[0].barTop, c.top) << c.max << " " << c.min << " " << c.pv;
        } else {
            EXPECT_EQ(s.ch[0].barTop, 111) << c.max << " " << c.min << " " << c.pv;
            EXPECT_EQ(s.ch[0].barHeight, 222) << c.max << " " << c.min << " " << c.pv;
        }
    }
}

TEST(BarViewLogic, MarkersOnEqualEndsStayVisibleWhereTheyWere)
{
    Rig rig;
    BarViewState s = barInitialState(*barMember(6));
    rig.set("100", "0", "0");
    rig.g.gAlarmNow[0][0] = true;
    rig.g.gAlarmValue[0][0] = 100.0f;
    barRefreshChannels(s, *barMember(6), rig.grids, rig.g);
    EXPECT_TRUE(s.ch[0].markerVisible[0]);
    EXPECT_EQ(s.ch[0].markerTop[0], 1680 - 240 + 30); // at the scale's top
    rig.set("50", "50", "0");
    rig.g.gAlarmValue[0][0] = 1e30f;
    barRefreshChannels(s, *barMember(6), rig.grids, rig.g);
    EXPECT_TRUE(s.ch[0].markerVisible[0]);
    EXPECT_EQ(s.ch[0].markerTop[0], 1680 - 240 + 30);
    rig.set("100", "0", "0");
    barRefreshChannels(s, *barMember(6), rig.grids, rig.g); // 1e30 on 0..100: out of range, kept
    EXPECT_EQ(s.ch[0].markerTop[0], 1680 - 240 + 30);
}

TEST(BarViewLogic, TheGuard)
{
    Globals g;
    EXPECT_FALSE(barGuard(g)); // no meter list at all
    g.gMeterCommOK = {false, true};
    g.gMonDataReady = true;
    g.gCurMeter = 1;
    EXPECT_TRUE(barGuard(g));
    g.gCurMeter = 0;
    EXPECT_FALSE(barGuard(g));
    g.gCurMeter = -1;
    EXPECT_FALSE(barGuard(g));
    g.gCurMeter = 2;
    EXPECT_FALSE(barGuard(g));
    g.gCurMeter = 1;
    g.gMonDataReady = false;
    EXPECT_FALSE(barGuard(g));
}

TEST(TextViewLogic, WildTextsNeverMoveTheGaugeOutOfItsChecks)
{
    const struct { const char* max; const char* min; const char* pv; bool moves; int gauge; } cases[] = {
        {"100", "0", "25", true, 25}, {"100", "0", "150", true, 150}, {"100", "0", "-10", true, -10},
        {"1370", "-200", "585", true, 50}, {"99.96", "0", "50", true, 50},
        {"100", "0", "1e30", false, 0}, {"10", "10", "5", false, 0}, {"", "", "", false, 0},
        {"1e400", "-1e400", "1", false, 0},
        {"100", "0", "12.5", true, 12}, // 12.5 % goes to the even neighbour
    };
    for (const auto& c : cases) {
        Rig rig;
        TextViewState s = textInitialState(*textMember(4));
        s.ch[0].gauge = 77;
        rig.set(c.max, c.min, c.pv);
        textRefreshChannels(s, *textMember(4), rig.grids, rig.g);
        EXPECT_EQ(s.ch[0].gauge, c.moves ? c.gauge : 77) << c.max << " " << c.min << " " << c.pv;
    }
}
