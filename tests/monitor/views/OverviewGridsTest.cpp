// What the two overview grids show, decided from main-window grids holding recorders of
// model codes 0, 1, 2 and 4 (answering and not): hidden columns, black cells, colours, texts.
#include "OverviewFixture.h"

#include "monitor/views/OverviewGrids.h"
#include "platform/text/ShownText.h"
#include "tests/support/QStringPrinting.h"

#include <QAbstractItemModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vx::monitor;
using namespace vx::monitor::test;
using vx::Grid;

namespace {

// Colours the tests compare against backColor. Shade is the tint the PV overview puts on odd rows:
// row 1 shaded, row 2 white in the load test.
constexpr Grid::Color Green = 0x00FF00, Red = 0x0000FF, White = 0xFFFFFF, Black = 0, Shade = 0xC0FFC0;

// Channels and inputs per model text, as the tests expect them (unknown codes: none).
struct Expected {
    // Channel columns a row of this model lights white; past this count its value, relay and alarm
    // cells are expected black.
    int channels;
    // DI columns lit white, out of the six DI columns the tests check per row.
    int inputs;
};
// Test-side mirror of the model rules for the texts the fixtures use. An empty text (never
// answered) counts as the 2-channel model, and any other unknown text, such as "30", gets no
// channels or inputs, so its whole row is expected black.
Expected expectedFor(const QString& model)
{
    if (model.isEmpty() || model == "0")
        return {2, 2};
    if (model == "40")
        return {4, 4};
    if (model == "10")
        return {6, 6};
    // The 12-channel model has only six inputs, so its DI cells never go past 6.
    if (model == "20")
        return {12, 6};
    return {0, 0};
}

} // namespace

// ---- Shared rules ---------------------------------------------------------------------------

