// The channel page and the formula dialogs driven offscreen as a user would: the refresh,
// clicks and entries writing their cells, the steppers, the formula dialogs down to the
// bytes a saved file holds, and renders of every tab for a 2- and a 12-channel set.
#include "PageFixtures.h"

#include "monitor/parameters/codec/ParamFile.h"
#include "monitor/parameters/pages/ChannelPage.h"
#include "monitor/parameters/pages/ChannelRules.h"
#include "monitor/parameters/pages/FormulaDialogs.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/grid/GridView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace vx::monitor::params {
namespace {

using test::context;
using test::greenIndex;
using test::makeSheet;
using vx::controls::MessageRequest;
using vx::controls::ScopedMessageHandler;
namespace CR = ChannelRow;

// Focuses the box and selects all of its text, so the typed keys replace what it shows instead of
// adding to it; the Return key then commits the entry the way a user's Enter would.
void typeAndCommit(vx::controls::MyText* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Shows the page, waits until it is exposed and its first refresh has run, then checks that the
// refresh timer has stopped, so each test reads controls that already hold the sheet's values.
void openAndRefresh(frmVX_P_Channel& page)
{
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(test::waitForRefresh(page));
    ASSERT_FALSE(page.tmrRefresh.isActive());
}

// A T/C channel as an upload of a 1.16+ set leaves it.
void fillChannel(ParamSheet& s, int k, const char* code = "1")
{
    // Writes every channel row the page reads, so the refresh finds no empty cell; code "1" is the
    // code the page shows as TYPE K.
    s.setChannel(CR::CH_NAME, k, QStringLiteral("TEMP%1").arg(k));
    s.setChannel(CR::UNIT_NAME, k, QStringLiteral("degC"));
    s.setChannel(CR::RANGE_CODE, k, QString::fromLatin1(code));
    s.setChannel(CR::SCALE_ONOFF, k, QStringLiteral("OFF"));
    s.setChannel(CR::FP_LOCATE, k, QStringLiteral("1"));
    s.setChannel(CR::UNIT_MODE, k, QStringLiteral("3"));
    s.setChannel(CR::READ_MODE, k, QStringLiteral("DIRECT"));
    s.setChannel(CR::READ_TIME, k, QStringLiteral("5"));
    s.setChannel(CR::MATH_ONOFF, k, QStringLiteral("OFF"));
    s.setChannel(CR::MATH_B_SELECT, k, QStringLiteral("CHANNEL"));
    s.setChannel(CR::MATH_B_CH, k, QStringLiteral("2"));
    s.setChannel(CR::MATH_B_CONST, k, QStringLiteral("1.5"));
    s.setChannel(CR::USER_RANGE_MAX, k, QStringLiteral("1372"));
    s.setChannel(CR::USER_RANGE_MIN, k, QStringLiteral("-270"));
    s.setChannel(CR::SCALE_RANGE_MAX, k, QStringLiteral("100"));
    s.setChannel(CR::SCALE_RANGE_MIN, k, QStringLiteral("0"));
    s.setChannel(CR::DISP_RANGE_MAX, k, QStringLiteral("1000"));
    s.setChannel(CR::DISP_RANGE_MIN, k, QStringLiteral("-100"));
    s.setChannel(CR::OFFSET_ERROR, k, QStringLiteral("0.5"));
    s.setChannel(CR::HIGHPOINT_ERROR, k, QStringLiteral("0"));
    s.setChannel(CR::LOWPOINT_ERROR, k, QStringLiteral("0"));
    // Sets of 1.5 and later keep "IN.SENSOR" and "0.0" in the math-type and alpha-channel rows, as
    // the RJC test reads back. 1.16 is below 1.5 as a number, so a 1.16 sheet takes the else
    // branch and stores type "1" and channel k.
    if (s.gParamVersion >= 1.5) {
        s.setChannel(CR::MATH_FTYPE, k, QStringLiteral("IN.SENSOR"));
        s.setChannel(CR::MATH_A_CH, k, QStringLiteral("0.0"));
    } else {
        s.setChannel(CR::MATH_FTYPE, k, QStringLiteral("1"));
        s.setChannel(CR::MATH_A_CH, k, QString::number(k));
    }
}

// Counts the buttons not explicitly hidden. isHidden ignores whether the parent tab is showing, so
// point buttons on a tab that is not current still count.
int visibleButtons(const vx::controls::ChoiceButtons& group)
{
    int n = 0;
    for (int i = 0; i < group.count(); ++i)
        n += group.button(i)->isHidden() ? 0 : 1; // shown on its tab
    return n;
}

// Channel 2 starts at code "1" with one decimal place, so its user maximum shows as "1372.0".
// Button 0 then writes the whole VDC group: code, unit, point and both user and display ranges.
TEST(ChannelPage, VdcChoiceSetsCodeUnitPointAndBothRanges)
{
    auto sheet = makeSheet(4, 1.16);
    fillChannel(*sheet, 2);
    frmVX_P_Channel page(*sheet, context(4), 1.08, 2);
    openAndRefresh(page);
    EXPECT_EQ(greenIndex(page.btnINP), 2);
    EXPECT_EQ(page.lblINP->caption(), "TYPE K");
    EXPECT_EQ(page.txtURange_H->text(), "1372.0");

    page.btnINP.button(0)->click();
    const ParamSheet& s = *sheet;
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 2), "19");
    EXPECT_EQ(s.channel(CR::UNIT_MODE, 2), "0");
    EXPECT_EQ(s.channel(CR::FP_LOCATE, 2), "2");
    EXPECT_EQ(s.channel(CR::USER_RANGE_MAX, 2), "30.00");
    EXPECT_EQ(s.channel(CR::DISP_RANGE_MAX, 2), "30.00");
    EXPECT_EQ(s.channel(CR::USER_RANGE_MIN, 2), "-30.00");
    EXPECT_EQ(s.channel(CR::DISP_RANGE_MIN, 2), "-30.00");
    EXPECT_EQ(page.lblINP->caption(), QString::fromUtf8("\xC2\xB1" "30.00V"));
    EXPECT_EQ(greenIndex(page.btnINP), 0);
    EXPECT_EQ(greenIndex(page.btnUnit), 0);
    EXPECT_EQ(greenIndex(page.btnDP), 2);
    EXPECT_EQ(page.txtDRange_H->text(), "30.00");
    // With two places the display limits are -999.99 and 999.99. With one place, on the render
    // test's fifth tab, they are -9999.9 and up.
    EXPECT_EQ(page.lblDispTT[0]->caption(), "-999.99");
    EXPECT_EQ(page.lblDispTT[1]->caption(), "999.99");
    // Math off: VDC keeps three point buttons; the chosen one is among them.
    EXPECT_EQ(visibleButtons(page.btnDP), 3);
    // Other channels untouched.
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "");

    // +-10 V with math off shows the fourth button that its three places need.
    page.btnUP_INP->click();
    // From code 19 the up stepper goes to 17 and then to 18, so the steps follow a list order, not
    // numeric order. Each step also rewrites the unit and the point, and code 18 sets three
    // places.
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 2), "17");
    EXPECT_EQ(s.channel(CR::UNIT_MODE, 2), "1");
    page.btnUP_INP->click();
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 2), "18");
    EXPECT_EQ(s.channel(CR::UNIT_MODE, 2), "0");
    EXPECT_EQ(s.channel(CR::FP_LOCATE, 2), "3");
    EXPECT_EQ(greenIndex(page.btnDP), 3);
    EXPECT_EQ(visibleButtons(page.btnDP), 4);
    EXPECT_FALSE(page.btnDP.button(3)->isHidden());
}

