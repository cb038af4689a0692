// The screen picture of the graph, checked as the primitives it is made of.
#include "platform/drawing/RecordingSurface.h"

#include "GraphFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>

using namespace vx::viewer;
using vx::drawing::Color;
using vx::drawing::PenStyle;
using vx::drawing::Primitive;
using vx::drawing::RecordingSurface;
using graphtest::Graph;

namespace {

// The layout of this client area is what every pixel value below rests on: columns of 55 and rows
// of 40, a plot from (60,30) to (720,430), 660 pixels wide and 400 high, as
// ClientAreasGiveColumnsRowsAndPlot checks.
const Rect kClient { 0, 0, 780, 490 };

// Keeps only the text of each primitive, in drawing order, so a whole label sequence can be
// compared with one expectation.
std::vector<std::string> textsOf(const std::vector<Primitive>& list)
{
    std::vector<std::string> out;
    for (const Primitive& p : list)
        out.push_back(p.text);
    return out;
}

// A day of records, one per 10 minutes, values rising from 0 to 100.
Graph& dayGraph(Graph& gr)
{
    // 145 records at k·600 s, so the last sits at 86400 s and the range is exactly one day; all 12
    // channels share the value k·100/144, e.g. k = 72 gives 50.
    std::vector<std::pair<long long, std::vector<float>>> recs;
    for (int k = 0; k <= 144; ++k)
        recs.push_back({ k * 600LL, std::vector<float>(12, static_cast<float>(k) * 100.0f / 144.0f) });
    EXPECT_TRUE(gr.load(recs));
    return gr;
}

} // namespace

TEST(GraphLayout, ClientAreasGiveColumnsRowsAndPlot)
{
    struct Case {
        int w, h;
        int col, row;
        Rect plot;
    };
    // The third case scales up: 1600 wide gives columns of 123, so the plot ends at 60 + 1476 =
    // 1536; 1000 high gives rows of 91, so the bottom is at 30 + 910 = 940.
    const Case cases[] = {
        { 780, 490, 55, 40, { 60, 30, 720, 430 } },
        { 790, 497, 55, 40, { 60, 30, 720, 430 } }, // remainders 10 and 7 stay blank
        { 1600, 1000, 123, 91, { 60, 30, 60 + 12 * 123, 30 + 910 } },
    };
    for (const Case& c : cases) {
        mdlViewProcess g;
        g.ComputeLayout({ 0, 0, c.w, c.h });
        EXPECT_EQ(g.m_nHLineStep, c.col) << c.w;
        EXPECT_EQ(g.m_nVLineStep, c.row) << c.h;
        EXPECT_EQ(g.m_nPlotWidth, 12 * c.col);
        EXPECT_EQ(g.m_nPlotHeight, 10 * c.row);
        EXPECT_EQ(g.m_rcPlot, c.plot);
        EXPECT_EQ(g.m_rcClient, (Rect { 0, 0, c.w, c.h }));
    }
    // Narrower than the margins: no plot, and the paint draws nothing but stays white.
    mdlViewProcess tiny;
    // 100 by 50 leaves no room for twelve columns beside the margins, so HasPlot is false and the
    // plot width stays 0.
    tiny.ComputeLayout({ 0, 0, 100, 50 });
    EXPECT_FALSE(tiny.HasPlot());
    EXPECT_EQ(tiny.m_nPlotWidth, 0);
}

