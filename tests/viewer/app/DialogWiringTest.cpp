// The dialogs open from the running program's commands: each command of the frame runs its
// dialog modally, and what the dialog accepts reaches the graph and the repaint.
#include "platform/controls/MessageBox.h"
#include "platform/dirtree/DirTreeCtrl.h"
#include "viewer/app/ChannelDialogs.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/DataListDlg.h"
#include "viewer/app/DlgXScaleSetup.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/InstallDialogs.h"
#include "viewer/app/LineDialogs.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/MultiFileOpenDlg.h"
#include "viewer/app/ViewerCommands.h"

#include "Crafted.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace vx::viewer;

namespace {

crafted::Bytes tenSecondFile(int n)
{
    crafted::Bytes f = crafted::header(2);
    for (int k = 0; k < n; ++k) {
        const int s = 5 + 10 * k; // from 09:59:55
        // t is the second of the day: 35990 + s, so k = 0 gives 35995 = 09:59:55, k = 1 gives
        // 10:00:05, and k = 799 gives 43985 = 12:13:05.
        const int t = 9 * 3600 + 59 * 60 + 50 + s;
        crafted::addRecord(f, crafted::word(2011, 3, 7, t / 3600, t / 60 % 60, t % 60), { float(k) });
    }
    return f;
}

struct Wiring : ::testing::Test {
    QTemporaryDir dir;
    // Every message box gets Ok at once, so none of them stops a test waiting for input.
    vx::controls::ScopedMessageHandler handler { [](const vx::controls::MessageRequest&) { return QMessageBox::Ok; } };
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        QDir().mkpath(dir.path() + "/CFG");
        frame = std::make_unique<CMainFrame>();
        frame->channelBar()->setSettingsPath(dir.path() + "/CFG/FileSaveList.CFG");
        // The frame's commands open the dialogs installed here, which is why this comes before any
        // command is run.
        installDialogs(frame->dialogs(), frame->channelBar());
        crafted::write((dir.path() + "/day.VXG").toStdString(), tenSecondFile(800));
        frame->view()->OpenPath(dir.path() + "/day.VXG");
        // Failing here ends the test before its body, since every test needs the loaded 800-record
        // file.
        ASSERT_TRUE(frame->view()->graph().m_bFileLoaded);
    }

    // Runs the command; while its modal dialog is up, `act` gets it.
    template <typename Dlg>
    Dlg* runWith(int command, const std::function<void(Dlg&)>& act)
    {
        Dlg* seen = nullptr;
        // The zero timer is queued before the command, so it fires inside the modal dialog's own
        // event loop; a modal dialog of another type is rejected so that the command returns and
        // null comes back.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seen = dynamic_cast<Dlg*>(modal);
            if (seen)
                act(*seen);
            else if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
        });
        // Returns once the dialog has closed, by then act has run on it.
        frame->runCommand(command);
        return seen;
    }
};

} // namespace

