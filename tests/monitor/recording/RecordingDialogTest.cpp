// The recording dialog, its folder picker and the main window's four "Data Save" labels.
#include "monitor/link/window/MainWindow.h"
#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/MainWindowRecording.h"
#include "monitor/recording/SaveSettings.h"
#include "tests/support/TestFiles.h"
#include "monitor/recording/SetDSaveDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/serial/FakeSerialPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx::monitor {
namespace {

using vx::test::readFile;
using vx::test::writeFile;


// Message boxes answered in place of the user; the texts asked are kept.
struct Messages {
    QStringList texts;
    QStringList titles;
    // Each box asked while a Messages object is alive is answered Ok at once, with its text and
    // title appended in order, so a test declares one before the action and then compares the
    // lists.
    vx::controls::ScopedMessageHandler handler {[this](const vx::controls::MessageRequest& r) {
        texts << r.text;
        titles << r.title;
        return QMessageBox::Ok;
    }};
};

// Builds the main window on a FakeSerialPort, so Port Open succeeds without hardware. The hooks
// wire the recording code into the window, and the Globals pointer lets the test read what the
// window and its dialog change.
std::unique_ptr<frmVX_Main> mainWindow(const QString& folder, Globals& g)
{
    MainWindowSetup setup;
    setup.programFolder = folder;
    // The lambda returns std::unique_ptr<SerialPort>, not the derived pointer, so its return type
    // matches what the factory hands out.
    setup.portFactory = [] { return std::unique_ptr<SerialPort>(std::make_unique<FakeSerialPort>()); };
    setup.globals = &g;
    setup.hooks.loadSaveCfg = loadSaveCfgInMain;
    setup.hooks.startRecording = [](frmVX_Main& m) { startRecordingInMain(m); };
    setup.hooks.setDSave = openSetDSaveInMain;
    return std::make_unique<frmVX_Main>(std::move(setup));
}

// The four labels in a fixed order (enable, interval, unit, day save), so a test compares them as
// one list.
QStringList labels(const frmVX_Main& m)
{
    return {m.lblDSave_Enable->text(), m.lblDSave_Intv->text(), m.lblDSave_Unit->text(), m.lblDaySave->text()};
}

TEST(RecordingMainWindow, LabelsWithoutASettingsFile)
{
    QTemporaryDir dir;
    Globals g;
    auto m = mainWindow(dir.path(), g);
    // With no settings file, the labels show the defaults. The window still makes the CFG folder
    // but writes no settings file.
    EXPECT_EQ(labels(*m), (QStringList {"No", "1", "min", "Yes"}));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/CFG")).isDir());
    EXPECT_FALSE(QFileInfo::exists(saveDataPath(dir.path())));
    EXPECT_FALSE(m->tmrDSave.isActive()); // recording off: nothing for it to do
    EXPECT_EQ(m->tmrDSave.interval(), 50);
}

// The recording timer wakes the program 20 times a second; it runs while recording is on
// and the port is open, and rests while it could do nothing (recording off or port closed).
TEST(RecordingMainWindow, TheTimerRunsWhileRecordingIsOnAndThePortOpen)
{
    QTemporaryDir dir;
    // The settings file has eight CRLF lines: enable, interval, unit, folder, file stem, day-save
    // flag, hour and minute, in the order the dialog test maps them to its controls.
    ASSERT_TRUE(writeFile(saveDataPath(dir.path()), "Yes\r\n1\r\nsec\r\n/data\r\nD\r\n0\r\n0\r\n0\r\n"));
    // Port settings for the fake port, so that Port Open goes through.
    ASSERT_TRUE(writeFile(dir.path() + "/CFG/SetEnv.INI", "O\t\r\n"));
    ASSERT_TRUE(writeFile(dir.path() + "/Comm.CFG", "COM3\r\n38400\r\nN\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n"));
    Globals g;
    auto m = mainWindow(dir.path(), g);
    EXPECT_FALSE(m->tmrDSave.isActive()) << "port closed";
    // The menu text changing to "&Port Close" is how the test knows the port opened. ASSERT stops
    // here because every later timer check rests on it.
    m->mOnlinePortOpen_Click();
    ASSERT_EQ(m->mOnlinePortOpen->text(), "&Port Close");
    EXPECT_TRUE(m->tmrDSave.isActive()) << "port open, recording on";
    EXPECT_EQ(m->tmrDSave.interval(), 50);

    // The zero-delay timer is queued before trigger(). The modal dialog's event loop runs it while
    // the dialog is up, and trigger() returns only after btnOK_Click closes it. Only the Save
    // choice changes between calls.
    auto saveDialog = [&](const char* save) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmVX_Set_DSave*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->cmbSave->setEditText(QString::fromLatin1(save));
            d->txtSaveInterval->setText(QStringLiteral("1"));
            d->cmbUnit->setEditText(QStringLiteral("sec"));
            d->lblFolder->setText(dir.path());
            d->txtFName->setText(QStringLiteral("D"));
            d->btnOK_Click();
        });
        m->mSetDSave->trigger();
    };
    saveDialog("No");
    EXPECT_EQ(g.gDSaveEnable, "No");
    // Saving "No" stops the timer at once, while the port stays open.
    EXPECT_FALSE(m->tmrDSave.isActive()) << "recording off";
    saveDialog("Yes");
    EXPECT_EQ(g.gDSaveEnable, "Yes");
    EXPECT_TRUE(m->tmrDSave.isActive()) << "recording on again";

    // A second click closes the port and gives the menu its Open text again.
    m->mOnlinePortOpen_Click();
    ASSERT_EQ(m->mOnlinePortOpen->text(), "&Port Open");
    EXPECT_FALSE(m->tmrDSave.isActive()) << "port closed again";
}

