// The pages opened from the editor's grids: a click opens the page modally over the editor,
// its edits are in the editor's cells when it closes, and Save writes them into exactly
// their fields of the parameter file.
#include "PageFixtures.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/codec/PageRouting.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "monitor/parameters/pages/AlarmDiPage.h"
#include "monitor/parameters/pages/DisplayPage.h"
#include "monitor/parameters/pages/PageHooks.h"
#include "monitor/parameters/pages/SystemPage.h"
#include "monitor/parameters/pages/RecordPages.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vx::monitor;
using namespace vx::monitor::params;

namespace {

// A main window whose selected recorder is a 12-channel recorder of firmware 1.16.
struct Rig {
    Globals g;
    MainGrids grids;
    vx::controls::ScopedMessageHandler handler {[](const vx::controls::MessageRequest&) { return QMessageBox::Ok; }};

    Rig()
    {
        g.gMeterNo = {1};
        g.gMeterLast = 0;
        g.gChCount = 12;
        grids.setMeterRows(g.gMeterNo);
        grids.sprdStatus.setText(1, StatusCol::Sts, QStringLiteral("OK"));
        grids.sprdStatus.setText(1, StatusCol::ModelCode, QStringLiteral("20"));
        grids.sprdStatus.setText(1, StatusCol::FwVersion, QStringLiteral("1.16"));
        grids.sprdP_Common.setText(CommonRow::RECORD_ONOFF, 1, QStringLiteral("1"));
        grids.sprdP_Common.setText(CommonRow::SCREEN_DISPLAY_MODE, 1, QStringLiteral("1"));
        grids.sprdP_Common.setText(CommonRow::SCROLL_SPEED_TIME, 1, QStringLiteral("10"));
        grids.sprdP_Common.setText(CommonRow::RECORD_WITH_BUFFER, 1, QStringLiteral("3"));
        for (int k = 1; k <= 12; ++k)
            grids.sprdP_CH.setText(ChannelRow::DISP_ONOFF, k, QStringLiteral("3")); // "ALL"
    }
};

std::map<int, std::pair<int, int>> diff(const QByteArray& a, const QByteArray& b)
{
    std::map<int, std::pair<int, int>> d;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d[i] = {quint8(a[i]), quint8(b[i])};
    return d;
}

TEST(PageHooks, ClicksInTheEditorOpenThePagesAndSaveWritesTheirEdits)
{
    Rig rig;
    QTemporaryDir dir;
    frmVX_Parameter editor(rig.g, rig.grids, nullptr);
    ParamPageHooks hooks;
    installPageHooks(hooks);
    EXPECT_TRUE(hooks.system);
    EXPECT_FALSE(hooks.channel);
    editor.setPageHooks(hooks);
    editor.show();
    // The editor's one-shot conversion on opening, which a busy machine can hold back.
    ASSERT_TRUE(vx::test::runUntil([&] { return !editor.tmrRefresh.isActive(); }, 10000));
    ParamSheet& sheet = editor.sheet();
    ASSERT_EQ(sheet.gParamChCount, 12);
    ASSERT_EQ(sheet.common(CommonRow::RECORD_WITH_BUFFER), "ALL");
    ASSERT_EQ(sheet.common(CommonRow::RECORD_ONOFF), "ON");

    const QString path = dir.path() + "/SET.CFG";
    editor.lblFName->setText(path);
    editor.btnSave_Click();
    const QByteArray before = vx::test::readFile(path);
    ASSERT_EQ(before.size(), 5588);

    // Alarm 2 of channel 3: START. The alarm page opens on channel 1, alarm 1.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* page = qobject_cast<frmVX_P_ARM_DI*>(QApplication::activeModalWidget());
        ASSERT_TRUE(page);
        seen = true;
        page->tmrRefresh_Timer();
        EXPECT_EQ(page->txtCH_No->text(), "1");
        page->btnUP_CH_Click();
        page->btnUP_CH_Click();
        page->obtALM_No.click(1);
        page->btnALM_RCD.click(1);
        page->btnClose->click();
    });
    editor.cellClick(EditorGrid::Channels, ChannelRow::alarm(3, ChannelRow::ALARM01_SV), channelColumn(5));
    EXPECT_TRUE(seen);
    EXPECT_EQ(sheet.sprdP_CH.text(41, 5), "START");

    // Common row 1 of a 12-channel recorder: the 12-channel page; group 1 gets channel 1 only.
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* page = qobject_cast<frmVX_P_Main12*>(QApplication::activeModalWidget());
        ASSERT_TRUE(page);
        seen = true;
        page->tmrRefresh_Timer();
        page->btnGroupUP_Click(); // ALL -> GROUP 1
        for (int i = 1; i < 12; ++i)
            page->btnDispCH_Click(i); // "ALL" leaves group 1: "GROUP 2"
        page->btnClose->click();
    });
    editor.cellClick(EditorGrid::Common, CommonRow::RECORD_ONOFF, CommonCol::Value);
    EXPECT_TRUE(seen);
    EXPECT_EQ(sheet.common(CommonRow::RECORD_WITH_BUFFER), "GROUP 1");
    EXPECT_EQ(sheet.channel(ChannelRow::DISP_ONOFF, 1), "ALL");
    EXPECT_EQ(sheet.channel(ChannelRow::DISP_ONOFF, 12), "GROUP 2");

    // The display page from row 6: scroll speed 10 -> 11.
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* page = qobject_cast<frmVX_P_Display*>(QApplication::activeModalWidget());
        ASSERT_TRUE(page);
        seen = true;
        page->tmrRefresh_Timer();
        page->btnUP_ScrollSpeed->click();
        page->btnClose->click();
    });
    editor.cellClick(EditorGrid::Common, CommonRow::SCROLL_SPEED_TIME, CommonCol::Value);
    EXPECT_TRUE(seen);
    EXPECT_EQ(sheet.common(CommonRow::SCROLL_SPEED_TIME), "11");

    editor.btnSave_Click();
    const QByteArray after = vx::test::readFile(path);
    ASSERT_EQ(after.size(), before.size());
    // Words low byte first after the 512-byte header: record of alarm 2 of channel 3 at
    // 720 + 600 + 92 + 28 + 6; the displayed group at 522 (ALL 3 -> GROUP 1 1); the display
    // switches of channels 2-12 at 720 + 300(k - 1) (ALL 3 -> GROUP 2 2); scroll speed at 526.
    std::map<int, std::pair<int, int>> expected {{512 + 1446, {0, 1}}, {512 + 522, {3, 1}}, {512 + 526, {10, 11}}};
    for (int k = 2; k <= 12; ++k)
        expected[512 + 720 + 300 * (k - 1)] = {3, 2};
    EXPECT_EQ(diff(before, after), expected);

    // Row 12 opens the system page on the tab the routing names; its beep pair writes the cell.
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* page = qobject_cast<frmVX_P_System*>(QApplication::activeModalWidget());
        ASSERT_TRUE(page);
        seen = true;
        EXPECT_EQ(page->SSTab1->currentIndex(), 0);
        page->tmrRefresh_Timer();
        page->btnBeep.click(1);
        page->btnClose->click();
    });
    editor.cellClick(EditorGrid::Common, CommonRow::BEEP_ONOFF, CommonCol::Value);
    EXPECT_TRUE(seen);
    EXPECT_EQ(sheet.common(CommonRow::BEEP_ONOFF), "OFF");
    editor.close();
}

} // namespace
