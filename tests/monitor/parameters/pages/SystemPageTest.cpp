// The system page: its rules as tables, the set-up by firmware, the refresh, and entries and
// clicks writing their cells, driven as a user would on the offscreen page.
#include "PageFixtures.h"

#include "monitor/parameters/pages/PageRules.h"
#include "monitor/parameters/pages/SystemPage.h"
#include "monitor/parameters/pages/SystemRules.h"
#include "platform/controls/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace vx::monitor::params {
namespace {

using test::context;
using test::greenIndex;
using test::makeSheet;

// Checks each page-1 entry rule on the same raw box text, row by row. Worked example: "10000"
// clamps to 900 for the period, 120 for the screen saver and 9999 for the password.
TEST(SystemRules, Page1Entries) {
    // A row holds the raw text and then the expected result of each rule. The two Cell columns are
    // the results of the Cell conversion applied to the Entry result, not to the raw text.
    struct Case {
        const char* box;
        const char* period;
        const char* saver;
        const char* saverCell;
        const char* password;
        const char* passwordCell;
    };
    // In these rows, "-3" gives period 1, saver "--" with cell "0", and password "----" with cell
    // "0". "0012" and "7abc" pass through unchanged for period and saver, but the password reduces
    // them to "12" and "7".
    const Case cases[] = {
        {"0", "1", "--", "0", "0", "0"},
        {"901", "900", "120", "120", "901", "901"},
        {"12.5", "12.5", "12.5", "12.5", "12.5", "12.5"},
        {"0012", "0012", "0012", "0012", "12", "12"},
        {"-3", "1", "--", "0", "----", "0"},
        {"abc", "1", "--", "0", "0", "0"},
        {"121", "121", "120", "120", "121", "121"},
        {"10000", "900", "120", "120", "9999", "9999"},
        {"----", "1", "--", "0", "0", "0"},
        {"7abc", "7abc", "7abc", "7abc", "7", "7"},
    };
    // Each check is tagged with the raw text, so a failure names its row.
    for (const Case& c : cases) {
        const QString box = QString::fromLatin1(c.box);
        EXPECT_EQ(recordPeriodEntry(box), c.period) << c.box;
        EXPECT_EQ(screenSaverEntry(box), c.saver) << c.box;
        EXPECT_EQ(screenSaverCell(screenSaverEntry(box)), c.saverCell) << c.box;
        EXPECT_EQ(passwordEntry(box), c.password) << c.box;
        EXPECT_EQ(passwordCell(passwordEntry(box)), c.passwordCell) << c.box;
    }
    // The password round-trips between the box and the cell: box "----" stores cell "0", and cell
    // "0" shows as "----". Any other value shows unchanged.
    EXPECT_EQ(passwordEntry("----"), "0");
    EXPECT_EQ(passwordBox("0"), "----");
    EXPECT_EQ(passwordBox("12"), "12");
    EXPECT_EQ(screenSaverBox(""), "--");
    // Record period steppers wrap 1..900 from the cell's text.
    EXPECT_EQ(recordPeriodStep("1", false), 900);
    EXPECT_EQ(recordPeriodStep("900", true), 1);
    // An empty text steps as if at an end: up gives 1 and down gives 900.
    EXPECT_EQ(recordPeriodStep("", true), 1);
    EXPECT_EQ(recordPeriodStep("", false), 900);
    // A fractional text still steps: "12.5" stepped up gives 13.
    EXPECT_EQ(recordPeriodStep("12.5", true), 13);
}

// Baud steps around a fixed list: 57600 up wraps to 9600 and 9600 down wraps to 57600. A value
// outside the list ("4800") stays, and an empty text gives "0".
TEST(SystemRules, SerialSteppersAndEntries) {
    EXPECT_EQ(baudStep("57600", true), "9600");
    EXPECT_EQ(baudStep("9600", false), "57600");
    EXPECT_EQ(baudStep("19200", true), "38400");
    EXPECT_EQ(baudStep("", true), "0");
    EXPECT_EQ(baudStep("4800", true), "4800");
    // parityStep returns an optional. value_or("-") lets an empty result compare and print. Only
    // exact upper-case names step, so "none" and "" give no value.
    EXPECT_EQ(parityStep("NONE", false).value_or("-"), "EVEN");
    EXPECT_EQ(parityStep("NONE", true).value_or("-"), "ODD");
    EXPECT_EQ(parityStep("ODD", true).value_or("-"), "EVEN");
    EXPECT_FALSE(parityStep("none", true));
    EXPECT_FALSE(parityStep("", false));
    // The toggles flip between two values, and an empty text gives the first value ("7", "1").
    EXPECT_EQ(dataLengthToggle("7"), "8");
    EXPECT_EQ(dataLengthToggle("8"), "7");
    EXPECT_EQ(dataLengthToggle(""), "7");
    EXPECT_EQ(stopBitsToggle("1"), "2");
    EXPECT_EQ(stopBitsToggle("2"), "1");
    EXPECT_EQ(stopBitsToggle(""), "1");
    // Response time wraps within 0..9999 when stepped. Its entry and the machine-address entry
    // clamp instead: to 0..9999 and 1..255.
    EXPECT_EQ(responseTimeStep("9999", true), "0");
    EXPECT_EQ(responseTimeStep("0", false), "9999");
    EXPECT_EQ(responseTimeStep("5", false), "4");
    EXPECT_EQ(responseTimeEntry("-5"), "0");
    EXPECT_EQ(responseTimeEntry("10000"), "9999");
    EXPECT_EQ(machineAddressEntry("0"), "1");
    EXPECT_EQ(machineAddressEntry("256"), "255");
    EXPECT_EQ(machineAddressEntry("17"), "17");
}

// Covers the file-prefix character rule, zero-padding of clock fields, the flags chosen from
// firmware and revision, and the two palettes.
TEST(SystemRules, PrefixClockTextsAndSetUp) {
    for (const char* ok : {"LOG(1)", "A.B-2", "", "x[1]$%,*/+"})
        EXPECT_TRUE(IsValidFileName(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"A_B", "A B", "\xEC\x98\xA8"})
        EXPECT_FALSE(IsValidFileName(QString::fromUtf8(bad))) << bad;
    // Fields are left-padded with zeros to the given width; an empty text gives all zeros.
    EXPECT_EQ(clockFieldText("2024", 4), "2024");
    EXPECT_EQ(clockFieldText("7", 4), "0007");
    EXPECT_EQ(clockFieldText("", 4), "0000");
    EXPECT_EQ(clockFieldText("3", 2), "03");
    EXPECT_EQ(clockFieldText("", 2), "00");

    // The table shows the password flag following the revision: firmware 1.10 and 2.20 with
    // revision 1.06 lack it, while 1.16 with 1.07 has it. Colour paging appears only for the 2.x
    // firmware rows, and an empty firmware turns every flag off.
    struct Case {
        const char* fw;
        double rev;
        bool paletteB, paging, password;
    };
    const Case cases[] = {{"1.09", 1.06, false, false, false}, {"1.16", 1.07, true, false, true},
                          {"2.00", 1.08, true, true, true},    {"1.10", 1.06, true, false, false},
                          {"", 0, false, false, false},        {"2.20", 1.06, true, true, false}};
    for (const Case& c : cases) {
        const SystemSetup s = systemSetup(QString::fromLatin1(c.fw), c.rev);
        EXPECT_EQ(s.paletteB, c.paletteB) << c.fw;
        EXPECT_EQ(s.colorPaging, c.paging) << c.fw;
        EXPECT_EQ(s.password, c.password) << c.fw;
    }
    EXPECT_EQ(paletteA()[0], 0xFF0000u); // blue (0x00BBGGRR)
    EXPECT_EQ(paletteA()[3], 0x0000FFu); // red
    EXPECT_EQ(paletteA()[6], 0x800000u); // navy
    EXPECT_EQ(paletteB()[0], 0x0000FFu); // red
    // An index outside the palette ("12", "-1") falls back to 0; "11" is kept.
    EXPECT_EQ(colorIndexOf("12"), 0);
    EXPECT_EQ(colorIndexOf("-1"), 0);
    EXPECT_EQ(colorIndexOf("11"), 11);
}

// selectAll makes the typed text replace the whole box instead of inserting into it. Return then
// commits the entry, the way a user would.
void typeAndCommit(vx::controls::MyText* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A fixed clock handed to the page, so the date-time label has a known text (2024-03-15 12:30:45).
QDateTime fixedNow() { return QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45)); }