// Walks the input stepper through set codes. Up from 8 lands on 10, so 9 is not a stop, and down
// returns 8 then 7. The stepper wraps between 13 and 1. Code 15 is not on the list, so up leaves
// it alone and the label stays empty.
TEST(ChannelPage, InputSteppersAndInvalidCodes)
{
    auto sheet = makeSheet(4, 1.16);
    ParamSheet& s = *sheet;
    fillChannel(s, 1, "8");
    frmVX_P_Channel page(s, context(4), 1.08, 1);
    openAndRefresh(page);
    struct Step {
        bool up;
        const char* code;
        const char* name;
    };
    const Step steps[] = {{true, "10", "TYPE PL2"}, {false, "8", "TYPE N"}, {false, "7", "TYPE B"}};
    for (const Step& st : steps) {
        (st.up ? page.btnUP_INP : page.btnDN_INP)->click();
        EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), st.code);
        EXPECT_EQ(page.lblINP->caption(), st.name);
    }
    s.setChannel(CR::RANGE_CODE, 1, "13");
    page.btnUP_INP->click();
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "1");
    page.btnDN_INP->click();
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "13");
    // After the wrap back to code 13, the range labels show that code's limits, -0.0 to 2315.0.
    EXPECT_EQ(page.lblINP_RangeMin->caption(), "-0.0");
    EXPECT_EQ(page.lblINP_RangeMax->caption(), "2315.0");
    s.setChannel(CR::RANGE_CODE, 1, "15");
    page.btnUP_INP->click();
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "15");
    EXPECT_EQ(page.lblINP->caption(), "");

    // An invalid code is replaced by "1" at the refresh and shown as TYPE K.
    for (const char* bad : {"0", "25", "abc"}) {
        s.setChannel(CR::RANGE_CODE, 1, QString::fromLatin1(bad));
        // Calls the timer handler directly, so the refresh runs at once, without waiting for the
        // timer. Each bad code, whether zero, out of range or not a number, is rewritten to "1" in
        // the sheet.
        page.tmrRefresh_Timer();
        EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "1") << bad;
        EXPECT_EQ(page.lblINP->caption(), "TYPE K");
        EXPECT_EQ(page.lblINP_RangeMin->caption(), "-270.0");
        EXPECT_EQ(page.lblINP_RangeMax->caption(), "1372.0");
        EXPECT_EQ(greenIndex(page.btnINP), 2);
    }
}

