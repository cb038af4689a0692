// A page edit followed by a save changes the parameter file in exactly the bytes of the
// edited field. Offsets are counted by hand from the file layout: a 512-byte header, the
// 720-byte common part, 300 bytes per channel, 28 bytes per alarm from byte 92 of a channel,
// 12 bytes per digital input from byte 616 of the common part; words low byte first.
#include "PageFixtures.h"

#include "monitor/parameters/codec/ParamFile.h"
#include "monitor/parameters/pages/AlarmDiPage.h"
#include "monitor/parameters/pages/DisplayPage.h"
#include "monitor/parameters/pages/RecordPages.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vx::monitor::params;
using namespace vx::monitor::params::test;

namespace {

// The header, image and formula records stay the same from save to save, so any difference between
// two saves comes from the sheet.
class PageSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CfgHeader header {};
    ParamImage image {};
    FormulaRecords formulas {};
    std::unique_ptr<ParamSheet> sheet = makeSheet(12, 1.16);

    // Sets known values before any edit: scroll speed 5, relay 3 for each digital input, and every
    // alarm of every channel recording STOP with unit HOUR. These give the before bytes 5, 3 and 0
    // in the expected maps.
    void SetUp() override
    {
        sheet->setCommon(CommonRow::SCROLL_SPEED_TIME, "5");
        sheet->setCommon(CommonRow::DI01_RYO, "3");
        for (int d = 1; d <= 6; ++d)
            sheet->setCommon(CommonRow::di(d, CommonRow::DI01_RYO), "3");
        for (int k = 1; k <= 12; ++k)
            for (int a = 1; a <= 4; ++a) {
                sheet->setChannel(ChannelRow::alarm(a, ChannelRow::ALARM01_RCD), k, "STOP");
                sheet->setChannel(ChannelRow::alarm(a, ChannelRow::ALARM01_TUNIT), k, "HOUR");
            }
    }

    // Writes the sheet to name.CFG in the temporary folder and returns the file's bytes. A later
    // save under the same name overwrites the file.
    QByteArray save(const QString& name)
    {
        const QString path = dir.path() + "/" + name + ".CFG";
        const FileResult r = writeParamFile(path, *sheet, ParamData {header, image, formulas});
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return vx::test::readFile(path);
    }

    // Byte offset -> (before, after) of every byte that differs.
    static std::map<int, std::pair<int, int>> diff(const QByteArray& a, const QByteArray& b)
    {
        // A change of size fails here, and only the common length is compared byte by byte.
        EXPECT_EQ(a.size(), b.size());
        std::map<int, std::pair<int, int>> d;
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                d[i] = {quint8(a[i]), quint8(b[i])};
        return d;
    }
};

TEST_F(PageSave, AlarmRecordClickChangesOneWord)
{
    const QByteArray before = save("before");
    ASSERT_EQ(before.size(), 5588);
    {
        frmVX_P_ARM_DI page(*sheet, context(12));
        page.tmrRefresh_Timer();
        // Setting the text and then committing it stands for typing channel 3 into the box.
        page.txtCH_No->setText("3");
        page.txtCH_No_TextCommit();
        // The alarm buttons count from 0, so index 1 is alarm 2.
        page.obtALM_No.click(1);
        page.btnALM_RCD.click(1); // START for alarm 2 of channel 3
    }
    // 512 + 720 + 2 * 300 + 92 + 28 + 6 = 1958: STOP (0) becomes START (1).
    const auto d = diff(before, save("after"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d.begin()->first, 1958);
    EXPECT_EQ(d.begin()->second, std::make_pair(0, 1));
}

TEST_F(PageSave, EditsOfEachPageLandInTheirFields)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::map<int, std::pair<int, int>> bytes;
    };
    // The sheet keeps each case's edit, so each case saves its own before file just ahead of
    // editing, and the diff holds that edit alone.
    const Case cases[] = {
        {"scroll speed up: common 526", [&] {
             frmVX_P_Display page(*sheet, context(12));
             page.tmrRefresh_Timer();
             page.btnUP_ScrollSpeed_Click();
         }, {{512 + 526, {5, 6}}}},
        {"relay of input 4 to none: common 616 + 36 + 6", [&] {
             frmVX_P_ARM_DI page(*sheet, context(12));
             page.tmrRefresh_Timer();
             // Input 4 starts at 616 + 3 × 12 = 652 in the common part. Its relay byte lies 6
             // further on, at 658, and typed 0 stores 0.
             page.txtDI_No->setText("4");
             page.txtDI_No_TextCommit();
             page.txtDI_RYO->setText("0");
             page.txtDI_RYO_TextCommit();
         }, {{512 + 658, {3, 0}}}},
        {"type of alarm 4 of channel 1 down to 15: 92 + 84", [&] {
             frmVX_P_ARM_DI page(*sheet, context(12));
             page.tmrRefresh_Timer();
             // Index 3 is alarm 4, at 92 + 3 × 28 = 176. Its type byte starts at 0, and stepping
             // down from 0 wraps to 15.
             page.obtALM_No.click(3);
             page.btnDN_ALT_Click();
         }, {{512 + 720 + 92 + 84, {0, 15}}}},
        {"time unit of alarm 1 of channel 12 to SEC.: 3300 + 92 + 4", [&] {
             frmVX_P_ARM_DI page(*sheet, context(12));
             page.tmrRefresh_Timer();
             // Channel 12 starts 11 × 300 = 3300 bytes after the common part. The time unit of
             // alarm 1 lies 4 bytes into the alarm, and index 2 is SEC., stored as 2.
             page.txtCH_No->setText("12");
             page.txtCH_No_TextCommit();
             page.obtTUNIT.click(2);
         }, {{512 + 720 + 3300 + 96, {0, 2}}}},
        {"group 2 shown, channel 9 added: row 14 at 522, channel 9 display at 720 + 2400", [&] {
             frmVX_P_Main12 page(*sheet, context(12));
             page.tmrRefresh_Timer();
             page.btnGroupUP_Click(); // "" -> GROUP 1
             page.btnGroupUP_Click(); // -> GROUP 2
             // Index 8 is channel 9. Its display byte at 720 + 8 × 300 = 2400 takes 2 for GROUP 2,
             // while byte 522 records GROUP 2 as the shown group.
             page.btnDispCH_Click(8);
         }, {{512 + 522, {0, 2}}, {512 + 720 + 2400, {0, 2}}}},
    };
    for (const Case& c : cases) {
        const QByteArray before = save("before");
        c.edit();
        EXPECT_EQ(diff(before, save("after")), c.bytes) << c.what;
    }
}

} // namespace