TEST(GraphGrid, ModesAddHalfAndQuarterRowLines)
{
    struct Case {
        int mode;
        int solid, dotted, half;
    };
    // Normal has 13 column lines and 11 row lines, 24 solid in all. Double adds 10 solid half-row
    // lines, at 20 into each 40-pixel row, for 34. Quad keeps those and adds 20 dotted lines, at
    // 10 and 30 into each row.
    for (const Case c : { Case { kGridNormal, 24, 0, 0 }, Case { kGridDouble, 34, 0, 10 }, Case { kGridQuad, 34, 20, 10 } }) {
        mdlViewProcess g;
        g.m_nGridMode = c.mode;
        g.ComputeLayout(kClient);
        RecordingSurface s;
        g.DrawGrid(s);
        int solid = 0, dotted = 0, half = 0;
        for (const Primitive& p : s.lines()) {
            EXPECT_LE(std::max(p.y1, p.y2), 430) << "nothing below the bottom grid line";
            EXPECT_EQ(p.pen.color, vx::drawing::kBlack);
            if (p.pen.style == PenStyle::Dot) {
                ++dotted;
                // Dotted lines are always horizontal across the full plot width, from 60 to 720,
                // and at a quarter or three quarters of a row.
                EXPECT_TRUE((p.y1 - 30) % 40 == 10 || (p.y1 - 30) % 40 == 30) << p.y1;
                EXPECT_EQ(p.x1, 60);
                EXPECT_EQ(p.x2, 720);
            } else {
                ++solid;
                // A solid line counts as a half-row line only if it is horizontal and sits 20
                // pixels into its row.
                if (p.y1 == p.y2 && (p.y1 - 30) % 40 == 20)
                    ++half;
            }
        }
        EXPECT_EQ(solid, c.solid) << c.mode;
        EXPECT_EQ(dotted, c.dotted) << c.mode;
        EXPECT_EQ(half, c.half) << c.mode;
    }
    // The 13 column lines run bottom to top at 60, 115, ... 720.
    mdlViewProcess g;
    g.ComputeLayout(kClient);
    RecordingSurface s;
    g.DrawGrid(s);
    const auto lines = s.lines();
    // The 13 column lines come first in the primitive list, each drawn from the bottom (430) to
    // the top (30).
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(lines[i].x1, 60 + 55 * i);
        EXPECT_EQ(lines[i].y1, 430);
        EXPECT_EQ(lines[i].y2, 30);
    }
}

TEST(GraphAxes, VisibleRankPlacesAxisTitleTicksAndLabels)
{
    Graph gr;
    dayGraph(gr);
    mdlViewProcess& g = gr.g;
    g.m_bChannelVisible.fill(false);
    g.m_bChannelVisible[2] = true; // channel 3
    g.m_bChannelVisible[6] = true; // channel 7
    std::snprintf(g.m_channels[2].szUnit, sizeof g.m_channels[2].szUnit, "mV");
    g.m_drawInfo[2].color = 0x00FF00;  // green, red in bits 16-23 form
    g.m_drawInfo[6].color = 0x123456;
    g.ComputeLayout(kClient);
    // VisibleRank counts visible channels in slot order starting at 1, and gives 0 for a hidden
    // one. The axis of rank r stands on grid column r−1: rank 1 at x = 60, rank 2 at x = 115.
    EXPECT_EQ(g.VisibleRank(2), 1);
    EXPECT_EQ(g.VisibleRank(6), 2);
    EXPECT_EQ(g.VisibleRank(5), 0);

    for (int c : { 2, 6 }) {
        RecordingSurface s;
        g.DrawChannelAxis(s, c);
        const int x = c == 2 ? 60 : 115;
        const Color colour = c == 2 ? Color { 0, 255, 0 } : Color { 0x12, 0x34, 0x56 };
        const auto lines = s.lines();
        // Three ticks per row over ten rows, all black and 10 pixels long to the right of the
        // axis. In each row the half tick comes first, then the quarter, then the three-quarter:
        // the first row gives 30 + 20, 30 + 10 and 30 + 30.
        ASSERT_EQ(lines.size(), 31u); // 30 ticks and the axis
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(lines[i].x1, x);
            EXPECT_EQ(lines[i].x2, x + 10);
            EXPECT_EQ(lines[i].pen.color, vx::drawing::kBlack);
        }
        EXPECT_EQ(lines[0].y1, 50);  // y + h/2
        EXPECT_EQ(lines[1].y1, 40);  // y + h/4
        EXPECT_EQ(lines[2].y1, 60);  // y + 3h/4
        // The axis line is drawn last, in the channel's colour, decoded with red in bits 16–23:
        // 0x123456 gives red 0x12, green 0x34, blue 0x56.
        EXPECT_EQ(lines[30].pen.color, colour);
        EXPECT_EQ(lines[30].x1, x);
        EXPECT_EQ(lines[30].y1, 30);
        EXPECT_EQ(lines[30].y2, 430);
        const auto texts = s.texts();
        ASSERT_EQ(texts.size(), 12u); // title and eleven labels
        // The title is the channel's name followed by its unit in brackets, so channel 7 with no
        // unit still shows empty brackets; it starts 40 pixels left of the axis, at the top of the
        // window.
        EXPECT_EQ(texts[0].text, c == 2 ? "CH03[mV]" : "CH07[]");
        EXPECT_EQ(texts[0].x1, x - 40);
        EXPECT_EQ(texts[0].y1, 0);
        EXPECT_EQ(texts[0].font, (vx::drawing::Font { "System", 10 }));
        EXPECT_EQ(texts[0].color, colour);
        for (std::size_t i = 1; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].color, colour);
            EXPECT_EQ(texts[i].x1 + s.textExtent(texts[i].text).width, x) << "right end at the axis";
            // The labels are right-aligned on the axis, and each sits 16 pixels above its row
            // line: the first at 30 − 16 = 14, the last at 430 − 16 = 414.
            EXPECT_EQ(texts[i].y1, 30 + 40 * static_cast<int>(i - 1) - 16);
        }
    }
    RecordingSurface none;
    g.DrawChannelAxis(none, 5);
    EXPECT_TRUE(none.primitives().empty());
}

