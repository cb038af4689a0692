// The record, display and alarm/DI pages over the editor's sheet: what each fill, click,
// stepper and confirmed entry writes, and what it leaves alone.
#include "PageFixtures.h"

#include "monitor/parameters/pages/AlarmDiPage.h"
#include "monitor/parameters/pages/DisplayPage.h"
#include "monitor/parameters/pages/OpenPages.h"
#include "monitor/parameters/pages/PageRules.h"
#include "monitor/parameters/pages/RecordPages.h"
#include "platform/controls/MyLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vx::monitor::params;
using namespace vx::monitor::params::test;
using vx::controls::backColor;
using vx::controls::MyText;

namespace {

// Types a text into a box as the user does and confirms it with Enter.
void typeAndConfirm(MyText* box, const QString& text)
{
    // Clearing by key rather than by setText lets the box's input filter and edit handlers see a
    // user edit; Return then confirms, which is when the page writes the value.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Every cell text of both value grids, to check what a page left alone.
QStringList allCells(const ParamSheet& s)
{
    // Cells come in order: common rows from 1 upward, then the channel grid row by row from the
    // first channel column. Element 0 is therefore common row 1, RECORD_ONOFF.
    QStringList cells;
    for (int r = 1; r <= s.sprdP.rowCount(); ++r)
        cells << s.sprdP.text(r, CommonCol::Value);
    for (int r = 1; r <= s.sprdP_CH.rowCount(); ++r)
        for (int c = ChannelCol::FirstChannel; c <= s.sprdP_CH.columnCount(); ++c)
            cells << s.sprdP_CH.text(r, c);
    return cells;
}

// ---- Page frame ---------------------------------------------------------------------------

TEST(PageFrame, TheFirstTickFillsThePageAndStopsTheTimer)
{
    // The page arms a 50 ms timer when it is built, and nothing is filled until the first tick, so
    // the SD options start with no choice (-1).
    auto sheet = makeSheet(4, 1.16);
    sheet->setCommon(CommonRow::RECORD_ONOFF, "OFF");
    frmVX_P_Main page(*sheet, context(4), 4);
    EXPECT_TRUE(page.tmrRefresh.isActive());
    EXPECT_EQ(page.tmrRefresh.interval(), 50);
    EXPECT_EQ(page.obtSD_Save.chosen(), -1); // design state until the tick
    page.show();
    // Showing the page lets the event loop run the tick; "OFF" then marks option 1, and the timer
    // does not fire again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.obtSD_Save.chosen() == 1; }));
    EXPECT_FALSE(page.tmrRefresh.isActive());
    // Close hides the page; the ampersand in the caption makes C its shortcut key.
    page.btnClose->click();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.btnClose->text(), "&Close");
}

// The first tick rewrites "X" in row 1 as "ON". The odd channel texts stay as they are, and so
// does every other cell when the page is destroyed at the end of the block.
TEST(PageFrame, OpeningAndClosingAtOnceChangesOnlyRowOne)
{
    auto sheet = makeSheet(6, 1.16);
    sheet->setCommon(CommonRow::RECORD_ONOFF, "X");
    sheet->setChannel(ChannelRow::DISP_ONOFF, 2, "ON");
    sheet->setChannel(ChannelRow::DISP_ONOFF, 3, "maybe");
    QStringList before = allCells(*sheet);
    {
        frmVX_P_Main page(*sheet, context(6), 6);
        page.tmrRefresh_Timer();
        page.btnClose_Click();
    }
    QStringList after = allCells(*sheet);
    EXPECT_EQ(after[0], "ON");
    // Row 1 is dropped from both lists so the rest can be compared as a whole.
    before.removeFirst();
    after.removeFirst();
    EXPECT_EQ(after, before);
}

TEST(PageFrame, RecordPageFactoryFollowsTheCount)
{
    // One 12-channel sheet serves every count; the factory picks the page class from the recorder
    // count alone.
    auto sheet = makeSheet(12, 1.16);
    for (int n : {2, 4, 6}) {
        auto page = makeRecordPage(*sheet, context(n), n);
        ASSERT_TRUE(page) << n;
        // The factory hands back the common page type; the cast shows which class was built.
        auto* main = dynamic_cast<frmVX_P_Main*>(page.get());
        ASSERT_TRUE(main);
        EXPECT_EQ(main->channelCount(), n);
        EXPECT_EQ(main->chbDispCH.size(), n);
    }
    EXPECT_TRUE(dynamic_cast<frmVX_P_Main12*>(makeRecordPage(*sheet, context(12), 12).get()));
    // No page class takes 8 or 3 channels, so neither call yields a page.
    EXPECT_FALSE(makeRecordPage(*sheet, context(8), 8));
    EXPECT_FALSE(openRecordPage(*sheet, context(3), 3));
}

// ---- Record and display pages, 2, 4 and 6 channels -----------------------------------------

TEST(RecordPage, OpeningRewritesRowOneToOnUnlessOff)
{
    // before is row 1's text, after is what the first refresh leaves there, and chosen is the
    // marked SD option.
    struct Case {
        const char* before;
        const char* after;
        int chosen;
    };
    // Only the exact word "OFF" survives: empty, "START" and lower-case "off" all become "ON" with
    // option 0.
    const Case cases[] = {{"ON", "ON", 0}, {"", "ON", 0}, {"START", "ON", 0}, {"off", "ON", 0}, {"OFF", "OFF", 1}};
    for (int n : {2, 4, 6})
        for (const Case& c : cases) {
            auto sheet = makeSheet(n, 1.16);
            sheet->setCommon(CommonRow::RECORD_ONOFF, c.before);
            frmVX_P_Main page(*sheet, context(n), n);
            page.tmrRefresh_Timer();
            EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), c.after) << n << " " << c.before;
            EXPECT_EQ(page.obtSD_Save.chosen(), c.chosen);
            EXPECT_EQ(greenIndex(page.obtSD_Save), c.chosen);
        }
}