// Every check runs only after the window is exposed and the fixture has seen the page's refresh.
void openAndRefresh(frmVX_P_System& page) {
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(test::waitForRefresh(page));
}

// Screenshots go under the build folder. mkpath also succeeds when the folder already exists.
QString shotPath(const QString& name) {
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out + "/" + name + ".png";
}

TEST(SystemPage, SetUpByFirmwareAndRefresh) {
    auto sheet = makeSheet(12, 1.16);
    ParamSheet& s = *sheet;
    s.setCommon(CommonRow::SAVE_PERIOD_TIME, "30");
    s.setCommon(CommonRow::BLOCKOUT_RESUME_ONOFF, "off"); // not exactly "OFF": ON green
    s.setCommon(CommonRow::BEEP_ONOFF, "OFF");
    s.setCommon(CommonRow::SCREEN_SAVER_TIME, "0");
    s.setCommon(CommonRow::CH_SETUP_PWD, "0");
    s.setCommon(CommonRow::BACKGROUND_COLOR, "white");
    // "white" is not taken as stored and becomes "BLACK", and the empty language becomes "KOREAN".
    // Both are checked after the refresh.
    s.setCommon(CommonRow::DISPLAY_LANGUAGE, "");
    s.setCommon(CommonRow::RESERVE_RUN_YEAR, "2024");
    s.setCommon(CommonRow::RESERVE_RUN_MONTH, "3");
    s.setCommon(CommonRow::RESERVE_RUN_DAY, "");
    s.setCommon(CommonRow::RS232_BAUDRATE_CODE, "19200");
    s.setCommon(CommonRow::RS485_PARITY_BIT, "EVEN");
    s.setChannel(ChannelRow::COLOR, 5, "3");
    s.setChannel(ChannelRow::COLOR, 9, "");
    // Captured before the page exists, so the check after the refresh can show that PAGE 3 left
    // the row untouched.
    const QString row18 = s.common(CommonRow::RESERVE_RUN_ONOFF);

    // Twelve channels, firmware 1.16, revision 1.07, opening on tab 0, with the fixed clock.
    frmVX_P_System page(s, context(12, "1.16"), 1.07, 0, nullptr, fixedNow);
    openAndRefresh(page);
    EXPECT_EQ(page.windowTitle(), "SYSTEM SETUP");
    EXPECT_EQ(page.SSTab1->count(), 6);
    EXPECT_EQ(page.SSTab1->tabText(5), "PAGE 6");
    // Firmware 1.16, revision 1.07: palette B on all channels, no paging, the password box.
    EXPECT_EQ(page.obtCH_Color[0]->color(0), paletteB()[0]);
    EXPECT_EQ(page.obtCH_Color[11]->color(6), paletteB()[6]);
    EXPECT_TRUE(page.btnUP_Color->isHidden());
    EXPECT_FALSE(page.txtSysPass->isHidden());
    EXPECT_FALSE(page.Label8->isHidden());
    EXPECT_TRUE(page.Label4->isHidden());
    EXPECT_TRUE(page.btnBufferAfter.button(0)->isHidden());

    // The refresh copies cells into controls. Saver "0" shows "--", password "0" shows "----",
    // month "3" pads to "03", and the empty day shows "00".
    EXPECT_EQ(page.txtSaveInterval->text(), "30");
    EXPECT_EQ(greenIndex(page.btnPowReturn), 0);
    EXPECT_EQ(greenIndex(page.btnBeep), 1);
    EXPECT_EQ(page.txtScrSaver_T->text(), "--");
    EXPECT_EQ(page.txtSysPass->text(), "----");
    EXPECT_EQ(s.common(CommonRow::BACKGROUND_COLOR), "BLACK");
    EXPECT_EQ(s.common(CommonRow::DISPLAY_LANGUAGE), "KOREAN");
    EXPECT_EQ(greenIndex(page.obtLanguage), 0);
    EXPECT_EQ(page.txtRSV[0]->text(), "2024");
    EXPECT_EQ(page.txtRSV[1]->text(), "03");
    EXPECT_EQ(page.txtRSV[2]->text(), "00");
    // serial[0] carries the RS-232 rows and serial[1] the RS-485 rows.
    EXPECT_EQ(page.serial[0].baud->caption(), "19200");
    EXPECT_EQ(page.serial[1].parity->caption(), "EVEN");
    EXPECT_EQ(page.serial[0].protocol->caption(), "Modbus-RTU");
    // Colour cells: channel 5 keeps 3 and is painted; channel 9's empty cell becomes 0.
    EXPECT_EQ(s.channel(ChannelRow::COLOR, 5), "3");
    EXPECT_EQ(s.sprdP_CH.backColor(ChannelRow::COLOR, channelColumn(5)), paletteB()[3]);
    EXPECT_EQ(page.lblCH_Color[4]->backColor(), paletteB()[3]);
    EXPECT_EQ(s.channel(ChannelRow::COLOR, 9), "0");
    EXPECT_EQ(s.sprdP_CH.backColor(ChannelRow::COLOR, channelColumn(9)), paletteB()[0]);
    // PAGE 3 shows only: disabled, and rows 18-30 stay as they were.
    EXPECT_FALSE(page.btnSYS_DTSet->isEnabled());
    EXPECT_FALSE(page.txtRSV[0]->isEnabled());
    EXPECT_FALSE(page.btnRSV.button(0)->isEnabled());
    EXPECT_EQ(s.common(CommonRow::RESERVE_RUN_ONOFF), row18);
    EXPECT_EQ(s.common(CommonRow::RESERVE_RUN_DAY), "");

    // The timer slot is called directly, so no waiting on the real timer is needed.
    page.tmrDT_Timer();
    EXPECT_EQ(page.lblDateTime->text(), "2024-03-15 12:30:45");
    // Each tab is made current before grab(), so every screenshot shows one tab. save() returns
    // false if the file cannot be written.
    for (int tab = 0; tab < 6; ++tab) {
        page.SSTab1->setCurrentIndex(tab);
        EXPECT_TRUE(page.grab().save(shotPath(QStringLiteral("system_page_12ch_tab%1").arg(tab + 1))));
    }
}