// The recorder context has 4 channels but the set has only 2. The channel stepper wraps on the
// recorder's count, so down from 1 shows 4.
TEST(ChannelPage, ChannelStepperFollowsTheRecorderAndNeverWritesBeyondTheSet)
{
    auto sheet = makeSheet(2, 1.16);
    ParamSheet& s = *sheet;
    fillChannel(s, 1);
    fillChannel(s, 2, "19");
    frmVX_P_Channel page(s, context(4), 1.08, 1);
    openAndRefresh(page);
    page.btnDN_CHNO->click();
    EXPECT_EQ(page.lblCH_No->caption(), "4");
    ASSERT_TRUE(test::waitForRefresh(page));
    // Channel 4 has no column in a 2-channel set: nothing is written anywhere.
    EXPECT_EQ(s.sprdP_CH.columnCount(), 4);
    page.btnINP.button(0)->click();
    page.btnMOnOff.button(1)->click();
    typeAndCommit(page.txtCH_Name, "X");
    EXPECT_EQ(s.sprdP_CH.columnCount(), 4);
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 1), "1");
    EXPECT_EQ(s.channel(CR::RANGE_CODE, 2), "19");
    // Up from 4 wraps to 1, then goes to 2. Channel 2 holds code 19, so its VDC button is green.
    page.btnUP_CHNO->click();
    EXPECT_EQ(page.lblCH_No->caption(), "1");
    page.btnUP_CHNO->click();
    ASSERT_TRUE(test::waitForRefresh(page));
    EXPECT_EQ(page.txtCH_Name->text(), "TEMP2");
    EXPECT_EQ(greenIndex(page.btnINP), 0);
    EXPECT_EQ(page.txtURange_H->text(), "1372.00"); // formatted with the VDC range's two places
}

// Checks the name, unit, scale, read-mode and point controls. The handler answers every message
// box with Ok and records its text, so a rejected entry never leaves a modal box waiting.
TEST(ChannelPage, NameUnitScaleReadMethodAndPoint)
{
    auto sheet = makeSheet(4, 1.16);
    ParamSheet& s = *sheet;
    fillChannel(s, 1);
    frmVX_P_Channel page(s, context(4), 1.08, 1);
    openAndRefresh(page);
    QStringList asked;
    ScopedMessageHandler answer([&](const MessageRequest& r) {
        asked << r.text;
        return QMessageBox::Ok;
    });
    // A space, a leading underscore and an inner underscore are each refused. Each refusal raises
    // one message and puts the shown name back to the cell's "TEMP1". Hyphen and '#' pass, so the
    // count stays at 3 after "FLOW-2#".
    for (const char* bad : {"A B", "_X", "A_B"}) {
        typeAndCommit(page.txtCH_Name, QString::fromLatin1(bad));
        EXPECT_EQ(page.txtCH_Name->text(), "TEMP1") << bad;
    }
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.value(0), "Disable Character.");
    typeAndCommit(page.txtCH_Name, "FLOW-2#");
    EXPECT_EQ(s.channel(CR::CH_NAME, 1), "FLOW-2#");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(page.txtCH_Name->maxLength(), 10);
    EXPECT_EQ(page.txtUnitName->maxLength(), 6);

    EXPECT_FALSE(page.txtUnitName->isEnabled());
    // Only unit button 5 enables the free unit-name box, and button 1 disables it again.
    page.btnUnit.button(5)->click();
    EXPECT_TRUE(page.txtUnitName->isEnabled());
    EXPECT_EQ(s.channel(CR::UNIT_MODE, 1), "5");
    typeAndCommit(page.txtUnitName, "m3/h");
    EXPECT_EQ(s.channel(CR::UNIT_NAME, 1), "m3/h");
    page.btnUnit.button(1)->click();
    EXPECT_FALSE(page.txtUnitName->isEnabled());
    EXPECT_EQ(page.btnUnit.caption(1), QString(QChar(0x33B7)));

    EXPECT_FALSE(page.txtSRange_H->isEnabled());
    page.btnSOnOff.button(1)->click();
    EXPECT_EQ(s.channel(CR::SCALE_ONOFF, 1), "ON");
    EXPECT_TRUE(page.txtSRange_L->isEnabled());

    EXPECT_FALSE(page.txtReadTime->isEnabled());
    // Read mode button 3 writes "AVG" and enables the read-time box, which shows the cell's "5".
    page.btnReadMode.button(3)->click();
    EXPECT_EQ(s.channel(CR::READ_MODE, 1), "AVG");
    EXPECT_TRUE(page.txtReadTime->isEnabled());
    EXPECT_EQ(page.txtReadTime->text(), "5");

    // The point reformats what the boxes show; the cells keep their texts.
    EXPECT_EQ(page.txtDRange_H->text(), "1000.0");
    // Turning math on shows all five point buttons, so button 3 can be clicked.
    page.btnMOnOff.button(1)->click(); // all five point buttons
    page.btnDP.button(3)->click();
    // Point 3 only reformats the shown texts: the box reads "1000.000" while the cell keeps
    // "1000".
    EXPECT_EQ(s.channel(CR::FP_LOCATE, 1), "3");
    EXPECT_EQ(page.txtDRange_H->text(), "1000.000");
    EXPECT_EQ(s.channel(CR::DISP_RANGE_MAX, 1), "1000");
    EXPECT_EQ(page.lblDispTT[1]->caption(), "99.999");
    // A typed value is written to the cell as typed, even one larger than the display limit of
    // 99.999.
    typeAndCommit(page.txtDRange_H, "1000000");
    EXPECT_EQ(s.channel(CR::DISP_RANGE_MAX, 1), "1000000");
    typeAndCommit(page.txtURange_L, "-5");
    EXPECT_EQ(s.channel(CR::USER_RANGE_MIN, 1), "-5");
    // btnMaxRange sets both user-range cells to the input type's limits, formatted as the shown
    // "-270.0" and "1372.0".
    page.btnMaxRange->click();
    EXPECT_EQ(s.channel(CR::USER_RANGE_MIN, 1), "-270.0");
    EXPECT_EQ(s.channel(CR::USER_RANGE_MAX, 1), "1372.0");
}

