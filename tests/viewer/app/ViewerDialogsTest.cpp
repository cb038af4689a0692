// The viewer's dialogs, offscreen: texts, enabling, messages, what reaches the graph window,
// Enter and Escape, the print preview's settings file and the data list printed to PDF.
// Each dialog is rendered into <build>/screenshots.
#include "platform/controls/MessageBox.h"
#include "platform/dirtree/DirTreeCtrl.h"
#include "platform/grid/GridPreview.h"
#include "platform/grid/GridView.h"
#include "viewer/app/ChannelDialogs.h"
#include "viewer/app/DataListDlg.h"
#include "viewer/app/DlgXScaleSetup.h"
#include "viewer/app/LineDialogs.h"
#include "viewer/app/MultiFileOpenDlg.h"
#include "viewer/app/PreviewDlg.h"
#include "viewer/engine/PrintPreviewSettings.h"
#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"
#include "tests/support/Wait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vx::viewer;
using vx::controls::MessageRequest;

namespace {

// Calendar fields of one moment, year first, in the order `oleDateFromFields` takes them.
struct Stamp {
    int y, mo, d, h, mi, s;
};

// Builds a crafted file for `model` with 12 channels, `CH01`..`CH12`, where `CH02` is in degC and
// the rest in V. It then adds `n` records, `step` seconds apart, from `from`. Record k carries the
// values k, 1.25 and -3.5. For example, `from` 00:00:00 with step 10 and n 360 gives a last record
// at 00:59:50.
crafted::Bytes timedFile(std::uint8_t model, Stamp from, int n, int step = 1)
{
    std::vector<crafted::Channel> chans;
    // Channels below 10 get a leading zero, so the names run `CH01`, `CH02` … `CH12`.
    for (int c = 1; c <= 12; ++c)
        chans.push_back({ "CH" + std::string(c < 10 ? "0" : "") + std::to_string(c), c == 2 ? "degC" : "V" });
    crafted::Bytes f = crafted::header(model, chans);
    // The start is converted once to an OLE date, that is, days as a double. Each record's offset
    // is then added as a fraction of a day.
    const double start = *oleDateFromFields(from.y, from.mo, from.d, from.h, from.mi, from.s);
    // Reserves room for about 64 bytes per record, so appending n records does not regrow the
    // buffer each time.
    f.reserve(f.size() + 64 * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Each record's time is converted back to fields, so seconds roll over into minutes, hours
        // and days. With 86401 records one second apart, the last one lands on 00:00:00 of the
        // next day.
        const TimeFields t = fieldsFromOleDate(start + (static_cast<double>(k) * step) / 86400.0);
        crafted::addRecord(f, crafted::word(t.year, t.month, t.day, t.hour, t.minute, t.second),
                           { static_cast<float>(k), 1.25f, -3.5f });
    }
    return f;
}

// Expected view bounds as OLE dates, compared with `EXPECT_DOUBLE_EQ`.
double ole(Stamp t) { return *oleDateFromFields(t.y, t.mo, t.d, t.h, t.mi, t.s); }

// The screenshot folder under the build directory, created on every call. `mkpath` also succeeds
// when the folder already exists.
QString shots()
{
    const QString dir = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// Answers every message box and keeps what was asked.
struct Messages {
    // Every request in the order asked. Tests clear it when they need to count the boxes of one
    // step.
    std::vector<MessageRequest> seen;
    // While this member lives, message boxes come here instead of a real window. Answering Ok
    // keeps the offscreen tests from blocking on a modal box.
    vx::controls::ScopedMessageHandler handler { [this](const MessageRequest& r) {
        seen.push_back(r);
        return QMessageBox::Ok;
    } };
    // An empty string when nothing was asked, so a comparison fails cleanly instead of reading
    // past the end.
    QString last() const { return seen.empty() ? QString() : seen.back().text; }
};

// Each test gets a fresh temporary folder, its own view process and message capture. The message
// handler is installed before the test body builds any dialog.
struct Dialogs : ::testing::Test {
    crafted::TempDir dir;
    mdlViewProcess view;
    Messages messages;

    // Writes the bytes under the temporary folder and returns the full path the dialogs are given.
    std::string put(const std::string& name, const crafted::Bytes& bytes)
    {
        crafted::write(dir / name, bytes);
        return (dir / name).string();
    }

    // Fills `loaded.VXG` and opens it. The ASSERT ends only this helper, not the test. Data start
    // and end are then set from the first and last record, which the dialogs read as the file's
    // span. At least one record is needed, since `RecordCount() - 1` indexes the last one.
    void load(const crafted::Bytes& file)
    {
        ASSERT_TRUE(view.OpenDataFile(put("loaded.VXG", file)));
        view.m_dtDataStart.date = view.m_records.time(0);
        view.m_dtDataEnd.date = view.m_records.time(view.RecordCount() - 1);
    }

    // Enter and Escape typed into the shown dialog neither confirm nor close it.
    static void expectKeysIgnored(QDialog& dlg)
    {
        // The dialog must be shown and exposed, or key events have no window to reach.
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Each key goes to the dialog and again to the focused child. A focused button or edit
        // could act on Enter itself.
        for (int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
            QTest::keyClick(&dlg, Qt::Key(key));
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, Qt::Key(key));
        }
        EXPECT_TRUE(dlg.isVisible());
        // `QDialog::Rejected` is also 0, so it is the visibility check above that shows Escape did
        // not close the dialog.
        EXPECT_EQ(dlg.result(), 0);
    }
};

} // namespace

