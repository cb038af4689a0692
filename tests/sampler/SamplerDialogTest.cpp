// The sampling window driven offscreen through its controls and its event loop.
#include "sampler/SamplingDlg.h"
#include "platform/dirtree/DirTreeCtrl.h"
#include "DataFileFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One call of the message box hook, kept so that a test can check icon, title and text after the
// fact.
struct Message {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Each test gets a fresh temporary folder, shown in the window's file tree, and a visible window
// whose message boxes are recorded instead of opened. Record i of good.VXG lies at second 90 + i
// of 1 July 2016, which the range and interval tests below rely on.
class SamplerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file below is written into this folder, so a folder that failed stops the test at
        // once.
        ASSERT_TRUE(dir.isValid());
        // Thirty records from 0:1:30 to 0:1:59, all on one date; the file is 512 + 30 x 64 = 2432
        // bytes.
        for (int s = 0; s < 30; ++s)
            good.add(fixture::plusSeconds({2016, 7, 1, 0, 1, 30}, s));
        ASSERT_TRUE(fixture::writeFile(path("good.VXG"), good.bytes()));
        // A second valid file on another date, for selections made after or during a run.
        fixture::File second;
        second.add({2017, 1, 1, 0, 0, 0});
        second.add({2017, 1, 1, 0, 0, 1});
        ASSERT_TRUE(fixture::writeFile(path("other.DAT"), second.bytes()));
        // No signature, and past the first 512 bytes, 488 bytes that are no whole number of
        // 64-byte records.
        ASSERT_TRUE(fixture::writeFile(path("odd.VXG"), QByteArray(1000, 'x')));
        // A header with no records.
        ASSERT_TRUE(fixture::writeFile(path("empty.VXG"), fixture::header()));
        // A folder, so that selecting something that is not a file can be tested.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

        // The window is made only after every file is written, so the tree it shows lists them
        // all.
        dlg = std::make_unique<CSamplingDlg>();
        // Message boxes go to this recorder instead of opening, so no modal box stops the test and
        // each call lands in messages in order.
        dlg->setMessageBox([this](QMessageBox::Icon icon, const QString& title, const QString& text) {
            messages.push_back({icon, title, text});
        });
        // The run's first tick comes without delay here; the test of a run in progress sets a long
        // delay to hold the run at its start.
        dlg->setFirstTickDelay(0);
        dlg->treeFiles()->ShowTree(dir.path(), true);
        dlg->show();
        // QTest's mouse and key events reach the widgets only once the window is shown and
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Looks a widget up by object name; a missing name fails the test with that name, without
    // stopping it.
    template <typename T> T* child(const char* name) const
    {
        T* w = dlg->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }
    bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }
    // Selects by full path in the tree; the tests expect the file panel to change at once.
    void select(const char* name) { ASSERT_TRUE(dlg->treeFiles()->SelectPath(path(name))); }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Clicks Start and waits up to 20 s for samplingFinished. The spy exists before the click, so
    // a run that ends while the click is handled still counts; otherwise wait() runs the event
    // loop, which drives the window's timer.
    bool runToEnd()
    {
        QSignalSpy finished(dlg.get(), &CSamplingDlg::samplingFinished);
        click("btnSamplingStart");
        return finished.count() > 0 || finished.wait(20000);
    }

    QTemporaryDir dir;
    // Kept so that outputs can be compared with keep() of the same records.
    fixture::File good;
    std::unique_ptr<CSamplingDlg> dlg;
    std::vector<Message> messages;
};

} // namespace

// Before any file is chosen only Close works, and Date Sampling is the checked mode.
TEST_F(SamplerDialogTest, OpensWithItsTextsAndEverythingButCloseDisabled)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Trimmer"));
    // Caption and close box; neither minimise nor maximise box.
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The unit list is fixed: exactly two entries and no free text.
    auto* unit = child<QComboBox>("comboIntervalUnit");
    ASSERT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->itemText(0), QString::fromUtf8("\xEC\xB4\x88")); // seconds
    EXPECT_EQ(unit->itemText(1), QString::fromUtf8("\xEB\xB6\x84")); // minutes
    EXPECT_FALSE(unit->isEditable());
    EXPECT_EQ(child<QTimeEdit>("timeStart")->displayFormat(), QStringLiteral("HH:mm:ss"));
    // Every setting and Start wait for a file.
    for (const char* name : {"radioDate", "radioSelectInterval", "radioEqualInterval", "dateStart",
                             "timeStart", "dateEnd", "timeEnd", "editInterval", "comboIntervalUnit",
                             "btnSamplingStart"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("btnClose"));
    EXPECT_TRUE(child<QRadioButton>("radioDate")->isChecked());
    EXPECT_FALSE(child<QWidget>("busyIndicator")->isVisible());
}

