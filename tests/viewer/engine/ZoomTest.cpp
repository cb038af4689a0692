// The zoom stack, the boxes and their availability, the cursors and their snapping, the
// scroll bars of a zoomed level and the zoomed curve, driven through the graph object's
// mouse and scroll handlers with bars kept in memory.
#include "platform/drawing/RecordingSurface.h"
#include "viewer/engine/ViewProcess.h"

#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vx::viewer;
using graphtest::Graph;
using vx::drawing::RecordingSurface;

namespace {

constexpr double kDay = 40189.0; // 2010/01/11 as an OLE date
constexpr double kSecond = 1.0 / 86400;
// Client 1200 x 490: columns of 90, rows of 40, plot 1080 x 400 from (60, 30).
const Rect kClient { 0, 0, 1200, 490 };
constexpr int L = 60, T = 30, Wp = 1080, Hp = 400, w = 90, h = 40;

struct Zoom : ::testing::Test {
    Graph graph;
    mdlViewProcess& g = graph.g;
    MemoryScrollBars bars;
    RecordingSurface dc;

    // Records every `step` seconds from 0 to `last` seconds, channel 0 rising 0..100.
    void loadDay(long long step = 600, long long last = 86400)
    {
        std::vector<std::pair<long long, std::vector<float>>> recs;
        for (long long s = 0; s <= last; s += step)
            recs.push_back({ s, std::vector<float>(12, static_cast<float>(100.0 * s / last)) });
        ASSERT_TRUE(graph.load(recs));
        g.m_bChannelVisible.fill(true);
        g.m_pScrollBars = &bars;
        paint(); // the full view builds the stack
    }
    void paint()
    {
        dc.clear();
        g.DrawGraph(dc, kClient);
    }
    void mode(int m)
    {
        g.m_nZoomBoxMode = m;
        g.m_bZoomX = g.ZoomAvailable(kZoomModeX);
        g.m_bZoomY = g.ZoomAvailable(kZoomModeY);
        g.m_bZoomXY = g.ZoomAvailable(kZoomModeXY);
    }
    mdlViewProcess::MouseResult drag(Point from, Point to)
    {
        g.OnLButtonDown(from);
        g.OnMouseMove(to, true);
        return g.OnLButtonUp(to);
    }
    const ZoomLevel& level() const { return g.CurrentLevel(); }
};

} // namespace

TEST_F(Zoom, XBoxOfAQuarterOfTheDayAndReversedDragAndClick)
{
    loadDay();
    ASSERT_EQ(g.m_nPlotWidth, Wp);
    mode(kZoomModeX);
    // A click without a drag zooms nothing and repaints nothing.
    EXPECT_FALSE(drag({ L + 300, 100 }, { L + 300, 100 }).repaint);
    EXPECT_EQ(g.m_nZoomLevel, 0);
    EXPECT_EQ(g.m_nDrawRequest, kDrawFull);

    const auto r = drag({ L + Wp / 4, 100 }, { L + Wp / 2, 300 });
    EXPECT_TRUE(r.repaint);
    EXPECT_EQ(g.m_nZoomLevel, 1);
    EXPECT_EQ(g.m_nDrawRequest, kDrawZoomX);
    EXPECT_NEAR(level().dDispStart, kDay + 0.25, 1e-9);
    EXPECT_NEAR(level().dDispEnd, kDay + 0.5, 1e-9);
    EXPECT_EQ(level().dTop[0], 100.0); // the Y window stays
    EXPECT_EQ(level().dBottom[0], 0.0);

    // The same box dragged from right to left on a fresh stack.
    paint();
    g.m_nDrawRequest = kDrawFull;
    paint();
    ASSERT_EQ(g.m_nZoomLevel, 0);
    drag({ L + Wp / 2, 300 }, { L + Wp / 4, 100 });
    EXPECT_NEAR(level().dDispStart, kDay + 0.25, 1e-9);
    EXPECT_NEAR(level().dDispEnd, kDay + 0.5, 1e-9);
}

TEST_F(Zoom, YBoxesHalveTheValueWindow)
{
    loadDay();
    mode(kZoomModeY);
    // A press below the plot with x inside it starts the box at the plot's bottom line.
    g.OnLButtonDown({ L + 10, T + Hp + 25 });
    EXPECT_EQ(g.m_rcZoomBox.top, T + Hp);

    drag({ L + 10, T }, { L + 500, T + Hp / 2 });
    ASSERT_EQ(g.m_nZoomLevel, 1);
    EXPECT_DOUBLE_EQ(level().dTop[0], 100.0);
    EXPECT_DOUBLE_EQ(level().dBottom[0], 50.0);
    EXPECT_DOUBLE_EQ(level().dDispStart, kDay); // the time window stays
    paint();
    drag({ L + 10, T + Hp }, { L + 10, T + Hp / 2 }); // reversed, lower half
    ASSERT_EQ(g.m_nZoomLevel, 2);
    EXPECT_DOUBLE_EQ(level().dTop[0], 75.0);
    EXPECT_DOUBLE_EQ(level().dBottom[0], 50.0);
    EXPECT_DOUBLE_EQ(g.m_dZoomYTop[0], 75.0);
}