TEST(RecordingMainWindow, LabelsFromTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(saveDataPath(dir.path()), "Yes\r\n15\r\nsec\r\n/data\r\nD\r\n2\r\n0\r\n0\r\n"));
    Globals g;
    auto m = mainWindow(dir.path(), g);
    // A day-save field of "2" shows as "No", and an interval of 15 is kept as read.
    EXPECT_EQ(labels(*m), (QStringList {"Yes", "15", "sec", "No"}));
}

TEST(RecordingMainWindow, DialogOkRefreshesTheLabels)
{
    QTemporaryDir dir;
    Globals g;
    auto m = mainWindow(dir.path(), g);
    bool seen = false;
    // seen becomes true only if this runs while the dialog is the active modal widget. If the
    // dialog never appears, the ASSERT fails inside the lambda and seen stays false.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmVX_Set_DSave*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        d->cmbSave->setEditText(QStringLiteral("Yes"));
        d->txtSaveInterval->setText(QStringLiteral("10"));
        d->cmbUnit->setEditText(QStringLiteral("sec"));
        d->chbDSaveF->setChecked(false);
        d->btnOK_Click();
    });
    m->mSetDSave->trigger(); // "&Data Save"
    EXPECT_TRUE(seen);
    EXPECT_EQ(labels(*m), (QStringList {"Yes", "10", "sec", "No"}));
    // OK also stores the interval in the globals as a number, not just in the label.
    EXPECT_EQ(g.gDSaveIntv, 10);
}

// ---- The dialog ----------------------------------------------------------------------------