TEST(ChannelPage, MathControlsBelowVersion15)
{
    auto sheet = makeSheet(6, 1.08, "1.08");
    ParamSheet& s = *sheet;
    for (int k = 1; k <= 6; ++k)
        fillChannel(s, k);
    s.setChannel(CR::RANGE_CODE, 3, "14");
    frmVX_P_Channel page(s, context(6, "1.08"), 1.06, 1);
    openAndRefresh(page);
    EXPECT_FALSE(page.picRJC->isVisible());
    EXPECT_FALSE(page.picFormula->isVisibleTo(&page)); // map revision below 1.07
    // With math off, the math-type stepper is disabled, its label is grey and the formula cell has
    // the face colour. Only two point buttons show.
    EXPECT_FALSE(page.btnUP_MType->isEnabled());
    EXPECT_EQ(page.lblMType->backColor(), 0xC0C0C0u);
    EXPECT_EQ(page.sprdFormulaCH.backColor(1, 1), kColorFace);
    EXPECT_EQ(visibleButtons(page.btnDP), 2);
    // The click goes nowhere because the button is disabled, so the type stays at "1".
    page.btnUP_MType->click(); // disabled and math OFF: nothing
    EXPECT_EQ(s.channel(CR::MATH_FTYPE, 1), "1");

    page.btnMOnOff.button(1)->click();
    EXPECT_EQ(s.channel(CR::MATH_ONOFF, 1), "ON");
    EXPECT_TRUE(page.btnUP_MType->isEnabled());
    EXPECT_TRUE(page.txtBVal->isEnabled());
    EXPECT_EQ(page.sprdFormulaCH.backColor(1, 1), 0xFFFFFFu);
    EXPECT_EQ(visibleButtons(page.btnDP), 5);
    // Down from type 1 wraps to 14, and up from 14 wraps back to 1.
    page.btnDN_MType->click();
    EXPECT_EQ(s.channel(CR::MATH_FTYPE, 1), "14");
    EXPECT_EQ(page.lblMType->caption(), QString::fromUtf8("\xCE\xB1 [\xC2\xB0" "C\xE2\x86\x92\xC2\xB0" "F]"));
    page.btnUP_MType->click();
    EXPECT_EQ(s.channel(CR::MATH_FTYPE, 1), "1");
    EXPECT_EQ(page.lblMType_Code->caption(), "1");
    // Alpha channel 1 stepped up twice gives 3. Channel 3 was given code 14, which labels as
    // Pt100(DIN).
    page.btnUpA_CH->click();
    page.btnUpA_CH->click();
    EXPECT_EQ(s.channel(CR::MATH_A_CH, 1), "3");
    EXPECT_EQ(page.lblA_CH_Type->caption(), "Pt100(DIN)");
    s.setChannel(CR::MATH_A_CH, 1, "1");
    // Down from channel 1 wraps to the set's channel count, 6.
    page.btnDnA_CH->click();
    EXPECT_EQ(s.channel(CR::MATH_A_CH, 1), "6"); // gChCount

    // Selecting CONSTANT shows the constant cell's 1.5. A typed 2.25 goes only to the constant row
    // and leaves the B channel at 2, which shows again when CHANNEL is chosen.
    page.btnBType.button(1)->click();
    EXPECT_EQ(s.channel(CR::MATH_B_SELECT, 1), "CONSTANT");
    EXPECT_EQ(page.txtBVal->text(), "1.5");
    typeAndCommit(page.txtBVal, "2.25");
    EXPECT_EQ(s.channel(CR::MATH_B_CONST, 1), "2.25");
    EXPECT_EQ(s.channel(CR::MATH_B_CH, 1), "2");
    page.btnBType.button(0)->click();
    EXPECT_EQ(page.txtBVal->text(), "2");
}

