// The decisions of the parameter pages as tables: steppers, clamps, display groups, the
// window-number cycle, alarm panels, the rows a page addresses and the picture lookup.
#include "monitor/parameters/codec/ParamSheet.h"
#include "monitor/parameters/pages/PageRules.h"
#include "tests/support/QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx::monitor::params;

// The rows fit one rule. Up returns lo when n is at or above hi, else n + 1. Down returns hi when
// n is at or below lo, else n - 1. So 20 down in 0 to 15 gives 19, and -5 up in 1 to 120 gives -4,
// because only the bound on the side of the step is checked.
TEST(PageRules, StepWrapChecksOnlyTheSideOfTheStep)
{
    struct Case {
        std::int64_t n;
        int delta, lo, hi, expected;
    };
    const Case cases[] = {
        {120, 1, 1, 120, 1},  {1, -1, 1, 120, 120}, {0, 1, 1, 120, 1},   {0, -1, 1, 120, 120},
        {5, 1, 1, 120, 6},    {5, -1, 1, 120, 4},   {15, 1, 0, 15, 0},   {0, -1, 0, 15, 15},
        {20, -1, 0, 15, 19},  {20, 1, 0, 15, 0},    {-3, -1, 0, 15, 15}, {-5, 1, 1, 120, -4},
        {4, 1, 1, 4, 1},      {1, -1, 1, 4, 4},     {6, 1, 1, 6, 1},     {1, -1, 1, 6, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepWrap(c.n, c.delta, c.lo, c.hi), c.expected) << c.n << " " << c.delta;
}

// Empty and non-numeric text give 0, and surrounding spaces are ignored. 2.5 gives 2 and 3.5 gives
// 4, so halves go to the even neighbour. 7x reads its leading 7, and 1e99 saturates at INT32_MAX.
TEST(PageRules, WholeValuesOfTexts)
{
    EXPECT_EQ(wholeOf(""), 0);
    EXPECT_EQ(wholeOf("abc"), 0);
    EXPECT_EQ(wholeOf(" 12 "), 12);
    EXPECT_EQ(wholeOf("2.5"), 2);
    EXPECT_EQ(wholeOf("3.5"), 4);
    EXPECT_EQ(wholeOf("7x"), 7);
    EXPECT_EQ(wholeOf("1e99"), INT32_MAX);
}

// A value below lo or above hi becomes the bound's text, not the typed one: -0.5 against 0 returns
// 0.00. The bounds themselves pass. Text inside the bounds stays as typed, even 2.5 and 7x for a
// whole-number field. Empty text becomes 1 against a low bound of 1, while abc stays as typed
// against -999.99 to 999.99.
TEST(PageRules, CommittedEntriesAreClampedOnlyOutsideTheirBounds)
{
    struct Case {
        const char* text;
        double lo;
        const char* loText;
        double hi;
        const char* hiText;
        const char* expected;
    };
    const Case cases[] = {
        // Set value.
        {"-1000", -999.99, "-999.99", 999.99, "999.99", "-999.99"},
        {"999.99", -999.99, "-999.99", 999.99, "999.99", "999.99"},
        {"-999.99", -999.99, "-999.99", 999.99, "999.99", "-999.99"},
        {"12.345", -999.99, "-999.99", 999.99, "999.99", "12.345"},
        {"1000", -999.99, "-999.99", 999.99, "999.99", "999.99"},
        {"abc", -999.99, "-999.99", 999.99, "999.99", "abc"},
        // Hysteresis and rate.
        {"-0.5", 0, "0.00", 1999.99, "1999.99", "0.00"},
        {"2000", 0, "0.00", 1999.99, "1999.99", "1999.99"},
        {"1999.99", 0, "0.00", 1999.99, "1999.99", "1999.99"},
        // On-time.
        {"-1", 0, "0", 999999, "999999", "0"},
        {"1000000", 0, "0", 999999, "999999", "999999"},
        {"999999", 0, "0", 999999, "999999", "999999"},
        // Scroll speed: in range stays as typed, also not whole.
        {"0", 1, "1", 120, "120", "1"},
        {"-5", 1, "1", 120, "120", "1"},
        {"500", 1, "1", 120, "120", "120"},
        {"", 1, "1", 120, "120", "1"},
        {"2.5", 1, "1", 120, "120", "2.5"},
        {"7x", 1, "1", 120, "120", "7x"},
        // Compare channel / channel number against a 12- and a 4-channel recorder.
        {"13", 1, "1", 12, "12", "12"},
        {"", 1, "1", 12, "12", "1"},
        {"9", 1, "1", 4, "4", "4"},
        {"0", 1, "1", 6, "6", "1"},
        {"8", 1, "1", 6, "6", "6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampEntry(QString::fromLatin1(c.text), c.lo, QString::fromLatin1(c.loText), c.hi,
                             QString::fromLatin1(c.hiText)),
                  QString::fromLatin1(c.expected))
            << c.text;
}

// relayEntry turns a value of 0 or less, empty text or -- into --. It cuts 7 down to 6 and keeps
// 2.5. relayCellText writes -- back as 0 and leaves other text as it is.
TEST(PageRules, RelayBoxes)
{
    struct Case {
        const char* typed;
        const char* box;
        const char* cell;
    };
    const Case cases[] = {
        {"0", "--", "0"}, {"-3", "--", "0"}, {"", "--", "0"}, {"--", "--", "0"},
        {"7", "6", "6"},  {"2.5", "2.5", "2.5"}, {"6", "6", "6"}, {"1", "1", "1"},
    };
    for (const Case& c : cases) {
        const QString box = relayEntry(QString::fromLatin1(c.typed));
        EXPECT_EQ(box, QString::fromLatin1(c.box)) << c.typed;
        EXPECT_EQ(relayCellText(box), QString::fromLatin1(c.cell)) << c.typed;
    }
    // relayBoxText shows -- for 0, for empty text and for negative text.
    EXPECT_EQ(relayBoxText("0"), "--");
    EXPECT_EQ(relayBoxText(""), "--");
    EXPECT_EQ(relayBoxText("-1"), "--");
    EXPECT_EQ(relayBoxText("3"), "3");
}

TEST(PageRules, WindowNumberCycles)
{
    // Large windows are offered at 2.0, or at 1.5 when the firmware text is empty. 1.99 is refused
    // even with firmware 2.10.
    EXPECT_TRUE(largeWindowsOffered(2.0, "1.16"));
    EXPECT_TRUE(largeWindowsOffered(1.5, ""));
    EXPECT_FALSE(largeWindowsOffered(1.5, "1.16"));
    EXPECT_FALSE(largeWindowsOffered(1.99, "2.10"));

    struct Case {
        std::int64_t n;
        int upLarge, upSmall, downLarge, downSmall;
    };
    // The large cycle is 1, 2, 3, 4, 6, 9, 12, and the small one is 1, 2, 3, 4, 6. A number
    // outside the cycle in use steps up to 1 and down to that cycle's last member, 12 or 6. This
    // covers 0, 5 and -1, and also 9 and 12 in the small cycle.
    const Case cases[] = {
        {1, 2, 2, 12, 6}, {2, 3, 3, 1, 1}, {3, 4, 4, 2, 2},   {4, 6, 6, 3, 3}, {6, 9, 1, 4, 4},
        {9, 12, 1, 6, 6}, {12, 1, 1, 9, 6}, {0, 1, 1, 12, 6}, {5, 1, 1, 12, 6}, {-1, 1, 1, 12, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowNumberStep(c.n, true, true), c.upLarge) << c.n;
        EXPECT_EQ(windowNumberStep(c.n, true, false), c.upSmall) << c.n;
        EXPECT_EQ(windowNumberStep(c.n, false, true), c.downLarge) << c.n;
        EXPECT_EQ(windowNumberStep(c.n, false, false), c.downSmall) << c.n;
    }
    // Whole cycles in both directions.
    for (bool large : {true, false}) {
        QList<int> up {1}, down {1};
        // Seven steps cover the large cycle and five cover the small one, so each walk ends back
        // at 1.
        for (int i = 0; i < (large ? 7 : 5); ++i) {
            up << windowNumberStep(up.last(), true, large);
            down << windowNumberStep(down.last(), false, large);
        }
        EXPECT_EQ(up, large ? QList<int>({1, 2, 3, 4, 6, 9, 12, 1}) : QList<int>({1, 2, 3, 4, 6, 1}));
        EXPECT_EQ(down, large ? QList<int>({1, 12, 9, 6, 4, 3, 2, 1}) : QList<int>({1, 6, 4, 3, 2, 1}));
    }
}

TEST(PageRules, DisplayGroupSteps)
{
    struct Case {
        const char* shown;
        const char* up;
        const char* down;
    };
    // Up runs from empty to GROUP 1, then GROUP 2, then ALL, and back to GROUP 1. Down runs the
    // other way, with empty going to ALL. Other text such as ON is left as it is.
    const Case cases[] = {
        {"", "GROUP 1", "ALL"},
        {"GROUP 1", "GROUP 2", "ALL"},
        {"GROUP 2", "ALL", "GROUP 1"},
        {"ALL", "GROUP 1", "GROUP 2"},
        {"ON", "ON", "ON"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupStep(QString::fromLatin1(c.shown), true), QString::fromLatin1(c.up)) << c.shown;
        EXPECT_EQ(groupStep(QString::fromLatin1(c.shown), false), QString::fromLatin1(c.down)) << c.shown;
    }
}

TEST(PageRules, ChannelButtonColoursAtTheRefresh)
{
    // Columns: G empty, "GROUP 1", "GROUP 2", "ALL", other text. C chosen, F face, U unchanged.
    struct Case {
        const char* cell;
        const char* paints;
    };
    // With empty shown, every empty or group cell paints face. With GROUP 1 or GROUP 2 shown,
    // cells that count in that group are chosen (ALL counts in both) and the rest paint face. With
    // ALL shown, every group cell is chosen and empty cells paint face. Other shown text leaves
    // group cells unchanged but faces empty ones. A cell such as ON is never painted.
    const Case cases[] = {
        {"", "FFFFF"},        {"GROUP 1", "FCFCU"}, {"GROUP 2", "FFCCU"},
        {"ALL", "FCCCU"},     {"ON", "UUUUU"},
    };
    const char* shown[] = {"", "GROUP 1", "GROUP 2", "ALL", "XYZ"};
    auto code = [](Paint p) { return p == Paint::Chosen ? 'C' : p == Paint::Face ? 'F' : 'U'; };
    for (const Case& c : cases)
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(code(refreshPaint(QString::fromLatin1(c.cell), QString::fromLatin1(shown[g]))), c.paints[g])
                << c.cell << " / " << shown[g];
    // ALL counts in both groups, while ON and empty text count in neither.
    EXPECT_TRUE(countsInGroup1("ALL"));
    EXPECT_TRUE(countsInGroup2("ALL"));
    EXPECT_TRUE(countsInGroup1("GROUP 1"));
    EXPECT_FALSE(countsInGroup2("GROUP 1"));
    EXPECT_FALSE(countsInGroup1("ON"));
    EXPECT_FALSE(countsInGroup1(""));

    // After a group step: shown G in ("GROUP 1", "GROUP 2", "ALL", other text).
    const Case step[] = {
        {"", "FFFU"}, {"GROUP 1", "CFCU"}, {"GROUP 2", "FCCU"}, {"ALL", "CCCU"}, {"ON", "FFFU"},
    };
    // After a step, unlike at a refresh, a cell such as ON paints face for any group shown. With
    // ALL shown every group cell is chosen, and other shown text leaves every cell unchanged. The
    // loop starts at the second shown value, so paints index g - 1.
    for (const Case& c : step)
        for (int g = 1; g < 5; ++g)
            EXPECT_EQ(code(groupStepPaint(QString::fromLatin1(c.cell), QString::fromLatin1(shown[g]))), c.paints[g - 1])
                << c.cell << " / " << shown[g];
}

TEST(PageRules, GroupMembershipMoves)
{
    struct Case {
        int group;
        const char* cell;
        bool green;
        int count;
        const char* after;
        int delta;
        Paint paint;
    };
    // Clicking an unchosen channel adds it: empty becomes GROUP g, the other group becomes ALL,
    // the count rises by 1 and the button is chosen. Clicking a chosen channel removes it: GROUP g
    // becomes empty, ALL becomes the other group, the count drops by 1 and the button paints face.
    // A count of 5 still adds, but at 6 the click changes nothing.
    const Case cases[] = {
        {1, "", false, 0, "GROUP 1", 1, Paint::Chosen},
        {1, "GROUP 2", false, 5, "ALL", 1, Paint::Chosen},
        {1, "GROUP 1", true, 3, "", -1, Paint::Face},
        {1, "ALL", true, 3, "GROUP 2", -1, Paint::Face},
        {1, "", false, 6, "", 0, Paint::Unchanged},        // the group is full
        {1, "ON", false, 2, "ON", 1, Paint::Chosen},       // counted, cell kept
        {1, "ON", true, 3, "ON", 0, Paint::Face},          // not counted down
        {2, "", false, 0, "GROUP 2", 1, Paint::Chosen},
        {2, "GROUP 1", false, 0, "ALL", 1, Paint::Chosen},
        {2, "GROUP 2", true, 1, "", -1, Paint::Face},
        {2, "ALL", true, 2, "GROUP 1", -1, Paint::Face},
        {2, "GROUP 1", false, 6, "GROUP 1", 0, Paint::Unchanged},
    };
    for (const Case& c : cases) {
        const GroupEdit e = groupClick(c.group, QString::fromLatin1(c.cell), c.green, c.count);
        EXPECT_EQ(e.cell, QString::fromLatin1(c.after)) << c.group << " " << c.cell;
        EXPECT_EQ(e.countDelta, c.delta) << c.group << " " << c.cell;
        EXPECT_EQ(e.paint, c.paint) << c.group << " " << c.cell;
    }
}

TEST(PageRules, AlarmTypesChoosePanelsAndRateCaptions)
{
    // Types 3 and 4 show the range panel, 5 and 6 the deviation panel, 7 to 10 the rate panel and
    // 15 the burnout panel. The other types, and -1 and 16, show none.
    const AlarmPanel panels[16] = {
        AlarmPanel::None,      AlarmPanel::None,      AlarmPanel::None, AlarmPanel::Range,
        AlarmPanel::Range,     AlarmPanel::Deviation, AlarmPanel::Deviation, AlarmPanel::Rate,
        AlarmPanel::Rate,      AlarmPanel::Rate,      AlarmPanel::Rate, AlarmPanel::None,
        AlarmPanel::None,      AlarmPanel::None,      AlarmPanel::None, AlarmPanel::Burnout,
    };
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ(alarmPanel(t), panels[t]) << t;
    EXPECT_EQ(alarmPanel(-1), AlarmPanel::None);
    EXPECT_EQ(alarmPanel(16), AlarmPanel::None);
    // Rate captions alternate: 7 and 9 are up rates, and 8 and 10 are down rates. Other types have
    // no caption.
    EXPECT_EQ(rateCaption(7), "UP RATE");
    EXPECT_EQ(rateCaption(8), "DOWN RATE");
    EXPECT_EQ(rateCaption(9), "UP RATE");
    EXPECT_EQ(rateCaption(10), "DOWN RATE");
    EXPECT_EQ(rateCaption(6), "");
    EXPECT_EQ(rateCaption(11), "");

    // Both lookups need the exact text. An unknown time unit, even MIN without its dot, falls to
    // 0, the HOUR index. An unknown record word, even stop in lower case, falls to 2, the BYPASS
    // index.
    EXPECT_EQ(timeUnitIndex("HOUR"), 0);
    EXPECT_EQ(timeUnitIndex("MIN."), 1);
    EXPECT_EQ(timeUnitIndex("SEC."), 2);
    EXPECT_EQ(timeUnitIndex("MIN"), 0);
    EXPECT_EQ(timeUnitIndex(""), 0);
    EXPECT_EQ(recordIndex("STOP"), 0);
    EXPECT_EQ(recordIndex("START"), 1);
    EXPECT_EQ(recordIndex("BYPASS"), 2);
    EXPECT_EQ(recordIndex(""), 2);
    EXPECT_EQ(recordIndex("stop"), 2);
}

// The row for alarm a is the alarm-1 row plus 9(a - 1), as the type loop checks, and channel k
// sits in column k + 2. So the record row of alarm 2 for channel 3 is row 41 in column 5.
TEST(PageRules, RowsThePagesAddress)
{
    // Alarm 2 of channel 3: record row 41 in column 5.
    EXPECT_EQ(ChannelRow::alarm(2, ChannelRow::ALARM01_RCD), 41);
    EXPECT_EQ(channelColumn(3), 5);
    // Alarm 4 of channel 1: time-unit row 58 in column 3.
    EXPECT_EQ(ChannelRow::alarm(4, ChannelRow::ALARM01_TUNIT), 58);
    EXPECT_EQ(channelColumn(1), 3);
    // The type stepper's row 29 + 9(a - 1).
    for (int a = 1; a <= 4; ++a)
        EXPECT_EQ(ChannelRow::alarm(a, ChannelRow::ALARM01_TYPE), 29 + 9 * (a - 1));
    // Digital input 4: relay row 59.
    EXPECT_EQ(CommonRow::di(4, CommonRow::DI01_RYO), 59);
    EXPECT_EQ(CommonRow::di(6, CommonRow::DI01_RYT), 68);
}

TEST(PageRules, PicturesAreFoundWithoutRegardToCase)
{
    // The pictures live in an image folder under the given directory. The lookup matches the name
    // in any case and returns the path as it is spelled on disk.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("image"));
    auto touch = [&](const QString& rel) {
        QFile f(dir.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short body makes each picture a non-empty regular file.
        f.write("BM");
    };
    touch("image/arm07.bmp");
    touch("image/ARM03.BMP");
    EXPECT_EQ(alarmPicturePath(dir.path(), 7), dir.path() + "/image/arm07.bmp");
    EXPECT_EQ(alarmPicturePath(dir.path(), 3), dir.path() + "/image/ARM03.BMP");
    // Number 8 has no file, and -1 and 16 also give empty text, as does a directory that does not
    // exist.
    EXPECT_EQ(alarmPicturePath(dir.path(), 8), "");
    EXPECT_EQ(alarmPicturePath(dir.path(), -1), "");
    EXPECT_EQ(alarmPicturePath(dir.path(), 16), "");
    EXPECT_EQ(alarmPicturePath(dir.path() + "/missing", 7), "");
    // A folder named like the picture is not a picture.
    ASSERT_TRUE(QDir(dir.path()).mkpath("image/ARM09.BMP"));
    EXPECT_EQ(alarmPicturePath(dir.path(), 9), "");
}
