// The trend logic without widgets: the y rule, sampling, scrolling, time labels, the
// buffer drop at the full count, redraws and the alarm-mark list, watched through a canvas
// that records what it is asked to draw.
#include "monitor/views/trend/TrendLogic.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vx::monitor;

namespace {

struct Line {
    int x1, y1, x2, y2;
    std::uint32_t colour;
    bool operator==(const Line&) const = default;
};

struct Text {
    int x, y;
    QString text;
    std::uint32_t colour;
};

class RecordingCanvas : public TrendCanvas {
public:
    std::vector<Line> lines; // drawn since the last clear
    std::vector<Text> texts;
    int clears = 0;
    int left = 0;
    std::vector<bool> backgrounds;
    std::array<int, kMaxChannels> marker {};
    std::array<QString, kTrendTimeLabels> labels;

    void setBackground(bool white) override { backgrounds.push_back(white); }
    void clear() override
    {
        ++clears;
        lines.clear();
        texts.clear();
    }
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour) override { lines.push_back({ x1, y1, x2, y2, colour }); }
    void text(int x, int y, const QString& t, std::uint32_t colour) override { texts.push_back({ x, y, t, colour }); }
    void setSurfaceLeft(int l) override { left = l; }
    void moveMarker(int channel, int y) override { marker[channel] = y; }
    void setTimeLabels(const std::array<QString, kTrendTimeLabels>& c) override { labels = c; }

    std::vector<Line> linesIn(std::uint32_t colour) const
    {
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.colour == colour)
                out.push_back(l);
        return out;
    }
};

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

class TrendLogicTest : public ::testing::Test {
protected:
    Globals g;
    RecordingCanvas canvas;

    TrendTick tickFor(int channels, double value)
    {
        TrendTick t;
        for (int ch = 0; ch < channels; ++ch) {
            t.channels[ch] = { 100.0f, 0.0f, ch == 0 ? kRed : kBlue, false };
            t.value[ch] = value;
        }
        t.clock = QStringLiteral("12:00:00");
        return t;
    }

    void run(TrendLogic& logic, int ticks, const std::function<void(int, TrendTick&)>& edit = {})
    {
        for (int i = 0; i < ticks; ++i) {
            TrendTick t = tickFor(logic.member().channels, i % 100);
            t.clock = QString::asprintf("T%d", g.gTrendIdx);
            if (edit)
                edit(i, t);
            logic.addTrendPoint(t, canvas);
        }
    }
};

} // namespace