TEST(OverviewRules, ModelCodesAndCounts)
{
    // Each case pairs the model text as the status grid holds it with the code overviewModelCode
    // parses and the counts overviewCounts gives for that code.
    const struct {
        const char* text;
        // Alarms take four bits per channel, filling the three 16-bit words in order: code 1 (6
        // channels) fills 16 + 8 = 24 bits, code 2 (12 channels) fills 16 + 16 + 16 = 48, and code
        // 0 (2 channels) fills 8.
        int code, channels, inputs, bits1_4, bits5_8, bits9_12;
    } cases[] = {
        {"0", 0, 2, 2, 8, 0, 0},    {"", 0, 2, 2, 8, 0, 0},      {"abc", 0, 2, 2, 8, 0, 0},
        {"10", 1, 6, 6, 16, 8, 0},  {"20", 2, 12, 6, 16, 16, 16}, {"40", 4, 4, 4, 16, 0, 0},
        {"19", 1, 6, 6, 16, 8, 0},  {"30", 3, 0, 0, 0, 0, 0},     {"-10", -1, 0, 0, 0, 0, 0},
        {"99999999999", 2147483647, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The code is the text's number divided by ten with truncation: "19" gives 1 and "-10"
        // gives -1. A number beyond int range clamps to 2147483647, and non-numbers and the empty
        // text give 0.
        EXPECT_EQ(overviewModelCode(QString::fromLatin1(c.text)), c.code);
        // Codes outside 0, 1, 2 and 4 (here 3, -1 and the clamped maximum) must yield zero counts
        // in every field.
        const OverviewCounts n = overviewCounts(c.code);
        EXPECT_EQ(n.channels, c.channels);
        EXPECT_EQ(n.inputs, c.inputs);
        EXPECT_EQ(n.alarmBits[0], c.bits1_4);
        EXPECT_EQ(n.alarmBits[1], c.bits5_8);
        EXPECT_EQ(n.alarmBits[2], c.bits9_12);
    }
}

TEST(OverviewRules, ChannelErrorCodesFromTwoBitsPerChannel)
{
    // Channel n reads two bits at position 2 * ((n - 1) % 6), from bo1_6 for channels 1-6 and
    // bo7_12 for 7-12. Channel 6 reads bits 10-11 of bo1_6, so 0b10 << 10 gives code 2; channel 9
    // reads bits 4-5 of bo7_12.
    const struct {
        unsigned bo1_6, bo7_12;
        int channel, code;
    } cases[] = {
        {0b01, 0, 1, 1},          {0b10, 0, 1, 2},         {0b11, 0, 1, 3},      {0b00, 0xFFF, 1, 0},
        {0b10u << 10, 0, 6, 2},   {0b01u << 10, 0, 5, 0},  {0, 0b01, 7, 1},      {0, 0b11u << 10, 12, 3},
        {0xFFF, 0, 7, 0},         {0, 0b10u << 4, 9, 2},
    };
    // Cases with every bit set in the other word check that a channel never reads its neighbour's
    // word or bits.
    for (const auto& c : cases)
        EXPECT_EQ(channelErrorCode(c.bo1_6, c.bo7_12, c.channel), c.code)
            << c.bo1_6 << " " << c.bo7_12 << " ch " << c.channel;
}

TEST(OverviewRules, GridKeepsItsMarginsAndNeverGoesNegative)
{
    // Window size and expected grid size, both in twips. The design window 15240x10545 leaves a
    // margin of 225 wide and 690 high, so 20000x12000 gives 19775x11310 and 300x700 gives 75x10.
    // Any side at or below its margin clamps to 0.
    const struct {
        int w, h, gridW, gridH;
    } cases[] = {
        {15240, 10545, 15015, 9855}, // design size: the design grid
        {20000, 12000, 19775, 11310},
        {300, 700, 75, 10},
        {225, 690, 0, 0},
        {100, 200, 0, 0},            // smaller than the margins
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overviewGridSizeTwips(c.w, c.h), QSize(c.gridW, c.gridH)) << c.w << "x" << c.h;
}

// ---- Multi-recorder overview ----------------------------------------------------------------

TEST(MultiOverview, DesignHeadersAndJoinsByTheLayoutsRowNumbers)
{
    // The constructor alone sets the design shape: 85 data columns beside column 0, three header
    // rows, 500 rows, read-only. load then writes header texts and spans.
    MainGrids main;
    Grid g;
    MultiOverview o(g);
    EXPECT_EQ(g.columnCount(), 85);
    EXPECT_EQ(g.headerRowCount(), 3);
    EXPECT_EQ(g.rowCount(), 500);
    EXPECT_FALSE(g.isEditable());
    o.load(main);
    // Header rows are 0 (titles), -1 (channel numbers or CH.nn) and -2 (alarm numbers 1-4).
    // Columns run PV 2-13, DI 14-25, RELAY 26-37, then four alarm columns per channel from 38 to
    // 85, so CH.12 starts at 38 + 4 * 11 = 82.
    const struct {
        int row, column;
        const char* text;
    } texts[] = {
        {0, 0, "Meter"},  {0, 1, "COMM"},   {0, 2, "PV"},     {-1, 2, "1"},     {-1, 13, "12"},
        {0, 14, "DI"},    {-1, 25, "12"},   {0, 26, "RELAY"}, {-1, 37, "12"},   {0, 38, "ALARM"},
        {-1, 38, "CH.01"}, {-1, 82, "CH.12"}, {-2, 38, "1"},  {-2, 85, "4"},    {-2, 2, ""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(g.text(t.row, t.column), QString::fromLatin1(t.text)) << t.row << "," << t.column;
    // Widths are compared exactly, in the grid's own width units.
    EXPECT_EQ(g.columnWidth(0), 5.0);
    EXPECT_EQ(g.columnWidth(1), 5.62);
    EXPECT_EQ(g.columnWidth(14), 3.0);
    EXPECT_EQ(g.columnWidth(85), 3.0);

    const QList<Grid::Span> spans = g.spans();
    auto has = [&](int row, int column, int rows, int columns) {
        for (const auto& s : spans)
            if (s.row == row && s.column == column && s.rowSpan == rows && s.columnSpan == columns)
                return true;
        return false;
    };
    // COMM's header cell covers all three header rows.
    EXPECT_TRUE(has(0, 1, 3, 1));
    for (int group = 0; group < 3; ++group) {
        // PV, DI and RELAY each get a 12-column title in row 0 plus one two-row span per channel
        // number: 13 spans per group.
        EXPECT_TRUE(has(0, 12 * group + 2, 1, 12)) << group;
        for (int j = 0; j < 12; ++j)
            EXPECT_TRUE(has(-1, 12 * group + 2 + j, 2, 1)) << group << " " << j;
    }
    // The ALARM title covers all 48 alarm columns, and each CH.nn label covers its channel's four
    // alarm columns.
    EXPECT_TRUE(has(0, 38, 1, 48));
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(has(-1, 38 + 4 * k, 1, 4)) << k;
    // 1 + 39 + 1 + 12 = 53, so load adds no span beyond those checked.
    EXPECT_EQ(spans.size(), 1 + 3 * 13 + 1 + 12);
}

TEST(MultiOverview, LoadHidesWhatNoRecorderNeedsAndBlacksOutWhatARecorderLacks)
{
    // Shown counts follow the widest model among all listed rows, silent ones included. With no
    // known model, channels hide entirely but six DI columns remain.
    const struct {
        const char* name;
        std::vector<FixtureRecorder> recorders;
        int shownChannels;
        int shownInputs;
    } cases[] = {
        {"one 2-channel", {rec(1, "0", "OK")}, 2, 2},
        {"one 4-channel", {rec(1, "40", "OK")}, 4, 4},
        {"one 6-channel", {rec(1, "10", "OK")}, 6, 6},
        {"12 beside 2", {rec(1, "20", "OK"), rec(2, "0", "OK")}, 12, 6},
        {"4 beside a silent 2", {rec(3, "0", "NG"), rec(5, "40", "OK")}, 4, 4},
        {"4 and 6, the 6 silent", {rec(1, "40", "OK"), rec(2, "10", "NG")}, 6, 6},
        {"never answered counts as 2", {rec(7, "", "NG")}, 2, 2},
        {"unknown code alone", {rec(1, "30", "OK")}, 0, 6},
        {"unknown beside 6", {rec(1, "30", "OK"), rec(2, "10", "OK")}, 6, 6},
        {"no recorder", {}, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainGrids main;
        fillMainGrids(main, c.recorders);
        Grid g;
        MultiOverview o(g);
        o.load(main);
        EXPECT_FALSE(g.isColumnHidden(MultiCol::Comm));
        for (int ch = 1; ch <= 12; ++ch) {
            // A channel's PV, relay and four alarm columns hide together; DI columns follow the
            // input count on their own.
            const bool hidden = ch > c.shownChannels;
            EXPECT_EQ(g.isColumnHidden(MultiCol::pv(ch)), hidden) << "PV " << ch;
            EXPECT_EQ(g.isColumnHidden(MultiCol::relay(ch)), hidden) << "relay " << ch;
            for (int a = 1; a <= 4; ++a)
                EXPECT_EQ(g.isColumnHidden(MultiCol::alarm(ch, a)), hidden) << "alarm " << ch << "." << a;
            EXPECT_EQ(g.isColumnHidden(MultiCol::di(ch)), ch > c.shownInputs) << "DI " << ch;
        }
        int row = 0;
        for (const auto& r : c.recorders) {
            ++row;
            // Per row, cells past that row's own model are black and the rest white, whatever the
            // widest row shows.
            const Expected e = expectedFor(r.model);
            for (int ch = 1; ch <= 12; ++ch) {
                const Grid::Color colour = ch > e.channels ? Black : White;
                EXPECT_EQ(g.backColor(row, MultiCol::pv(ch)), colour) << row << " PV " << ch;
                EXPECT_EQ(g.backColor(row, MultiCol::relay(ch)), colour) << row << " relay " << ch;
                for (int a = 1; a <= 4; ++a)
                    EXPECT_EQ(g.backColor(row, MultiCol::alarm(ch, a)), colour) << row << " alarm " << ch;
            }
            for (int d = 1; d <= 6; ++d)
                EXPECT_EQ(g.backColor(row, MultiCol::di(d)), d > e.inputs ? Black : White) << row << " DI " << d;
        }
    }
}

TEST(MultiOverview, RefreshWritesTextsAndTheColoursEachRowsModelAllows)
{
    // Meter 4 is skipped, so row 4 holds meter 5. Row 5 has an empty model and row 6 the unknown
    // "30".
    std::vector<FixtureRecorder> recorders = {
        rec(1, "0", "OK"), rec(2, "10", "NG"), rec(3, "20", "OK"), rec(5, "40", ""), rec(7, "", "NG"), rec(9, "30", "OK"),
    };
    recorders[0].bo1_6 = 0b01u << 2;        // channel 2: error code 1
    // Every bit of the first alarm word is set, yet a 2-channel row may only redden its first
    // eight bits, channels 1-2.
    recorders[0].alarm1_4 = 0xFFFF;
    // All inputs and relays are set; DI 3 and relay 3 must still come out black for the 2-channel
    // model.
    recorders[0].di = 0b111111;
    recorders[0].relay = 0xFFF;
    recorders[1].bo7_12 = 0b11;             // channel 7: error code 3
    recorders[1].alarm1_4 = 0x0001;
    recorders[1].alarm5_8 = 0x0180;         // channel 6 alarm 4, channel 7 alarm 1
    recorders[1].di = 0b100000;
    recorders[1].relay = 0b1000000100000;   // relays 6 and 13
    recorders[2].bo1_6 = 0b10u << 10;       // channel 6: error code 2
    recorders[2].alarm9_12 = 0x8000;
    recorders[2].relay = 0x800;
    // Bit 15 is channel 4's fourth alarm. Bit 0 of the second word would be channel 5, which a
    // 4-channel model lacks, so it stays black.
    recorders[3].alarm1_4 = 0x8000;
    recorders[3].alarm5_8 = 0x0001;
    recorders[3].di = 0b1000;
    recorders[3].relay = 0b11000;
    // The unknown model sets everything, yet every cell of its row is expected black.
    recorders[5].alarm1_4 = 0xFFFF;
    recorders[5].di = 0xFF;
    recorders[5].relay = 0xFFF;
    MainGrids main;
    fillMainGrids(main, recorders);
    Grid g;
    MultiOverview o(g);
    o.load(main);
    o.refresh(main);
    // refresh trims the 500 design rows down to the six recorders.
    EXPECT_EQ(g.rowCount(), 6);

    // Shown instead of the value whenever the channel's error code is nonzero.
    const QString dashes = QStringLiteral("----.-");
    const struct {
        int row, column;
        // Cells with a null text check only the colour.
        QString text;            // null: not checked
        Grid::Color colour;
    } cells[] = {
        {1, MultiCol::Meter, "1", Grid::ButtonFace},
        {1, MultiCol::Comm, "OK", Green},
        {1, MultiCol::pv(1), fixturePv(1, 1), White},
        {1, MultiCol::pv(2), dashes, White},
        {1, MultiCol::pv(3), fixturePv(1, 3), Black},
        {1, MultiCol::alarm(1, 1), {}, Red},
        {1, MultiCol::alarm(2, 4), {}, Red},
        {1, MultiCol::alarm(3, 1), {}, Black},
        {1, MultiCol::di(2), {}, Green},
        {1, MultiCol::di(3), {}, Black},
        {1, MultiCol::relay(2), {}, Green},
        {1, MultiCol::relay(3), {}, Black},
        {2, MultiCol::Meter, "2", Grid::ButtonFace},
        {2, MultiCol::Comm, "NG", Red},
        {2, MultiCol::pv(6), fixturePv(2, 6), White},
        {2, MultiCol::pv(7), dashes, Black},
        {2, MultiCol::alarm(1, 1), {}, Red},
        {2, MultiCol::alarm(1, 2), {}, White},
        {2, MultiCol::alarm(6, 4), {}, Red},
        {2, MultiCol::alarm(7, 1), {}, Black},
        {2, MultiCol::di(5), {}, White},
        {2, MultiCol::di(6), {}, Green},
        {2, MultiCol::relay(1), {}, White},
        {2, MultiCol::relay(6), {}, Green},
        {2, MultiCol::relay(7), {}, Black},
        {3, MultiCol::pv(6), dashes, White},
        {3, MultiCol::pv(12), fixturePv(3, 12), White},
        {3, MultiCol::alarm(12, 3), {}, White},
        {3, MultiCol::alarm(12, 4), {}, Red},
        {3, MultiCol::di(6), {}, White},
        {3, MultiCol::relay(12), {}, Green},
        {4, MultiCol::Meter, "5", Grid::ButtonFace},
        {4, MultiCol::Comm, "", Red},
        {4, MultiCol::pv(4), fixturePv(4, 4), White},
        {4, MultiCol::pv(5), fixturePv(4, 5), Black},
        {4, MultiCol::alarm(4, 4), {}, Red},
        {4, MultiCol::alarm(5, 1), {}, Black},
        {4, MultiCol::di(4), {}, Green},
        {4, MultiCol::di(5), {}, Black},
        {4, MultiCol::relay(4), {}, Green},
        {4, MultiCol::relay(5), {}, Black},
        {5, MultiCol::Comm, "NG", Red},
        {5, MultiCol::pv(3), fixturePv(5, 3), Black},
        {5, MultiCol::alarm(1, 1), {}, White},
        {5, MultiCol::di(1), {}, White},
        {5, MultiCol::di(3), {}, Black},
        {6, MultiCol::Comm, "OK", Green},
        {6, MultiCol::pv(1), fixturePv(6, 1), Black},
        {6, MultiCol::alarm(1, 1), {}, Black},
        {6, MultiCol::di(1), {}, Black},
        {6, MultiCol::relay(1), {}, Black},
    };
    for (const auto& c : cells) {
        if (!c.text.isNull()) {
            EXPECT_EQ(g.text(c.row, c.column), c.text) << c.row << "," << c.column;
        }
        EXPECT_EQ(g.backColor(c.row, c.column), c.colour) << c.row << "," << c.column;
    }
    // Value texts go into every channel, hidden or black as it may be.
    for (int r = 1; r <= 6; ++r)
        for (int ch = 8; ch <= 12; ++ch)
            EXPECT_EQ(g.text(r, MultiCol::pv(ch)), fixturePv(r, ch)) << r << " " << ch;
}

// Only the exact text "OK" turns COMM green; case or a trailing space make it red. The text itself
// is shown as given.
TEST(MultiOverview, LinkStateColoursAndErrorBits)
{
    const struct {
        const char* link;
        Grid::Color colour;
    } links[] = {{"OK", Green}, {"NG", Red}, {"", Red}, {"ok", Red}, {"OK ", Red}};
    const struct {
        unsigned bo1_6;
        bool dashes;
    } bits[] = {{0b00, false}, {0b01, true}, {0b10, true}, {0b11, true}, {0b100, false}};
    for (const auto& l : links) {
        for (const auto& b : bits) {
            FixtureRecorder r = rec(4, "20", l.link);
            r.bo1_6 = b.bo1_6;
            MainGrids main;
            fillMainGrids(main, {r});
            Grid g;
            MultiOverview o(g);
            o.load(main);
            o.refresh(main);
            EXPECT_EQ(g.text(1, MultiCol::Comm), QString::fromLatin1(l.link));
            EXPECT_EQ(g.backColor(1, MultiCol::Comm), l.colour) << l.link;
            EXPECT_EQ(g.text(1, MultiCol::pv(1)), b.dashes ? QStringLiteral("----.-") : fixturePv(1, 1)) << b.bo1_6;
        }
    }
}

TEST(MultiOverview, ARefreshOfAnUnchangedLineSetsNothing)
{
    // refresh returns the count of cells it set. After the first refresh, a second over unchanged
    // main grids must set none and emit no dataChanged.
    std::vector<FixtureRecorder> recorders = {rec(1, "0", "OK"), rec(2, "20", "OK"), rec(3, "40", "NG")};
    MainGrids main;
    fillMainGrids(main, recorders);
    Grid g;
    MultiOverview o(g);
    o.load(main);
    QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
    EXPECT_GT(o.refresh(main), 0);
    changes.clear();
    EXPECT_EQ(o.refresh(main), 0);
    EXPECT_EQ(changes.size(), 0);

    main.sprdMon.setText(2, MonCol::pv(5), QStringLiteral("12.5"));
    // One changed PV text costs exactly one cell.
    EXPECT_EQ(o.refresh(main), 1);
    EXPECT_EQ(g.text(2, MultiCol::pv(5)), QStringLiteral("12.5"));
    // Alarm word 5_8 = 2 sets bit 1, which is channel 5's second alarm on the 12-channel row.
    main.sprdMon.setText(2, MonCol::AlarmStatus5_8, QStringLiteral("2"));
    main.sprdMon.setText(3, MonCol::LinkState, QStringLiteral("OK"));
    EXPECT_EQ(o.refresh(main), 3);   // one alarm cell, one COMM text and its colour
    EXPECT_EQ(g.backColor(2, MultiCol::alarm(5, 2)), Red);
    EXPECT_EQ(g.backColor(3, MultiCol::Comm), Green);
}

// ---- PV overview ----------------------------------------------------------------------------

TEST(PvOverview, LoadShadesRowsJoinsHeadersAndShowsChannelsOneToSix)
{
    Grid g;
    PvOverview o(g);
    EXPECT_EQ(g.columnCount(), 13);
    EXPECT_EQ(g.headerRowCount(), 2);
    EXPECT_EQ(g.rowCount(), 500);
    // Read-only, with 13 columns and two header rows, before load is called.
    EXPECT_FALSE(g.isEditable());
    EXPECT_EQ(g.columnWidth(0), 11.0);
    EXPECT_EQ(g.columnWidth(1), 12.0);
    EXPECT_EQ(g.columnWidth(2), 18.76);
    EXPECT_EQ(g.columnWidth(13), 18.75);
    o.load();
    EXPECT_EQ(g.text(0, 0), "Meter");
    EXPECT_EQ(g.text(0, 1), "COMM");
    EXPECT_EQ(g.text(0, 2), "PV");
    EXPECT_EQ(g.text(-1, 2), "1");
    EXPECT_EQ(g.text(-1, 13), "12");
    ASSERT_EQ(g.spans().size(), 2);
    EXPECT_EQ(g.spans()[0].rowSpan, 2);
    EXPECT_EQ(g.spans()[1].columnSpan, 12);
    // Right after load, the layout shows channels 1-6 and hides 7-12 until a refresh sees the
    // models.
    for (int ch = 1; ch <= 12; ++ch)
        EXPECT_EQ(g.isColumnHidden(PvCol::pv(ch)), ch >= 7) << ch;
    EXPECT_EQ(g.backColor(1, PvCol::pv(1)), Shade);
    EXPECT_EQ(g.backColor(2, PvCol::pv(1)), White);
    EXPECT_EQ(g.foreColor(1, PvCol::pv(1)), Black);
    EXPECT_EQ(g.foreColor(2, PvCol::pv(1)), Black);
}

TEST(PvOverview, EveryRefreshLaysTheValueColumnsOutFromTheModelsPresent)
{
    // Shown channels follow the widest model present. With no recorder or only unknown codes, the
    // six channels of load remain.
    const struct {
        const char* name;
        std::vector<FixtureRecorder> recorders;
        int shownChannels;
    } cases[] = {
        {"one 2-channel", {rec(1, "0", "OK")}, 2},
        {"2 and 6", {rec(1, "0", "OK"), rec(2, "10", "NG")}, 6},
        {"12, 2 and 6", {rec(1, "20", "OK"), rec(2, "0", "OK"), rec(3, "10", "OK")}, 12},
        {"one 4-channel", {rec(1, "40", "OK")}, 4},
        {"4 beside a silent 2", {rec(1, "0", "NG"), rec(2, "40", "")}, 4},
        {"empty model counts as 2", {rec(1, "", "")}, 2},
        {"no recorder: as loaded", {}, 6},
        {"unknown code alone: as loaded", {rec(1, "30", "OK")}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainGrids main;
        fillMainGrids(main, c.recorders);
        Grid g;
        PvOverview o(g);
        o.load();
        o.refresh(main);
        // Rows shrink to the recorder count, zero included.
        EXPECT_EQ(g.rowCount(), int(c.recorders.size()));
        EXPECT_FALSE(g.isColumnHidden(PvCol::Comm));
        for (int ch = 1; ch <= 12; ++ch)
            EXPECT_EQ(g.isColumnHidden(PvCol::pv(ch)), ch > c.shownChannels) << "PV " << ch;
        int row = 0;
        for (const auto& r : c.recorders) {
            ++row;
            // Odd rows are shaded and even rows white on COMM and channels 1-2, for every model,
            // even an unknown one. Channels 3-12 are white only where the row's model has them.
            const Grid::Color shading = row % 2 ? Shade : White;
            const int n = expectedFor(r.model).channels;
            EXPECT_EQ(g.backColor(row, PvCol::Comm), shading);
            EXPECT_EQ(g.backColor(row, PvCol::pv(1)), shading);
            EXPECT_EQ(g.backColor(row, PvCol::pv(2)), shading);
            for (int ch = 3; ch <= 12; ++ch)
                EXPECT_EQ(g.backColor(row, PvCol::pv(ch)), ch <= n ? White : Black) << row << " PV " << ch;
            EXPECT_EQ(g.text(row, PvCol::Meter), QString::number(r.meter));
            // COMM reads "O" only for the exact text "OK", else "X".
            EXPECT_EQ(g.text(row, PvCol::Comm), r.link == "OK" ? "O" : "X");
            for (int ch = 1; ch <= 12; ++ch)
                EXPECT_EQ(g.text(row, PvCol::pv(ch)), fixturePv(row, ch)) << row << " PV " << ch;
        }
    }
}

TEST(PvOverview, MarksDashesAndAChangingLine)
{
    // The lowercase "ok" must count as not answering and show "X".
    std::vector<FixtureRecorder> recorders = {rec(1, "20", "OK"), rec(2, "10", "ok"), rec(3, "0", "NG")};
    recorders[0].bo1_6 = 0b01;              // channel 1
    recorders[0].bo7_12 = 0b10u << 10;      // channel 12
    recorders[1].bo1_6 = 0b11u << 2;        // channel 2
    recorders[2].bo7_12 = 0b01;             // channel 7 of a 2-channel recorder
    MainGrids main;
    fillMainGrids(main, recorders);
    Grid g;
    PvOverview o(g);
    o.load();
    o.refresh(main);
    const QString dashes = QStringLiteral("----.-");
    EXPECT_EQ(g.text(1, PvCol::Comm), "O");
    EXPECT_EQ(g.text(2, PvCol::Comm), "X");
    EXPECT_EQ(g.text(3, PvCol::Comm), "X");
    EXPECT_EQ(g.text(1, PvCol::pv(1)), dashes);
    EXPECT_EQ(g.text(1, PvCol::pv(2)), fixturePv(1, 2));
    EXPECT_EQ(g.text(1, PvCol::pv(12)), dashes);
    EXPECT_EQ(g.text(2, PvCol::pv(2)), dashes);
    EXPECT_EQ(g.text(3, PvCol::pv(7)), dashes);
    EXPECT_EQ(g.text(3, PvCol::pv(8)), fixturePv(3, 8));

    // Unchanged: nothing set. The 12-channel recorder's row turns into a 2-channel one
    // (a new scan): its cells of channels 3-12 turn black, and with no 12-channel row left
    // the columns of channels 7-12 hide again.
    QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
    EXPECT_EQ(o.refresh(main), 0);
    EXPECT_EQ(changes.size(), 0);
    // The model text drops from 20 to 0: only the ten cells of channels 3-12 change colour, so
    // refresh reports 10.
    main.sprdStatus.setText(1, StatusCol::ModelCode, QStringLiteral("0"));
    EXPECT_EQ(o.refresh(main), 10);
    for (int ch = 3; ch <= 12; ++ch)
        EXPECT_EQ(g.backColor(1, PvCol::pv(ch)), Black) << ch;
    for (int ch = 1; ch <= 12; ++ch)
        EXPECT_EQ(g.isColumnHidden(PvCol::pv(ch)), ch > 6) << ch;
    // Fewer recorders: fewer rows.
    main.sprdMon.setRowCount(1);
    o.refresh(main);
    EXPECT_EQ(g.rowCount(), 1);
}

// ---- Cells a recorder lacks -----------------------------------------------------------------

// The value texts go into all twelve channels of every row, also into the cells blacked out
// for what a recorder lacks: there they must stay unseen, black on black, while the cells
// meant to be read keep the text colour that reads on their back colour.
TEST(OverviewLackedCells, ShowTheirTextsBlackOnBlackAndOthersStayReadable)
{
    const std::vector<FixtureRecorder> line = {rec(1, "10", "NG"), rec(2, "20", "OK"), rec(3, "0", "OK")};
    MainGrids main;
    fillMainGrids(main, line);
    Grid multiGrid, pvGrid;
    MultiOverview multi(multiGrid);
    PvOverview pv(pvGrid);
    multi.load(main);
    multi.refresh(main);
    pv.load();
    pv.refresh(main);

    // Expected ink: black on black, white and shade; on red, whatever readableTextColor picks for
    // red.
    const QString black = QColor(Qt::black).name();
    const QString onRed = vx::readableTextColor(Grid::toQColor(Red)).name();
    const struct {
        Grid& grid;
        int row, column;
        QString text;            // null: not checked
        Grid::Color back;
        QString ink;
    } cells[] = {
        {multiGrid, 1, MultiCol::pv(7), fixturePv(1, 7), Black, black},
        {multiGrid, 1, MultiCol::pv(12), fixturePv(1, 12), Black, black},
        {multiGrid, 1, MultiCol::relay(7), {}, Black, black},
        {multiGrid, 1, MultiCol::alarm(12, 4), {}, Black, black},
        {multiGrid, 3, MultiCol::di(3), {}, Black, black},
        {multiGrid, 1, MultiCol::pv(6), fixturePv(1, 6), White, black},
        {multiGrid, 2, MultiCol::pv(12), fixturePv(2, 12), White, black},
        {multiGrid, 1, MultiCol::Comm, "NG", Red, onRed},
        {pvGrid, 1, PvCol::pv(7), fixturePv(1, 7), Black, black},
        {pvGrid, 1, PvCol::pv(12), fixturePv(1, 12), Black, black},
        {pvGrid, 3, PvCol::pv(3), fixturePv(3, 3), Black, black},
        {pvGrid, 1, PvCol::pv(6), fixturePv(1, 6), White, black},
        {pvGrid, 2, PvCol::pv(12), fixturePv(2, 12), White, black},
        {pvGrid, 1, PvCol::Comm, "X", Shade, black},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << (&c.grid == &multiGrid ? "multi " : "PV ") << c.row << "," << c.column);
        if (!c.text.isNull()) {
            EXPECT_EQ(c.grid.text(c.row, c.column), c.text);
        }
        EXPECT_EQ(c.grid.backColor(c.row, c.column), c.back);
        EXPECT_EQ(c.grid.shownTextColor(c.row, c.column).name(), c.ink);
    }
    // No black cell of either overview shows its text.
    for (Grid* g : {&multiGrid, &pvGrid})
        for (int r = 1; r <= g->rowCount(); ++r)
            for (int c = 1; c <= g->columnCount(); ++c)
                if (g->backColor(r, c) == Black) {
                    EXPECT_EQ(g->shownTextColor(r, c).name(), black) << r << "," << c;
                }

    // The PV overview lays the rows out anew at every tick: a row whose recorder gains
    // channels shows them black on white, and loses them to black on black again.
    for (const char* model : {"20", "10"}) {
        SCOPED_TRACE(model);
        // Row 1 flips to 20 and then to 10: channel 9 turns white and then black again, and its
        // shown ink stays black both times.
        main.sprdStatus.setText(1, StatusCol::ModelCode, QString::fromLatin1(model));
        pv.refresh(main);
        const bool has = QString::fromLatin1(model) == "20";
        EXPECT_EQ(pvGrid.backColor(1, PvCol::pv(9)), has ? White : Black);
        EXPECT_EQ(pvGrid.shownTextColor(1, PvCol::pv(9)).name(), black);
    }
}