TEST(SystemPage, OldFirmwareShowsPaletteAAndTheBufferSwitch) {
    auto sheet = makeSheet(6, 1.08, "1.09");
    // Starting tab 1 makes the page open on PAGE 2, as the next check shows.
    frmVX_P_System page(*sheet, context(6, "1.09"), 1.06, 1, nullptr, fixedNow);
    openAndRefresh(page);
    EXPECT_EQ(page.SSTab1->currentIndex(), 1);
    EXPECT_EQ(page.obtCH_Color[0]->color(0), paletteA()[0]);
    EXPECT_EQ(page.obtCH_Color[0]->color(6), paletteA()[6]);
    // Channels 7-12 lie outside the six-channel set, so their buttons keep the colours they were
    // created with.
    EXPECT_EQ(page.obtCH_Color[6]->color(6), paletteAsCreated()[6]); // channels 7-12 as created
    EXPECT_TRUE(page.txtSysPass->isHidden());
    EXPECT_FALSE(page.Label4->isHidden());
    EXPECT_FALSE(page.btnBufferAfter.button(1)->isHidden());
    // Only the set's six channels are addressed.
    EXPECT_EQ(page.obtCH_Color[6]->chosen(), -1);
    EXPECT_TRUE(page.grab().save(shotPath(QStringLiteral("system_page_6ch_tab2"))));

    // Firmware 2.20 with revision 1.08 turns on colour paging. The up button shows picColor and
    // the down button hides it again.
    auto fresh = makeSheet(12, 2.0, "2.20");
    frmVX_P_System paged(*fresh, context(12, "2.20"), 1.08, 1, nullptr, fixedNow);
    openAndRefresh(paged);
    ASSERT_FALSE(paged.btnUP_Color->isHidden());
    EXPECT_TRUE(paged.picColor->isHidden());
    QTest::mouseClick(paged.btnUP_Color, Qt::LeftButton);
    EXPECT_FALSE(paged.picColor->isHidden());
    QTest::mouseClick(paged.btnDN_Color, Qt::LeftButton);
    EXPECT_TRUE(paged.picColor->isHidden());
}