TEST(GraphAxes, ScaleLabelsStepDownFromTheTop)
{
    struct Case {
        const char* max;
        const char* min;
        std::vector<std::string> labels;
    };
    // Eleven labels go from max down to min in steps of (max − min)/10, with two decimals. For 100
    // to −50 the step is 15; for 0.5 to 0.2 it is 0.03.
    const Case cases[] = {
        { "100", "-50", { "100.00", "85.00", "70.00", "55.00", "40.00", "25.00", "10.00", "-5.00", "-20.00", "-35.00", "-50.00" } },
        { "0.5", "0.2", { "0.50", "0.47", "0.44", "0.41", "0.38", "0.35", "0.32", "0.29", "0.26", "0.23", "0.20" } },
        { "-20", "-100", { "-20.00", "-28.00", "-36.00", "-44.00", "-52.00", "-60.00", "-68.00", "-76.00", "-84.00", "-92.00", "-100.00" } },
        { "7", "7", std::vector<std::string>(11, "7.00") }, // span 0: all alike
    };
    for (const Case& c : cases) {
        mdlViewProcess g;
        graphtest::setScale(g, 0, c.max, c.min);
        g.ComputeLayout(kClient);
        // The label position is set by hand because DrawScaleLabels is called here without going
        // through DrawChannelAxis.
        g.m_nLabelPos = 60;
        RecordingSurface s;
        g.DrawScaleLabels(s, 0, g.m_nVLineStep);
        EXPECT_EQ(textsOf(s.texts()), c.labels) << c.max << " " << c.min;
    }
}

TEST(GraphAxes, LongTextsAreDrawnWhole)
{
    mdlViewProcess g;
    std::memcpy(g.m_channels[0].szName, "ABCDEFGHIJ", 10);
    std::memcpy(g.m_channels[0].szUnit, "kg/cm2", 6);
    // A scale near the float limit is printed in full fixed notation rather than shortened: 3e38
    // gives 39 digits before the point.
    graphtest::setScale(g, 0, "3e38", "-3e38");
    g.ComputeLayout(kClient);
    RecordingSurface s;
    g.DrawChannelAxis(s, 0);
    const auto texts = s.texts();
    EXPECT_EQ(texts[0].text, "ABCDEFGHIJ[kg/cm2]");
    EXPECT_EQ(texts[1].text.size(), 42u); // 39 digits, point, two decimals
    EXPECT_EQ(texts[1].text.substr(0, 4), "3000");
    EXPECT_EQ(texts[1].text.substr(texts[1].text.size() - 3), ".00");
}