TEST(RecordPage, ChannelBoxesFollowOnAndKeepOtherTexts)
{
    auto sheet = makeSheet(4, 1.16);
    // Only "ON" ticks a box; "OFF", empty and "GROUP 1" all show unticked, and the refresh writes
    // none of them back.
    const char* texts[] = {"ON", "OFF", "", "GROUP 1"};
    for (int k = 1; k <= 4; ++k)
        sheet->setChannel(ChannelRow::DISP_ONOFF, k, texts[k - 1]);
    frmVX_P_Main page(*sheet, context(4), 4);
    page.tmrRefresh_Timer();
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(page.chbDispCH[k - 1]->isChecked(), k == 1) << k;
        EXPECT_EQ(backColor(page.chbDispCH[k - 1]), k == 1 ? kColorChosen : kColorFace) << k;
        EXPECT_EQ(sheet->channel(ChannelRow::DISP_ONOFF, k), texts[k - 1]) << k;
    }
    // Ticking writes "ON", unticking "OFF", each in its channel's column.
    page.show();
    QTest::mouseClick(page.chbDispCH[3], Qt::LeftButton);
    // Channel grid columns start at 3, so channel 4 is column 6.
    EXPECT_EQ(sheet->sprdP_CH.text(ChannelRow::DISP_ONOFF, 6), "ON");
    EXPECT_EQ(backColor(page.chbDispCH[3]), kColorChosen);
    QTest::mouseClick(page.chbDispCH[3], Qt::LeftButton);
    EXPECT_EQ(sheet->sprdP_CH.text(ChannelRow::DISP_ONOFF, 6), "OFF");
    EXPECT_EQ(backColor(page.chbDispCH[3]), kColorFace);
}

TEST(RecordPage, SixChannelPageHasKoreanCaptionsAndWritesTheCellWords)
{
    auto sheet = makeSheet(6, 1.16);
    frmVX_P_Main page(*sheet, context(6), 6);
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("SD 기록 및 표시채널 설정"));
    EXPECT_EQ(page.obtSD_Save.caption(0), QString::fromUtf8("시작"));
    EXPECT_EQ(page.obtSD_Save.caption(1), QString::fromUtf8("중지"));
    EXPECT_EQ(page.btnClose->text(), QString::fromUtf8("닫기[&C]"));
    // Box captions are two-digit channel numbers.
    EXPECT_EQ(page.chbDispCH[5]->text(), "06");
    page.tmrRefresh_Timer();
    // Option 1 writes "OFF" and option 0 writes "ON"; each click recolours the pair at once.
    page.obtSD_Save.click(1);
    EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), "OFF");
    EXPECT_EQ(greenIndex(page.obtSD_Save), 1);
    page.obtSD_Save.click(0);
    EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), "ON");
    page.chbDispCH[5]->click();
    EXPECT_EQ(sheet->channel(ChannelRow::DISP_ONOFF, 6), "ON");
    page.chbDispCH[5]->click();
    EXPECT_EQ(sheet->channel(ChannelRow::DISP_ONOFF, 6), "OFF");
}

TEST(RecordPage, ChannelsTheSetLacksAreNeitherShownOnNorTouched)
{
    // The recorder has 6 channels, the set 2: the page opened from row 1 has six boxes but
    // edits only columns 3 and 4.
    auto sheet = makeSheet(2, 1.16);
    // A 2-channel set has 4 grid columns, two before the first channel. Boxes 3 to 6 are disabled.
    // Even a forced tick and click for box 3 adds no column and writes nothing into column 5.
    frmVX_P_Main page(*sheet, context(6), 6);
    page.tmrRefresh_Timer();
    EXPECT_TRUE(page.chbDispCH[1]->isEnabled());
    EXPECT_FALSE(page.chbDispCH[2]->isEnabled());
    page.chbDispCH[2]->setChecked(true);
    page.chbDispCH_Click(2);
    EXPECT_EQ(sheet->sprdP_CH.columnCount(), 4);
    EXPECT_EQ(sheet->sprdP_CH.text(ChannelRow::DISP_ONOFF, 5), "");
}

// ---- Record and display page, 12 channels --------------------------------------------------

class Record12 : public ::testing::Test {
protected:
    // Each test gets a fresh 12-channel sheet.
    std::unique_ptr<ParamSheet> sheet = makeSheet(12, 1.16);

    void setGroups(const QStringList& cells)
    {
        // value() gives an empty string past the end of the list, so channels not named get empty
        // cells.
        for (int k = 1; k <= 12; ++k)
            sheet->setChannel(ChannelRow::DISP_ONOFF, k, cells.value(k - 1));
    }
    QString cell(int k) const { return sheet->channel(ChannelRow::DISP_ONOFF, k); }
    // Gives one letter per button in channel order: G for the chosen colour, . for the face colour
    // and ? for any other colour.
    static QString colours(const frmVX_P_Main12& page)
    {
        QString s;
        for (QPushButton* b : page.btnDispCH)
            s += backColor(b) == kColorChosen ? 'G' : backColor(b) == kColorFace ? '.' : '?';
        return s;
    }
};

// Unlike the smaller page, the 12-channel page leaves "START" in row 1 but still marks option 0.
// Its group label shows "ALL" until the first tick.
TEST_F(Record12, OpeningDoesNotRewriteRowOne)
{
    sheet->setCommon(CommonRow::RECORD_ONOFF, "START");
    frmVX_P_Main12 page(*sheet, context(12));
    EXPECT_EQ(page.lblDispGroup->caption(), "ALL");
    page.tmrRefresh_Timer();
    EXPECT_EQ(page.obtSD_Save.chosen(), 0);
    EXPECT_EQ(greenIndex(page.obtSD_Save), 0);
    EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), "START");
    page.obtSD_Save.click(1);
    EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), "OFF");
    page.obtSD_Save.click(0);
    EXPECT_EQ(sheet->common(CommonRow::RECORD_ONOFF), "ON");
}

// With "GROUP 1" shown, group 1 counts cells that are "GROUP 1" or "ALL" (channels 1, 3 and 6,
// three in all). Group 2 counts "GROUP 2" or "ALL" (channels 2 and 3, two).
TEST_F(Record12, RefreshCountsAndColoursByTheShownGroup)
{
    setGroups({"GROUP 1", "GROUP 2", "ALL", "", "ON", "GROUP 1"});
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "GROUP 1");
    frmVX_P_Main12 page(*sheet, context(12));
    // Channel 5's "ON" is neither a group word nor empty, so the refresh leaves this colour alone.
    vx::controls::setBackColor(page.btnDispCH[4], 0x123456); // a cell outside the four words keeps this colour
    page.tmrRefresh_Timer();
    EXPECT_EQ(page.lblDispGroup->caption(), "GROUP 1");
    EXPECT_EQ(page.mGroup1Count, 3);
    EXPECT_EQ(page.mGroup2Count, 2);
    // Channels 1, 3 and 6 are green, channel 5 keeps the preset colour, and the others are face.
    EXPECT_EQ(colours(page), "G.G.?G......");
    EXPECT_EQ(backColor(page.btnDispCH[4]), 0x123456u);
}

