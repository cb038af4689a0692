// The graph drawn for paper, checked as the primitives it is made of: the print plot's
// geometry, axes and labels, whole and paged mode, the page window moving from page to
// page, and black-and-white printing.
#include "platform/drawing/RecordingSurface.h"
#include "viewer/engine/ViewProcess.h"

#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vx::viewer;
using graphtest::Graph;
using vx::drawing::Color;
using vx::drawing::Primitive;
using vx::drawing::RecordingSurface;

namespace {

constexpr double kDay = 40189.0; // 2010/01/11 as an OLE date
constexpr double kHour = 1.0 / 24;
constexpr int W = 1000, H = 600; // cw 73, rh 48, Wp 876
const Color kRed { 255, 0, 0 }, kBlue { 0, 0, 255 };

// Title widths of 10 pixels a character, so a 6-character title is 60 pixels wide.
struct TenPixelSurface : RecordingSurface {
    vx::drawing::Size textExtent(std::string_view t) const override { return { static_cast<int>(t.size()) * 10, 16 }; }
};

struct Print : ::testing::Test {
    Graph graph;
    mdlViewProcess& g = graph.g;

    // Records every `step` seconds from 0 to `last`, all channels rising 0..100; channel 0
    // visible, its curve red and its axis blue.
    void load(long long step, long long last)
    {
        std::vector<std::pair<long long, std::vector<float>>> recs;
        for (long long s = 0; s <= last; s += step)
            recs.push_back({ s, std::vector<float>(12, static_cast<float>(100.0 * s / last)) });
        ASSERT_TRUE(graph.load(recs));
        g.m_bChannelVisible.fill(false);
        g.m_bChannelVisible[0] = true;
        g.m_drawInfo[0].color = 0x0000FF;
        RecordingSurface screen;
        g.DrawGraph(screen, { 0, 0, 780, 490 }); // builds the zoom stack
        ASSERT_TRUE(g.HasZoomStack());
    }
    // The display window of the current level, as a zoom would leave it.
    void display(double from, double to)
    {
        g.m_nActiveZoomMode = kZoomModeX;
        ZoomLevel& z = g.Level(0);
        z.dDispStart = from;
        z.dDispEnd = to;
    }
    static std::vector<Primitive> curve(const RecordingSurface& s)
    {
        std::vector<Primitive> out;
        for (const Primitive& p : s.lines())
            if (p.pen.color == kRed)
                out.push_back(p);
        return out;
    }
};

TEST_F(Print, GeometryOfA1000By600PictureAndItsMarginClearing)
{
    load(600, 86400);
    RecordingSurface s;
    mdlViewProcess::PrintJob job;
    g.RenderPrintGraph(s, job, W, H);
    const auto geo = g.PrintLayout(W, H, { 60, 60, 60, 60 });
    EXPECT_EQ(geo.cw, 73);
    EXPECT_EQ(geo.rh, 48);
    EXPECT_EQ(geo.L + 12 * geo.cw, 936);
    EXPECT_EQ(geo.T + 10 * geo.rh, 540);
    EXPECT_EQ(job.maxPage, 1);
    EXPECT_EQ(g.m_nPrintPageIndex, 0);
    // Grid: 13 column lines 60 .. 936 (the remainder up to 940 has none), rows 60 .. 540.
    const auto lines = s.lines();
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(lines[i].x1, 60 + 73 * i);
        EXPECT_EQ(lines[i].y1, 60);
        EXPECT_EQ(lines[i].y2, 540);
    }
    EXPECT_EQ(lines[13].x1, 60);
    EXPECT_EQ(lines[13].x2, 940);
    // The four margin bands after the curve, the plot's edge lines left standing.
    const auto fills = s.fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ((std::array { fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2 }), (std::array { 60, 0, 939, 60 }));
    EXPECT_EQ((std::array { fills[1].x1, fills[1].y1, fills[1].x2, fills[1].y2 }), (std::array { 0, 541, 1000, 600 }));
    EXPECT_EQ((std::array { fills[2].x1, fills[2].y1, fills[2].x2, fills[2].y2 }), (std::array { 0, 0, 60, 600 }));
    EXPECT_EQ((std::array { fills[3].x1, fills[3].y1, fills[3].x2, fills[3].y2 }), (std::array { 937, 0, 1000, 600 }));
    // The curve spans the plot: record 0 at the left edge, the last at column Wp.
    const auto c = curve(s);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front().x1, 60);
    EXPECT_EQ(c.front().y1, 540);
    EXPECT_EQ(c.back().x2, 60 + 875);
    EXPECT_EQ(c.back().y2, 60);
    // Time labels use the face's usual height below 1024 pixels, under the plot.
    for (const Primitive& t : s.texts())
        if (t.text == "00:00:00") {
            EXPECT_EQ(t.y1, 540 + 10);
        }
}