TEST(GraphTimeLabels, OneDayInTheThreeModes)
{
    Graph gr;
    dayGraph(gr);
    mdlViewProcess& g = gr.g;
    // The day of records spans exactly 1.0 in view units, so the 12 columns fall 2 hours apart,
    // which gives the expected times 00, 02, … 22 and 00 again.
    ASSERT_DOUBLE_EQ(g.m_dViewEnd - g.m_dViewStart, 1.0);
    g.ComputeLayout(kClient);

    std::vector<std::string> times, elapsed;
    for (int k = 0; k <= 12; ++k) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:00:00", (2 * k) % 24);
        times.push_back(buf);
    }
    auto run = [&](int mode) {
        g.m_nXAxisMode = mode;
        RecordingSurface s;
        g.DrawTimeLabels(s);
        const auto fills = s.fills();
        // Each call of DrawTimeLabels clears the band under the plot once, from (1,431) to the
        // window's bottom-right corner, before writing any label.
        EXPECT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].x1, 1);
        EXPECT_EQ(fills[0].y1, 431);
        EXPECT_EQ(fills[0].x2, 780);
        EXPECT_EQ(fills[0].y2, 490);
        return s.texts();
    };

    const auto dt = run(kAxisDateTime);
    // Date-time mode writes a time and a date at each of the 13 lines. The time is centred by half
    // its 8 characters of 4 pixels; the date sits 26 pixels left of the line, on a second row at y
    // = 445.
    ASSERT_EQ(dt.size(), 26u);
    for (int k = 0; k <= 12; ++k) {
        const Primitive& t = dt[2 * k];
        const Primitive& d = dt[2 * k + 1];
        EXPECT_EQ(t.text, times[k]);
        EXPECT_EQ(d.text, k < 12 ? "2010/01/11" : "2010/01/12");
        EXPECT_EQ(t.x1, 60 + 55 * k - 16); // 8 characters of 4 pixels, halved
        EXPECT_EQ(t.y1, 431);
        EXPECT_EQ(d.x1, 60 + 55 * k - 20 - 6);
        EXPECT_EQ(d.y1, 445);
        EXPECT_EQ(t.font, (vx::drawing::Font { "MS Sans Serif", 8 }));
        EXPECT_EQ(t.color, vx::drawing::kBlack);
    }

    const auto tm = run(kAxisTime);
    // Time and elapsed modes put a date under the first line only, so 13 times plus one date make
    // 14 texts.
    ASSERT_EQ(tm.size(), 14u);
    EXPECT_EQ(tm[0].text, "00:00:00");
    EXPECT_EQ(tm[1].text, "2010/01/11");
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(tm[k + 1].text, times[k]);

    const auto el = run(kAxisElapsed);
    ASSERT_EQ(el.size(), 14u);
    EXPECT_EQ(el[0].text, "00:00:00");
    EXPECT_EQ(el[1].text, "2010/01/11");
    // Elapsed time wraps at whole days, so the line at 24 hours reads 00:00:00 like the first one.
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(el[k + 1].text, times[k]) << "hours since the start, whole days not shown";

    // A range of zero length labels every line with its one instant.
    g.m_dViewEnd = g.m_dViewStart;
    const auto zero = run(kAxisDateTime);
    ASSERT_EQ(zero.size(), 26u);
    EXPECT_EQ(zero[24].text, "00:00:00");
    EXPECT_EQ(zero[25].text, "2010/01/11");
}

TEST(GraphPaint, FullViewOrderAndRequests)
{
    Graph gr;
    dayGraph(gr);
    mdlViewProcess& g = gr.g;
    g.m_bChannelVisible.fill(false);
    g.m_bChannelVisible[0] = true;
    g.m_nDrawRequest = kDrawFull;
    RecordingSurface s;
    const auto result = g.DrawGraph(s, kClient);
    EXPECT_TRUE(result.copy);
    EXPECT_TRUE(result.hideScrollBars);
    EXPECT_EQ(result.copyRect, kClient);
    // The band above the plot is cleared after the curve; the band below by the time labels.
    const auto fills = s.fills();
    // A full paint makes two fills: the band above the plot, from 0 to 30, cleared after the
    // curve, and the band below, cleared by the time labels.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ((Rect { fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2 }), (Rect { 0, 0, 780, 30 }));
    EXPECT_EQ((Rect { fills[1].x1, fills[1].y1, fills[1].x2, fills[1].y2 }), (Rect { 1, 431, 780, 490 }));
    // After the paint, channel 1's Y range is 100 at the top and 0 at the bottom.
    EXPECT_DOUBLE_EQ(g.m_dYTop[0], 100.0);
    EXPECT_DOUBLE_EQ(g.m_dYBottom[0], 0.0);

    // Request 39 goes back to level 0 and paints the same.
    g.m_nZoomLevel = 3;
    g.m_nDrawRequest = kDrawZoomReset;
    RecordingSurface s39;
    g.DrawGraph(s39, kClient);
    EXPECT_EQ(g.m_nZoomLevel, 0);
    // A reset paint sets the zoom level to 0 and produces as many primitives as the full paint,
    // since both draw the same view.
    EXPECT_EQ(s39.primitives().size(), s.primitives().size());

    // Request 0 (a multi-file load in progress) draws nothing and copies nothing.
    g.m_nDrawRequest = kDrawCursorsOnly;
    RecordingSurface s0;
    EXPECT_FALSE(g.DrawGraph(s0, kClient).copy);
    EXPECT_TRUE(s0.primitives().empty());
    EXPECT_EQ(g.m_nDrawRequest, kDrawCursorsOnly) << "the paint leaves the request as it is";

    // Without a file: white only.
    mdlViewProcess empty;
    RecordingSurface sn;
    // DrawNoData still asks for a copy and for hidden scroll bars, so the window is blanked even
    // though nothing is drawn.
    const auto nd = empty.DrawNoData(sn, kClient);
    EXPECT_TRUE(nd.copy);
    EXPECT_TRUE(nd.hideScrollBars);
    EXPECT_TRUE(sn.primitives().empty());
}