// An empty row 14 names no group, so no button is green, and a channel click has no group to join
// and writes nothing.
TEST_F(Record12, EmptyRowFourteenSteps)
{
    setGroups({"GROUP 1", "ALL"});
    frmVX_P_Main12 page(*sheet, context(12));
    page.tmrRefresh_Timer();
    EXPECT_EQ(page.lblDispGroup->caption(), "");
    EXPECT_EQ(colours(page), "............");
    page.btnDispCH_Click(3); // nothing while no group is shown
    EXPECT_EQ(cell(4), "");
    // Stepping up from empty starts at "GROUP 1". Each step writes row 14 and recolours; channel
    // 2's "ALL" counts as group 1.
    page.btnGroupUP_Click();
    EXPECT_EQ(page.lblDispGroup->caption(), "GROUP 1");
    EXPECT_EQ(sheet->common(CommonRow::RECORD_WITH_BUFFER), "GROUP 1");
    EXPECT_EQ(colours(page), "GG..........");
    // Walk the whole cycle both ways; every step writes row 14.
    const char* up[] = {"GROUP 2", "ALL", "GROUP 1"};
    for (const char* g : up) {
        page.btnGroupUP_Click();
        EXPECT_EQ(sheet->common(CommonRow::RECORD_WITH_BUFFER), g);
    }
    const char* down[] = {"ALL", "GROUP 2", "GROUP 1"};
    for (const char* g : down) {
        page.btnGroupDN_Click();
        EXPECT_EQ(sheet->common(CommonRow::RECORD_WITH_BUFFER), g);
    }
    EXPECT_EQ(colours(page), "GG..........");

    // This page is built before row 14 is cleared, so its first tick reads the empty cell.
    // Stepping down from empty gives "ALL", under which channels 1 and 2 are both green.
    frmVX_P_Main12 again(*sheet, context(12));
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "");
    again.tmrRefresh_Timer();
    again.btnGroupDN_Click();
    EXPECT_EQ(sheet->common(CommonRow::RECORD_WITH_BUFFER), "ALL");
    EXPECT_EQ(colours(again), "GG..........");
}

TEST_F(Record12, AGroupHoldsAtMostSixChannels)
{
    // Channels 1–6 are all in group 1 (four "GROUP 1" and two "ALL"), which is the most a group
    // holds.
    setGroups({"GROUP 1", "GROUP 1", "ALL", "GROUP 1", "GROUP 1", "ALL", "GROUP 2"});
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "GROUP 1");
    frmVX_P_Main12 page(*sheet, context(12));
    page.tmrRefresh_Timer();
    EXPECT_EQ(page.mGroup1Count, 6);
    const QString before = colours(page);
    // Indexes start at 0, so index 6 is channel 7. Both joins are refused, with nothing written or
    // recoloured.
    page.btnDispCH_Click(6); // channel 7, in group 2
    page.btnDispCH_Click(7); // channel 8, in none
    EXPECT_EQ(cell(7), "GROUP 2");
    EXPECT_EQ(cell(8), "");
    EXPECT_EQ(colours(page), before);
    EXPECT_EQ(page.mGroup1Count, 6);
    // Removing one makes room.
    page.btnDispCH_Click(2); // channel 3 "ALL" leaves group 1
    EXPECT_EQ(cell(3), "GROUP 2");
    EXPECT_EQ(page.mGroup1Count, 5);
    page.btnDispCH_Click(6);
    EXPECT_EQ(cell(7), "ALL");
    EXPECT_EQ(page.mGroup1Count, 6);
    // Adding channel 3 back is refused now; removing channel 7 from group 1 leaves group 2.
    page.btnDispCH_Click(2);
    EXPECT_EQ(cell(3), "GROUP 2");
    page.btnDispCH_Click(6);
    EXPECT_EQ(cell(7), "GROUP 2");
}

TEST_F(Record12, AllRemovedFromGroupOneBecomesGroupTwoAndBack)
{
    // Channel 1 alone: "ALL" leaving group 1 becomes "GROUP 2", and rejoining makes it "ALL"
    // again; the count and colour follow each click.
    setGroups({"ALL"});
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "GROUP 1");
    frmVX_P_Main12 page(*sheet, context(12));
    page.tmrRefresh_Timer();
    page.btnDispCH_Click(0);
    EXPECT_EQ(cell(1), "GROUP 2");
    EXPECT_EQ(page.mGroup1Count, 0);
    EXPECT_EQ(backColor(page.btnDispCH[0]), kColorFace);
    page.btnDispCH_Click(0);
    EXPECT_EQ(cell(1), "ALL");
    EXPECT_EQ(page.mGroup1Count, 1);
    EXPECT_EQ(backColor(page.btnDispCH[0]), kColorChosen);
    // Group 2 is symmetric.
    page.btnGroupUP_Click();
    page.btnDispCH_Click(0);
    EXPECT_EQ(cell(1), "GROUP 1");
    EXPECT_EQ(page.mGroup2Count, 0);
    page.btnDispCH_Click(1);
    EXPECT_EQ(cell(2), "GROUP 2");
    EXPECT_EQ(page.mGroup2Count, 1);
}

TEST_F(Record12, ForeignTextsStayAsTheyAre)
{
    // "ON" is not a group word. Joining colours and counts the channel but keeps the cell; leaving
    // recolours it without counting down, so the count stays at 1.
    setGroups({"ON"});
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "GROUP 1");
    frmVX_P_Main12 page(*sheet, context(12));
    page.tmrRefresh_Timer();
    EXPECT_EQ(page.mGroup1Count, 0);
    page.btnDispCH_Click(0); // added: green and counted, cell kept
    EXPECT_EQ(cell(1), "ON");
    EXPECT_EQ(page.mGroup1Count, 1);
    EXPECT_EQ(backColor(page.btnDispCH[0]), kColorChosen);
    page.btnDispCH_Click(0); // removed: face, not counted down
    EXPECT_EQ(cell(1), "ON");
    EXPECT_EQ(page.mGroup1Count, 1);
    EXPECT_EQ(backColor(page.btnDispCH[0]), kColorFace);

    // Row 14 names an unknown group. Stepping up neither changes nor rewrites it, button colours
    // stay as they are, and channel clicks write nothing.
    sheet->setCommon(CommonRow::RECORD_WITH_BUFFER, "BUFFER");
    frmVX_P_Main12 other(*sheet, context(12));
    other.tmrRefresh_Timer();
    vx::controls::setBackColor(other.btnDispCH[1], 0x111111);
    other.btnGroupUP_Click();
    EXPECT_EQ(other.lblDispGroup->caption(), "BUFFER");
    EXPECT_EQ(sheet->common(CommonRow::RECORD_WITH_BUFFER), "BUFFER");
    EXPECT_EQ(backColor(other.btnDispCH[1]), 0x111111u);
    other.btnDispCH_Click(1);
    EXPECT_EQ(cell(2), "");
}