TEST_F(Print, TitleAndScaleLabelsOfAChannel)
{
    load(600, 86400);
    std::snprintf(g.m_channels[0].szName, sizeof g.m_channels[0].szName, "Temp");
    std::snprintf(g.m_channels[0].szUnit, sizeof g.m_channels[0].szUnit, "C");
    g.Level(0).dTop[0] = 100;
    g.Level(0).dBottom[0] = -50;
    TenPixelSurface s;
    const auto geo = g.PrintLayout(W, H, { 60, 60, 60, 60 });
    g.PrintChannelAxis(s, geo, 0);
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0].text, "Temp[C]"); // 70 pixels: 60 + 70/6 - 70
    EXPECT_EQ(texts[0].x1, 60 + 11 - 70);
    EXPECT_EQ(texts[0].y1, 20);
    EXPECT_EQ(texts[0].font.pixelHeight, 18);
    // A title 60 pixels wide on the axis at 60 starts at 10.
    std::snprintf(g.m_channels[0].szUnit, sizeof g.m_channels[0].szUnit, "%s", "");
    TenPixelSurface s3;
    g.PrintChannelTitle(s3, geo, 0);
    EXPECT_EQ(s3.texts()[0].text, "Temp[]");
    EXPECT_EQ(s3.texts()[0].x1, 10);
    const char* want[] = { "100.00", "85.00", "70.00", "55.00", "40.00", "25.00",
                           "10.00",  "-5.00", "-20.00", "-35.00", "-50.00" };
    for (int i = 0; i < 11; ++i) {
        const Primitive& t = texts[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(t.text, want[i]);
        EXPECT_EQ(t.y1, 60 + 48 * i - 14);
        EXPECT_EQ(t.x1 + static_cast<int>(t.text.size()) * 10, 60) << "right end at the axis";
        EXPECT_EQ(t.color, kBlue);
        EXPECT_EQ(t.font.pixelHeight, 16);
    }
    // Ticks a tenth of a column long, then the axis line stopping 5 above the bottom.
    const auto lines = s.lines();
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0].x2 - lines[0].x1, 7);
    EXPECT_EQ(lines[30].y1, 60);
    EXPECT_EQ(lines[30].y2, 535);
    EXPECT_EQ(lines[30].pen.color, kBlue);
}

TEST_F(Print, AxesStandOnTheColumnLinesOfTheirRank)
{
    load(600, 86400);
    g.m_bChannelVisible.fill(false);
    for (int c : { 2, 5, 9 })
        g.m_bChannelVisible[c] = true;
    RecordingSurface s;
    const auto geo = g.PrintLayout(W, H, { 60, 60, 60, 60 });
    int rank = 0;
    for (int c : { 2, 5, 9 }) {
        s.clear();
        g.PrintAxisLine(s, geo, c);
        ASSERT_EQ(s.lines().size(), 1u);
        EXPECT_EQ(s.lines()[0].x1, 60 + 73 * rank++);
    }
}

TEST_F(Print, BlackAndWhiteWholePageIsAllBlackPagedKeepsCurveColours)
{
    load(600, 86400);
    g.m_pens[0].type = 1; // markers too
    g.m_bBlackWhitePrint = true;
    RecordingSurface whole;
    mdlViewProcess::PrintJob job;
    g.RenderPrintGraph(whole, job, W, H);
    ASSERT_FALSE(whole.ellipses().empty());
    // Markers of radius 2 on every tenth record drawn to: 10, 20, ... 140 (record 0 is where
    // the curve starts).
    EXPECT_EQ(whole.ellipses().size(), 14u);
    for (const Primitive& e : whole.ellipses()) {
        EXPECT_EQ(e.x2 - e.x1, 4);
        EXPECT_EQ(e.y2 - e.y1, 4);
    }
    for (const Primitive& p : whole.primitives()) {
        if (p.kind == Primitive::FillRect)
            EXPECT_EQ(p.color, vx::drawing::kWhite);
        else if (p.kind == Primitive::Text)
            EXPECT_EQ(p.color, vx::drawing::kBlack) << p.text;
        else
            EXPECT_EQ(p.pen.color, vx::drawing::kBlack);
    }
    display(kDay + 6 * kHour, kDay + 12 * kHour);
    RecordingSurface paged;
    g.RenderPrintGraph(paged, job, W, H);
    EXPECT_FALSE(curve(paged).empty()) << "the curve keeps its colour";
    for (const Primitive& p : paged.texts())
        EXPECT_EQ(p.color, vx::drawing::kBlack) << p.text;
    for (const Primitive& p : paged.lines())
        EXPECT_TRUE(p.pen.color == vx::drawing::kBlack || p.pen.color == kRed);
}

