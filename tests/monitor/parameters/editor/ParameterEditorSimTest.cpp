// "Parameter Setup" against the recorder simulator: Upload fills the grids (6 channels of
// firmware 2.11, 12 channels of firmware 1.16), Download after an edit changes the
// simulator's registers, and a second Upload shows the edit; a line that goes during a
// transfer ends it, and after a lost line the editor opens as after Port Close. An upload
// from a firmware that carries no formulas leaves the formulas empty, whatever the window
// showed before.
#include "monitor/parameters/editor/ParameterEditor.h"

#include "platform/controls/FileDialog.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/monitor/link/engine/SimLinkRig.h"
#include "tests/monitor/link/window/SimMainWindow.h"
#include "tests/monitor/parameters/codec/ParamTestUtil.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Pixels.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;
using vx::monitor::test::NullHost;
using vx::monitor::test::SimLinkRig;
using vx::monitor::test::insideModal;
using vx::monitor::test::openPortUntilMonitoring;
using vx::monitor::test::simMainWindowSetup;
using vx::monitor::test::writeSimProgramFolder;
using vx::test::runUntil;

namespace {

const QString kUploaded = QStringLiteral("Parameter Upload(VX300==>PC) Complete");
const QString kDownloaded = QStringLiteral("Parameter Download(PC==>VX300) Complete");

void upload(frmVX_Parameter& w)
{
    w.lblMsg->setText(QString());
    w.btnUpload->click();
    ASSERT_TRUE(runUntil([&] { return w.lblMsg->text() == kUploaded; }, 60000));
    ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
    QTest::qWait(20);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The six formula records of a saved parameter file.
QByteArray formulaRecords(const QByteArray& file)
{
    return file.mid(kCfgFileSizeOld, kCfgFileSizeFormulas - kCfgFileSizeOld);
}

} // namespace

TEST(ParameterEditorSim, UploadEditDownloadUploadThroughTheWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.16")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    int questions = 0;
    vx::controls::ScopedMessageHandler handler{[&](const vx::controls::MessageRequest&) {
        ++questions;
        return QMessageBox::Yes;
    }};

    NullHost host;
    SimLinkRig rig(host, {10, 500, 50});
    Globals& g = rig.g;
    rig.setMeters({1, 2});
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 60000));

    struct Recorder { int row; int n; double fw; };
    for (const Recorder rec : {Recorder{1, 6, 2.11}, Recorder{2, 12, 1.16}}) {
        SCOPED_TRACE(rec.n);
        ASSERT_NO_FATAL_FAILURE(rig.selectRow(rec.row, 60000));
        frmVX_Parameter w(g, rig.grids, &rig.link);
        w.show();
        ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
        ASSERT_TRUE(w.btnUpload->isEnabled());

        upload(w);
        auto& s = w.sheet();
        EXPECT_EQ(s.gParamChCount, rec.n);
        EXPECT_DOUBLE_EQ(s.gParamVersion, rec.fw);
        EXPECT_EQ(w.GaugetteCtl1->value(), 100);
        EXPECT_EQ(w.GaugetteCtl1->text(), "100%");
        EXPECT_EQ(s.sprdP_CH.columnCount(), rec.n + 2);
        EXPECT_EQ(s.channel(HR::CH_NAME, rec.n), QStringLiteral("CH%1").arg(rec.n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(s.channel(HR::RANGE_CODE, 3), "3");
        EXPECT_EQ(s.common(CR::FILE_PREFIX), QStringLiteral("VX%1").arg(rec.row, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(s.memFormula(rec.n), QStringLiteral("M%1=CH%1*2").arg(rec.n));
        EXPECT_EQ(s.sprdP.text(CR::RECORD_WITH_BUFFER, CommonCol::Label),
                  rec.n > 6 ? "DISPLAY GROUP" : "REC. WITH BUFFER");
        EXPECT_TRUE(w.grab().save(QStringLiteral(VX_BINARY_DIR "/screenshots/parameter-editor-sim-%1ch.png").arg(rec.n)));

        // An edit, as a page would make it, then Download.
        s.setChannel(HR::CH_NAME, 1, QStringLiteral("BOILER"));
        s.setChannel(HR::ALARM01_SV, rec.n, QStringLiteral("85.25"));
        s.setCommon(CR::SCREEN_SAVER_TIME, QStringLiteral("30"));
        s.setChFormula(rec.n, QStringLiteral("CH1-CH2"));
        w.lblMsg->setText(QString());
        w.btnDownload->click();
        EXPECT_EQ(questions, 0); // the set and the recorder have the same channel count
        ASSERT_TRUE(runUntil([&] { return w.lblMsg->text() == kDownloaded; }, 60000));
        EXPECT_EQ(w.GaugetteCtl1->text(), "100%");

        // The simulator now holds the edit: a second upload shows it.
        s.setChannel(HR::CH_NAME, 1, QStringLiteral("overwritten"));
        upload(w);
        EXPECT_EQ(s.channel(HR::CH_NAME, 1), "BOILER");
        EXPECT_EQ(s.channel(HR::ALARM01_SV, rec.n), "85.25");
        EXPECT_EQ(s.common(CR::SCREEN_SAVER_TIME), "30");
        EXPECT_EQ(s.chFormula(rec.n), "CH1-CH2");
        EXPECT_EQ(s.channel(HR::CH_NAME, 2), "CH02");
        w.btnClose->click();
        EXPECT_EQ(g.gCommModeReq, 11);
        ASSERT_TRUE(runUntil([&] { return g.gCommModeReq == 0; }, 5000));
    }
    rig.link.stop();
    rig.port.close();
}

// The line goes in the middle of a transfer (socat ends, as a pulled USB adapter takes its
// line with it) right after a request of the transfer went out: the transfer ends there. The
// message line says the device was lost and the transfer did not complete, the progress bar
// goes back to 0, and the link asks nothing more.
TEST(ParameterEditorSim, ALineLostDuringATransferEndsIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::controls::ScopedMessageHandler handler{[](const vx::controls::MessageRequest&) { return QMessageBox::Yes; }};

    struct Case {
        const char* name;
        QPushButton* frmVX_Parameter::*button;
        int lostAfter; // the request after which the line goes
        const char* message;
    };
    const Case cases[] = {
        {"upload", &frmVX_Parameter::btnUpload, 203, "Device Lost. Upload Not Complete"},
        {"download", &frmVX_Parameter::btnDownload, 523, "Device Lost. Download Not Complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::test::SimulatedLine line({QStringLiteral("1:6:2.11")});
        ASSERT_TRUE(line.ok()) << line.error().toStdString();
        NullHost host;
        SimLinkRig rig(host, {10, 300, 50});
        rig.setMeters({1});
        ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
        ASSERT_TRUE(runUntil([&] { return rig.g.gParamReadDone; }, 60000));

        frmVX_Parameter w(rig.g, rig.grids, &rig.link);
        w.show();
        ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
        ASSERT_TRUE((w.*c.button)->isEnabled());

        bool ended = false;
        QObject::connect(&rig.link, &RecorderLink::requestSent, &w, [&](int mode, int, const QByteArray&) {
            if (mode == c.lostAfter && !ended)
                ended = line.endPair();
        });
        (w.*c.button)->click();
        ASSERT_TRUE(runUntil([&] { return ended && !rig.port.isOpen(); }, 30000));
        ASSERT_TRUE(runUntil([&] { return w.lblMsg->text() == QLatin1String(c.message); }, 10000))
            << w.lblMsg->text().toStdString();
        EXPECT_EQ(w.GaugetteCtl1->value(), 0);
        EXPECT_EQ(w.GaugetteCtl1->text(), "0%");
        // The whole message is readable in the label.
        EXPECT_LE(w.lblMsg->fontMetrics().horizontalAdvance(w.lblMsg->text()), w.lblMsg->contentsRect().width());

        // Nothing more goes out, nothing is pending, and the message stays.
        EXPECT_FALSE(rig.link.transmitArmed());
        EXPECT_FALSE(rig.link.awaitingReply());
        EXPECT_EQ(rig.g.gCommModeReq, 0);
        const std::size_t sent = rig.sent.size();
        QTest::qWait(400);
        EXPECT_EQ(rig.sent.size(), sent);
        EXPECT_EQ(w.lblMsg->text(), QLatin1String(c.message));
        EXPECT_EQ(w.GaugetteCtl1->value(), 0);
        const QImage shot = w.grab().toImage();
        const QString shots = QStringLiteral(VX_BINARY_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(shots));
        EXPECT_TRUE(shot.save(shots + QStringLiteral("/parameter-editor-device-lost-%1.png").arg(QLatin1String(c.name))));
        // The bar draws no chunk (the style fills it in the blue highlight colour), and the
        // message stands in white on the label's dark blue, in the label's place.
        EXPECT_EQ(vx::test::countPixels(shot, [](const QColor& px) { return px.blue() > px.red() + 60; },
                                        w.GaugetteCtl1->geometry()),
                  0);
        EXPECT_GT(vx::test::countPixels(shot, vx::test::nearWhite, w.lblMsg->geometry()), 40);
        EXPECT_EQ(w.lblMsg->geometry(), vx::controls::twipsRect(5400, 600, 4455, 375));
        w.btnClose->click();
    }
}

namespace {

// The main window of a program folder on the line, its Parameter Setup command opening the
// editor modally as the program does.
MainWindowSetup editorMainWindowSetup(const QString& folder, Globals& g)
{
    MainWindowSetup setup = simMainWindowSetup(folder, g);
    setup.hooks.parameter = [](frmVX_Main& m) {
        frmVX_Parameter editor(m.g(), m.grids(), &m.link(), &m);
        editor.exec();
    };
    return setup;
}

} // namespace

// Port Close, or a line that goes while the link polls the recorder that is not the selected
// one: afterwards the status grid holds only the meter numbers, and the parameter editor
// opened from the main window offers no Upload or Download, whichever way the port closed.
TEST(ParameterEditorSim, AfterALostLineTheEditorOpensAsAfterPortClose)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "line lost" : "Port Close");
        vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:2:2.20")});
        ASSERT_TRUE(line.ok()) << line.error().toStdString();
        QTemporaryDir dir;
        ASSERT_TRUE(writeSimProgramFolder(dir.path(), line.pcDevice(), 2));
        Globals g;
        frmVX_Main w(editorMainWindowSetup(dir.path(), g));
        ASSERT_NO_FATAL_FAILURE(openPortUntilMonitoring(w, 60000));
        ASSERT_EQ(g.gCurMeter, 0);
        ASSERT_EQ(w.grids().sprdStatus.text(1, StatusCol::Sts), "OK");

        // The moment a monitor request has gone to the second recorder.
        bool atSecond = false;
        QObject::connect(&w.link(), &RecorderLink::requestSent, &w, [&](int mode, int pollIdx, const QByteArray&) {
            if (pollIdx == 1 && mode == CommMode::MonitorParams && !atSecond) {
                atSecond = true;
                if (lost)
                    line.endPair();
            }
        });
        ASSERT_TRUE(runUntil([&] { return atSecond; }, 10000));
        if (!lost)
            w.mOnlinePortOpen_Click();
        ASSERT_TRUE(runUntil([&] { return !w.portMenuSaysClose(); }, 10000));
        EXPECT_FALSE(w.port().isOpen());

        const vx::Grid& st = w.grids().sprdStatus;
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(st.text(row, StatusCol::Meter), QString::number(row)) << row;
            for (int col = StatusCol::Sts; col <= st.columnCount(); ++col)
                EXPECT_EQ(st.text(row, col), "") << row << "," << col;
        }
        EXPECT_FALSE(w.btnMenu[4]->isEnabled());
        EXPECT_TRUE(w.btnMenu[0]->isEnabled());

        bool upload = true, download = true;
        ASSERT_TRUE(insideModal<frmVX_Parameter>(w, &frmVX_Main::mPMeterList_Click, [&](frmVX_Parameter& editor) {
            upload = editor.btnUpload->isEnabled();
            download = editor.btnDownload->isEnabled();
        }));
        EXPECT_FALSE(upload);
        EXPECT_FALSE(download);
    }
}