// ---------------------------------------------------------------------------------------
// Curves by the definition (every record drawn)

namespace {

// Holds a graph and a recording surface that is cleared on each draw. Callers can read other
// primitives, such as the line-point marks, from s after draw returns.
struct CurveCase {
    Graph gr;
    RecordingSurface s;

    std::vector<Primitive> draw(int type, bool eachRecord = true)
    {
        mdlViewProcess& g = gr.g;
        g.ComputeLayout(kClient);
        g.m_pens[0].type = type;
        s.clear();
        s.setPen(g.ChannelPen(0));
        // Pixels per scale unit for the default span of 100: 400 / 100 = 4, so a value of 50 lands
        // 200 above the bottom, at y = 230.
        const double f = g.m_nPlotHeight / 100.0;
        if (eachRecord)
            g.PlotFullCurveEachRecord(s, 0, { 60, 30 }, f, type);
        else
            g.PlotFullCurve(s, 0, { 60, 30 }, f, type);
        return s.lines();
    }
};

} // namespace

TEST(GraphCurve, FirstAtLeftEdgeLastAtRangeEndOnRightEdge)
{
    CurveCase c;
    // Six hours apart: 00:00 (50), 06:00 (100), 24:00 (0).
    ASSERT_TRUE(c.gr.load({ { 0, { 50 } }, { 6 * 3600, { 100 } }, { 86400, { 0 } } }));
    const auto lines = c.draw(0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x1, 60);
    EXPECT_EQ(lines[0].y1, 230);
    // The values map as 50 → y 230, 100 → y 30 and 0 → y 430, and the last record, at the range
    // end, lands on the right edge at 720.
    EXPECT_EQ(lines[0].x2, 60 + 164); // 6 h of 24 over 660 columns: 165 boundary, search gives 164
    EXPECT_EQ(lines[0].y2, 30);
    EXPECT_EQ(lines[1].x2, 720);
    EXPECT_EQ(lines[1].y2, 430);

    // Step line: down at the previous x, then across.
    const auto steps = c.draw(2);
    ASSERT_EQ(steps.size(), 4u);
    // Type 2 draws two segments per step: a vertical move to the new value at the previous x, then
    // a horizontal run. At 6 h that gives (60,30) to (224,30), then (224,430) to (720,430).
    EXPECT_EQ((std::array { steps[0].x2, steps[0].y2, steps[1].x2, steps[1].y2 }), (std::array { 60, 30, 224, 30 }));
    EXPECT_EQ((std::array { steps[2].x2, steps[2].y2, steps[3].x2, steps[3].y2 }), (std::array { 224, 430, 720, 430 }));

    // Any other graph type draws nothing.
    EXPECT_TRUE(c.draw(7, false).empty());
}