TEST(RecordingDialog, LoadsTheFileIntoItsControls)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    // The file is written with LF line ends only. Reading accepts them, although the dialog writes
    // CRLF (see OkWritesTheFileAndTheGlobals).
    ASSERT_TRUE(writeFile(saveDataPath(dir.path()), "Yes\n5\nsec\n" + data.toUtf8() + "\nDATA\n0\n6\n30\n"));
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Data Save Setup"));
    EXPECT_EQ(d.cmbSave->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(d.txtSaveInterval->text(), QStringLiteral("5"));
    EXPECT_EQ(d.cmbUnit->currentText(), QStringLiteral("sec"));
    EXPECT_EQ(d.lblFolder->text(), data);
    EXPECT_EQ(d.txtFName->text(), QStringLiteral("DATA"));
    EXPECT_FALSE(d.chbDSaveF->isChecked());
    EXPECT_EQ(d.txtDayHH->text(), QStringLiteral("6"));
    EXPECT_EQ(d.txtDayMM->text(), QStringLiteral("30"));
    EXPECT_TRUE(QFileInfo(data).isDir()); // the folder is made when the dialog opens
    // lblMsg[2] is a heading. lblMsg[0] and [1] show the file name for devices 1 and 99, with the
    // number padded to two digits.
    EXPECT_EQ(d.lblMsg[2]->text(), QStringLiteral("EX) Create filename "));
    EXPECT_EQ(d.lblMsg[0]->text(), QStringLiteral("-. DEVICE = 1 :  _01.VXG"));
    EXPECT_EQ(d.lblMsg[1]->text(), QStringLiteral("-. DEVICE = 99 :  _99.VXG"));

    // Toggling the day-save box rewrites both examples at once, adding or dropping the _YYYYMMDD
    // part.
    d.chbDSaveF->setChecked(true);
    EXPECT_EQ(d.lblMsg[0]->text(), QStringLiteral("-. DEVICE = 1 :  _01_YYYYMMDD.VXG"));
    EXPECT_EQ(d.lblMsg[1]->text(), QStringLiteral("-. DEVICE = 99 :  _99_YYYYMMDD.VXG"));
    d.chbDSaveF->setChecked(false);
    EXPECT_EQ(d.lblMsg[0]->text(), QStringLiteral("-. DEVICE = 1 :  _01.VXG"));
}

TEST(RecordingDialog, WithoutAFileTheControlsShowTheGlobals)
{
    QTemporaryDir dir;
    Globals g;
    // The SaveSettings fields follow the file's order: enable, interval, unit, folder, stem, day
    // save, hour, minute.
    setSaveGlobals(g, {"Yes", 3, "min", dir.path(), "LINE", true, 7, 15});
    frmVX_Set_DSave d(dir.path(), g);
    EXPECT_EQ(d.cmbSave->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(d.txtSaveInterval->text(), QStringLiteral("3"));
    EXPECT_EQ(d.lblFolder->text(), dir.path());
    EXPECT_EQ(d.txtFName->text(), QStringLiteral("LINE"));
    EXPECT_TRUE(d.chbDSaveF->isChecked());
    EXPECT_EQ(d.txtDayHH->text(), QStringLiteral("7"));
    EXPECT_EQ(d.lblMsg[0]->text(), QStringLiteral("-. DEVICE = 1 :  _01_YYYYMMDD.VXG"));
}

TEST(RecordingDialog, IntervalIsClampedWhenTheEditEnds)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    // The interval is kept in 1..60. Zero, text, empty, negative and fractional input all become
    // 1, and 75 becomes 60.
    const std::vector<std::pair<QString, QString>> cases {
        {"0", "1"}, {"a", "1"}, {"", "1"}, {"-3", "1"}, {"75", "60"}, {"60", "60"}, {"5", "5"}, {"0.5", "1"},
    };
    for (const auto& [typed, shown] : cases) {
        d.txtSaveInterval->setText(typed);
        // setText does not emit editingFinished, so the signal is emitted by hand to run the
        // clamp.
        emit d.txtSaveInterval->editingFinished();
        EXPECT_EQ(d.txtSaveInterval->text(), shown) << typed.toStdString();
    }
}