TEST_F(Record12, ChannelsTheSetLacksAreNeverWritten)
{
    // A 6-channel set under the 12-channel page has 8 grid columns. Button 7 is disabled, and its
    // click neither counts nor adds a column, while channel 6 is written as usual.
    auto small = makeSheet(6, 1.16);
    small->setCommon(CommonRow::RECORD_WITH_BUFFER, "GROUP 1");
    frmVX_P_Main12 page(*small, context(12));
    page.tmrRefresh_Timer();
    EXPECT_FALSE(page.btnDispCH[6]->isEnabled());
    page.btnDispCH_Click(6);
    EXPECT_EQ(page.mGroup1Count, 0);
    EXPECT_EQ(small->sprdP_CH.columnCount(), 8);
    page.btnDispCH_Click(5);
    EXPECT_EQ(small->channel(ChannelRow::DISP_ONOFF, 6), "GROUP 1");
}

// ---- Display page --------------------------------------------------------------------------

TEST(DisplayPage, ModesMarkTheOptionAndShowItsPanel)
{
    // mode is row 2's text and option is the marked mode, followed by which of the three panels is
    // visible; BAR GRAPH shows none of them.
    struct Case {
        const char* mode;
        int option;
        bool trend, tview, hist;
    };
    const Case cases[] = {
        {"H.TREND", 0, true, false, false},    {"V.TREND", 1, true, false, false},
        {"TEXT-VIEW", 2, false, true, false},  {"BAR GRAPH", 3, false, false, false},
        {"HISTORY-VIEW", 4, false, false, true}, {"SOMETHING", 0, true, false, false},
    };
    for (const Case& c : cases) {
        auto sheet = makeSheet(6, 1.16);
        sheet->setCommon(CommonRow::SCREEN_DISPLAY_MODE, c.mode);
        frmVX_P_Display page(*sheet, context(6));
        page.show();
        page.tmrRefresh_Timer();
        // A changed choice counts as a click: row 2 is written again and one more refill follows.
        EXPECT_EQ(page.tmrRefresh.isActive(), c.option != 0 && QString(c.mode) != "SOMETHING") << c.mode;
        // Waiting for the timer to stop lets that second refill run before the checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.tmrRefresh.isActive(); }));
        EXPECT_EQ(page.obtDisplayMode.chosen(), c.option) << c.mode;
        EXPECT_EQ(greenIndex(page.obtDisplayMode, kColorModeChosen), c.option) << c.mode;
        EXPECT_EQ(page.picTREND->isVisible(), c.trend) << c.mode;
        EXPECT_EQ(page.picTView->isVisible(), c.tview) << c.mode;
        EXPECT_EQ(page.picHISTVIEW->isVisible(), c.hist) << c.mode;
        // Writing the same caption back leaves each cell as it was, unknown texts included.
        EXPECT_EQ(sheet->common(CommonRow::SCREEN_DISPLAY_MODE), c.mode);
    }
}

TEST(DisplayPage, ModeClickWritesTheCaptionAndRefills)
{
    auto sheet = makeSheet(6, 1.16);
    sheet->setCommon(CommonRow::SCREEN_DISPLAY_MODE, "H.TREND");
    frmVX_P_Display page(*sheet, context(6));
    page.show();
    page.tmrRefresh_Timer();
    // Option 2's caption, "TEXT-VIEW", goes into row 2 at once and restarts the timer.
    page.obtDisplayMode.click(2);
    EXPECT_EQ(sheet->common(CommonRow::SCREEN_DISPLAY_MODE), "TEXT-VIEW");
    EXPECT_TRUE(page.tmrRefresh.isActive());
    EXPECT_TRUE(page.picTREND->isVisible()); // the panels change only with the refill
    // The panel swap arrives with the timer's refill.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.picTView->isVisible(); }));
    EXPECT_FALSE(page.picTREND->isVisible());
    EXPECT_EQ(greenIndex(page.obtDisplayMode, kColorModeChosen), 2);
}

TEST(DisplayPage, PairsAreColouredByTheirWordAndWriteTheirCaption)
{
    // Each pair marks its option by exact word. An empty ruler cell shows option 0 (OFF), and "SD"
    // is not "SD CARD", so the read source also shows option 0.
    auto sheet = makeSheet(6, 1.16);
    sheet->setCommon(CommonRow::RULER_ONOFF, "");
    sheet->setCommon(CommonRow::TEXTBAR_ONOFF, "ON");
    sheet->setCommon(CommonRow::ALARM_MARK_ONOFF, "OFF");
    sheet->setCommon(CommonRow::HISTVIEW_SCROLL_DIRECTION, "VERTICAL");
    sheet->setCommon(CommonRow::HISTVIEW_READFROM, "SD");
    const QStringList before = allCells(*sheet);
    frmVX_P_Display page(*sheet, context(6));
    page.tmrRefresh_Timer();
    EXPECT_EQ(allCells(*sheet), before); // H.TREND is chosen already: nothing written
    EXPECT_EQ(greenIndex(page.btnRuler), 0);
    EXPECT_EQ(greenIndex(page.btnTextBar), 1);
    EXPECT_EQ(greenIndex(page.btnAlarmMark), 0);
    EXPECT_EQ(greenIndex(page.btnTrendDir), 1);
    EXPECT_EQ(greenIndex(page.btnReadFrom), 0);
    // Ruler option 0 is OFF and option 1 is ON.
    EXPECT_EQ(page.btnRuler.caption(0), "OFF");
    EXPECT_EQ(page.btnRuler.caption(1), "ON");

    // The pair and option to click, followed by the common row and the word the click must write
    // there.
    struct Click {
        vx::controls::ChoiceButtons* pair;
        int index;
        int row;
        const char* word;
    };
    const Click clicks[] = {
        {&page.btnRuler, 1, 3, "ON"},          {&page.btnTextBar, 0, 4, "OFF"},
        {&page.btnAlarmMark, 1, 5, "ON"},      {&page.btnTrendDir, 0, 8, "HORIZON"},
        {&page.btnTrendDir, 1, 8, "VERTICAL"}, {&page.btnReadFrom, 1, 9, "SD CARD"},
        {&page.btnReadFrom, 0, 9, "MEMORY"},
    };
    // Each click writes its word into its row and moves the green mark to the clicked option.
    for (const Click& c : clicks) {
        c.pair->click(c.index);
        EXPECT_EQ(sheet->common(c.row), c.word);
        EXPECT_EQ(greenIndex(*c.pair), c.index);
    }
    page.Command17->click(); // FILE LIST does nothing
    EXPECT_EQ(sheet->common(CommonRow::HISTVIEW_READFROM), "MEMORY");
}