// A 2.00 set, with math on for channel 3, the channel the page opens on.
TEST(ChannelPage, RjcCycleAndManualValueFromVersion15)
{
    auto sheet = makeSheet(4, 2.00, "2.00");
    ParamSheet& s = *sheet;
    for (int k = 1; k <= 4; ++k)
        fillChannel(s, k);
    s.setChannel(CR::MATH_ONOFF, 3, "ON");
    frmVX_P_Channel page(s, context(4, "2.00"), 1.08, 3);
    openAndRefresh(page);
    EXPECT_TRUE(page.picRJC->isVisible());
    EXPECT_EQ(page.lblRJC_Val->caption(), "IN.SENSOR");
    // Math ON, but rows 12-13 hold the RJC here: the math-type and alpha steppers stay off.
    EXPECT_FALSE(page.btnUP_MType->isEnabled());
    EXPECT_FALSE(page.btnUpA_CH->isEnabled());
    // The handlers are called directly to get past the disabled buttons. The cells keep
    // "IN.SENSOR" and "0.0", so the handlers themselves refuse to change RJC rows.
    page.btnUP_MType_Click();
    page.btnUpA_CH_Click();
    EXPECT_EQ(s.channel(CR::MATH_FTYPE, 3), "IN.SENSOR");
    EXPECT_EQ(s.channel(CR::MATH_A_CH, 3), "0.0");

    // From IN.SENSOR the RJC stepper goes to DIRECT INPUT, then through the channels, skipping
    // CH03. Channel 3 is the page's own channel. The value label is hidden only while DIRECT INPUT
    // is chosen.
    const char* const cycle[] = {"DIRECT INPUT", "CH01", "CH02", "CH04", "IN.SENSOR"};
    for (const char* next : cycle) {
        page.btnUP_RJC->click();
        EXPECT_EQ(s.channel(CR::MATH_FTYPE, 3), next);
        EXPECT_EQ(page.lblRJC_Val->caption(), next);
        EXPECT_EQ(page.lblRJC_Val->isVisible(), QString::fromLatin1(next) != "DIRECT INPUT") << next;
    }
    // The cycle has ended on IN.SENSOR, so one more click comes back to DIRECT INPUT and shows the
    // manual box.
    page.btnUP_RJC->click(); // DIRECT INPUT: the manual box shows
    EXPECT_TRUE(page.txtRJC_MAN->isVisible());
    typeAndCommit(page.txtRJC_MAN, "50");
    EXPECT_EQ(s.channel(CR::MATH_A_CH, 3), "50");
    // "50" is accepted. "50.1" and "-50.5" are refused: the box goes back to "50" and the cell
    // keeps it.
    typeAndCommit(page.txtRJC_MAN, "50.1");
    EXPECT_EQ(page.txtRJC_MAN->text(), "50");
    typeAndCommit(page.txtRJC_MAN, "-50.5");
    EXPECT_EQ(page.txtRJC_MAN->text(), "50");
    EXPECT_EQ(s.channel(CR::MATH_A_CH, 3), "50");

    // T/C on a set of 1.4 keeps the panel hidden.
    auto old = makeSheet(4, 1.4, "1.40");
    frmVX_P_Channel page14(*old, context(4), 1.08, 1);
    openAndRefresh(page14);
    page14.btnINP.button(2)->click();
    EXPECT_FALSE(page14.picRJC->isVisible());
    page.btnINP.button(1)->click();
    EXPECT_FALSE(page.picRJC->isVisible());
    page.btnINP.button(2)->click();
    EXPECT_TRUE(page.picRJC->isVisible());
}

// Texts of a recorder or a file hold NULs (a field's padding, or one inside it): the page
// shows the text before the first one and leaves the editor's cells as they are.
TEST(ChannelPage, RecorderTextsShowUpToTheirFirstNul)
{
    // The fifth constructor argument picks the tab, as the render test passes its tab loop index
    // there; 3 opens the tab with the formula controls.
    auto sheet = makeSheet(4, 1.16);
    ParamSheet& s = *sheet;
    fillChannel(s, 1);
    const QString name = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    const QString unit = QStringLiteral("kPa") + QChar(0) + QStringLiteral("x");
    const QString mem = QStringLiteral("M1") + QChar(0) + QStringLiteral("junk");
    const QString formula = QStringLiteral("CH1+2") + QChar(0) + QStringLiteral("junk");
    s.setChannel(CR::CH_NAME, 1, name);
    s.setChannel(CR::UNIT_NAME, 1, unit);
    s.setMemFormula(1, mem);
    s.setChFormula(1, formula);
    frmVX_P_Channel page(s, context(4), 1.08, 1, 3);
    openAndRefresh(page);
    EXPECT_EQ(page.txtCH_Name->text(), "AB");
    EXPECT_EQ(page.txtUnitName->text(), "kPa");
    EXPECT_EQ(page.lblFormulaMEM->caption(), "M1");
    EXPECT_EQ(page.viewFormulaCH->model()->index(0, 0).data(Qt::DisplayRole).toString(), "CH1+2");
    // The screenshot is saved before the cells are checked, so the render is kept whatever the
    // comparisons give.
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(page.grab().save(out + "/channel-page-recorder-texts.png"));
    // Each cell still holds its full text, NUL and tail included, so showing the text did not
    // write the cut form back.
    EXPECT_EQ(s.channel(CR::CH_NAME, 1), name);
    EXPECT_EQ(s.channel(CR::UNIT_NAME, 1), unit);
    EXPECT_EQ(s.memFormula(1), mem);
    EXPECT_EQ(s.chFormula(1), formula);
}