TEST_F(SamplerDialogTest, FilePanelShowsSizeCountAndTimes)
{
    // Selecting a valid file fills the panel and sets the pickers from its first and last record.
    select("good.VXG");
    EXPECT_EQ(text("editFileSize"), QStringLiteral("2,432")); // 512 + 30 x 64
    EXPECT_EQ(text("editDataCount"), QStringLiteral("30"));
    // Times show without leading zeros.
    EXPECT_EQ(text("editStartTime"), QStringLiteral("2016-7-1 0:1:30"));
    EXPECT_EQ(text("editEndTime"), QStringLiteral("2016-7-1 0:1:59"));
    EXPECT_EQ(text("editFileName"), path("good.VXG"));
    // The pickers start at the file's first and last record, so a range run without edits covers
    // the whole file.
    EXPECT_EQ(child<QDateEdit>("dateStart")->date(), QDate(2016, 7, 1));
    EXPECT_EQ(child<QTimeEdit>("timeStart")->time(), QTime(0, 1, 30));
    EXPECT_EQ(child<QTimeEdit>("timeEnd")->time(), QTime(0, 1, 59));
    EXPECT_TRUE(enabled("btnSamplingStart"));
    EXPECT_TRUE(enabled("radioEqualInterval"));
    EXPECT_FALSE(enabled("dateStart")); // Date Sampling needs no range
    EXPECT_TRUE(messages.empty());

    // Each mode enables exactly its own settings.
    click("radioSelectInterval");
    // Select Interval uses the date and time pickers only.
    EXPECT_TRUE(enabled("dateStart"));
    EXPECT_TRUE(enabled("timeEnd"));
    EXPECT_FALSE(enabled("editInterval"));
    // Equal Interval uses the interval and its unit only.
    click("radioEqualInterval");
    EXPECT_FALSE(enabled("dateStart"));
    EXPECT_TRUE(enabled("editInterval"));
    EXPECT_TRUE(enabled("comboIntervalUnit"));
    click("radioDate");
    EXPECT_FALSE(enabled("editInterval"));
    EXPECT_TRUE(enabled("btnSamplingStart"));
}

// However an option comes to be checked (assistive tools toggle it, code sets it), its
// controls are those of the checked option.
TEST_F(SamplerDialogTest, ControlsFollowTheCheckedOptionWithoutAClick)
{
    // Toggles the option as an assistive tool would, through the accessible action and not a mouse
    // click; the asserts first check that the radio offers a toggle action.
    const auto viaAccessibility = [](QAbstractButton* radio) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(radio);
        ASSERT_NE(iface, nullptr);
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
    };
    // Sets the check state from code, with no click or key event.
    const auto programmatically = [](QAbstractButton* radio) { radio->setChecked(true); };
    const std::vector<std::function<void(QAbstractButton*)>> ways {viaAccessibility, programmatically};
    select("good.VXG");
    // Both ways walk the three modes, so the controls must follow a change of check state whatever
    // its source.
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        ways[way](child<QAbstractButton>("radioSelectInterval"));
        EXPECT_TRUE(child<QRadioButton>("radioSelectInterval")->isChecked());
        for (const char* name : {"dateStart", "timeStart", "dateEnd", "timeEnd", "btnSamplingStart"})
            EXPECT_TRUE(enabled(name)) << name;
        EXPECT_FALSE(enabled("editInterval"));
        ways[way](child<QAbstractButton>("radioEqualInterval"));
        EXPECT_TRUE(enabled("editInterval"));
        EXPECT_TRUE(enabled("comboIntervalUnit"));
        EXPECT_FALSE(enabled("dateStart"));
        ways[way](child<QAbstractButton>("radioDate"));
        EXPECT_FALSE(enabled("editInterval"));
        EXPECT_FALSE(enabled("timeEnd"));
        EXPECT_TRUE(enabled("btnSamplingStart"));
    }
    // The mode a run takes is the checked one.
    programmatically(child<QAbstractButton>("radioEqualInterval"));
    child<QLineEdit>("editInterval")->setText(QStringLiteral("10"));
    ASSERT_TRUE(runToEnd());
    // Every 10 s from 0:1:30 keeps records 0, 10 and 20; the _SS10 suffix names mode, unit and
    // interval.
    EXPECT_EQ(fixture::readFile(path("good_SS10.VXG")), good.keep({0, 10, 20}));
}