// --- Multi-file open ---------------------------------------------------------------------------

TEST_F(Dialogs, MultiFileOpenListsSortsAndSelects)
{
    // Three files, one hour each: 360 records 10 s apart, on the 9th, 7th and 8th. They use models
    // 0, 1 and 2.
    const std::string d9 = put("d9.VXG", timedFile(0, { 2011, 3, 9, 0, 0, 0 }, 360, 10));
    const std::string d7 = put("d7.VXG", timedFile(1, { 2011, 3, 7, 0, 0, 0 }, 360, 10));
    const std::string twelve = put("twelve.VXG", timedFile(2, { 2011, 3, 8, 0, 0, 0 }, 360, 10));
    // A header with no records at all.
    const std::string hdr = put("header.VXG", crafted::header(0));

    // The dialog's folder tree is rooted at the temporary folder.
    CMultiFileOpenDlg dlg(view, nullptr, QString::fromStdString(dir.path.string()));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Muti_File Open"));
    EXPECT_FALSE(dlg.addButton()->isEnabled());
    EXPECT_TRUE(dlg.selectButton()->isEnabled()); // as the window starts; an empty list selects nothing
    // Select with an empty list only reports that no data exist.
    dlg.OnBnClickedSelect();
    EXPECT_EQ(messages.last(), QStringLiteral("Data do not exist.\r\nRetry."));
    // Cleared so the later size check counts only the channel-mismatch warning.
    messages.seen.clear();

    ASSERT_TRUE(dlg.treeFiles()->SelectPath(QString::fromStdString(hdr)));
    // The size field shows the file's byte count; a bare header is 512 bytes.
    EXPECT_EQ(dlg.sizeEdit()->text(), QStringLiteral("512"));
    EXPECT_FALSE(dlg.addButton()->isEnabled()); // no records: cannot be listed

    for (const std::string& p : { d9, d7 }) {
        ASSERT_TRUE(dlg.treeFiles()->SelectPath(QString::fromStdString(p)));
        EXPECT_TRUE(dlg.addButton()->isEnabled());
        dlg.OnBnClickedAdd();
    }
    // The fields describe the last selected file, d7. It is 512 + 360 × 64 = 23,552 bytes, shown
    // with a thousands separator. Its end is 359 × 10 s = 3590 s after its start, hence 00:59:50.
    EXPECT_EQ(dlg.sizeEdit()->text(), QStringLiteral("23,552"));
    EXPECT_EQ(dlg.countEdit()->text(), QStringLiteral("360"));
    EXPECT_EQ(dlg.startEdit()->text(), QStringLiteral("2011/03/07 00:00:00"));
    EXPECT_EQ(dlg.endEdit()->text(), QStringLiteral("2011/03/07 00:59:50"));
    EXPECT_EQ(dlg.channelLabel()->text(), QStringLiteral("6"));
    // The list is ordered by start time, so d7 comes first though d9 was added first. Column 0 is
    // a 1-based row number and column 3 the start time.
    ASSERT_EQ(dlg.fileList()->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.fileList()->topLevelItem(0)->text(1), QStringLiteral("d7.VXG"));
    EXPECT_EQ(dlg.fileList()->topLevelItem(1)->text(0), QStringLiteral("2"));
    EXPECT_EQ(dlg.fileList()->topLevelItem(1)->text(3), QStringLiteral("2011/03/09 00:00:00"));
    EXPECT_TRUE(dlg.selectButton()->isEnabled());
    // The pickers span the whole list, from the start of the 7th to 00:59:50 on the 9th.
    EXPECT_EQ(dlg.startDate()->date(), QDate(2011, 3, 7));
    EXPECT_EQ(dlg.endTime()->time(), QTime(0, 59, 50));

    // Adding the model-2 file to the listed pair raises one warning and leaves the list at two
    // files.
    ASSERT_TRUE(dlg.treeFiles()->SelectPath(QString::fromStdString(twelve)));
    dlg.OnBnClickedAdd();
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.last(),
              QStringLiteral("The number of channel and the files in the file lists do not match.\nPlease select other files."));
    EXPECT_EQ(messages.seen.back().title, QStringLiteral("Warning Message Box"));
    EXPECT_EQ(messages.seen.back().icon, QMessageBox::Warning);
    EXPECT_EQ(dlg.fileList()->topLevelItemCount(), 2);

    // Shown and exposed so `grab()` paints a real window into the screenshot.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-multifile.png"));

    // A range past the list's end is refused and the pickers go back to the list's span.
    dlg.endDate()->setDate(QDate(2011, 3, 10));
    // The 10th lies beyond d9's last record. The end is refused and put back on the 9th, and the
    // filter mode stays 0.
    dlg.OnBnClickedSelect();
    EXPECT_EQ(messages.last(), QStringLiteral("Time Setup Error.\r\nRetry."));
    EXPECT_EQ(dlg.endDate()->date(), QDate(2011, 3, 9));
    EXPECT_EQ(view.m_nTimeFilterMode, 0);

    // 00:30:05 on the 7th to 00:30:00 on the 9th.
    dlg.startTime()->setTime(QTime(0, 30, 5));
    // Records lie on a 10 s grid, so the view starts at the first record at or after 00:30:05,
    // which is 00:30:10. d7 then gives (3590 − 1810) / 10 + 1 = 179 records. d9 gives 1800 / 10 +
    // 1 = 181, up to 00:30:00.
    dlg.endTime()->setTime(QTime(0, 30, 0));
    dlg.OnBnClickedSelect();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(view.m_nTimeFilterMode, 1);
    EXPECT_EQ(view.m_nMultiFileCount, 2);
    EXPECT_EQ(view.m_nMultiRecordCount, 179 + 181);
    EXPECT_DOUBLE_EQ(view.m_dViewStart, ole({ 2011, 3, 7, 0, 30, 10 }));
    EXPECT_DOUBLE_EQ(view.m_dViewEnd, ole({ 2011, 3, 9, 0, 30, 0 }));
    // Opening the accepted list loads 179 + 181 = 360 records.
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 360u);

    // The next opening shows the list again.
    CMultiFileOpenDlg again(view, nullptr, QString::fromStdString(dir.path.string()));
    // The view keeps the accepted list, so a new dialog on the same view starts with both files
    // and Select enabled.
    ASSERT_EQ(again.fileList()->topLevelItemCount(), 2);
    EXPECT_EQ(again.fileList()->topLevelItem(1)->text(1), QStringLiteral("d9.VXG"));
    EXPECT_EQ(again.channelLabel()->text(), QStringLiteral("6"));
    EXPECT_TRUE(again.selectButton()->isEnabled());
    again.fileList()->setCurrentItem(again.fileList()->topLevelItem(0));
    // Deleting the first row renumbers the remaining one to 1.
    again.OnBnClickedDelete();
    ASSERT_EQ(again.fileList()->topLevelItemCount(), 1);
    EXPECT_EQ(again.fileList()->topLevelItem(0)->text(0), QStringLiteral("1"));
    expectKeysIgnored(again);
    // Close rejects the dialog. The deletion stays in this dialog, and the view still counts two
    // files.
    again.OnBnClickedClose();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(view.m_nMultiFileCount, 2); // Close leaves the graph window's list alone
}