// Data of 11 hours, display 3 hours from 4 hours after the start: five pages, the first a
// right-aligned hour, the last an hour ending at the data end.
TEST_F(Print, ElevenHourDataPrintsFivePagesOfThreeHours)
{
    load(60, 11 * 3600);
    display(kDay + 4 * kHour, kDay + 7 * kHour);
    EXPECT_EQ(g.GetCurrentPrintPage(), 3);
    struct Want {
        double start, end;
        int firstX, lastX;
    };
    // Wp 876: an hour is 292 columns.
    const Want want[] = {
        { 0, 1, 60 + 584, 60 + 876 }, { 1, 4, 60, 60 + 876 }, { 4, 7, 60, 60 + 876 },
        { 7, 10, 60, 60 + 876 },      { 10, 11, 60, 60 + 292 },
    };
    mdlViewProcess::PrintJob job;
    for (int p = 1; p <= 5; ++p) {
        job.currentPage = p;
        RecordingSurface s;
        g.RenderPrintGraph(s, job, W, H);
        EXPECT_EQ(job.maxPage, 5);
        EXPECT_EQ(g.m_nPrintPageCount, 5);
        EXPECT_EQ(g.m_nPrintPageIndex, p);
        const Want& w = want[p - 1];
        EXPECT_NEAR((g.m_dPrintPageStart - kDay) / kHour, w.start, 1e-6) << p;
        EXPECT_NEAR((g.m_dPrintPageEnd - kDay) / kHour, w.end, 1e-6) << p;
        const auto c = curve(s);
        ASSERT_FALSE(c.empty()) << p;
        int lo = 100000, hi = -1;
        for (const Primitive& l : c) {
            lo = std::min({ lo, l.x1, l.x2 });
            if (l.x2 <= 936)
                hi = std::max(hi, l.x2);
        }
        EXPECT_GE(lo, p == 1 ? w.firstX : 0) << p; // page 1 starts right of the empty part
        EXPECT_NEAR(hi, w.lastX, 1) << p;
        // Date-and-time labels: the first at the page's first column with a time.
        std::vector<std::string> times;
        for (const Primitive& t : s.texts())
            if (t.y1 == 540 + 10)
                times.push_back(t.text);
        ASSERT_FALSE(times.empty()) << p;
        const char* first[] = { "00:00:00", "01:00:00", "04:00:00", "07:00:00", "10:00:00" };
        EXPECT_EQ(times.front(), first[p - 1]) << p;
        if (p == 1) {
            EXPECT_EQ(times.size(), 5u) << "labels at 584, 657, 730, 803, 876";
        }
        if (p == 5) {
            EXPECT_EQ(times.size(), 5u) << "labels up to column 292";
        }
    }
    // Back from page 3 to page 2 and on to page 1.
    for (int p : { 3, 2, 1 }) {
        job.currentPage = p;
        RecordingSurface s;
        g.RenderPrintGraph(s, job, W, H);
    }
    EXPECT_NEAR((g.m_dPrintPageStart - kDay) / kHour, 0, 1e-6);
    EXPECT_NEAR((g.m_dPrintPageEnd - kDay) / kHour, 1, 1e-6);
    // A page reached by a jump shows its own piece of time, not its neighbour's.
    g.m_nPrintPageIndex = 0;
    job.currentPage = 5;
    RecordingSurface s;
    g.RenderPrintGraph(s, job, W, H);
    EXPECT_NEAR((g.m_dPrintPageStart - kDay) / kHour, 10, 1e-6);
    EXPECT_NEAR((g.m_dPrintPageEnd - kDay) / kHour, 11, 1e-6);
}