TEST(GraphCurve, TimeSteppingBackMovesThePen)
{
    // Column 82 covers about 10734 s .. 10865 s: the step back stays inside it.
    CurveCase c;
    // 10860 s and 10810 s both fall in column 82, which runs from 82·86400/660 ≈ 10735 s to ≈
    // 10865 s, so the backward step keeps the search inside the current column.
    ASSERT_TRUE(c.gr.load({ { 0, { 10 } }, { 7200, { 20 } }, { 10860, { 30 } }, { 10810, { 40 } }, { 21600, { 50 } }, { 86400, { 60 } } }));
    for (bool each : { true, false }) {
        const auto lines = c.draw(0, each);
        ASSERT_EQ(lines.size(), 4u) << each;
        EXPECT_EQ(lines[1].x2, 60 + 82) << each;
        EXPECT_EQ(lines[2].x1, 60 + 82) << "the pen moved without drawing";
        // Value 40 maps to 430 − 4·40 = 270: the pen jumped to the back-stepped record, and the
        // next line starts there.
        EXPECT_EQ(lines[2].y1, 430 - 160) << each;
        EXPECT_EQ(lines[3].x2, 720) << each;
    }
    // A step back before the column searched from: the record finds no column and is
    // skipped; the next record is joined to the last one placed.
    CurveCase skip;
    // Here the record at 3600 s lies in a column before the one being searched from, so it is
    // dropped. The line after it joins value 30 (y 310) to value 50 (y 230).
    ASSERT_TRUE(skip.gr.load({ { 0, { 10 } }, { 7200, { 20 } }, { 10860, { 30 } }, { 3600, { 40 } }, { 21600, { 50 } }, { 86400, { 60 } } }));
    for (bool each : { true, false }) {
        const auto lines = skip.draw(0, each);
        ASSERT_EQ(lines.size(), 4u) << each;
        EXPECT_EQ(lines[2].x1, 60 + 82) << each;
        EXPECT_EQ(lines[2].y1, 430 - 120) << each;
        EXPECT_EQ(lines[2].y2, 430 - 200) << each;
    }
}

TEST(GraphCurve, LinePointMarksEveryTenthPlacedRecord)
{
    CurveCase c;
    std::vector<std::pair<long long, std::vector<float>>> recs;
    for (int k = 0; k < 26; ++k)
        recs.push_back({ k * 3000LL, { static_cast<float>(k) } });
    // 26 records every 3000 s end at 75000 s; the view is widened to a full day so their x
    // positions follow 660/86400 columns per second.
    ASSERT_TRUE(c.gr.load(recs));
    c.gr.g.m_dViewEnd = c.gr.g.m_dViewStart + 1.0; // one day, the records end before it
    c.draw(1, false);
    const auto marks = c.s.ellipses();
    ASSERT_EQ(marks.size(), 2u);
    const double colsPerSecond = 660.0 / 86400.0;
    // Marks are 6-pixel ellipses centred on the record: record 10 at 30000 s lands near 60 +
    // 229.2. The first record, at 0 s, gets no mark.
    EXPECT_NEAR(marks[0].x1 + 3, 60 + 30000 * colsPerSecond, 1.0); // record 10
    EXPECT_NEAR(marks[1].x1 + 3, 60 + 60000 * colsPerSecond, 1.0); // record 20
    EXPECT_EQ(marks[0].x2 - marks[0].x1, 6);
    EXPECT_EQ(marks[0].color, vx::drawing::kBlack);
}

TEST(GraphCurve, WildValuesAndScalesStayInsideTheCoordinateBand)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CurveCase c;
    // Values at the float limits, infinities and a NaN, drawn with types 0, 1 and 2 through both
    // paths. Every line endpoint must stay within kCoordinateLimit.
    ASSERT_TRUE(c.gr.load({ { 0, { 3e38f } }, { 600, { -3e38f } }, { 1200, { inf } }, { 1800, { -inf } }, { 2400, { nan } }, { 3000, { 50 } } }));
    for (int type : { 0, 1, 2 }) {
        for (bool each : { true, false }) {
            const auto lines = c.draw(type, each);
            EXPECT_FALSE(lines.empty());
            for (const Primitive& p : lines)
                for (int v : { p.x1, p.y1, p.x2, p.y2 })
                    EXPECT_LE(std::abs(v), vx::drawing::kCoordinateLimit);
        }
    }
    // Scales of no span, and texts that are no numbers, draw no curve and do not fail.
    mdlViewProcess& g = c.gr.g;
    // A zero span, a non-numeric text, the double's limits and a NaN top each give a degenerate or
    // infinite scale factor. The full channel curve must still keep its coordinates in the band.
    for (auto [max, min] : { std::pair { "5", "5" }, std::pair { "x", "" }, std::pair { "1e308", "-1e308" }, std::pair { "nan", "0" } }) {
        graphtest::setScale(g, 0, max, min);
        g.ComputeLayout(kClient);
        RecordingSurface s;
        g.DrawFullChannelCurve(s, 0);
        for (const Primitive& p : s.lines())
            for (int v : { p.x1, p.y1, p.x2, p.y2 })
                EXPECT_LE(std::abs(v), vx::drawing::kCoordinateLimit);
    }
    graphtest::setScale(g, 0, "5", "5");
    RecordingSurface flat;
    g.DrawFullChannelCurve(flat, 0);
    EXPECT_TRUE(flat.lines().empty());
}