TEST(DisplayPage, ScrollSpeedWrapsAndClamps)
{
    // The scroll-speed steppers run from 1 to 120 and wrap at both ends.
    auto sheet = makeSheet(6, 1.16);
    frmVX_P_Display page(*sheet, context(6));
    struct Step {
        const char* cell;
        bool up;
        const char* after;
    };
    // Empty and letter-only cells step up to 1 and down to 120; "59.5" is taken as 60, so stepping
    // up gives 61.
    const Step steps[] = {{"120", true, "1"}, {"1", false, "120"}, {"", true, "1"}, {"", false, "120"},
                          {"abc", true, "1"}, {"59.5", true, "61"}, {"7", false, "6"}};
    for (const Step& s : steps) {
        sheet->setCommon(CommonRow::SCROLL_SPEED_TIME, s.cell);
        page.tmrRefresh_Timer();
        EXPECT_EQ(page.txtScrollSpeed->text(), s.cell);
        // A stepper writes the box and the cell together.
        s.up ? page.btnUP_ScrollSpeed->click() : page.btnDN_ScrollSpeed->click();
        EXPECT_EQ(page.txtScrollSpeed->text(), s.after) << s.cell;
        EXPECT_EQ(sheet->common(CommonRow::SCROLL_SPEED_TIME), s.after) << s.cell;
    }
    struct Entry {
        const char* typed;
        const char* written;
    };
    // The page is shown so typed keys reach the box.
    page.show();
    // Confirmed values are clamped, not wrapped: 0 and -5 give 1, and 500 gives 120.
    const Entry entries[] = {{"0", "1"}, {"-5", "1"}, {"500", "120"}, {"120", "120"}, {"37", "37"}};
    for (const Entry& e : entries) {
        typeAndConfirm(page.txtScrollSpeed, e.typed);
        EXPECT_EQ(page.txtScrollSpeed->text(), e.written) << e.typed;
        EXPECT_EQ(sheet->common(CommonRow::SCROLL_SPEED_TIME), e.written) << e.typed;
    }
    // Texts the filter would not let the user type, committed as they stand.
    const Entry set[] = {{"2.5", "2.5"}, {"7x", "7x"}, {"abc", "1"}};
    // setText gets past the filter; on commit, "2.5" and "7x" are written unchanged while "abc"
    // becomes 1.
    for (const Entry& e : set) {
        page.txtScrollSpeed->setText(e.typed);
        page.txtScrollSpeed_TextCommit();
        EXPECT_EQ(sheet->common(CommonRow::SCROLL_SPEED_TIME), e.written) << e.typed;
    }
}

TEST(DisplayPage, WindowNumberCyclesByVersionAndFirmware)
{
    struct Case {
        double version;
        const char* firmware;
        const char* up;
        const char* down;
    };
    // Each list walks from "1"; "9" and "12" stored in a small set step to 1 and 6.
    const Case cases[] = {
        {1.5, "1.16", "2 3 4 6 1", "6 4 3 2 1"},
        {2.0, "2.10", "2 3 4 6 9 12 1", "12 9 6 4 3 2 1"},
        {1.16, "", "2 3 4 6 9 12 1", "12 9 6 4 3 2 1"},
    };
    for (const Case& c : cases) {
        auto sheet = makeSheet(6, c.version, c.firmware);
        frmVX_P_Display page(*sheet, context(6, c.firmware));
        // The box is locked, so only the steppers change the number.
        EXPECT_TRUE(page.txtTView_Win->isLocked());
        for (bool up : {true, false}) {
            // Each walk starts from "1" after a refresh. Taking as many steps as the list has
            // values brings it back to 1, and every step writes the cell and the box alike.
            sheet->setCommon(CommonRow::TEXTVIEW_WINDOW_NUMBER, "1");
            page.tmrRefresh_Timer();
            QStringList seen;
            for (int i = 0; i < QString(up ? c.up : c.down).split(' ').size(); ++i) {
                up ? page.btnUP_TView_Win_Click() : page.btnDN_TView_Win_Click();
                EXPECT_EQ(sheet->common(CommonRow::TEXTVIEW_WINDOW_NUMBER), page.txtTView_Win->text());
                seen << page.txtTView_Win->text();
            }
            EXPECT_EQ(seen.join(' '), up ? c.up : c.down) << c.version << " " << c.firmware;
        }
    }
    // A version 1.5 set cycles without 9 and 12, so either stored value steps up to 1 and down to
    // 6.
    auto sheet = makeSheet(6, 1.5);
    frmVX_P_Display page(*sheet, context(6));
    for (const char* stored : {"9", "12"}) {
        sheet->setCommon(CommonRow::TEXTVIEW_WINDOW_NUMBER, stored);
        page.tmrRefresh_Timer();
        page.btnUP_TView_Win_Click();
        EXPECT_EQ(sheet->common(CommonRow::TEXTVIEW_WINDOW_NUMBER), "1");
        sheet->setCommon(CommonRow::TEXTVIEW_WINDOW_NUMBER, stored);
        page.tmrRefresh_Timer();
        page.btnDN_TView_Win_Click();
        EXPECT_EQ(sheet->common(CommonRow::TEXTVIEW_WINDOW_NUMBER), "6");
    }
}

// ---- Alarm and digital-input page ----------------------------------------------------------

class AlarmPage : public ::testing::Test {
protected:
    // Every test starts from a 12-channel sheet; open runs the first refresh directly instead of
    // waiting for the timer.
    std::unique_ptr<ParamSheet> sheet = makeSheet(12, 1.16);

    std::unique_ptr<frmVX_P_ARM_DI> open(int recorderChannels = 12)
    {
        // The recorder's channel count may differ from the set's, as in the tests that pass a
        // count.
        auto page = std::make_unique<frmVX_P_ARM_DI>(*sheet, context(recorderChannels));
        page->tmrRefresh_Timer();
        return page;
    }
    // alarm() turns an alarm 1 row into the same row of alarm a. Alarm rows lie 9 apart, so alarm
    // 2's type row is 9 below alarm 1's.
    QString alarmCell(int k, int a, int alarm01Row) const
    {
        return sheet->sprdP_CH.text(ChannelRow::alarm(a, alarm01Row), channelColumn(k));
    }
    void setAlarmCell(int k, int a, int alarm01Row, const QString& text)
    {
        sheet->sprdP_CH.setText(ChannelRow::alarm(a, alarm01Row), channelColumn(k), text);
    }
    static void showChannel(frmVX_P_ARM_DI& page, int k)
    {
        // Committing the channel box reloads the page for channel k, as Enter does.
        page.txtCH_No->setText(QString::number(k));
        page.txtCH_No_TextCommit();
    }
};