TEST_F(SamplerDialogTest, FolderAbnormalAndHeaderOnlyFilesLeaveNothingEnabled)
{
    // good.VXG first, so any value left from it would show after the next selection.
    select("good.VXG");
    select("sub");
    // A folder is named in the panel but has no size or count, and no mode can be chosen.
    EXPECT_EQ(text("editFileName"), path("sub"));
    EXPECT_EQ(text("editFileSize"), QString());
    EXPECT_EQ(text("editDataCount"), QString());
    EXPECT_FALSE(enabled("btnSamplingStart"));
    EXPECT_FALSE(enabled("radioDate"));

    select("good.VXG");
    select("odd.VXG");
    // The abnormal file gives exactly one critical message with these fixed texts.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Failed to read file, Abnormal file type!!"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Error Message Box"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    // The size is still read and grouped in threes, though the file is refused.
    EXPECT_EQ(text("editFileSize"), QStringLiteral("1,000"));
    EXPECT_EQ(text("editStartTime"), QString()); // nothing of good.VXG is left on view
    EXPECT_EQ(text("editDataCount"), QString());
    EXPECT_FALSE(enabled("btnSamplingStart"));
    EXPECT_FALSE(enabled("radioSelectInterval"));

    select("good.VXG");
    // A header-only file shows size 512 and zero records, but with nothing to copy Start stays
    // off.
    select("empty.VXG");
    EXPECT_EQ(text("editFileSize"), QStringLiteral("512"));
    EXPECT_EQ(text("editDataCount"), QStringLiteral("0"));
    EXPECT_EQ(text("editEndTime"), QString());
    EXPECT_FALSE(enabled("btnSamplingStart"));
}

TEST_F(SamplerDialogTest, WholeDateRunThroughTheEventLoop)
{
    // Date Sampling with no settings: all thirty records share one date, so the single output
    // _D001 equals the input byte for byte.
    select("good.VXG");
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Sampling Complete!!"));
    EXPECT_EQ(messages[0].title, CSamplingDlg::programTitle());
    EXPECT_EQ(fixture::readFile(path("good_D001.VXG")), good.bytes());
    // After the run: Close again, the rest waits for the next selection.
    EXPECT_TRUE(enabled("btnClose"));
    EXPECT_FALSE(enabled("btnSamplingStart"));
    EXPECT_FALSE(enabled("radioDate"));
    // Counter and progress are cleared when the run ends.
    EXPECT_EQ(child<QLabel>("labelCounter")->text(), QString());
    EXPECT_EQ(child<QProgressBar>("progressSampling")->value(), 0);
    EXPECT_FALSE(child<QWidget>("busyIndicator")->isVisible());
    EXPECT_FALSE(dlg->isRunning());
    // Choosing a file again is what enables Start after a run.
    select("other.DAT");
    EXPECT_TRUE(enabled("btnSamplingStart"));
}

TEST_F(SamplerDialogTest, LostWritesAreReportedAfterTheRun)
{
    // A folder with the output's name makes the output impossible to create, so all 30 records are
    // lost.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("good_D001.VXG"))); // in the output's way
    select("good.VXG");
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].title, QStringLiteral("Error Message Box"));
    // Completion and loss come in one critical message: it opens with the completion line, then
    // gives the count and the output's path.
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Sampling Complete!!\r\n")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("30 record(s) not written")));
    EXPECT_TRUE(messages[0].text.contains(path("good_D001.VXG")));
}

// A file that vanished after it was chosen: a message, and Start stays off until another
// file is chosen.
TEST_F(SamplerDialogTest, InputThatVanishedBeforeStartIsReported)
{
    select("good.VXG");
    ASSERT_TRUE(enabled("btnSamplingStart"));
    // Removed after the selection, so the panel still holds the file's values when Start is
    // pressed.
    ASSERT_TRUE(QFile::remove(path("good.VXG")));
    click("btnSamplingStart");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].text, QStringLiteral("Failed to read file, Abnormal file type!!"));
    // Start goes off after the refusal and no run begins; Close still works.
    EXPECT_FALSE(enabled("btnSamplingStart"));
    EXPECT_TRUE(enabled("btnClose"));
    EXPECT_FALSE(dlg->isRunning());
}

TEST_F(SamplerDialogTest, OutputLinkedToTheInputIsRefusedWithAMessage)
{
    // A link named as the Date output points at the input; writing to it would overwrite the file
    // being read.
    ASSERT_TRUE(QFile::link(path("good.VXG"), path("good_D001.VXG")));
    select("good.VXG");
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.contains(path("good_D001.VXG") + QStringLiteral(" is the file being read")));
    // The refusal leaves the input's bytes as they were.
    EXPECT_EQ(fixture::readFile(path("good.VXG")), good.bytes());
}