TEST(GraphCurve, OneRecordFileAndZeroLengthRange)
{
    CurveCase c;
    ASSERT_TRUE(c.gr.load({ { 100, { 40 } } }));
    // With one record the view start equals the view end, so neither curve path draws a line; the
    // whole paint still draws the axis and time texts.
    EXPECT_DOUBLE_EQ(c.gr.g.m_dViewStart, c.gr.g.m_dViewEnd);
    EXPECT_TRUE(c.draw(0).empty());
    EXPECT_TRUE(c.draw(0, false).empty());
    c.gr.g.m_nDrawRequest = kDrawFull;
    RecordingSurface s;
    c.gr.g.DrawGraph(s, kClient); // the whole paint of a one-record file
    EXPECT_FALSE(s.texts().empty());

    // Every record at one instant: the curve runs from the left edge to the right edge at
    // the first record at the range end.
    CurveCase same;
    ASSERT_TRUE(same.gr.load({ { 100, { 40 } }, { 100, { 60 } }, { 100, { 80 } } }));
    const auto lines = same.draw(0, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 60);
    EXPECT_EQ(lines[0].x2, 720);
    // Three records at one instant: PlotFullCurve gives a single line from the left edge to the
    // right edge. It ends at y = 190, value 60 × 4 = 240 pixels above the bottom.
    EXPECT_EQ(lines[0].y2, 430 - 240);
}

TEST(GraphCurve, PenRuleTakesColourWidthAndStyle)
{
    mdlViewProcess g;
    g.m_crChannel[4] = 0x112233; // red 0x11, green 0x22, blue 0x33
    g.m_pens[4] = { 3, 0, 2 };
    // ChannelPen converts the stored colour and pen settings into a drawing pen. As a side effect
    // it leaves the split colour components in m_nRed, m_nGreen and m_nBlue, which is checked
    // below.
    const auto pen = g.ChannelPen(4);
    EXPECT_EQ(pen.color, (Color { 0x11, 0x22, 0x33 }));
    EXPECT_EQ(pen.width, 3);
    EXPECT_EQ(pen.style, PenStyle::Dot);
    EXPECT_EQ(g.m_nRed, 0x11);
    EXPECT_EQ(g.m_nGreen, 0x22);
    EXPECT_EQ(g.m_nBlue, 0x33);
}

namespace {
// A numpunct facet with a comma as the decimal point and dot thousands separators in groups of
// three. Installed globally, it would change the output of locale-aware number formatting.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(GraphAxes, LabelsKeepTheDecimalPointUnderAUserLocaleWithAComma)
{
    // std::locale::global returns the locale it replaces; the locale owns the new facet. The
    // previous locale is restored right after drawing, so the assertions and later tests run under
    // it again.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    mdlViewProcess g;
    graphtest::setScale(g, 0, "1234.5", "0.25");
    g.ComputeLayout(kClient);
    g.m_nLabelPos = 60;
    RecordingSurface s;
    g.DrawScaleLabels(s, 0, g.m_nVLineStep);
    std::locale::global(previous);
    const auto texts = textsOf(s.texts());
    // The labels keep a point as the decimal separator and show no grouping: the top is 1234.50,
    // and the bottom, 0.25, follows after ten steps of 123.425.
    EXPECT_EQ(texts.front(), "1234.50");
    EXPECT_EQ(texts.back(), "0.25");
}