// The line goes while the editor is open and no transfer runs (the link polls behind it):
// the editor's message line says so, and Upload and Download go off as they would have been
// had the editor been opened after the loss, instead of staying on and doing nothing.
TEST(ParameterEditorSim, ALineLostBehindAnOpenEditorTurnsItsTransfersOff)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(writeSimProgramFolder(dir.path(), line.pcDevice(), 1));
    Globals g;
    frmVX_Main w(editorMainWindowSetup(dir.path(), g));
    ASSERT_NO_FATAL_FAILURE(openPortUntilMonitoring(w, 60000));

    bool before = false, closed = false, upload = true, download = true;
    QString message;
    ASSERT_TRUE(insideModal<frmVX_Parameter>(w, &frmVX_Main::mPMeterList_Click, [&](frmVX_Parameter& editor) {
        before = editor.btnUpload->isEnabled() && editor.btnDownload->isEnabled();
        line.endPair();
        closed = runUntil([&] { return !w.portMenuSaysClose(); }, 10000);
        upload = editor.btnUpload->isEnabled();
        download = editor.btnDownload->isEnabled();
        message = editor.lblMsg->text();
    }));
    EXPECT_TRUE(before);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(upload);
    EXPECT_FALSE(download);
    EXPECT_EQ(message, QStringLiteral("Device Lost"));
}