TEST_F(Zoom, AvailabilityByDisplayedSpanAndTheStacksLastEntry)
{
    loadDay(1, 12);
    EXPECT_FALSE(g.ZoomAvailable(kZoomModeX));
    EXPECT_FALSE(g.ZoomAvailable(kZoomModeXY));
    EXPECT_TRUE(g.ZoomAvailable(kZoomModeY));
    // A disabled mode ignores the box.
    mode(kZoomModeX);
    EXPECT_FALSE(drag({ L + 100, 100 }, { L + 300, 100 }).repaint);
    EXPECT_EQ(g.m_nZoomLevel, 0);

    Graph other;
    other.load({ { 0, { 1 } }, { 13, { 2 } } });
    other.g.ComputeLayout(kClient);
    other.g.InitZoomStack();
    EXPECT_TRUE(other.g.ZoomAvailable(kZoomModeX));

    // Y zooms stay available level after level until the stack's last entry, where every
    // zoom is refused instead of writing past the stack.
    mode(kZoomModeY);
    for (int k = 1; k <= 60; ++k) {
        mode(kZoomModeY);
        drag({ L + 10, T + 10 }, { L + 10, T + Hp - 10 });
        paint();
    }
    EXPECT_EQ(g.m_nZoomLevel, kZoomLevels - 1);
    EXPECT_FALSE(g.ZoomAvailable(kZoomModeY));
    EXPECT_FALSE(g.PushZoomLevel());
    EXPECT_EQ(g.m_nZoomLevel, kZoomLevels - 1);
}

TEST_F(Zoom, PointCursorSnapsToTheNearerRecordTieToTheLater)
{
    // Records 10 s apart over 1080 s: one pixel per second.
    loadDay(10, 1080);
    g.m_bPointView = true;
    struct Case { int offset; std::size_t record; };
    for (const Case c : { Case { 4, 0 }, Case { 5, 1 }, Case { 6, 1 }, Case { 14, 1 }, Case { 15, 2 } }) {
        g.OnLButtonDown({ L + c.offset, 100 });
        const auto r = g.OnLButtonUp({ L + c.offset, 100 });
        EXPECT_TRUE(r.showPoint);
        EXPECT_EQ(g.GetCursorRecord(), c.record) << c.offset;
        EXPECT_NEAR(g.m_nCursorX1, L + 10 * static_cast<int>(c.record), 1) << c.offset;
        EXPECT_TRUE(g.m_bPointSet);
    }
    // Outside the records nothing brackets the time: record 0, the cursor stays.
    EXPECT_EQ(g.FindNearestRecord(kDay - kSecond), std::nullopt);
}

TEST_F(Zoom, LookupSearchesEachStretchOfRecordsInTimeOrder)
{
    // Time steps back once: 0..100 s, then 50..150 s.
    std::vector<std::pair<long long, std::vector<float>>> recs;
    for (int s = 0; s <= 100; s += 10)
        recs.push_back({ s, { float(s) } });
    for (int s = 55; s <= 155; s += 10)
        recs.push_back({ s, { float(s) } });
    ASSERT_TRUE(graph.load(recs));
    EXPECT_EQ(g.FindNearestRecord(kDay + 61 * kSecond), 6u);    // first stretch brackets it
    EXPECT_EQ(g.FindNearestRecord(kDay + 120 * kSecond), 18u);  // only the second does (115, 125: tie to later)
    EXPECT_EQ(g.FindNearestRecord(kDay + 200 * kSecond), std::nullopt);
}

TEST_F(Zoom, ShortWindowSnapsCursorsToColumnLines)
{
    loadDay(3, 12); // records every 3 s over 12 s; columns of 1 s
    ASSERT_LE(g.DisplayedSeconds(), 12);
    g.m_bIntervalView = true;
    g.m_nCursorX1 = g.m_nCursorX2 = -2;
    g.OnLButtonDown({ L + 100, 100 });
    g.OnMouseMove({ L + 500, 100 }, true);
    EXPECT_TRUE(g.GetOverlay().xorLineX.has_value());
    const auto r = g.OnLButtonUp({ L + 500, 100 });
    EXPECT_TRUE(r.showInterval);
    EXPECT_EQ((g.m_nCursorX1 - L) % w, 0);
    EXPECT_EQ((g.m_nCursorX2 - L) % w, 0);
    EXPECT_EQ(g.GetOverlay().cursors.size(), 2u);
    EXPECT_FALSE(g.GetOverlay().xorLineX.has_value());
}