TEST_F(AlarmPage, OpensOnChannelOneAlarmOneInputOne)
{
    // Channel 5's alarm 3 value must not appear on the page.
    setAlarmCell(5, 3, ChannelRow::ALARM01_SV, "50");
    setAlarmCell(1, 1, ChannelRow::ALARM01_SV, "10");
    setAlarmCell(1, 1, ChannelRow::ALARM01_TUNIT, "MIN.");
    sheet->setCommon(CommonRow::DI01_RYO, "0");
    const QStringList before = allCells(*sheet);
    auto page = open();
    EXPECT_EQ(page->windowTitle(), "ALARM/DI SETUP");
    EXPECT_EQ(page->txtCH_No->text(), "1");
    EXPECT_EQ(page->lblALM_No->text(), "1");
    EXPECT_EQ(page->txtDI_No->text(), "1");
    EXPECT_EQ(page->obtALM_No.chosen(), 0);
    EXPECT_EQ(greenIndex(page->obtALM_No), 0);
    // Channel 1 is grid column 3.
    EXPECT_EQ(page->alarmColumn(), 3);
    // All three set-value boxes show the same cell.
    EXPECT_EQ(page->txtALM_SV[0]->text(), "10");
    EXPECT_EQ(page->txtALM_SV[1]->text(), "10");
    EXPECT_EQ(page->txtALM_SV[2]->text(), "10");
    // "MIN." is time-unit option 1.
    EXPECT_EQ(page->obtTUNIT.chosen(), 1);
    EXPECT_EQ(page->txtDI_RYO->text(), "--");
    EXPECT_EQ(allCells(*sheet), before); // the time unit was MIN. already: nothing written
}

TEST_F(AlarmPage, RefreshRewritesAnUnknownTimeUnitAsHour)
{
    // The first refresh rewrites an unknown time unit as "HOUR", option 0. An unknown record word
    // only shows BYPASS and stays in its cell, and an empty relay number shows "--" and stays
    // empty.
    setAlarmCell(1, 1, ChannelRow::ALARM01_TUNIT, "WEEK");
    setAlarmCell(1, 1, ChannelRow::ALARM01_RCD, "MAYBE");
    setAlarmCell(1, 1, ChannelRow::ALARM01_RYO, "");
    auto page = open();
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_TUNIT), "HOUR");
    EXPECT_EQ(greenIndex(page->obtTUNIT), 0);
    EXPECT_EQ(greenIndex(page->btnALM_RCD), 2); // BYPASS shown, not written
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_RCD), "MAYBE");
    EXPECT_EQ(page->txtALM_RYO->text(), "--");
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_RYO), "");
}

TEST_F(AlarmPage, ChannelSteppersFollowTheRecordersCount)
{
    // With a 4-channel recorder the steppers wrap between 1 and 4.
    auto page = open(4);
    QStringList up, down;
    for (int i = 0; i < 4; ++i) {
        page->btnUP_CH_Click();
        up << page->txtCH_No->text();
    }
    for (int i = 0; i < 4; ++i) {
        page->btnDN_CH_Click();
        down << page->txtCH_No->text();
    }
    EXPECT_EQ(up.join(' '), "2 3 4 1");
    EXPECT_EQ(down.join(' '), "4 3 2 1");
    page->show();
    // A confirmed number is clamped into 1–4: 9 gives 4, whose column is 6, and 0 gives 1.
    typeAndConfirm(page->txtCH_No, "9");
    EXPECT_EQ(page->txtCH_No->text(), "4");
    EXPECT_EQ(page->alarmColumn(), 6);
    typeAndConfirm(page->txtCH_No, "0");
    EXPECT_EQ(page->txtCH_No->text(), "1");
}

TEST_F(AlarmPage, InputSteppersAndClamps)
{
    // Input d's relay time is d × 100, so each step shows which input was loaded.
    for (int d = 1; d <= 6; ++d)
        sheet->setCommon(CommonRow::di(d, CommonRow::DI01_RYT), QString::number(d * 100));
    auto page = open();
    QStringList up, down;
    for (int i = 0; i < 6; ++i) {
        page->btnUP_DI_Click();
        up << page->txtDI_No->text() + ":" + page->txtDI_RYT->text();
    }
    for (int i = 0; i < 6; ++i) {
        page->btnDN_DI_Click();
        down << page->txtDI_No->text();
    }
    // Six inputs, wrapping both ways.
    EXPECT_EQ(up.join(' '), "2:200 3:300 4:400 5:500 6:600 1:100");
    EXPECT_EQ(down.join(' '), "6 5 4 3 2 1");
    page->show();
    // Typed input numbers clamp into 1–6, and the clamped input is loaded.
    typeAndConfirm(page->txtDI_No, "0");
    EXPECT_EQ(page->txtDI_No->text(), "1");
    typeAndConfirm(page->txtDI_No, "8");
    EXPECT_EQ(page->txtDI_No->text(), "6");
    EXPECT_EQ(page->txtDI_RYT->text(), "600");
}

TEST_F(AlarmPage, TypeStepperWrapsAndWritesTheTypeRow)
{
    auto page = open();
    // Channel 3 is column 5, and alarm a's type row is 29 + 9 × (a − 1).
    showChannel(*page, 3);
    for (int a = 1; a <= 4; ++a) {
        // Clicking an alarm option shows its number and loads that alarm.
        page->obtALM_No.click(a - 1);
        EXPECT_EQ(page->lblALM_No->text(), QString::number(a));
        // Types run from 0 to 15 and wrap: 15 steps up to 0, and 0 steps down to 15.
        setAlarmCell(3, a, ChannelRow::ALARM01_TYPE, "15");
        page->RefreshAlarm();
        page->btnUP_ALT_Click();
        EXPECT_EQ(sheet->sprdP_CH.text(29 + 9 * (a - 1), 5), "0") << a;
        EXPECT_EQ(page->lblALM_Type->caption(), "0");
        page->btnDN_ALT_Click();
        EXPECT_EQ(sheet->sprdP_CH.text(29 + 9 * (a - 1), 5), "15") << a;
    }
    // An out-of-range 20 steps down to 19, and 19 steps up to 0.
    setAlarmCell(3, 4, ChannelRow::ALARM01_TYPE, "20");
    page->RefreshAlarm();
    page->btnDN_ALT_Click();
    EXPECT_EQ(alarmCell(3, 4, ChannelRow::ALARM01_TYPE), "19");
    page->btnUP_ALT_Click();
    EXPECT_EQ(alarmCell(3, 4, ChannelRow::ALARM01_TYPE), "0");
}