TEST_F(SamplerDialogTest, EqualIntervalRunAndItsRefusal)
{
    select("good.VXG");
    click("radioEqualInterval");
    auto* interval = child<QLineEdit>("editInterval");
    // Empty, zero and all-zero intervals are each refused at Start with the setup message, and the
    // window stays ready for another try.
    for (const char* bad : {"", "0", "000"}) {
        interval->setText(QLatin1String(bad));
        click("btnSamplingStart");
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, QStringLiteral("Equal Interval Sampling Setup Error.\nRetry."));
        EXPECT_EQ(messages.back().title, CSamplingDlg::programTitle());
        EXPECT_FALSE(dlg->isRunning());
        EXPECT_TRUE(enabled("btnSamplingStart"));
        EXPECT_TRUE(enabled("btnClose"));
    }
    // None of the refused attempts leaves an interval output behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*_S*")}, QDir::Files), QStringList());
    interval->clear();
    // Typed keys go through the field's input rules: the letter is dropped, the digits remain.
    QTest::keyClicks(interval, QStringLiteral("1x0")); // digits only
    EXPECT_EQ(interval->text(), QStringLiteral("10"));
    messages.clear();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(fixture::readFile(path("good_SS10.VXG")), good.keep({0, 10, 20}));
}

TEST_F(SamplerDialogTest, RangeOutsideTheFileIsRefusedAndThePickersReset)
{
    select("good.VXG");
    click("radioSelectInterval");
    // One second before the first record at 0:1:30, so the range lies partly outside the file.
    child<QTimeEdit>("timeStart")->setTime(QTime(0, 1, 29)); // before the first record
    child<QTimeEdit>("timeEnd")->setTime(QTime(0, 1, 40));
    click("btnSamplingStart");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Time Setup Error.\r\nRetry."));
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning Message Box"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    // After the refusal both pickers go back to the file's first and last record.
    EXPECT_EQ(child<QTimeEdit>("timeStart")->time(), QTime(0, 1, 30));
    EXPECT_EQ(child<QTimeEdit>("timeEnd")->time(), QTime(0, 1, 59));
    EXPECT_FALSE(QFileInfo::exists(path("good_R0.VXG")));

    // A reversed range is swapped and run.
    messages.clear();
    // 0:1:45 to 0:1:41 is run as 0:1:41 to 0:1:45, that is records 11 to 15 at second 90 + i.
    child<QTimeEdit>("timeStart")->setTime(QTime(0, 1, 45));
    child<QTimeEdit>("timeEnd")->setTime(QTime(0, 1, 41));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(fixture::readFile(path("good_R0.VXG")), good.keep({11, 12, 13, 14, 15}));
}

TEST_F(SamplerDialogTest, NoSecondRunWhileOneIsGoingOnAndClosingEndsIt)
{
    // The first tick is a minute away, so the run stays at its start while the test goes on.
    dlg->setFirstTickDelay(60000); // the run waits: selections happen during it
    select("good.VXG");
    click("btnSamplingStart");
    ASSERT_TRUE(dlg->isRunning());
    EXPECT_TRUE(child<QWidget>("busyIndicator")->isVisible());
    EXPECT_FALSE(enabled("btnClose"));
    // While the run holds the input, the file panel shows no size.
    EXPECT_EQ(text("editFileSize"), QString()); // the input is in use
    select("other.DAT");
    // Selecting another file during a run names it but enables nothing.
    EXPECT_FALSE(enabled("btnSamplingStart"));
    EXPECT_FALSE(enabled("radioDate"));
    EXPECT_EQ(text("editFileName"), path("other.DAT"));
    // Called directly, past the disabled button: a second run must not begin, so no output of
    // other.DAT appears.
    dlg->StartSampling(path("other.DAT")); // refused while running
    EXPECT_FALSE(QFileInfo::exists(path("other_D001.DAT")));
    // Closing the window ends the run at once, without a message.
    dlg->close();
    EXPECT_FALSE(dlg->isRunning());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SamplerDialogTest, EnterAndEscapeNeverCloseTheWindow)
{
    select("good.VXG");
    // Escape and Return on the window and on each button leave it open and start nothing.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    QTest::keyClick(child<QPushButton>("btnClose"), Qt::Key_Return);
    QTest::keyClick(child<QPushButton>("btnSamplingStart"), Qt::Key_Enter);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isRunning());
}