TEST(ParameterEditorSim, AnUploadFromFirmwareWithoutFormulasSavesTheFormulasOfAnEmptySet)
{
    // Firmware 1.157 reads as 1.157, below 1.16: the link asks it for no formulas, yet its set
    // saves with the 1.16 layout and so with formula records. The formulas another recorder
    // sent earlier, and those of a file opened before, must not end up in them.
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line(
        {QStringLiteral("1:12:2.11"), QStringLiteral("2:6:1.157"), QStringLiteral("3:12:1.157")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    QStringList messages; // a failed open or write would say so here
    vx::controls::ScopedMessageHandler handler{[&](const vx::controls::MessageRequest& m) {
        messages << m.text;
        return QMessageBox::Ok;
    }};
    std::optional<QString> chosen;
    vx::controls::ScopedFileDialogHandler files{[&](const vx::controls::FileDialogRequest&) { return chosen; }};
    QTemporaryDir dir;
    const QString shots = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);

    // A file of another recorder, with a formula in every record.
    const QString withFormulas = dir.filePath(QStringLiteral("other.CFG"));
    {
        ParamSheet other;
        params::test::fillSheet(other, 12, 2.11);
        params::test::Store st;
        ASSERT_TRUE(writeParamFile(withFormulas, other, st.data()).ok);
    }

    NullHost host;
    SimLinkRig rig(host, {10, 500, 50});
    Globals& g = rig.g;
    rig.setMeters({1, 2, 3});
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 60000));

    struct Recorder { int row; int n; };
    for (const Recorder rec : {Recorder{2, 6}, Recorder{3, 12}}) {
        SCOPED_TRACE(rec.n);
        // An upload from recorder 1, which sends formulas for all twelve channels.
        ASSERT_NO_FATAL_FAILURE(rig.selectRow(1, 60000));
        {
            frmVX_Parameter w(g, rig.grids, &rig.link);
            w.show();
            ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
            ASSERT_NO_FATAL_FAILURE(upload(w));
            ASSERT_EQ(w.sheet().memFormula(1), "M1=CH1*2");
            w.btnClose->click();
        }

        // The recorder of firmware 1.157: open the other file, upload, Save As.
        ASSERT_NO_FATAL_FAILURE(rig.selectRow(rec.row, 60000));
        frmVX_Parameter w(g, rig.grids, &rig.link);
        w.show();
        ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
        chosen = withFormulas;
        w.btnOpen->click();
        auto& s = w.sheet();
        ASSERT_EQ(s.chFormula(1), "CH1+CH12-M1");
        const std::size_t sentBefore = rig.sent.size();
        ASSERT_NO_FATAL_FAILURE(upload(w));
        EXPECT_EQ(s.gParamChCount, rec.n);
        EXPECT_DOUBLE_EQ(s.gParamVersion, 1.157);
        EXPECT_EQ(s.channel(HR::CH_NAME, 2), "CH02");
        // What the recorder is asked for stays as it was: no formula register.
        for (std::size_t i = sentBefore; i < rig.sent.size(); ++i) {
            const int mode = rig.sent[i].mode;
            EXPECT_FALSE(mode == CommMode::FormulaMem || mode == CommMode::FormulaMem2 || (mode >= 251 && mode <= 262))
                << rig.sent[i];
        }
        for (int k = 1; k <= rec.n; ++k) {
            EXPECT_EQ(s.memFormula(k), "") << k;
            EXPECT_EQ(s.chFormula(k), "") << k;
        }
        const QImage uploadedMem = w.viewFormual_Mem->grab().toImage();
        const QImage uploadedCh = w.viewFormual_CH->grab().toImage();
        EXPECT_TRUE(w.grab().save(shots + QStringLiteral("/parameter-editor-sim-1157-%1ch.png").arg(rec.n)));
        const QString uploaded = dir.filePath(QStringLiteral("up%1.CFG").arg(rec.n));
        chosen = uploaded;
        w.btnSaveAs->click();
        const QByteArray saved = readAll(uploaded);
        ASSERT_EQ(saved.size(), kCfgFileSizeFormulas);
        EXPECT_EQ(saved.mid(16, 4).toHex(' '), rec.n == 6 ? "01 00 01 10" : "02 00 01 10");
        // An empty set's formula records hold nothing but NULs.
        EXPECT_EQ(formulaRecords(saved), QByteArray(kCfgFileSizeFormulas - kCfgFileSizeOld, '\0'));

        // The file opens again, and Open/Save keeps it byte for byte.
        chosen = uploaded;
        w.btnOpen->click();
        EXPECT_EQ(w.lblFName->text(), uploaded);
        EXPECT_EQ(s.channel(HR::CH_NAME, 2), "CH02");
        EXPECT_EQ(s.memFormula(1), "");
        const QString again = dir.filePath(QStringLiteral("again%1.CFG").arg(rec.n));
        chosen = again;
        w.btnSaveAs->click();
        EXPECT_TRUE(readAll(again) == saved);

        // New + Save writes the same formula records, and its formula grids look the same.
        w.btnNew->click();
        ASSERT_TRUE(runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
        QTest::qWait(20);
        EXPECT_TRUE(w.viewFormual_Mem->grab().toImage() == uploadedMem);
        EXPECT_TRUE(w.viewFormual_CH->grab().toImage() == uploadedCh);
        const QString fresh = dir.filePath(QStringLiteral("new%1.CFG").arg(rec.n));
        chosen = fresh;
        w.btnSaveAs->click();
        EXPECT_TRUE(formulaRecords(readAll(fresh)) == formulaRecords(saved));

        // As the independent reader sees the saved file: no formula in any record.
        auto peer = params::test::peerFields(params::test::runPeer(QStringLiteral("cfg"), {uploaded}))[uploaded];
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(peer[QStringLiteral("formula%1").arg(i)], "") << i;
            EXPECT_EQ(peer[QStringLiteral("mem%1").arg(i)], "") << i;
        }
        EXPECT_EQ(peer["ch2_name"], "CH02");
        w.btnClose->click();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    rig.link.stop();
    rig.port.close();
}