TEST_F(Dialogs, MultiFileOpenRefusesTheTwentyFirstFile)
{
    CMultiFileOpenDlg dlg(view, nullptr, QString::fromStdString(dir.path.string()));
    for (int i = 0; i < 21; ++i) {
        // Files f100 to f120, each with two records starting at hour i. All are selected and added
        // in turn.
        const std::string p = put("f" + std::to_string(100 + i) + ".VXG", timedFile(4, { 2011, 3, 7, i, 0, 0 }, 2));
        ASSERT_TRUE(dlg.treeFiles()->SelectPath(QString::fromStdString(p)));
        dlg.OnBnClickedAdd();
    }
    // The first 20 are listed; the 21st raises exactly one message.
    EXPECT_EQ(dlg.fileList()->topLevelItemCount(), 20);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.last(), QStringLiteral("Possible to add the files up to 20 files.\n"));
    // With the list full, the limit message comes before any other check on the repeated file.
    dlg.OnBnClickedAdd(); // the same file again: still the limit first
    EXPECT_EQ(messages.last(), QStringLiteral("Possible to add the files up to 20 files.\n"));

    // A size that is not whole records: the error box, and the file cannot be added.
    crafted::Bytes odd = timedFile(4, { 2011, 3, 7, 0, 0, 0 }, 2);
    // Ten stray bytes make the size 512 + 2 × 64 + 10 = 650. The size field still shows it.
    odd.resize(odd.size() + 10);
    const std::string oddPath = put("odd.VXG", odd);
    ASSERT_TRUE(dlg.treeFiles()->SelectPath(QString::fromStdString(oddPath)));
    // Merely selecting the bad file raises the error box, before any Add.
    EXPECT_EQ(messages.last(), QStringLiteral("Failed to read file, Abnormal file type!!"));
    EXPECT_EQ(messages.seen.back().title, QStringLiteral("Error Message Box"));
    EXPECT_EQ(messages.seen.back().icon, QMessageBox::Critical);
    EXPECT_EQ(dlg.sizeEdit()->text(), QStringLiteral("650"));
    EXPECT_FALSE(dlg.addButton()->isEnabled());
}

// --- X-scale -------------------------------------------------------------------------------------