TEST(RecordingDialog, OkChecksFolderThenFileName)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    bool applied = false;
    // The callback runs only when OK is accepted, which lets the test see whether the settings
    // were applied.
    frmVX_Set_DSave withHook(dir.path(), g, [&] { applied = true; });

    Messages msgs;
    withHook.lblFolder->setText(QString());
    withHook.txtFName->setText(QString());
    // With both the folder and the name empty, only the folder message appears, so the folder is
    // checked first.
    withHook.btnOK_Click();
    EXPECT_EQ(msgs.texts, QStringList {"Select Folder."});
    EXPECT_EQ(msgs.titles, QStringList {"VX300_File"});

    withHook.lblFolder->setText(dir.path());
    // An empty name, a name going up with "..", and a name with a slash each give the file-name
    // message.
    for (const char* stem : {"", "../up", "a/b"}) {
        msgs.texts.clear();
        withHook.txtFName->setText(QString::fromLatin1(stem));
        withHook.btnOK_Click();
        EXPECT_EQ(msgs.texts, QStringList {"Input Filename."}) << stem;
    }
    EXPECT_FALSE(applied);
    EXPECT_NE(withHook.result(), QDialog::Accepted);
    // A rejected OK applies nothing, leaves the dialog open, and writes no settings file.
    EXPECT_FALSE(QFileInfo::exists(saveDataPath(dir.path())));

    // Dots alone do not leave the folder: such a name is taken.
    withHook.txtFName->setText(QStringLiteral("VX..300"));
    msgs.texts.clear();
    withHook.btnOK_Click();
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_TRUE(applied);
    EXPECT_EQ(g.gDSaveFName, QStringLiteral("VX..300"));
}

// Enter in the editable boxes keeps their lists as they are.
TEST(RecordingDialog, TypedTextDoesNotJoinTheLists)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    Messages msgs;
    d.show();
    for (QComboBox* box : {d.cmbSave, d.cmbUnit}) {
        box->setFocus();
        box->setEditText(QStringLiteral("abc"));
        // A plain editable QComboBox adds the typed text when Return is pressed. A count of 2
        // shows the dialog stops that. show() and setFocus let the key reach the line edit.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->count(), 2) << box->objectName().toStdString();
    }
    EXPECT_EQ(d.cmbSave->itemText(0), QStringLiteral("Yes"));
    EXPECT_EQ(d.cmbSave->itemText(1), QStringLiteral("No"));
    EXPECT_EQ(d.cmbUnit->itemText(0), QStringLiteral("sec"));
    EXPECT_EQ(d.cmbUnit->itemText(1), QStringLiteral("min"));
}

TEST(RecordingDialog, OkWritesTheFileAndTheGlobals)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    // A folder under a path that does not exist yet, with non-ASCII characters. OK creates it, and
    // it is written to the file as UTF-8.
    const QString folder = dir.path() + QStringLiteral("/new/데이터");
    d.cmbSave->setEditText(QStringLiteral("Yes"));
    // 75 is typed without editingFinished, so the clamp happens at OK; the file and globals get
    // 60.
    d.txtSaveInterval->setText(QStringLiteral("75"));
    d.cmbUnit->setEditText(QStringLiteral("sec"));
    d.lblFolder->setText(folder);
    d.txtFName->setText(QStringLiteral("DATA"));
    d.chbDSaveF->setChecked(true);
    d.txtDayHH->setText(QStringLiteral("6"));
    d.txtDayMM->setText(QStringLiteral("30"));
    Messages msgs;
    d.btnOK_Click();
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(readFile(saveDataPath(dir.path())),
              "Yes\r\n60\r\nsec\r\n" + folder.toUtf8() + "\r\nDATA\r\n1\r\n6\r\n30\r\n");
    EXPECT_EQ(saveSettingsOf(g), (SaveSettings {"Yes", 60, "sec", folder, "DATA", true, 6, 30}));
}

TEST(RecordingDialog, CancelChangesNothing)
{
    QTemporaryDir dir;
    Globals g;
    setSaveGlobals(g, defaultSaveSettings(dir.path()));
    const SaveSettings before = saveSettingsOf(g);
    frmVX_Set_DSave d(dir.path(), g);
    d.cmbSave->setEditText(QStringLiteral("Yes"));
    // Cancel leaves the globals equal to the defaults set before and writes no file.
    d.btnCancel_Click();
    EXPECT_EQ(saveSettingsOf(g), before);
    EXPECT_FALSE(QFileInfo::exists(saveDataPath(dir.path())));
}