TEST_F(Zoom, ScrollBarsOfAnXLevelLineAndPageStepsAndZoomOut)
{
    loadDay();
    mode(kZoomModeX);
    drag({ L + Wp / 3, 100 }, { L + 2 * Wp / 3, 100 }); // 08:00 - 16:00
    paint();
    EXPECT_NEAR(level().dFactorX, 3.0, 1e-9);
    EXPECT_EQ(level().nVirtualWidth, 3 * Wp);
    const ScrollInfo hb = bars.GetScrollInfo(kHorizontalBar);
    EXPECT_EQ(hb.max, 3 * Wp);
    EXPECT_EQ(hb.page, Wp);
    EXPECT_NEAR(hb.pos, Wp, 1);
    EXPECT_EQ(bars.GetScrollInfo(kVerticalBar), ScrollInfo {});
    EXPECT_EQ(g.m_nHScrollHeight, 17);
    EXPECT_EQ(g.m_nVScrollWidth, 0);

    // One line step right: a twelfth of the eight-hour window.
    const double start = level().dDispStart;
    EXPECT_TRUE(g.OnHScroll(kScrollLineForward));
    paint();
    EXPECT_NEAR((level().dDispStart - start) * 1440, 40.0, 1e-6);
    // The thumb dragged moves nothing.
    EXPECT_FALSE(g.OnHScroll(kScrollThumbTrack));
    EXPECT_EQ(g.m_nScrollAction, 5);
    paint();
    EXPECT_NEAR((level().dDispStart - start) * 1440, 40.0, 1e-6);
    const int levelOnePos = bars.GetScrollInfo(kHorizontalBar).pos;

    // Page steps right stop with the window's end at the data end.
    for (int k = 0; k < 4; ++k) {
        g.OnHScroll(kScrollPageForward);
        paint();
    }
    EXPECT_NEAR(level().dDispEnd, kDay + 1.0, 1e-9);
    EXPECT_NEAR(level().dDispStart, kDay + 1.0 - 1.0 / 3, 1e-9);
    EXPECT_LE(bars.GetScrollInfo(kHorizontalBar).pos, 2 * Wp + 1);
    // and back to the start.
    for (int k = 0; k < 4; ++k) {
        g.OnHScroll(kScrollPageBack);
        paint();
    }
    EXPECT_NEAR(level().dDispStart, kDay, 1e-9);
    g.OnHScroll(kScrollLineForward);
    paint();
    const double levelOneStart = level().dDispStart;
    const int levelOneBar = bars.GetScrollInfo(kHorizontalBar).pos;
    (void)levelOnePos;

    // A Y zoom on top shows both bars and keeps X factor 3.
    mode(kZoomModeY);
    drag({ L, T }, { L, T + Hp / 2 });
    paint();
    EXPECT_EQ(g.m_nZoomLevel, 2);
    EXPECT_NEAR(level().dFactorX, 3.0, 1e-9);
    EXPECT_NEAR(level().dFactorY, 2.0, 1e-9);
    EXPECT_EQ(bars.GetScrollInfo(kVerticalBar).max, 2 * Hp);
    EXPECT_EQ(bars.GetScrollInfo(kHorizontalBar).max, 3 * Wp);
    EXPECT_EQ(g.m_nLevelZoomKind[2], 3);
    // A vertical line step down on a channel shown as 50..100: a tenth of the window lower.
    g.OnVScroll(kScrollLineForward);
    paint();
    EXPECT_NEAR(level().dTop[0], 95.0, 1e-9);
    EXPECT_NEAR(level().dBottom[0], 45.0, 1e-9);

    // Zoom Out: level 1 again with the bar position it had when it was left.
    g.m_nScrollAction = 0;
    g.m_nTrackState = 0;
    --g.m_nZoomLevel;
    g.m_nDrawRequest = kDrawZoomOut;
    paint();
    EXPECT_EQ(bars.GetScrollInfo(kHorizontalBar).pos, levelOneBar);
    EXPECT_EQ(bars.GetScrollInfo(kVerticalBar), ScrollInfo {});
    EXPECT_DOUBLE_EQ(level().dDispStart, levelOneStart);
}