TEST_F(AlarmPage, RecordAndTimeUnitClicksWriteTheShownAlarm)
{
    auto page = open();
    // START for alarm 2 of channel 3: row 41, column 5.
    showChannel(*page, 3);
    page->obtALM_No.click(1);
    // Record options are STOP, START and BYPASS; option 1 writes "START", and only that option
    // turns green.
    page->btnALM_RCD.click(1);
    EXPECT_EQ(sheet->sprdP_CH.text(41, 5), "START");
    EXPECT_EQ(page->btnALM_RCD.color(1), kColorChosen);
    EXPECT_EQ(page->btnALM_RCD.color(0), kColorFace);
    EXPECT_EQ(page->btnALM_RCD.color(2), kColorFace);
    // MIN. for alarm 4 of channel 1: row 58, column 3; the next refresh shows it chosen.
    showChannel(*page, 1);
    page->obtALM_No.click(3);
    // Option 1 writes "MIN.". Clicking alarm 1 and then alarm 4 reloads alarm 4, which then shows
    // MIN. chosen.
    page->obtTUNIT.click(1);
    EXPECT_EQ(sheet->sprdP_CH.text(58, 3), "MIN.");
    page->obtALM_No.click(0);
    page->obtALM_No.click(3);
    EXPECT_EQ(page->obtTUNIT.chosen(), 1);
    EXPECT_EQ(greenIndex(page->obtTUNIT), 1);
}

TEST_F(AlarmPage, ConfirmedValuesAreClampedIntoTheShownAlarm)
{
    auto page = open();
    showChannel(*page, 2);
    page->obtALM_No.click(2);
    page->show();
    // Each entry holds the box, its alarm 1 row, the typed text, the box text after confirming,
    // and the cell written.
    struct Entry {
        MyText* box;
        int alarm01Row;
        const char* typed;
        const char* box_after;
        const char* cell;
    };
    // Ranges are −999.99 to 999.99 for the set value, 0 to 1999.99 for hysteresis and rate, 0 to 6
    // for the relay and 0 to 999999 for the relay time. Values in range keep their typed text
    // ("12.345", "2.5"). Clamped values are written at the limit, with two decimals for the first
    // three. A relay of 0 shows "--" but is written as "0".
    const Entry entries[] = {
        {page->txtALM_SV[0], ChannelRow::ALARM01_SV, "-1000", "-999.99", "-999.99"},
        {page->txtALM_SV[0], ChannelRow::ALARM01_SV, "999.99", "999.99", "999.99"},
        {page->txtALM_SV[0], ChannelRow::ALARM01_SV, "12.345", "12.345", "12.345"},
        {page->txtALM_HYS[0], ChannelRow::ALARM01_HYS, "-0.5", "0.00", "0.00"},
        {page->txtALM_HYS[0], ChannelRow::ALARM01_HYS, "2000", "1999.99", "1999.99"},
        {page->txtALM_RATE, ChannelRow::ALARM01_RATE, "-0.5", "0.00", "0.00"},
        {page->txtALM_RATE, ChannelRow::ALARM01_RATE, "2000", "1999.99", "1999.99"},
        {page->txtALM_RYO, ChannelRow::ALARM01_RYO, "0", "--", "0"},
        {page->txtALM_RYO, ChannelRow::ALARM01_RYO, "-3", "--", "0"},
        {page->txtALM_RYO, ChannelRow::ALARM01_RYO, "7", "6", "6"},
        {page->txtALM_RYO, ChannelRow::ALARM01_RYO, "2.5", "2.5", "2.5"},
        {page->txtALM_RYT, ChannelRow::ALARM01_RYT, "-1", "0", "0"},
        {page->txtALM_RYT, ChannelRow::ALARM01_RYT, "1000000", "999999", "999999"},
    };
    for (const Entry& e : entries) {
        typeAndConfirm(e.box, e.typed);
        EXPECT_EQ(e.box->text(), e.box_after) << e.typed;
        EXPECT_EQ(alarmCell(2, 3, e.alarm01Row), e.cell) << e.typed;
    }
    // The other set value and hysteresis boxes edit the same rows.
    page->txtALM_SV[2]->setText("-5000");
    // The index picks which box's text is committed; all boxes of one kind write the shown alarm's
    // single row.
    page->txtALM_SV_TextCommit(2);
    EXPECT_EQ(alarmCell(2, 3, ChannelRow::ALARM01_SV), "-999.99");
    page->txtALM_HYS[1]->setText("5");
    page->txtALM_HYS_TextCommit(1);
    EXPECT_EQ(alarmCell(2, 3, ChannelRow::ALARM01_HYS), "5");
    // Letters only: value 0, in range, written unchanged.
    page->txtALM_SV[0]->setText("abc");
    page->txtALM_SV_TextCommit(0);
    EXPECT_EQ(alarmCell(2, 3, ChannelRow::ALARM01_SV), "abc");
}

TEST_F(AlarmPage, CompareChannelIsClampedOnEveryUserEdit)
{
    // The type is 5 and the compare channel is out of range.
    setAlarmCell(1, 1, ChannelRow::ALARM01_TYPE, "5");
    setAlarmCell(1, 1, ChannelRow::ALARM01_CCH, "99");
    auto page = open(12);
    // Each typed key is clamped at once against the recorder's 12 channels, so "13" becomes "12"
    // and an emptied box becomes "1"; both go straight into the cell.
    EXPECT_EQ(page->txtALM_CCH->text(), "99"); // loading it from code writes nothing
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_CCH), "99");
    page->show();
    page->txtALM_CCH->setFocus();
    page->txtALM_CCH->selectAll();
    QTest::keyClicks(page->txtALM_CCH, "13");
    EXPECT_EQ(page->txtALM_CCH->text(), "12");
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_CCH), "12");
    page->txtALM_CCH->selectAll();
    QTest::keyClick(page->txtALM_CCH, Qt::Key_Backspace);
    EXPECT_EQ(page->txtALM_CCH->text(), "1");
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_CCH), "1");
}