// ---- The folder picker ---------------------------------------------------------------------

TEST(RecordingFolderPicker, MissingFolderShowsTheProgramFolderAndKeepsTheText)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    const QString missing = dir.path() + QStringLiteral("/not/there");
    // rmpath removes the path if it exists as empty folders, so the label really names a missing
    // folder.
    QDir().rmpath(missing);
    d.lblFolder->setText(missing);
    QString treeAt, labelAt, caption;
    // beforePickerShown runs with the picker before it is shown. The test reads it and closes it
    // from there, so no user is needed.
    d.beforePickerShown = [&](frmDSave_Folder& p) {
        caption = p.windowTitle();
        treeAt = p.dirPath();
        labelAt = p.lblFolder->text();
        p.btnOK_Click();
    };
    d.lblFolder_Click();
    EXPECT_EQ(caption, QStringLiteral("Select Folder"));
    // The tree falls back to the program folder as an absolute path, while the picker's label
    // keeps the missing path as typed.
    EXPECT_EQ(treeAt, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(labelAt, missing);
    EXPECT_EQ(d.lblFolder->text(), missing);
}

TEST(RecordingFolderPicker, ChoosingAFolderAndCancel)
{
    QTemporaryDir dir;
    const QString sub = dir.path() + QStringLiteral("/a/b");
    ASSERT_TRUE(QDir().mkpath(sub));
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    d.lblFolder->setText(dir.path());

    d.beforePickerShown = [&](frmDSave_Folder& p) {
        EXPECT_EQ(p.dirPath(), QFileInfo(dir.path()).absoluteFilePath());
        // setDirPath reports whether the tree moved. The label then follows the tree as an
        // absolute path.
        ASSERT_TRUE(p.setDirPath(sub));
        EXPECT_EQ(p.lblFolder->text(), QFileInfo(sub).absoluteFilePath());
        p.btnOK_Click();
    };
    d.lblFolder_Click();
    EXPECT_EQ(d.lblFolder->text(), QFileInfo(sub).absoluteFilePath());

    // Cancel discards a move of the tree and keeps the folder chosen before.
    d.beforePickerShown = [&](frmDSave_Folder& p) {
        p.setDirPath(dir.path());
        p.btnCancel_Click();
    };
    d.lblFolder_Click();
    EXPECT_EQ(d.lblFolder->text(), QFileInfo(sub).absoluteFilePath());

    // An empty label makes OK do nothing; Cancel still closes.
    d.beforePickerShown = [&](frmDSave_Folder& p) {
        p.lblFolder->setText(QString());
        p.btnOK_Click();
        // OK with an empty label leaves the picker open; only Cancel closes it here.
        EXPECT_TRUE(p.isVisible());
        p.btnCancel_Click();
    };
    d.lblFolder_Click();
    EXPECT_EQ(d.lblFolder->text(), QFileInfo(sub).absoluteFilePath());
}

TEST(RecordingFolderPicker, EmptyFolderTextStartsAtTheProgramFolder)
{
    QTemporaryDir dir;
    Globals g;
    frmVX_Set_DSave d(dir.path(), g);
    d.lblFolder->setText(QString());
    QString labelAt;
    d.beforePickerShown = [&](frmDSave_Folder& p) {
        labelAt = p.lblFolder->text();
        p.btnOK_Click();
    };
    d.lblFolder_Click();
    // An empty text starts the label at the program folder exactly as given, not made absolute.
    // This differs from the missing-folder case, where the tree path is absolute.
    EXPECT_EQ(labelAt, dir.path());
    EXPECT_EQ(d.lblFolder->text(), dir.path());
}

} // namespace
} // namespace vx::monitor