TEST_F(Zoom, VerticalLineStepMovesEachChannelByARow)
{
    loadDay();
    mode(kZoomModeY);
    // 20..40 of the scale 0..100: rows 60..80 percent down the plot.
    drag({ L, T + 3 * Hp / 5 }, { L, T + 4 * Hp / 5 });
    paint();
    ASSERT_NEAR(level().dTop[0], 40.0, 1e-9);
    const ScrollInfo vb = bars.GetScrollInfo(kVerticalBar);
    EXPECT_EQ(vb.max, 5 * Hp);
    EXPECT_EQ(g.OnVScroll(kScrollLineBack), true);
    paint();
    EXPECT_NEAR(level().dTop[0], 42.0, 1e-9);
    EXPECT_NEAR(level().dBottom[0], 22.0, 1e-9);
}

TEST_F(Zoom, ZoomedCurveDrawsEveryStretchAndContinuesPastTheEdges)
{
    // Fifteen stretches of ten records each (the time steps back fifteen times), all inside
    // a window of the middle of the range.
    std::vector<std::pair<long long, std::vector<float>>> recs { { 0, { 0 } } };
    for (int run = 0; run < 15; ++run)
        for (int k = 0; k < 10; ++k)
            recs.push_back({ 1000 + k * 100 + run, { static_cast<float>(run) } });
    recs.push_back({ 3000, { 0 } });
    ASSERT_TRUE(graph.load(recs));
    g.m_bChannelVisible.fill(false);
    g.m_bChannelVisible[0] = true;
    g.m_pScrollBars = &bars;
    paint();
    mode(kZoomModeX);
    // The window 1050 s .. 1950 s of 0 .. 3000 s.
    drag({ L + 378, 100 }, { L + 702, 100 });
    paint();
    ASSERT_EQ(g.m_nZoomLevel, 1);
    // Every stretch starts with a move from its record before the window.
    int movesLeftOfPlot = 0;
    std::vector<int> ys;
    for (const auto& p : dc.lines())
        if (p.pen.color == vx::drawing::Color { 255, 0, 0 } && p.x1 < L)
            ++movesLeftOfPlot;
    EXPECT_GE(movesLeftOfPlot, 15);
    // Runs drawn: a line at the height of value 14 (the 15th stretch) exists in the plot.
    const int y14 = T + static_cast<int>(100 * 4.0 - 14 * 4.0);
    bool found = false;
    for (const auto& p : dc.lines())
        found = found || (p.pen.color == vx::drawing::Color { 255, 0, 0 } && p.y2 == y14 && p.x2 > L && p.x2 < L + Wp);
    EXPECT_TRUE(found);
    // The bands beside and above the plot are cleared after the last visible channel.
    const auto fills = dc.fills();
    ASSERT_GE(fills.size(), 3u);
}

TEST_F(Zoom, WindowBetweenTwoRecordsIsOneLineAcross)
{
    ASSERT_TRUE(graph.load({ { 0, { 0 } }, { 21600, { 100 } }, { 86400, { 0 } } }));
    g.m_bChannelVisible.fill(false);
    g.m_bChannelVisible[0] = true;
    g.m_pScrollBars = &bars;
    paint();
    mode(kZoomModeX);
    drag({ L + 45, 100 }, { L + 180, 100 }); // 01:00 - 04:00
    paint();
    std::vector<vx::drawing::Primitive> red;
    for (const auto& p : dc.lines())
        if (p.pen.color == vx::drawing::Color { 255, 0, 0 } && !(p.x1 == L && p.x2 == L))
            red.push_back(p); // the curve, not the channel's axis
    ASSERT_EQ(red.size(), 1u);
    // From record 0 three hundred and sixty pixels left of the plot to record 1 far right.
    EXPECT_NEAR(red[0].x1, L - 360, 1);
    EXPECT_NEAR(red[0].x2, L + 1800, 1);
}

TEST_F(Zoom, LookupOfADamagedFileSteppingBackAtEveryOtherRecord)
{
    // Record 2k at k + 11 s, record 2k + 1 at k s: more step-backs than the summary lists.
    std::vector<std::pair<long long, std::vector<float>>> recs;
    for (long long k = 0; k < 70000; ++k) {
        recs.push_back({ k + 11, { 1 } });
        recs.push_back({ k, { 2 } });
    }
    ASSERT_TRUE(graph.load(recs));
    ASSERT_TRUE(g.m_summary.moreStepBacks());
    EXPECT_EQ(g.StepBacks().size(), 70000u);
    // Only pairs (2k + 1, 2k + 2) bracket a time: k .. k + 12.
    EXPECT_EQ(g.FindNearestRecord(kDay + 5 * kSecond), 1u);
    EXPECT_EQ(g.FindNearestRecord(kDay + 69990 * kSecond), 139958u);
}