// The channel formula dialog on a 12-channel set, channel 7, formula tab.
TEST(FormulaDialogs, ChannelFormulaIsCheckedStoredAndOpensFromTheCell)
{
    auto sheet = makeSheet(12, 1.16);
    ParamSheet& s = *sheet;
    s.setChFormula(7, "M1+M2");
    frmVX_P_Channel page(s, context(12), 1.08, 7, 3);
    openAndRefresh(page);
    EXPECT_EQ(page.sprdFormulaCH.text(1, 1), "M1+M2");

    // A click on the formula cell opens the channel dialog on the cell's text.
    QString seenTitle, seenText;
    bool sawDialog = false;
    // The dialog runs modally and blocks inside the click, so the check is queued first. It runs
    // in the dialog's event loop, reads its title and text, then cancels. If no modal widget is up
    // after 100 ms, sawDialog stays false.
    QTimer::singleShot(100, [&] {
        auto* dlg = qobject_cast<frmInputKey_CH*>(QApplication::activeModalWidget());
        if (dlg) {
            sawDialog = true;
            seenTitle = dlg->windowTitle();
            seenText = dlg->txtInputBox->text();
            dlg->btnCancel->click();
        }
    });
    QTest::mouseClick(page.viewFormulaCH->viewport(), Qt::LeftButton, {},
                      page.viewFormulaCH->visualRect(page.viewFormulaCH->model()->index(0, 0)).center());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(seenTitle, "Input");
    EXPECT_EQ(seenText, "M1+M2");

    frmInputKey_CH dlg(page);
    dlg.show();
    EXPECT_EQ(dlg.txtInputBox->maxLength(), 100);
    // The dialog opens with the loaded text selected, five characters for "M1+M2". It is placed
    // below the page's formula grid in global coordinates.
    EXPECT_EQ(dlg.txtInputBox->selLength(), 5); // the loaded text is selected
    // Below the page's formula grid.
    EXPECT_GT(dlg.y(), page.viewFormulaCH->mapToGlobal(QPoint(0, page.viewFormulaCH->height())).y());
    QStringList asked;
    ScopedMessageHandler answer([&](const MessageRequest& r) {
        asked << r.text;
        return QMessageBox::Ok;
    });
    dlg.txtInputBox->setFocus();
    // The selection covers the old formula, so the typed "AB+Ce" replaces it.
    dlg.txtInputBox->setSelection(0, 5);
    QTest::keyClicks(dlg.txtInputBox, "AB+Ce");
    // This OK is refused with one message. The dialog stays open with its text, and the sheet
    // keeps "M1+M2".
    dlg.btnOK->click();
    EXPECT_EQ(asked, QStringList{"Disable Character."});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.txtInputBox->text(), "AB+Ce");
    EXPECT_EQ(s.chFormula(7), "M1+M2");
    // Backspace removes only the final 'e', and the same OK now accepts. The formula goes to
    // channel 7's cell and to the page's grid, and channel 6 stays empty.
    QTest::keyClick(dlg.txtInputBox, Qt::Key_Backspace);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(s.chFormula(7), "AB+C");
    EXPECT_EQ(page.sprdFormulaCH.text(1, 1), "AB+C");
    EXPECT_EQ(s.chFormula(6), "");

    // A 101st character cannot be typed.
    frmInputKey_CH longer(page);
    longer.show();
    longer.txtInputBox->setFocus();
    // 120 typed characters stop at the box's 100. Cancel then leaves the stored formula unchanged.
    QTest::keyClicks(longer.txtInputBox, QString(120, QLatin1Char('A')));
    EXPECT_EQ(longer.txtInputBox->text().size(), 100);
    longer.btnCancel->click();
    EXPECT_EQ(s.chFormula(7), "AB+C");
}