TEST(SystemPage, EntriesAndClicksWriteTheirCells) {
    auto sheet = makeSheet(12, 1.16);
    ParamSheet& s = *sheet;
    s.setCommon(CommonRow::FILE_PREFIX, "OLD");
    // 9999 is the top of the range, so the up stepper below must wrap to 0. Likewise NONE is set
    // so the down stepper gives EVEN.
    s.setCommon(CommonRow::RS232_DELAY_TIME, "9999");
    s.setCommon(CommonRow::RS485_PARITY_BIT, "NONE");
    frmVX_P_System page(s, context(12, "1.16"), 1.07, 0, nullptr, fixedNow);
    openAndRefresh(page);

    // "0" clamps to 1 in both the box and the cell. Stepping down from 1 then wraps to 900.
    typeAndCommit(page.txtSaveInterval, "0");
    EXPECT_EQ(page.txtSaveInterval->text(), "1");
    EXPECT_EQ(s.common(CommonRow::SAVE_PERIOD_TIME), "1");
    QTest::mouseClick(page.btnDN_SI, Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::SAVE_PERIOD_TIME), "900");
    EXPECT_EQ(page.txtSaveInterval->text(), "900");

    // 121 exceeds the saver limit and stores 120. "0012" stores and shows "12".
    typeAndCommit(page.txtScrSaver_T, "121");
    EXPECT_EQ(s.common(CommonRow::SCREEN_SAVER_TIME), "120");
    typeAndCommit(page.txtSysPass, "0012");
    EXPECT_EQ(page.txtSysPass->text(), "12");
    EXPECT_EQ(s.common(CommonRow::CH_SETUP_PWD), "12");

    // Button 1 is OFF; the green index follows the click.
    QTest::mouseClick(page.btnBeep.button(1), Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::BEEP_ONOFF), "OFF");
    EXPECT_EQ(greenIndex(page.btnBeep), 1);

    // Colour option 3 of channel 5.
    page.SSTab1->setCurrentIndex(1);
    // The array is zero-based, so index 4 is channel 5. The click writes "3" and paints the label
    // with palette B's entry 3.
    QTest::mouseClick(page.obtCH_Color[4]->button(3), Qt::LeftButton);
    EXPECT_EQ(s.channel(ChannelRow::COLOR, 5), "3");
    EXPECT_EQ(page.lblCH_Color[4]->backColor(), paletteB()[3]);
    QTest::mouseClick(page.obtBK_Color.button(1), Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::BACKGROUND_COLOR), "WHITE");

    // Serial: steppers write the cell first, then the label or box.
    page.SSTab1->setCurrentIndex(3);
    // Up from 9999 wraps to 0.
    QTest::mouseClick(page.serial[0].upResT, Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::RS232_DELAY_TIME), "0");
    EXPECT_EQ(page.serial[0].resT->text(), "0");
    // 256 clamps to the highest address, 255.
    typeAndCommit(page.serial[0].id, "256");
    EXPECT_EQ(s.common(CommonRow::RS232_MAC_NUMBER), "255");
    // The RS-232 response time follows every change of its text.
    page.serial[0].resT->setFocus();
    page.serial[0].resT->selectAll();
    // No Return is pressed here: the text change alone writes "42" over the "0" just selected.
    QTest::keyClicks(page.serial[0].resT, "42");
    EXPECT_EQ(s.common(CommonRow::RS232_DELAY_TIME), "42");
    page.SSTab1->setCurrentIndex(4);
    // RS-485 sits on PAGE 5. 10000 clamps to 9999.
    typeAndCommit(page.serial[1].resT, "10000");
    EXPECT_EQ(s.common(CommonRow::RS485_DELAY_TIME), "9999");
    QTest::mouseClick(page.serial[1].dnParity, Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::RS485_PARITY_BIT), "EVEN") << "NONE goes down to EVEN";

    // Prefix: a bad character shows the message and brings back the stored prefix.
    page.SSTab1->setCurrentIndex(5);
    // The handler records each message's text and answers Ok, so no modal box stops the test.
    QStringList asked;
    vx::controls::ScopedMessageHandler answer([&](const vx::controls::MessageRequest& r) {
        asked << r.text;
        return QMessageBox::Ok;
    });
    // The underscore is rejected, as in the file-name checks. The message appears once, the box
    // returns to "OLD", and the cell keeps "OLD".
    typeAndCommit(page.txtSD_FName, "LOG_1");
    EXPECT_EQ(asked, QStringList{"Disable Character."});
    EXPECT_EQ(page.txtSD_FName->text(), "OLD");
    EXPECT_EQ(s.common(CommonRow::FILE_PREFIX), "OLD");
    // Parentheses are allowed, so this prefix is stored.
    typeAndCommit(page.txtSD_FName, "LOG(1)");
    EXPECT_EQ(s.common(CommonRow::FILE_PREFIX), "LOG(1)");
    // Language button 1 writes "ENGLISH".
    QTest::mouseClick(page.obtLanguage.button(1), Qt::LeftButton);
    EXPECT_EQ(s.common(CommonRow::DISPLAY_LANGUAGE), "ENGLISH");
}

} // namespace
} // namespace vx::monitor::params
