// A click on the editor's channel grid or formula grids opens the channel page on the
// clicked channel, tab and M number, over the editor's own sheet.
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/editor/ChannelPageHook.h"
#include "monitor/parameters/editor/ParameterEditor.h"
#include "platform/controls/MyText.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace vx::monitor {
namespace {

struct Seen {
    bool opened = false;
    QString channel, memNo, name;
    int tab = -1;
};

// Clicks a cell of the editor and reports what the page that opened showed.
Seen clickAndLook(frmVX_Parameter& editor, params::EditorGrid grid, int row, int column)
{
    Seen seen;
    QTimer::singleShot(150, [&] {
        // Found by caption and control names, as any window could.
        auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!page || page->windowTitle() != QLatin1String("CHANNEL SETUP"))
            return;
        seen.opened = true;
        seen.channel = page->findChild<QLabel*>(QStringLiteral("lblCH_No"))->text();
        seen.memNo = page->findChild<QLabel*>(QStringLiteral("lblMemNo"))->text();
        seen.tab = page->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex();
        seen.name = page->findChild<vx::controls::MyText*>(QStringLiteral("txtCH_Name"))->text();
        page->accept();
    });
    editor.cellClick(grid, row, column);
    return seen;
}

TEST(ChannelPageHook, EditorClicksOpenTheChannelPage)
{
    Globals g;
    g.gChCount = 12;
    g.gParamMapRev = 1.08;
    MainGrids grids;
    frmVX_Parameter editor(g, grids, nullptr);
    ParamPageHooks hooks;
    installChannelPageHook(hooks);
    editor.setPageHooks(hooks);
    // The editor's one-shot conversion on opening has run, and so cannot overwrite the set
    // laid out below.
    ASSERT_TRUE(vx::test::runUntil([&] { return !editor.tmrRefresh.isActive(); }, 10000));
    params::applyUploadLayout(editor.sheet(), 12, 1.16, QStringLiteral("1.16")); // a 12-channel set
    editor.sheet().setChannel(params::ChannelRow::CH_NAME, 3, QStringLiteral("PRESS"));

    const params::PageRequest req = editor.pageFor(params::EditorGrid::Channels, params::ChannelRow::RANGE_CODE, 5);
    ASSERT_EQ(req.page, params::ParamPage::Channel);
    Seen s = clickAndLook(editor, params::EditorGrid::Channels, params::ChannelRow::RANGE_CODE, 5);
    EXPECT_TRUE(s.opened);
    EXPECT_EQ(s.channel, "3");
    EXPECT_EQ(s.tab, std::max(0, req.tab));
    EXPECT_EQ(s.name, "PRESS");

    const params::PageRequest mem = editor.pageFor(params::EditorGrid::MemFormulas, 4, 1);
    ASSERT_EQ(mem.page, params::ParamPage::Channel);
    s = clickAndLook(editor, params::EditorGrid::MemFormulas, 4, 1);
    EXPECT_TRUE(s.opened);
    EXPECT_EQ(s.memNo, "4");
    EXPECT_EQ(s.channel, "1");
    EXPECT_EQ(s.tab, std::max(0, mem.tab));

    const params::PageRequest chf = editor.pageFor(params::EditorGrid::ChannelFormulas, 7, 1);
    ASSERT_EQ(chf.page, params::ParamPage::Channel);
    s = clickAndLook(editor, params::EditorGrid::ChannelFormulas, 7, 1);
    EXPECT_TRUE(s.opened);
    EXPECT_EQ(s.channel, "7");
    EXPECT_EQ(s.tab, 3);
}

} // namespace
} // namespace vx::monitor