// The sixth constructor argument is the memory number shown, 3, so the label shows memory 3's "C".
TEST(FormulaDialogs, MemFormulaFollowsTheShownNumber)
{
    auto sheet = makeSheet(12, 1.16);
    ParamSheet& s = *sheet;
    s.setMemFormula(1, "A");
    s.setMemFormula(3, "C");
    frmVX_P_Channel page(s, context(12), 1.08, 1, 3, 3);
    openAndRefresh(page);
    EXPECT_EQ(page.lblFormulaMEM->caption(), "C");
    {
        frmInputKey_MEM dlg(page);
        dlg.show();
        // The memory box takes 26 characters, so 30 typed characters stop at 26. The OK then
        // stores the replaced text in memory 3 and updates the page label.
        EXPECT_EQ(dlg.txtInputBox->maxLength(), 26);
        EXPECT_EQ(dlg.txtInputBox->text(), "C");
        dlg.txtInputBox->setFocus();
        QTest::keyClicks(dlg.txtInputBox, QString(30, QLatin1Char('B')));
        EXPECT_EQ(dlg.txtInputBox->text().size(), 26);
        dlg.txtInputBox->setText("A+B*2");
        dlg.btnOK->click();
    }
    EXPECT_EQ(s.memFormula(3), "A+B*2");
    EXPECT_EQ(page.lblFormulaMEM->caption(), "A+B*2");
    {
        frmInputKey_MEM dlg(page);
        dlg.show();
        dlg.txtInputBox->setText("");
        // An empty formula is accepted and clears memory 3's cell.
        dlg.btnOK->click(); // empty passes and clears
    }
    EXPECT_EQ(s.memFormula(3), "");
    {
        frmInputKey_MEM dlg(page);
        // The dialog is never shown here; Cancel discards the typed text and the cell stays empty.
        dlg.txtInputBox->setText("XYZ");
        dlg.btnCancel->click();
    }
    EXPECT_EQ(s.memFormula(3), "");
    // The memory stepper goes 3 to 4 to 5 to 6, then wraps to 1 and shows memory 1's "A".
    for (int i = 0; i < 3; ++i)
        page.btnMemUp->click();
    EXPECT_EQ(page.lblMemNo->caption(), "6");
    page.btnMemUp->click();
    EXPECT_EQ(page.lblMemNo->caption(), "1");
    EXPECT_EQ(page.lblFormulaMEM->caption(), "A");
}

// The formula typed into the dialog, saved: the file holds the codec's bytes for "AB+C".
TEST(FormulaDialogs, FormulaEnteredAndSavedGivesTheEncodedBytes)
{
    // A formula typed into the channel dialog on a 2.00 set and saved; the test then reads the
    // written file back as raw bytes.
    auto sheet = makeSheet(6, 2.00, "2.00");
    ParamSheet& s = *sheet;
    frmVX_P_Channel page(s, context(6, "2.00"), 1.08, 1, 3);
    openAndRefresh(page);
    {
        frmInputKey_CH dlg(page);
        dlg.show();
        dlg.txtInputBox->setFocus();
        QTest::keyClicks(dlg.txtInputBox, "AB+C");
        dlg.btnOK->click();
    }
    ASSERT_EQ(s.chFormula(1), "AB+C");
    QTemporaryDir dir;
    const QString path = dir.path() + "/SET.CFG";
    // Empty header, image and formula records go in beside the sheet. The written size must equal
    // the size of a file with formulas.
    CfgHeader header {};
    ParamImage image {};
    FormulaRecords formulas {};
    ASSERT_TRUE(writeParamFile(path, s, ParamData{header, image, formulas}).ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), kCfgFileSizeFormulas);
    // Formula record 0 (channel 1) after header and image: two characters a word, the first
    // of a pair in the second byte, zeros after the text.
    const int at = kCfgHeaderSize + kImageSize;
    const QByteArray expected("\x42\x41\x43\x2B\x00\x00", 6);
    EXPECT_EQ(bytes.mid(at, 6), expected);
    // A byte well past the four characters of text must still be zero.
    EXPECT_EQ(bytes.at(at + 99), 0);
}

// ---- renders -------------------------------------------------------------------------------

QString shotPath(const QString& name)
{
    // Creates the screenshot folder under the build directory if needed and returns the PNG path
    // for the given name.
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out + "/" + name + ".png";
}

// Checks every second pixel in both directions of the area, so a line one pixel wide can be
// missed. The alpha byte is masked off, and points outside the image are skipped.
bool hasPixelOf(const QImage& image, const QRect& area, QRgb rgb)
{
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                return true;
    return false;
}