TEST(TrendY, MapsTheScaleOntoTheSurfaceAndHoldsExtremes)
{
    const int h = kTrendSurfaceHeight;
    const struct {
        double v, max, min;
        std::int32_t y;
    } cases[] = {
        { 0, 100, 0, h },
        { 100, 100, 0, 0 },
        { 50, 100, 0, 3608 },           // 3607.5: halves go to even
        { 150, 100, 0, -3608 },         // above max: above the top edge, not clipped
        { -1000, 100, 0, 5 * h },       // 79365 is beyond the hold
        { -1000, 0.001, 0, 5 * h },     // would be about 7.2e9: far outside 32 bits
        { 1e30, 0.001, 0, -4 * h },
        { std::numeric_limits<double>::infinity(), 1, 0, -4 * h },
        { std::numeric_limits<double>::quiet_NaN(), 1, 0, 5 * h },
        { 1370.0, 1370.0, -200.0, 0 },
        { 585.0, 1370.0, -200.0, 3608 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(trendY(c.v, c.max, c.min), c.y) << c.v << " on " << c.min << ".." << c.max;
}

TEST(TrendMembers, TableOfTheFourWindows)
{
    EXPECT_EQ(trendMemberFor(3), nullptr);
    EXPECT_EQ(trendMemberFor(8), nullptr);
    const struct {
        int n, step, full, kept, right;
    } rows[] = { { 2, 19, 840, 720, 701 }, { 4, 17, 840, 720, 685 }, { 6, 15, 840, 720, 665 }, { 12, 15, 720, 600, 617 } };
    for (const auto& r : rows) {
        const TrendMember* m = trendMemberFor(r.n);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->step, r.step);
        EXPECT_EQ(m->fullCount, r.full);
        EXPECT_EQ(m->keptCount, r.kept);
        EXPECT_EQ(m->rightCol, r.right);
        EXPECT_EQ(m->division, 120 * r.step);
    }
}

TEST_F(TrendLogicTest, OpeningResetsTheTrendButNotOtherChannels)
{
    g.gChTrendOn.fill(false);
    g.gTrendIdx = 300;
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(true);
    EXPECT_EQ(g.gTrendIdx, 0);
    for (int ch = 0; ch < 12; ++ch)
        EXPECT_EQ(g.gChTrendOn[ch], ch < 6) << ch;
    EXPECT_EQ(logic.rightCol(), 665);
    EXPECT_TRUE(logic.markAlarms());
    EXPECT_EQ(g.gTrendBuf.size(), std::size_t(12) * kTrendSamples);
}

TEST_F(TrendLogicTest, FirstTickStoresDrawsNothingAndStampsTheTime)
{
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(false);
    TrendTick t = tickFor(6, 25.0);
    t.channels[2].error = true;
    t.clock = "09:15:30";
    logic.addTrendPoint(t, canvas);

    EXPECT_EQ(g.gTrendIdx, 1);
    EXPECT_FLOAT_EQ(logic.sample(0, 0), 25.0f);
    EXPECT_FLOAT_EQ(logic.sample(2, 0), kTrendInvalid);
    EXPECT_EQ(logic.curVal(2), -1000.0);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_EQ(canvas.clears, 0); // the redraw of an empty trend returns at once
    EXPECT_EQ(canvas.labels, (std::array<QString, 6> { "", "", "", "", "", "09:15:30" }));
    EXPECT_EQ(canvas.left, -15);
    EXPECT_EQ(canvas.marker[0], trendY(25, 100, 0));
}

TEST_F(TrendLogicTest, LiveSegmentsScrollAndStandAtTheRightColumn)
{
    TrendLogic logic(*trendMemberFor(4), g);
    logic.open(false);
    run(logic, 5); // values 0..4, step 17, right column 685
    // The fifth sample (index 4) is drawn from column 685 + 4 to 685 + 5.
    const Line expected { (685 + 4) * 17, trendY(3, 100, 0), (685 + 5) * 17, trendY(4, 100, 0), kRed };
    EXPECT_EQ(canvas.linesIn(kRed).back(), expected);
    EXPECT_EQ(canvas.linesIn(kRed).size(), 4u);
    EXPECT_EQ(canvas.left, -5 * 17);
    // On screen every new point stands at (right column + 1) steps.
    EXPECT_EQ(expected.x2 + (-4 * 17), (685 + 1) * 17);
}

TEST_F(TrendLogicTest, TimeLabelEveryDivisionAndRedrawAtTheBoundary)
{
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(false);
    run(logic, 120);
    EXPECT_EQ(canvas.clears, 0);
    EXPECT_EQ(canvas.labels[5], "T0");
    EXPECT_EQ(canvas.left, -120 * 15);
    run(logic, 1); // index 120: boundary
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(canvas.labels[4], "T0");
    EXPECT_EQ(canvas.labels[5], "T120");
    EXPECT_EQ(canvas.left, -15);
    // The redraw covers samples 0..119 from base 665 - 120 and leaves the newest segment off.
    const auto red = canvas.linesIn(kRed);
    ASSERT_EQ(red.size(), 119u);
    EXPECT_EQ(red.front().x1, (665 - 120) * 15);
    EXPECT_EQ(red.back().x2, (665 - 120 + 119) * 15);
    // The next tick continues two steps right of the last redrawn sample.
    run(logic, 1);
    EXPECT_EQ(canvas.linesIn(kRed).back().x1, (665 + 1) * 15);
    EXPECT_EQ(canvas.linesIn(kRed).back().x1 - red.back().x2, 2 * 15);
}

TEST_F(TrendLogicTest, FullBufferDropsTheOldestDivision)
{
    const struct {
        int channels, full, kept;
    } members[] = { { 6, 840, 720 }, { 12, 720, 600 }, { 2, 840, 720 } };
    for (const auto& m : members) {
        Globals gm;
        RecordingCanvas c;
        TrendLogic logic(*trendMemberFor(m.channels), gm);
        logic.open(false);
        for (int i = 0; i < m.full; ++i) {
            TrendTick t = tickFor(m.channels, i);
            logic.addTrendPoint(t, c);
        }
        EXPECT_EQ(gm.gTrendIdx, m.full);
        EXPECT_FLOAT_EQ(logic.sample(m.channels - 1, m.full - 1), float(m.full - 1));
        TrendTick t = tickFor(m.channels, 5000);
        logic.addTrendPoint(t, c); // stored at the full count, then dropped
        EXPECT_EQ(gm.gTrendIdx, m.kept + 1) << m.channels;
        for (int ch = 0; ch < m.channels; ++ch) {
            EXPECT_FLOAT_EQ(logic.sample(ch, 0), 120.0f);
            EXPECT_FLOAT_EQ(logic.sample(ch, m.kept - 1), float(m.full - 1));
            EXPECT_FLOAT_EQ(logic.sample(ch, m.kept), 5000.0f);
        }
        // Redrawn from index 0 at base right column - kept.
        const int base = logic.rightCol() - m.kept;
        EXPECT_EQ(c.linesIn(kRed).front().x1, base * logic.member().step);
        EXPECT_EQ(c.linesIn(kRed).size(), std::size_t(m.kept - 1));
        // From then on the drop repeats at every boundary.
        for (int i = 0; i < 119; ++i) {
            TrendTick t2 = tickFor(m.channels, 1);
            logic.addTrendPoint(t2, c);
        }
        EXPECT_EQ(gm.gTrendIdx, m.full);
        TrendTick t3 = tickFor(m.channels, 7);
        logic.addTrendPoint(t3, c);
        EXPECT_EQ(gm.gTrendIdx, m.kept + 1);
        EXPECT_FLOAT_EQ(logic.sample(0, m.kept), 7.0f);

        // Between boundaries a full buffer costs one segment per channel and a move.
        const int clears = c.clears;
        c.lines.clear();
        TrendTick t4 = tickFor(m.channels, 8);
        logic.addTrendPoint(t4, c);
        EXPECT_EQ(c.clears, clears);
        EXPECT_EQ(c.lines.size(), std::size_t(m.channels));
        EXPECT_EQ(c.left, -2 * logic.member().step);
    }
}

TEST_F(TrendLogicTest, InvalidSamplesAreDrawnLiveButLeftOutOfARedraw)
{
    TrendLogic logic(*trendMemberFor(2), g);
    logic.open(false);
    run(logic, 10, [](int i, TrendTick& t) {
        t.channels[0].error = i == 5;
        t.channels[1].max = t.channels[1].min = 50.0f; // no range
    });
    // The live segment heads for the invalid value, held at five heights.
    const auto red = canvas.linesIn(kRed);
    EXPECT_EQ(red[4].y2, 5 * kTrendSurfaceHeight);
    EXPECT_EQ(red[5].y1, 5 * kTrendSurfaceHeight);
    // A channel without range draws nothing live and leaves its marker.
    EXPECT_TRUE(canvas.linesIn(kBlue).empty());
    EXPECT_EQ(canvas.marker[1], 0);

    TrendChannels chans = tickFor(2, 0).channels;
    chans[1].max = chans[1].min = 50.0f;
    logic.redrawTrend(chans, canvas);
    EXPECT_EQ(canvas.linesIn(kRed).size(), 9u - 2u); // the two segments touching sample 5 go
    const auto blue = canvas.linesIn(kBlue);
    ASSERT_EQ(blue.size(), 9u);
    for (const Line& l : blue)
        EXPECT_TRUE(l.y1 == 0 && l.y2 == 0); // along the top edge

    // A channel flagged in error at the time of a redraw is left out whole; so is one
    // switched off.
    chans[0].error = true;
    g.gChTrendOn[1] = false;
    logic.redrawTrend(chans, canvas);
    EXPECT_TRUE(canvas.lines.empty());
}

TEST_F(TrendLogicTest, BackgroundChangeRedrawsBeforeTheSample)
{
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(false);
    run(logic, 3);
    run(logic, 1, [](int, TrendTick& t) { t.backCode = 1; });
    EXPECT_EQ(canvas.backgrounds, std::vector<bool> { true });
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(canvas.linesIn(kRed).size(), 2u + 1u); // redraw of 0..2, then the live segment
    run(logic, 1, [](int, TrendTick& t) { t.backCode = -5; });
    EXPECT_EQ(canvas.backgrounds, (std::vector<bool> { true, false }));
    EXPECT_EQ(logic.backCode(), -5);
    run(logic, 1, [](int, TrendTick& t) { t.backCode = -5; });
    EXPECT_EQ(canvas.clears, 2);
}

TEST_F(TrendLogicTest, OneMarkPerChangeAgainstTheStateLastMarked)
{
    g.gAlarmLogged[0][0] = true; // on when the window opens: no mark
    g.gAlarmNow[0][0] = true;
    g.gAlarmLogged[1][3] = false;
    g.gAlarmNow[1][3] = true; // logged off, on now: an on mark at the first sample
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(true);
    run(logic, 1);
    ASSERT_EQ(logic.marks().size(), 1u);
    EXPECT_EQ(logic.marks()[0], (AlarmMark { 0, trendY(0, 100, 0), 4, kBlue, true, 2 }));
    // Drawn at once at the new point: stroke from the left, barb, number above.
    const int x = (665 + 1) * 15, y = trendY(0, 100, 0);
    EXPECT_EQ(canvas.lines[0], (Line { x - 300, y, x, y, kBlue }));
    EXPECT_EQ(canvas.lines[1], (Line { x - 75, y - 75, x, y, kBlue }));
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "4");
    EXPECT_EQ(canvas.texts[0].x, x - 250);

    run(logic, 5); // nothing changes: no marks
    EXPECT_EQ(logic.marks().size(), 1u);
    // On and off again between two ticks: nothing seen.
    g.gAlarmNow[0][0] = false;
    g.gAlarmNow[0][0] = true;
    run(logic, 1);
    EXPECT_EQ(logic.marks().size(), 1u);
    // Two alarms of a channel in one tick: one mark each at the same point.
    g.gAlarmNow[0][0] = false;
    g.gAlarmNow[0][1] = true;
    canvas.texts.clear();
    run(logic, 1);
    ASSERT_EQ(logic.marks().size(), 3u);
    EXPECT_EQ(logic.marks()[1].sample, 7);
    EXPECT_FALSE(logic.marks()[1].on);
    EXPECT_EQ(logic.marks()[1].alarmNo, 1);
    EXPECT_TRUE(logic.marks()[2].on);
    EXPECT_EQ(logic.marks()[2].alarmNo, 2);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].x, (665 + 7 % 120 + 1) * 15 + 175); // off mark: from the right
}