TEST_F(Dialogs, XScaleChecksAndAppliesTheRange)
{
    // 800 records 10 s apart from 09:59:55 end 7990 s later, at 12:13:05.
    load(timedFile(2, { 2011, 3, 7, 9, 59, 55 }, 800, 10));
    CDlgXScaleSetup dlg(view);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("X-Scale  Setup"));
    EXPECT_EQ(dlg.spanLabel()->text(), QStringLiteral("Setup Enable Range: 2011-03-07 09:59:55 ~ 2011-03-07 12:13:05"));
    EXPECT_EQ(dlg.startTime()->time(), QTime(9, 59, 55));
    EXPECT_EQ(dlg.endTime()->time(), QTime(12, 13, 5));
    // A 24-hour display format, so times after noon show as 12, 13 and so on.
    EXPECT_EQ(dlg.startTime()->displayFormat(), QStringLiteral("HH:mm:ss"));
    expectKeysIgnored(dlg);
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-xscale.png"));
    // Every text fits its place.
    for (QLabel* label : dlg.findChildren<QLabel*>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    EXPECT_TRUE(dlg.rect().contains(dlg.cancelButton()->geometry()));
    // Kept to show that refused OKs leave the view untouched.
    const double viewStart = view.m_dViewStart;

    // One second before the first record: refused, and the start goes back to 09:59:55.
    dlg.startTime()->setTime(QTime(9, 59, 54));
    dlg.OnOK();
    EXPECT_EQ(messages.last(), QStringLiteral("Time Setup Error.\r\nRetry."));
    EXPECT_EQ(messages.seen.back().title, QStringLiteral("Warning Message Box"));
    EXPECT_EQ(dlg.startTime()->time(), QTime(9, 59, 55));
    EXPECT_EQ(view.m_dViewStart, viewStart);

    // Records fall at 10:00:05 and 10:00:15, so none lies inside 10:00:06–10:00:14. The dialog
    // stays open.
    dlg.startTime()->setTime(QTime(10, 0, 6));
    dlg.endTime()->setTime(QTime(10, 0, 14));
    dlg.OnOK();
    EXPECT_EQ(messages.last(), QStringLiteral("Data do not Exist.\r\nRetry."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(view.m_dViewStart, viewStart); // written only when accepted

    // The accepted range snaps inward to the records: the first at or after 10:00:00 is 10:00:05,
    // and the last at or before 11:00:00 is 10:59:55.
    dlg.startTime()->setTime(QTime(10, 0, 0));
    dlg.endTime()->setTime(QTime(11, 0, 0));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(view.m_dViewStart, ole({ 2011, 3, 7, 10, 0, 5 }));
    EXPECT_DOUBLE_EQ(view.m_dViewEnd, ole({ 2011, 3, 7, 10, 59, 55 }));
}

// --- Data list and print preview -----------------------------------------------------------------

TEST_F(Dialogs, DataListPagesHeadingsAndMessages)
{
    // 86401 records one second apart fill a whole day plus 00:00:00 of the next. The first page
    // holds 86400 rows and page 2 holds the one left.
    load(timedFile(2, { 2011, 3, 7, 0, 0, 0 }, 86401));
    // Channel 12 is switched off. Channel c sits in grid column c + 1, so column 13 must be
    // hidden.
    view.m_bChannelVisible[11] = false;
    // The settings file does not exist yet, so the dialog starts from defaults.
    const QString cfg = QString::fromStdString((dir / "PrintPreView.CFG").string());
    CDataListDlg dlg(view, nullptr, cfg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Data List"));
    EXPECT_EQ(dlg.pagesLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.totalLabel()->text(), QStringLiteral("86401"));
    EXPECT_EQ(dlg.pageEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.rangeLabel()->text(), QStringLiteral("2011/03/07 00:00:00 ~ 2011/03/08 00:00:00"));
    EXPECT_EQ(dlg.searchDate()->text(), QStringLiteral("2011/03/07"));
    EXPECT_EQ(dlg.printSettings().orientation, kOrientationVertical);

    // Before the first page is there, Print Preview does nothing.
    dlg.OnBnClickedPrintPreview();
    EXPECT_EQ(dlg.previewDlg(), nullptr);

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The first page is filled through events after showing, and this waits up to 30 s for it. The
    // preview is then created but stays hidden.
    ASSERT_TRUE(vx::test::runUntil([&] { return dlg.firstPageFilled(); }, 30000));
    ASSERT_NE(dlg.previewDlg(), nullptr);
    EXPECT_FALSE(dlg.previewDlg()->isVisible());
    vx::Grid& g = dlg.grid();
    EXPECT_EQ(g.rowCount(), 86400);
    // Row −1 holds channel names with their units in brackets. Row 0 holds "Time", and "Value"
    // spans the 12 channel columns 2..13.
    EXPECT_EQ(g.text(-1, 2), QStringLiteral("CH01[V]"));
    EXPECT_EQ(g.text(-1, 3), QStringLiteral("CH02[degC]"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("Time"));
    EXPECT_EQ(g.text(0, 2), QStringLiteral("Value"));
    bool valueSpan = false;
    for (const vx::Grid::Span& s : g.spans())
        valueSpan = valueSpan || (s.row == 0 && s.column == 2 && s.columnSpan == 12 && s.rowSpan == 1);
    EXPECT_TRUE(valueSpan);
    EXPECT_TRUE(g.isColumnHidden(13)); // channel 12 switched off
    EXPECT_FALSE(g.isColumnHidden(12));
    // Data start at row 1, so row 86400 is record 86399, at 23:59:59. Row 2 is record 1: CH01 is
    // 1.00 and CH02 the constant 1.25.
    EXPECT_EQ(g.text(86400, 1), QStringLiteral("23:59:59 2011/03/07"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("1.00"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("1.25"));
    QApplication::processEvents();
    // The view's model has one row per record, and its first cell is the first record's time.
    EXPECT_EQ(dlg.gridView()->model()->rowCount(), 86400);
    EXPECT_EQ(dlg.gridView()->model()->data(dlg.gridView()->model()->index(0, 0)).toString(),
              QStringLiteral("00:00:00 2011/03/07"));
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-datalist.png"));
    expectKeysIgnored(dlg);

    // The last row of the page is found; a time on page 2 is not.
    dlg.searchTime()->setTime(QTime(23, 59, 59));
    // Search finds the page's last row without any message.
    dlg.OnBnClickedSearch();
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_EQ(g.activeRow(), 86400);
    dlg.searchDate()->setDate(QDate(2011, 3, 8));
    dlg.searchTime()->setTime(QTime(0, 0, 0));
    // Search looks only at the current page, so a time on the 8th is not found while page 1 is
    // shown.
    dlg.OnBnClickedSearch();
    EXPECT_EQ(messages.last(), QStringLiteral("No according data."));

    dlg.pageEdit()->setText(QStringLiteral("2"));
    // Page 2 has a single row, numbered 1, and the search date moves to that page's date.
    dlg.OnBnClickedPageMove();
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("00:00:00 2011/03/08"));
    EXPECT_EQ(g.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(dlg.searchDate()->date(), QDate(2011, 3, 8));
    dlg.OnBnClickedSearch();
    EXPECT_EQ(g.activeRow(), 1);

    // "3" is past the two pages; "0" and an empty text are refused the same way. Each gives
    // exactly one message and empties the grid.
    for (const char* page : { "3", "0", "" }) {
        messages.seen.clear();
        dlg.pageEdit()->setText(QString::fromLatin1(page));
        dlg.OnBnClickedPageMove();
        ASSERT_EQ(messages.seen.size(), 1u) << page;
        EXPECT_EQ(messages.last(), QStringLiteral("Unable to set larger than the whole page.")) << page;
        EXPECT_EQ(g.rowCount(), 0);
    }
    // With the grid empty, any search finds nothing.
    dlg.OnBnClickedSearch();
    EXPECT_EQ(messages.last(), QStringLiteral("No according data."));

    // The export writes all records, the switched-off channel too.
    const std::string exported = (dir / "export").string();
    // The chooser returns a path without an extension; the export adds ".txt".
    dlg.setSavePathChooser([&] { return QString::fromStdString(exported); });
    dlg.OnBnClickedSaveAsText();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(exported + ".txt")));

    // Once the first page exists, Print Preview shows the preview dialog.
    dlg.OnBnClickedPrintPreview();
    EXPECT_TRUE(dlg.previewDlg()->isVisible());
}

TEST_F(Dialogs, DataListOfASmallModelSpansItsChannels)
{
    // Each model is paired with the number of channel columns its data list shows.
    const std::pair<std::uint8_t, int> models[] = { { 0, 2 }, { 4, 4 }, { 1, 6 } };
    for (auto [model, span] : models) {
        // Each round rewrites `loaded.VXG` and reloads the same view.
        load(timedFile(model, { 2011, 3, 7, 0, 0, 0 }, 5));
        CDataListDlg dlg(view, nullptr, QString::fromStdString((dir / "p.CFG").string()));
        // `OnTimer` is called directly to fill the first page without showing the dialog or
        // running events.
        dlg.OnTimer();
        // Column c belongs to channel c − 1, and it is hidden exactly when that channel is beyond
        // the model's count.
        for (int c = 2; c <= 13; ++c)
            EXPECT_EQ(dlg.grid().isColumnHidden(c), c - 1 > span) << int(model) << " " << c;
        int spanned = 0;
        // The "Value" heading's span, from column 2, must equal that count. Five records make a
        // single page.
        for (const vx::Grid::Span& s : dlg.grid().spans())
            if (s.column == 2)
                spanned = s.columnSpan;
        EXPECT_EQ(spanned, span);
        EXPECT_EQ(dlg.pagesLabel()->text(), QStringLiteral("1"));
    }
}

TEST_F(Dialogs, PrintPreviewSettingsFile)
{
    load(timedFile(2, { 2011, 3, 7, 0, 0, 0 }, 100));
    // The settings file lives in a subfolder, which is created first.
    const QString cfg = QString::fromStdString((dir / "CFG" / "PrintPreView.CFG").string());
    QDir().mkpath(QString::fromStdString((dir / "CFG").string()));
    CDataListDlg list(view, nullptr, cfg);
    // The timer fills the first page, which also creates the preview dialog.
    list.OnTimer();
    CPreviewDlg& dlg = *list.previewDlg();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Print Preview"));

    // First use: defaults; the footer carries only the page numbers.
    EXPECT_TRUE(dlg.headerEdit()->text().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.marginEdit(i)->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.horizontalButton()->isChecked());
    EXPECT_EQ(list.printSettings().orientation, 1);
    EXPECT_EQ(dlg.zoomModeCombo()->currentText(), QStringLiteral("Whole Page"));
    EXPECT_EQ(dlg.percentCombo()->currentText(), QStringLiteral("50"));
    EXPECT_FALSE(dlg.percentCombo()->isEnabled());
    EXPECT_FALSE(dlg.acrossEdit()->isEnabled());
    EXPECT_EQ(dlg.acrossEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(list.printSettings().footer,
              QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/r /p / /pc    "));
    // With a margin of 0, the printout keeps the grid's own top margin of 720.
    EXPECT_EQ(list.printSettings().marginTop, 720); // the grid's own margin
    EXPECT_TRUE(dlg.totalPageButton()->isChecked());
    EXPECT_FALSE(dlg.pageFromEdit()->isEnabled());
    // The defaults alone are not written; the file appears only after the first Enter.
    EXPECT_FALSE(QFile::exists(cfg));

    // 15 mm at the top: 850 twips, and the text "15" in column 3 of the file.
    dlg.marginEdit(0)->setText(QStringLiteral("15"));
    dlg.OnBnClickedMarginEnter();
    EXPECT_EQ(list.printSettings().marginTop, 850);
    vx::Grid saved;
    // The settings file is itself a grid: headings in row 0, values as typed in row 1.
    ASSERT_TRUE(saved.loadFromFile(cfg));
    EXPECT_EQ(saved.text(1, kColTopMargin), QStringLiteral("15"));
    EXPECT_EQ(saved.text(0, kColTopMargin), QStringLiteral("Top Margin"));
    EXPECT_EQ(saved.text(0, kColMultiAcross), QStringLiteral("Multi 가로"));
    // The independent reader of the grid file sees the same cells.
    if (!qEnvironmentVariableIsEmpty("VX_SOURCE_DIR")) {
        QProcess peer;
        peer.start(qEnvironmentVariable("VX_PYTHON", QStringLiteral("/usr/bin/python3")),
                   { qEnvironmentVariable("VX_SOURCE_DIR") + "/tests/platform/grid/grid_file_peer.py",
                     QStringLiteral("dump"), cfg });
        ASSERT_TRUE(peer.waitForFinished(30000));
        const QString dump = QString::fromUtf8(peer.readAllStandardOutput());
        EXPECT_TRUE(dump.contains(QStringLiteral("cell 1 3 [15] type 0"))) << dump.toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("cell 0 10 [Multi 가로] type 0"))) << dump.toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("cell 1 7 [0] type 0"))) << dump.toStdString();
    }

    dlg.footerEdit()->setText(QStringLiteral("Plant A"));
    // After Enter, the typed footer text is placed in the footer string ahead of the page-number
    // codes.
    dlg.OnBnClickedFooterEnter();
    EXPECT_EQ(list.printSettings().footer,
              QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1"
                             "/f1/cPlant A/r/f2 /p / /pc    "));
    dlg.headerEdit()->setText(QStringLiteral("Daily"));
    dlg.OnBnClickedHeaderEnter();
    EXPECT_EQ(list.printSettings().header, QStringLiteral("/fn\"굴림체\"/fz\"20\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/cDaily"));

    // Multiple-pages mode enables the across and down fields and their Enter. Percentage mode
    // enables the percent list and sets pages across back to 0.
    dlg.OnCbnSelchangeZoomMode(kZoomModeMultiplePages);
    EXPECT_TRUE(dlg.acrossEdit()->isEnabled());
    EXPECT_TRUE(dlg.pagesEnterButton()->isEnabled());
    dlg.acrossEdit()->setText(QStringLiteral("2"));
    dlg.downEdit()->setText(QStringLiteral("1"));
    dlg.OnBnClickedPagesEnter();
    EXPECT_EQ(dlg.preview()->pagesAcross(), 2);
    dlg.OnCbnSelchangeZoomMode(kZoomModePercentage);
    EXPECT_TRUE(dlg.percentCombo()->isEnabled());
    EXPECT_EQ(dlg.preview()->pagesAcross(), 0);
    // Index 8 of the percent list gives 400%.
    dlg.OnCbnSelchangePercent(8);
    EXPECT_EQ(dlg.preview()->zoomPercent(), 400);
    // An emptied across field is put back to "0".
    dlg.acrossEdit()->setText(QString());
    EXPECT_EQ(dlg.acrossEdit()->text(), QStringLiteral("0"));

    dlg.OnBnClickedVertical();
    EXPECT_EQ(list.printSettings().orientation, 2);
    // Zoom mode 0 is set back before the screenshot.
    dlg.OnCbnSelchangeZoomMode(0);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-printpreview.png"));
    expectKeysIgnored(dlg);

    // Setup Page: a last page above the count becomes the count.
    dlg.OnBnClickedSetupPage();
    EXPECT_TRUE(dlg.pageToEdit()->isEnabled());
    const QString count = dlg.pageToEdit()->text();
    // 99 is above the page count, so the field falls back to the count.
    dlg.pageToEdit()->setText(QStringLiteral("99"));
    EXPECT_EQ(dlg.pageToEdit()->text(), count);

    // Reopened: Vertical comes back as orientation 2, the margins and texts as saved.
    CDataListDlg list2(view, nullptr, cfg);
    list2.OnTimer();
    CPreviewDlg& again = *list2.previewDlg();
    EXPECT_TRUE(again.verticalButton()->isChecked());
    EXPECT_EQ(list2.printSettings().orientation, 2);
    EXPECT_EQ(again.marginEdit(0)->text(), QStringLiteral("15"));
    EXPECT_EQ(list2.printSettings().marginTop, 850);
    EXPECT_EQ(list2.printSettings().marginBottom, 0);
    EXPECT_EQ(again.footerEdit()->text(), QStringLiteral("Plant A"));
    EXPECT_EQ(again.zoomModeCombo()->currentIndex(), 0);
    EXPECT_EQ(again.percentCombo()->currentText(), QStringLiteral("400"));
    // Until the footer's Enter, the printout's footer is the page numbers only.
    EXPECT_EQ(list2.printSettings().footer,
              QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/r /p / /pc    "));
}

TEST_F(Dialogs, DataListPrintedToPdf)
{
    load(timedFile(2, { 2011, 3, 7, 0, 0, 0 }, 100));
    CDataListDlg list(view, nullptr, QString::fromStdString((dir / "PrintPreView.CFG").string()));
    list.OnTimer();
    CPreviewDlg& dlg = *list.previewDlg();
    // All four margins are set to 10 mm and applied with one Enter.
    for (int i = 0; i < 4; ++i)
        dlg.marginEdit(i)->setText(QStringLiteral("10"));
    dlg.OnBnClickedMarginEnter();
    // Landscape A4 less 10 mm margins: 41 rows of 12 points a page under the footer and the
    // two heading rows; 100 records make 3 pages. Portrait: 61 rows, and the channels take a
    // second column of pages: 4.
    for (auto [vertical, pages] : { std::pair { false, 3 }, std::pair { true, 4 } }) {
        vertical ? dlg.OnBnClickedVertical() : dlg.OnBnClickedHorizontal();
        // After each orientation change, the last-page field shows the new page count.
        EXPECT_EQ(dlg.pageToEdit()->text(), QString::number(pages));
        const QString path = QString::fromStdString((dir / (vertical ? "v.pdf" : "h.pdf")).string());
        {
            QPdfWriter pdf(path);
            EXPECT_EQ(dlg.PrintTo(pdf), pages);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // "/Type /Page" is counted only when followed by a newline, space, slash or ">", so "/Type
        // /Pages" is not counted.
        const qsizetype pageObjects = bytes.count("/Type /Page\n") + bytes.count("/Type /Page ")
            + bytes.count("/Type /Page/") + bytes.count("/Type /Page>");
        EXPECT_EQ(pageObjects, pages);
    }
    // A page range prints only those pages.
    dlg.OnBnClickedSetupPage();
    dlg.pageFromEdit()->setText(QStringLiteral("2"));
    dlg.pageToEdit()->setText(QStringLiteral("3"));
    QPdfWriter pdf(QString::fromStdString((dir / "range.pdf").string()));
    EXPECT_EQ(dlg.PrintTo(pdf), 2);
}

// --- Line, colour and Y-scale dialogs ------------------------------------------------------------

TEST_F(Dialogs, LineDialogsEditPensOnlyOnOk)
{
    load(timedFile(1, { 2011, 3, 7, 0, 0, 0 }, 5));
    // Channel 2's pen width is set to 2 so the width dialog below starts from that text.
    view.m_pens[1].width = 2;
    {
        CLineStyleDlg dlg(view);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Line Type Setup"));
        vx::Grid& g = dlg.grid();
        EXPECT_EQ(g.text(0, 2), QStringLiteral("Type"));
        // Model 1 shows rows for channels 1..6. Rows 7..12 are hidden but filled.
        EXPECT_FALSE(g.isRowHidden(6));
        EXPECT_TRUE(g.isRowHidden(7));
        EXPECT_EQ(g.text(12, 1), QStringLiteral("CH12")); // hidden rows are filled too
        EXPECT_EQ(g.text(3, 2), QStringLiteral("Solid"));
        // Row r edits channel r − 1's entry: row 3 sets `m_nLineStyle[2]` and redraws the picture
        // in column 3.
        g.setComboIndex(3, 2, 1);
        dlg.OnComboSelChangeGrid(3, 2);
        EXPECT_EQ(g.cellPicture(3, 3), CLineFamilyDlg::linePicture(CLineFamilyDlg::Style, 1));
        EXPECT_EQ(view.m_nLineStyle[2], 1);
        // Heading row 0 and row 13, past channel 12, are ignored.
        dlg.OnComboSelChangeGrid(0, 2); // a heading: nothing
        dlg.OnComboSelChangeGrid(13, 2);
        expectKeysIgnored(dlg);
        EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-linestyle.png"));
        // Cancel keeps the working copy out of the pens.
        dlg.reject();
        EXPECT_EQ(view.m_pens[2].style, 0); // Cancel: still solid
    }
    {
        CLineStyleDlg dlg(view);
        dlg.grid().setComboIndex(3, 2, 1);
        dlg.OnComboSelChangeGrid(3, 2);
        // OK copies the edited style into the pens.
        dlg.OnBnClickedOk();
        EXPECT_EQ(view.m_pens[2].style, 1);
    }
    {
        CLineWidthDlg dlg(view);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Line Thick Setup"));
        EXPECT_EQ(dlg.grid().text(2, 2), QStringLiteral("2"));
        EXPECT_EQ(dlg.grid().cellPicture(2, 3), CLineFamilyDlg::linePicture(CLineFamilyDlg::Width, 2));
        // Combo index i means a width of i + 1: index 3 gives 4, and index 0 sets channel 2 back
        // to 1.
        dlg.grid().setComboIndex(1, 2, 3);
        dlg.OnComboSelChangeGrid(1, 2);
        EXPECT_EQ(view.m_nLineWidth[0], 4);
        dlg.grid().setComboIndex(2, 2, 0);
        dlg.OnComboSelChangeGrid(2, 2);
        dlg.OnBnClickedOk();
        EXPECT_EQ(view.m_pens[0].width, 4);
        EXPECT_EQ(view.m_pens[1].width, 1);
    }
    {
        CLineTypeDlg dlg(view);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Graph Type Setup"));
        EXPECT_EQ(CLineFamilyDlg::choiceItems(CLineFamilyDlg::Type),
                  (QStringList { "Line", "Line Point", "Step Line" }));
        // Index 2 is "Step Line", applied to channel 5's pen on OK.
        dlg.grid().setComboIndex(5, 2, 2);
        dlg.OnComboSelChangeGrid(5, 2);
        dlg.OnBnClickedOk();
        EXPECT_EQ(view.m_pens[4].type, 2);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-linetype.png"));
    }
}

TEST_F(Dialogs, ColourDialogEditsAndIgnoresHeadings)
{
    load(timedFile(4, { 2011, 3, 7, 0, 0, 0 }, 5));
    // Given as 0xRRGGBB, but the grid and `m_nChannelColor` hold it with red in the low byte, as
    // 0x0000FF and 255.
    view.m_crChannel[0] = 0xFF0000; // pure red as a curve colour
    // Channel 2 is switched off, so its Enable cell reads "0" and it is not on.
    view.m_bChannelVisible[1] = false;
    CSetColorDlg dlg(view);
    dlg.setColorChooser([] { return std::optional<QColor>(QColor(0, 0, 255)); });
    vx::Grid& g = dlg.grid();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enable/Channel/Color Setup"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("Enable"));
    // Model 4 shows rows for channels 1..4 only.
    EXPECT_FALSE(g.isRowHidden(4));
    EXPECT_TRUE(g.isRowHidden(5));
    EXPECT_EQ(g.backColor(1, 3), 0x0000FFu); // red cell
    EXPECT_EQ(view.m_nChannelColor[0], 255);
    EXPECT_EQ(g.text(2, 1), QStringLiteral("0"));
    EXPECT_FALSE(view.m_bChannelOn[1]);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("CH01"));

    // The Enable cell's text "0" or "1" sets the channel on or off when its button is clicked.
    g.setText(1, 1, QStringLiteral("0"));
    dlg.OnButtonClickedGrid(1, 1);
    EXPECT_FALSE(view.m_bChannelOn[0]);
    g.setText(1, 1, QStringLiteral("1"));
    dlg.OnButtonClickedGrid(1, 1);
    EXPECT_TRUE(view.m_bChannelOn[0]);

    g.setText(3, 2, QStringLiteral("Boiler-Top-Left"));
    // Names are cut to 10 bytes when leaving the cell.
    dlg.OnLeaveCellGrid(3, 2);
    EXPECT_EQ(view.m_strChannelName[2], "Boiler-Top"); // cut to the 10-byte name field

    // The chooser answers blue, QColor(0, 0, 255), which is stored in the same low-byte-red order
    // as 0xFF0000.
    dlg.OnClickGrid(4, 3);
    EXPECT_EQ(g.backColor(4, 3), 0xFF0000u);
    EXPECT_EQ(view.m_nChannelColor[3], 0xFF0000);

    // Heading rows and rows past 12 change nothing (a heading click reports row 0 or -1).
    const auto colours = view.m_nChannelColor;
    const auto names = view.m_strChannelName;
    for (int row : { 0, -1, 13 }) {
        dlg.OnClickGrid(row, 3);
        dlg.OnButtonClickedGrid(row, 1);
        dlg.OnLeaveCellGrid(row, 2);
    }
    EXPECT_EQ(view.m_nChannelColor, colours);
    EXPECT_EQ(view.m_strChannelName, names);
    expectKeysIgnored(dlg);
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-colour.png"));
}

TEST_F(Dialogs, YScaleDialogTakesTextsAsTyped)
{
    load(timedFile(0, { 2011, 3, 7, 0, 0, 0 }, 5));
    // Fills the 16-byte scale fields the dialog reads.
    std::snprintf(view.m_channels[0].szScaleMin, 16, "%s", "-10.00");
    std::snprintf(view.m_channels[0].szScaleMax, 16, "%s", "50.00");
    CSetRangeDlg dlg(view);
    vx::Grid& g = dlg.grid();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Y-Scale Setup"));
    // Model 0 shows rows for channels 1 and 2 only.
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("V"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("-10.00"));
    EXPECT_EQ(view.m_strEditScaleMax[0], "50.00");
    // Scale texts are taken as typed, without any number check.
    g.setText(1, 3, QStringLiteral("abc"));
    dlg.OnLeaveCellGrid(1, 3);
    EXPECT_EQ(view.m_strEditScaleMin[0], "abc");
    g.setText(2, 2, QStringLiteral("kg/cm2 g"));
    dlg.OnLeaveCellGrid(2, 2);
    // The unit is cut to its first 6 bytes.
    EXPECT_EQ(view.m_strUnit[1], "kg/cm2"); // 6 bytes
    g.setText(2, 4, QStringLiteral("1234567890.123456"));
    dlg.OnLeaveCellGrid(2, 4);
    // The scale text keeps its first 15 characters.
    EXPECT_EQ(view.m_strEditScaleMax[1], "1234567890.1234");
    const auto units = view.m_strUnit;
    // Heading rows and column 1 are not editable fields, so leaving them changes nothing.
    dlg.OnLeaveCellGrid(0, 2);
    dlg.OnLeaveCellGrid(-1, 3);
    dlg.OnLeaveCellGrid(2, 1);
    EXPECT_EQ(view.m_strUnit, units);
    expectKeysIgnored(dlg);
    EXPECT_TRUE(dlg.grab().save(shots() + "/viewer-yscale.png"));
}