TEST(ChannelPage, RendersEveryTabFor2And12Channels)
{
    // The 2-channel case uses a 1.08 set and the 12-channel case a 2.00 set. In both, channel 2
    // holds code 19 with math on, and each of the five tabs is rendered at 640×440.
    for (int n : {2, 12}) {
        auto sheet = makeSheet(n, n == 12 ? 2.00 : 1.08, n == 12 ? "2.00" : "1.08");
        ParamSheet& s = *sheet;
        for (int k = 1; k <= n; ++k)
            fillChannel(s, k, k == 2 ? "19" : "1");
        s.setChannel(CR::MATH_ONOFF, 2, "ON");
        s.setChFormula(2, "(A+B)*2");
        s.setMemFormula(1, "M1+M2");
        for (int tab = 0; tab < 5; ++tab) {
            frmVX_P_Channel page(s, context(n, n == 12 ? "2.00" : "1.08"), 1.08, 2, tab);
            page.resize(640, 440);
            openAndRefresh(page);
            const QImage shot = page.grab().toImage();
            const QString name = QStringLiteral("channel_page_%1ch_tab%2").arg(n).arg(tab + 1);
            EXPECT_TRUE(shot.save(shotPath(name))) << name.toStdString();
            EXPECT_EQ(page.windowTitle(), "CHANNEL SETUP");
            EXPECT_EQ(page.SSTab1->tabText(tab), QStringLiteral("PAGE %1").arg(tab + 1));
            EXPECT_EQ(page.lblCH_No->caption(), "2");
            const QRect inside = page.rect();
            // Checks that the close button and the whole current tab area lie inside the page at
            // this size.
            EXPECT_TRUE(inside.contains(page.btnClose->geometry())) << name.toStdString();
            QWidget* current = page.SSTab1->currentWidget();
            const QRect tabArea(current->mapTo(&page, QPoint(0, 0)), current->size());
            EXPECT_TRUE(inside.contains(tabArea));
            switch (tab) {
            case 0: {
                EXPECT_EQ(page.lblINP->caption(), QString::fromUtf8("\xC2\xB1" "30.00V"));
                EXPECT_EQ(page.btnUnit.caption(3), QString(QChar(0x2103)));
                QWidget* vdc = page.btnINP.button(0);
                const QRect r(vdc->mapTo(&page, QPoint(0, 0)), vdc->size());
                EXPECT_TRUE(tabArea.contains(r));
                // The VDC button must lie inside the tab area and show at least one pure green
                // pixel in the grab, so the chosen colour is really painted.
                EXPECT_TRUE(hasPixelOf(shot, r, qRgb(0, 255, 0))) << "VDC painted green";
                EXPECT_FALSE(page.picRJC->isVisible()); // VDC
                break;
            }
            case 1:
                EXPECT_EQ(page.txtURange_H->text(), "1372.00");
                // With math on, all five point buttons show. Button 1 is green because the point
                // cell holds "1".
                EXPECT_EQ(visibleButtons(page.btnDP), 5); // math ON
                EXPECT_EQ(greenIndex(page.btnDP), 1);
                break;
            case 2:
                EXPECT_EQ(greenIndex(page.btnReadMode), 0);
                EXPECT_FALSE(page.txtReadTime->isEnabled());
                EXPECT_EQ(page.txtEOffset->text(), "0.5");
                break;
            case 3: {
                EXPECT_EQ(greenIndex(page.btnMOnOff), 1);
                EXPECT_TRUE(page.picFormula->isVisible());
                EXPECT_EQ(page.sprdFormulaCH.text(1, 1), "(A+B)*2");
                EXPECT_EQ(page.lblFormulaMEM->caption(), "M1+M2");
                EXPECT_EQ(page.btnBType.caption(0), QString::fromUtf8("채널 입력"));
                // On the 2.00 set the math-type rows hold the RJC, so the stepper is enabled only
                // in the 2-channel case on the 1.08 set.
                EXPECT_EQ(page.btnUP_MType->isEnabled(), n != 12); // 2.00 set: RJC rows
                const QRect cellR(page.viewFormulaCH->mapTo(&page, QPoint(0, 0)), page.viewFormulaCH->size());
                EXPECT_TRUE(tabArea.contains(cellR));
                break;
            }
            case 4:
                EXPECT_EQ(page.lblURange_H->caption(), "1372.00");
                EXPECT_EQ(page.lblDispTT[0]->caption(), "-9999.9");
                EXPECT_EQ(page.txtDRange_H->text(), "1000.0");
                EXPECT_EQ(page.lblMOnOff[1]->backColor(), kColorChosen);
                EXPECT_EQ(page.lblMOnOff[0]->backColor(), kColorFace);
                break;
            }
            // Each tab gets a fresh page on the same sheet, closed before the next one opens.
            page.btnClose->click();
        }
    }
    // The RJC panel on a thermocouple channel of a 2.00 set, rendered too.
    auto sheet = makeSheet(12, 2.00, "2.00");
    fillChannel(*sheet, 1);
    sheet->setChannel(CR::MATH_FTYPE, 1, "CH05");
    frmVX_P_Channel page(*sheet, context(12, "2.00"), 1.08, 1, 0);
    page.resize(640, 440);
    openAndRefresh(page);
    EXPECT_TRUE(page.picRJC->isVisible());
    EXPECT_EQ(page.lblRJC_Val->caption(), "CH05");
    EXPECT_TRUE(page.grab().toImage().save(shotPath("channel_page_12ch_rjc")));
}

// The two formula dialogs have fixed sizes. The channel dialog puts OK above the input box and the
// memory dialog puts it below. The memory dialog opens on memory 1's text.
TEST(FormulaDialogs, Renders)
{
    auto sheet = makeSheet(12, 1.16);
    sheet->setChFormula(1, "AB+C");
    sheet->setMemFormula(1, "M1*2");
    frmVX_P_Channel page(*sheet, context(12), 1.08, 1, 3);
    openAndRefresh(page);
    frmInputKey_CH ch(page);
    ch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ch));
    EXPECT_EQ(ch.size(), QSize(522, 184));
    EXPECT_LT(ch.btnOK->geometry().bottom(), ch.txtInputBox->geometry().top());
    EXPECT_TRUE(ch.grab().toImage().save(shotPath("formula_input_ch")));
    frmInputKey_MEM mem(page);
    mem.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mem));
    EXPECT_EQ(mem.size(), QSize(522, 136));
    EXPECT_GT(mem.btnOK->geometry().top(), mem.txtInputBox->geometry().bottom());
    EXPECT_EQ(mem.txtInputBox->text(), "M1*2");
    EXPECT_TRUE(mem.grab().toImage().save(shotPath("formula_input_mem")));
}

} // namespace
} // namespace vx::monitor::params