TEST_F(AlarmPage, TypesChoosePanelsCaptionsAndPictures)
{
    // panel is the visible alarm panel, rate is the rate caption and picture is whether a type
    // picture loads.
    struct Case {
        const char* type;
        int panel; // -1 base boxes
        const char* rate;
        bool picture;
    };
    // The cases run in order, and the order matters: the rate caption changes only for types 7 to
    // 10, so "11" and the cases after it keep the "UP RATE" set by "9". Types 20 and -1 load no
    // picture, while an empty type shows the base boxes and a picture.
    const Case cases[] = {
        {"0", -1, "DOWN RATE", true}, {"1", -1, "DOWN RATE", true}, {"3", 0, "DOWN RATE", true},
        {"5", 1, "DOWN RATE", true},  {"7", 2, "UP RATE", true},    {"8", 2, "DOWN RATE", true},
        {"9", 2, "UP RATE", true},    {"11", -1, "UP RATE", true},  {"15", 3, "UP RATE", true},
        {"20", -1, "UP RATE", false}, {"-1", -1, "UP RATE", false}, {"", -1, "UP RATE", true},
    };
    auto page = open();
    page->show();
    for (const Case& c : cases) {
        setAlarmCell(1, 1, ChannelRow::ALARM01_TYPE, c.type);
        page->RefreshAlarm();
        EXPECT_EQ(page->lblALM_Type->caption(), c.type);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(page->picALT[std::size_t(i)]->isVisible(), i == c.panel) << c.type << " panel " << i;
        EXPECT_EQ(page->picBase->isVisible(), c.panel == -1) << c.type;
        EXPECT_EQ(page->Label21->text(), c.rate) << c.type; // left alone outside 7..10
        EXPECT_EQ(!page->picALM_Type->pixmap().isNull(), c.picture) << c.type;
    }
}

TEST_F(AlarmPage, DigitalInputButtonsAndBoxes)
{
    // Input 4's rows are common rows 57 to 60 in column 3: level, record, relay and relay time.
    sheet->setCommon(CommonRow::di(4, CommonRow::DI01_LEVEL), "HIGH");
    sheet->setCommon(CommonRow::di(4, CommonRow::DI01_RCD), "STOP");
    sheet->setCommon(CommonRow::di(4, CommonRow::DI01_RYO), "3");
    auto page = open();
    page->txtDI_No->setText("4");
    page->txtDI_No_TextCommit();
    // Level HIGH is option 1 and record STOP is option 0.
    EXPECT_EQ(greenIndex(page->btnDI_Level), 1);
    EXPECT_EQ(greenIndex(page->btnDI_RCD), 0);
    EXPECT_EQ(page->txtDI_RYO->text(), "3");
    page->show();
    // A relay of 0 shows "--" but writes "0"; the relay time clamps into 0–999999.
    typeAndConfirm(page->txtDI_RYO, "0");
    EXPECT_EQ(page->txtDI_RYO->text(), "--");
    EXPECT_EQ(sheet->sprdP.text(59, 3), "0");
    typeAndConfirm(page->txtDI_RYT, "-1");
    EXPECT_EQ(sheet->sprdP.text(60, 3), "0");
    typeAndConfirm(page->txtDI_RYT, "1000000");
    EXPECT_EQ(sheet->sprdP.text(60, 3), "999999");
    // Level option 0 writes "LOW" and record option 2 writes "BYPASS".
    page->btnDI_Level.click(0);
    EXPECT_EQ(sheet->sprdP.text(57, 3), "LOW");
    page->btnDI_RCD.click(2);
    EXPECT_EQ(sheet->sprdP.text(58, 3), "BYPASS");
    EXPECT_EQ(greenIndex(page->btnDI_RCD), 2);
}

TEST_F(AlarmPage, UnconfirmedChannelNumber)
{
    auto page = open();
    showChannel(*page, 2);
    page->txtCH_No->setText("4"); // typed, not confirmed
    // A record click still writes into the channel the last refresh loaded...
    page->btnALM_RCD.click(0);
    EXPECT_EQ(alarmCell(2, 1, ChannelRow::ALARM01_RCD), "STOP");
    EXPECT_EQ(alarmCell(4, 1, ChannelRow::ALARM01_RCD), "");
    // ...while a type step takes the typed number.
    page->btnUP_ALT_Click();
    EXPECT_EQ(alarmCell(4, 1, ChannelRow::ALARM01_TYPE), "1");
    EXPECT_EQ(page->alarmColumn(), channelColumn(4));
    // An unconfirmed number outside the range addresses nothing beyond the grid.
    page->txtCH_No->setText("40");
    // The type step clamps the typed 40 to the recorder's 12 and writes that back into the box.
    page->btnUP_ALT_Click();
    EXPECT_EQ(page->txtCH_No->text(), "12");
    // The record click clamps the typed 9 to input 6 and writes START there; the common grid keeps
    // its 69 rows.
    page->txtDI_No->setText("9");
    page->btnDI_RCD.click(1);
    EXPECT_EQ(page->txtDI_No->text(), "6");
    EXPECT_EQ(sheet->common(CommonRow::di(6, CommonRow::DI01_RCD)), "START");
    EXPECT_EQ(sheet->sprdP.rowCount(), 69);
}

TEST_F(AlarmPage, ChannelsBeyondTheSetAreShownEmptyAndNeverWritten)
{
    // The fixture's sheet is replaced by a 6-channel one before the page opens, so the page sees 6
    // grid channels under a 12-channel recorder.
    sheet = makeSheet(6, 1.16);
    const QStringList before = allCells(*sheet);
    auto page = open(12);
    showChannel(*page, 7);
    EXPECT_EQ(page->txtCH_No->text(), "7");
    // Channel 7 has no column, reported as 0, and the alarm panel is disabled; the record,
    // time-unit, type and value edits that follow all write nothing.
    EXPECT_EQ(page->alarmColumn(), 0);
    EXPECT_FALSE(page->Picture1->isEnabled());
    page->btnALM_RCD.click(1);
    page->obtTUNIT.click(2);
    page->btnUP_ALT_Click();
    page->txtALM_SV[0]->setText("5");
    page->txtALM_SV_TextCommit(0);
    EXPECT_EQ(sheet->sprdP_CH.columnCount(), 8);
    // Only alarm 1 of channel 1's time unit was written (HOUR by the first refresh).
    EXPECT_EQ(alarmCell(1, 1, ChannelRow::ALARM01_TUNIT), "HOUR");
    // Clearing the one cell the first refresh wrote brings the grids back to the snapshot.
    setAlarmCell(1, 1, ChannelRow::ALARM01_TUNIT, "");
    EXPECT_EQ(allCells(*sheet), before);
    // The steppers still walk all 12 recorder channels: two steps from 7 give 9, and four more
    // wrap to 1, which enables the panel again.
    page->btnUP_CH_Click();
    page->btnUP_CH_Click();
    EXPECT_EQ(page->txtCH_No->text(), "9");
    page->btnUP_CH_Click();
    page->btnUP_CH_Click();
    page->btnUP_CH_Click();
    page->btnUP_CH_Click();
    EXPECT_EQ(page->txtCH_No->text(), "1");
    EXPECT_TRUE(page->Picture1->isEnabled());
}

} // namespace