// A file of 10:00 to 11:00 zoomed to a quarter of an hour prints four pages; the last is
// a full page and carries all thirteen labels, each on its whole second.
TEST_F(Print, FullLastPageCarriesAllItsLabelsOnWholeSeconds)
{
    std::vector<std::pair<long long, std::vector<float>>> recs;
    for (long long s = 10 * 3600; s <= 11 * 3600; s += 10)
        recs.push_back({ s, std::vector<float>(12, static_cast<float>(s % 100)) });
    ASSERT_TRUE(graph.load(recs));
    g.m_bChannelVisible.fill(false);
    g.m_bChannelVisible[0] = true;
    RecordingSurface screen;
    g.DrawGraph(screen, { 0, 0, 780, 490 });
    ASSERT_TRUE(g.HasZoomStack());
    display(kDay + 10 * kHour, kDay + 10.25 * kHour);
    for (const int mode : { kAxisDateTime, kAxisElapsed }) {
        g.m_nXAxisMode = mode;
        mdlViewProcess::PrintJob job;
        std::vector<std::string> times;
        for (int p = 1; p <= 4; ++p) {
            job.currentPage = p;
            RecordingSurface s;
            g.RenderPrintGraph(s, job, W, H);
            times.clear();
            for (const Primitive& t : s.texts())
                if (t.y1 == 540 + 10)
                    times.push_back(t.text);
        }
        ASSERT_EQ(job.maxPage, 4);
        std::vector<std::string> want;
        for (int k = 0; k <= 12; ++k) {
            const int s = 45 * 60 + 75 * k; // from 10:45:00 every 75 seconds
            char text[16];
            if (mode == kAxisDateTime)
                std::snprintf(text, sizeof text, "%02d:%02d:%02d", 10 + s / 3600, s / 60 % 60, s % 60);
            else // the time since the data start at 10:00
                std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
            want.push_back(text);
        }
        if (mode == kAxisElapsed)
            want[0] = "10:45:00"; // the reference label shows its own time
        EXPECT_EQ(times, want) << mode;
    }
}

TEST_F(Print, TimeLabelsByAxisMode)
{
    load(600, 86400);
    struct Case {
        int mode;
        int dates;
        const char* second; // text of the second label
    };
    for (const Case c : { Case { kAxisDateTime, 13, "02:00:00" }, Case { kAxisTime, 1, "02:00:00" },
                          Case { kAxisElapsed, 1, "02:00:00" }, Case { 99, 0, nullptr } }) {
        g.m_nXAxisMode = c.mode;
        RecordingSurface s;
        mdlViewProcess::PrintJob job;
        g.RenderPrintGraph(s, job, W, H);
        int dates = 0;
        std::vector<std::string> times;
        for (const Primitive& t : s.texts()) {
            if (t.y1 == 540 + 30) {
                ++dates;
                EXPECT_EQ(t.text.size(), 10u);
            }
            if (t.y1 == 540 + 10)
                times.push_back(t.text);
        }
        EXPECT_EQ(dates, c.dates) << c.mode;
        if (c.second) {
            ASSERT_EQ(times.size(), 13u);
            EXPECT_EQ(times[1], c.second) << c.mode;
        } else {
            EXPECT_TRUE(times.empty());
        }
    }
}

TEST_F(Print, ZoomLevelZeroPagedIsOnePageAndNoVisibleChannelKeepsTheMargins)
{
    load(600, 86400);
    g.m_nActiveZoomMode = kZoomModeXY;
    mdlViewProcess::PrintJob job;
    RecordingSurface s;
    g.RenderPrintGraph(s, job, W, H);
    EXPECT_EQ(job.maxPage, 1);
    EXPECT_EQ(g.GetCurrentPrintPage(), 1);
    EXPECT_EQ(curve(s).back().x2, 60 + 875);
    g.m_bChannelVisible.fill(false);
    RecordingSurface none;
    g.RenderPrintGraph(none, job, W, H);
    EXPECT_TRUE(none.fills().empty());
    EXPECT_TRUE(curve(none).empty());
    // A picture smaller than its margins draws no grid and does not hang.
    RecordingSurface tiny;
    g.RenderPrintGraph(tiny, job, 100, 100);
    EXPECT_TRUE(tiny.lines().empty());
}

} // namespace