TEST_F(TrendLogicTest, MarksAreRecordedButNotDrawnWhenSwitchedOff)
{
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(false);
    g.gAlarmNow[5][2] = true;
    run(logic, 2);
    EXPECT_EQ(logic.marks().size(), 1u);
    EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(TrendLogicTest, MarkOfAChannelWithoutRangeGoesToTheTopEdge)
{
    TrendLogic logic(*trendMemberFor(6), g);
    logic.open(true);
    run(logic, 1);
    g.gAlarmNow[1][0] = true;
    run(logic, 1, [](int, TrendTick& t) { t.channels[1].max = t.channels[1].min = 3.0f; });
    ASSERT_EQ(logic.marks().size(), 1u);
    EXPECT_EQ(logic.marks()[0].y, 0);
}

TEST_F(TrendLogicTest, BufferDropMovesMarksAndRemovesThoseThatFallOff)
{
    TrendLogic logic(*trendMemberFor(12), g);
    logic.open(true);
    // Marks at samples 119 and 120 (channel 1) and 500 (channel 3, trace off later).
    run(logic, 119);
    g.gAlarmNow[0][0] = true;
    run(logic, 1);
    g.gAlarmNow[0][0] = false;
    run(logic, 1);
    run(logic, 379);
    g.gAlarmNow[2][1] = true;
    run(logic, 1);
    ASSERT_EQ(logic.marks().size(), 3u);
    EXPECT_EQ(logic.marks()[0].sample, 119);
    EXPECT_EQ(logic.marks()[1].sample, 120);
    EXPECT_EQ(logic.marks()[2].sample, 500);
    run(logic, 720 - 501);
    EXPECT_EQ(g.gTrendIdx, 720);
    canvas.clear();
    run(logic, 1);
    EXPECT_EQ(g.gTrendIdx, 601);
    ASSERT_EQ(logic.marks().size(), 2u);
    EXPECT_EQ(logic.marks()[0].sample, 0);
    EXPECT_FALSE(logic.marks()[0].on);
    EXPECT_EQ(logic.marks()[1].sample, 380);
    // The redraw put both back at the place of their samples (base 617 - 600).
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].x, (17 + 0) * 15 + 175);
    EXPECT_EQ(canvas.texts[1].x, (17 + 380) * 15 - 250);

    // A trace switched off leaves its marks out of the redraw; on again brings them back.
    g.gChTrendOn[2] = false;
    logic.redrawTrend(tickFor(12, 0).channels, canvas);
    EXPECT_EQ(canvas.texts.size(), 1u);
    g.gChTrendOn[2] = true;
    logic.redrawTrend(tickFor(12, 0).channels, canvas);
    EXPECT_EQ(canvas.texts.size(), 2u);

    // All marks falling off at once leaves the list empty.
    for (int i = 0; i < 2 * 120; ++i)
        run(logic, 1);
    EXPECT_EQ(g.gTrendIdx, 601);
    EXPECT_EQ(logic.marks().size(), 1u); // 380 - 240 = 140 stays
    for (int i = 0; i < 2 * 120; ++i)
        run(logic, 1);
    EXPECT_TRUE(logic.marks().empty());
}