TEST_F(Wiring, CommandsOpenTheirDialogs)
{
    mdlViewProcess& g = frame->view()->graph();

    // X-scale: 10:00-11:00 over 10-s records from 09:59:55.
    auto* x = runWith<CDlgXScaleSetup>(ID_X_SCALE, [](CDlgXScaleSetup& d) {
        d.startTime()->setTime(QTime(10, 0, 0));
        d.endTime()->setTime(QTime(11, 0, 0));
        d.OnOK();
    });
    ASSERT_NE(x, nullptr);
    // The first record at or after 10:00 is 10:00:05 and the last before 11:00 is 10:59:55, so the
    // window snaps to seconds 5 and minute 59.
    EXPECT_EQ(fieldsFromOleDate(g.m_dViewStart).second, 5);
    EXPECT_EQ(fieldsFromOleDate(g.m_dViewEnd).minute, 59);
    EXPECT_EQ(g.m_nDrawRequest, kDrawFull);

    EXPECT_NE(runWith<CLineStyleDlg>(ID_LINE_TYPE, [](CLineStyleDlg& d) {
        // Row 1 of the grid is channel 0: picking index 2 in column 2 and running the change
        // handler by hand sets pen 0's style to 2.
        d.grid().setComboIndex(1, 2, 2);
        d.OnComboSelChangeGrid(1, 2);
        d.OnBnClickedOk();
    }), nullptr);
    EXPECT_EQ(g.m_pens[0].style, 2);
    // Rejected at once: these two only check that their commands open the right dialog type.
    EXPECT_NE(runWith<CLineTypeDlg>(ID_GRAPH_TYPE, [](CLineTypeDlg& d) { d.reject(); }), nullptr);
    EXPECT_NE(runWith<CLineWidthDlg>(ID_LINE_THICK, [](CLineWidthDlg& d) { d.reject(); }), nullptr);

    EXPECT_NE(runWith<CSetRangeDlg>(ID_Y_SCALE, [](CSetRangeDlg& d) {
        // The text is committed by the cell-leave handler; column 4 of row 1 is channel 0's scale
        // maximum.
        d.grid().setText(1, 4, QStringLiteral("123.50"));
        d.OnLeaveCellGrid(1, 4);
        d.accept();
    }), nullptr);
    EXPECT_STREQ(g.m_channels[0].szScaleMax, "123.50");

    EXPECT_NE(runWith<CSetColorDlg>(ID_GRAPH_CHANNEL, [](CSetColorDlg& d) {
        // Row 2 is channel index 1.
        d.grid().setText(2, 2, QStringLiteral("Boiler"));
        d.OnLeaveCellGrid(2, 2);
        d.accept();
    }), nullptr);
    EXPECT_STREQ(g.m_channels[1].szName, "Boiler");

    EXPECT_NE(runWith<CDataListDlg>(ID_DATA_LIST, [](CDataListDlg& d) {
        d.OnTimer();
        // All 800 records fit on the first page that OnTimer fills.
        EXPECT_EQ(d.grid().rowCount(), 800);
        d.reject();
    }), nullptr);
    EXPECT_NE(runWith<CMultiFileOpenDlg>(ID_MULTI_FILE_OPEN, [](CMultiFileOpenDlg& d) { d.OnBnClickedClose(); }),
              nullptr);
    EXPECT_TRUE(g.m_bFileLoaded); // Close leaves the loaded file
}

TEST_F(Wiring, MultiFileOpenMergesAndShowsTheListAgain)
{
    mdlViewProcess& g = frame->view()->graph();
    crafted::write((dir.path() + "/a.VXG").toStdString(), tenSecondFile(100));
    crafted::Bytes later = crafted::header(2);
    for (int k = 0; k < 50; ++k)
        crafted::addRecord(later, crafted::word(2011, 3, 8, 1, k / 6, k % 6 * 10), { float(k) });
    crafted::write((dir.path() + "/b.VXG").toStdString(), later);

    auto* first = runWith<CMultiFileOpenDlg>(ID_MULTI_FILE_OPEN, [&](CMultiFileOpenDlg& d) {
        // The later file is added first, yet the merged data starts at the earlier file's
        // 09:59:55: the records come out in time order, not in the order they were added.
        for (const char* name : { "/b.VXG", "/a.VXG" }) {
            ASSERT_TRUE(d.treeFiles()->SelectPath(dir.path() + name));
            d.OnBnClickedAdd();
        }
        d.OnBnClickedSelect();
    });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(g.m_bFileLoaded);
    EXPECT_EQ(g.RecordCount(), 150u);
    EXPECT_EQ(g.GetRecordTimeText(0), "09:59:55 2011/03/07");

    // -1 stays if the dialog never opens; a second visit lists the two files chosen before.
    int rows = -1;
    runWith<CMultiFileOpenDlg>(ID_MULTI_FILE_OPEN, [&](CMultiFileOpenDlg& d) {
        rows = d.fileList()->topLevelItemCount();
        d.OnBnClickedClose();
    });
    EXPECT_EQ(rows, 2);
}
