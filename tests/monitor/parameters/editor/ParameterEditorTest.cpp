// "Parameter Setup" offscreen: layout and texts (with a screenshot), the conversion at
// opening, New / Open / Save / Save As through answered dialogs, failed opens and writes,
// click routing to the page hooks, progress, the download question and closing.
#include "monitor/parameters/editor/ParameterEditor.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/codec/ParamFile.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"
#include "platform/serial/FakeSerialPort.h"
#include "tests/monitor/link/engine/LinkTestRig.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/support/Pixels.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::params;
using vx::controls::FileDialogRequest;
using vx::controls::MessageRequest;
namespace CR = CommonRow;
namespace HR = ChannelRow;

namespace {

// A main window's state after the parameter read of a 6-channel recorder of firmware 2.11.
struct Rig {
    Globals g;
    MainGrids grids;
    std::vector<MessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    vx::controls::ScopedMessageHandler handler{[this](const MessageRequest& m) {
        messages.push_back(m);
        return answer;
    }};
    std::vector<FileDialogRequest> dialogs;
    std::optional<QString> chosen;
    vx::controls::ScopedFileDialogHandler fileHandler{[this](const FileDialogRequest& r) {
        dialogs.push_back(r);
        return chosen;
    }};

    Rig(const char* sts = "OK", const char* model = "10", const char* fw = "2.11", int chCount = 6)
    {
        g.gMeterNo = {1};
        g.gMeterLast = 0;
        g.gChCount = chCount;
        grids.setMeterRows(g.gMeterNo);
        grids.sprdStatus.setText(1, StatusCol::Sts, QString::fromLatin1(sts));
        grids.sprdStatus.setText(1, StatusCol::ModelCode, QString::fromLatin1(model));
        grids.sprdStatus.setText(1, StatusCol::FwVersion, QString::fromLatin1(fw));
        grids.sprdP_Common.setText(CR::RECORD_ONOFF, 1, QStringLiteral("1"));
        grids.sprdP_Common.setText(CR::RS232_BAUDRATE_CODE, 1, QStringLiteral("2"));
        grids.sprdP_Common.setText(CR::FILE_PREFIX, 1, QStringLiteral("VX001"));
        for (int k = 1; k <= 12; ++k) {
            grids.sprdP_CH.setText(HR::CH_NAME, k, QStringLiteral("CH%1").arg(k, 2, 10, QLatin1Char('0')) + QString(6, QChar(0)));
            grids.sprdP_CH.setText(HR::COLOR, k, QString::number(k - 1));
            grids.sprdP_CH.setText(HR::USER_RANGE_MAX, k, QStringLiteral("100"));
        }
        grids.sprdFormual_CH.setText(1, 1, QStringLiteral("CH1+0"));
    }
};

// Waits for the conversion the window's one-shot timer makes after opening and New; a busy
// machine can hold the timer back well past its interval.
void waitRefresh(frmVX_Parameter& w)
{
    ASSERT_TRUE(vx::test::runUntil([&] { return !w.tmrRefresh.isActive(); }, 10000));
    QTest::qWait(20);
}

QString screenshotDir()
{
    const QString out = QStringLiteral(VX_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(out);
    return out;
}

// A 6-channel recorder of firmware 2.11 behind the fake port, its parameters read and the
// link back at monitoring it.
void monitorOneRecorder(vx::monitor::test::Rig& line)
{
    line.setMeters({1});
    line.recorders[1] = vx::monitor::test::sim(1, 2, 11);
    ASSERT_NO_FATAL_FAILURE(line.open());
    ASSERT_TRUE(line.runUntil([&] { return line.g.gParamReadDone && line.sent.back().mode == 12; }));
}

} // namespace

TEST(ParameterEditor, OpensWithTheLastParameterReadLaidOutAsDesigned)
{
    Rig rig;
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    EXPECT_EQ(w.windowTitle(), "Parameter Setup");
    EXPECT_EQ(w.size(), QSize(1016, 703));
    struct Ctl { QWidget* widget; int l, t, wd, h; const char* text; };
    const Ctl ctls[] = {
        {w.GaugetteCtl1, 120, 120, 5175, 375, nullptr},
        {w.Label1, 5400, 240, 1095, 255, "File Name"},
        {w.lblFName, 6600, 120, 7215, 375, nullptr},
        {w.btnClose, 13920, 120, 1215, 375, "&Close"},
        {w.btnDownload, 120, 600, 2535, 375, "&Download (PC => VX300)"},
        {w.btnUpload, 2760, 600, 2535, 375, "&Upload (VX300 => PC)"},
        {w.lblMsg, 5400, 600, 4455, 375, nullptr},
        {w.btnNew, 9960, 600, 1215, 375, "&New"},
        {w.btnOpen, 11280, 600, 1215, 375, "&Open"},
        {w.btnSave, 12600, 600, 1215, 375, "&Save"},
        {w.btnSaveAs, 13920, 600, 1215, 375, "Save &As"},
        {w.viewP, 120, 1080, 5175, 7935, nullptr},
        {w.viewP_CH, 5400, 1080, 9735, 7935, nullptr},
        {w.viewFormual_Mem, 120, 9120, 5175, 1335, nullptr},
        {w.viewFormual_CH, 5400, 9120, 9735, 1335, nullptr},
    };
    for (const auto& c : ctls) {
        EXPECT_EQ(c.widget->geometry(), vx::controls::twipsRect(c.l, c.t, c.wd, c.h)) << c.l << "," << c.t;
        if (c.text) {
            if (auto* b = qobject_cast<QPushButton*>(c.widget)) {
                EXPECT_EQ(b->text(), c.text);
            } else if (auto* l = qobject_cast<QLabel*>(c.widget)) {
                EXPECT_EQ(l->text(), c.text);
            }
        }
    }
    EXPECT_TRUE(w.btnNew->styleSheet().contains("#ffc0c0"));
    EXPECT_TRUE(w.btnUpload->styleSheet().contains("#ffc0ff"));
    EXPECT_TRUE(w.btnClose->styleSheet().contains("#c0c0c0"));
    EXPECT_TRUE(w.btnUpload->isEnabled());
    EXPECT_TRUE(w.btnDownload->isEnabled());

    // The first conversion: 6 channels of version 2.11.
    const auto& s = w.sheet();
    EXPECT_EQ(s.gParamChCount, 6);
    EXPECT_DOUBLE_EQ(s.gParamVersion, 2.11);
    EXPECT_EQ(s.sprdP_CH.columnCount(), 8);
    EXPECT_EQ(s.common(CR::RECORD_ONOFF), "ON");
    EXPECT_EQ(s.common(CR::RS232_BAUDRATE_CODE), "38400");
    EXPECT_EQ(s.common(CR::FILE_PREFIX), "VX001");
    EXPECT_EQ(s.channel(HR::CH_NAME, 6), "CH06");
    EXPECT_EQ(s.chFormula(1), "CH1+0");
    EXPECT_EQ(s.sprdP_CH.backColor(HR::COLOR, channelColumn(1)), 0x0000FFu);
    EXPECT_EQ(s.sprdP_CH.text(0, channelColumn(6)), "CH.06");
    EXPECT_EQ(s.sprdP.text(17, 0), "17");
    EXPECT_EQ(s.sprdFormual_CH.text(6, 0), "6");
    EXPECT_TRUE(s.sprdP.isRowHidden(CR::RECORD_WITH_BUFFER));
    EXPECT_EQ(rig.g.gParamChCount, 6);

    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(screenshotDir() + QStringLiteral("/parameter-editor.png")));
    // The Upload button's face shows its colour (RGB 255, 192, 255; the style shades it a
    // little), the New button its own (255, 192, 192).
    auto face = [&](QPushButton* b) {
        const QRect g = b->geometry();
        return QColor(shot.pixel(QPoint(g.right() - 8, g.center().y())));
    };
    const QColor up = face(w.btnUpload), nw = face(w.btnNew);
    EXPECT_GE(up.red(), 0xF0);
    EXPECT_GE(up.blue(), 0xF0);
    EXPECT_LE(up.green(), 0xEC);
    EXPECT_GE(nw.red(), 0xF0);
    EXPECT_LE(nw.blue(), 0xEC);
    EXPECT_LE(nw.green(), 0xEC);
}

TEST(ParameterEditor, AnUnansweringRecorderDisablesTransfers)
{
    Rig rig("NG", "", "", 12);
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    EXPECT_FALSE(w.btnUpload->isEnabled());
    EXPECT_FALSE(w.btnDownload->isEnabled());
    // A recorder that never answered: a 2-channel set of version 0 with 69 rows.
    EXPECT_EQ(w.sheet().gParamChCount, 2);
    EXPECT_EQ(w.sheet().sprdP.rowCount(), 69);
    EXPECT_TRUE(w.sheet().sprdP.isRowHidden(60));
}

TEST(ParameterEditor, NewOpenSaveRoundTripThroughTheWindow)
{
    Rig rig;
    QTemporaryDir dir;
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    w.sheet().setChannel(HR::CH_NAME, 2, QStringLiteral("EDITED"));

    // Save with no file name asks for one; Cancel writes nothing.
    rig.chosen = std::nullopt;
    w.btnSave->click();
    ASSERT_EQ(rig.dialogs.size(), 1u);
    EXPECT_TRUE(rig.dialogs[0].save);
    EXPECT_EQ(rig.dialogs[0].filter, "VX300 Config Files(*.CFG)");
    EXPECT_EQ(w.lblFName->text(), "");
    const QString path = dir.filePath(QStringLiteral("set.cfg"));
    rig.chosen = path;
    w.btnSave->click();
    EXPECT_EQ(w.lblFName->text(), path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 5588);
    // With a name, Save writes at once.
    w.sheet().setChannel(HR::UNIT_NAME, 2, QStringLiteral("kPa"));
    w.btnSave->click();
    EXPECT_EQ(rig.dialogs.size(), 2u);

    // New: every cell converted from empty raw cells, no file name.
    w.btnNew->click();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    EXPECT_EQ(w.lblFName->text(), "");
    EXPECT_EQ(w.sheet().channel(HR::CH_NAME, 2), "");
    EXPECT_EQ(w.sheet().common(CR::RECORD_ONOFF), "OFF");
    EXPECT_EQ(w.sheet().common(CR::FILE_PREFIX), "VELLUM");
    EXPECT_EQ(rig.grids.sprdP_CH.text(HR::CH_NAME, 2), "");

    // Open brings the saved set back.
    rig.chosen = path;
    w.btnOpen->click();
    EXPECT_EQ(rig.dialogs.back().save, false);
    EXPECT_EQ(w.lblFName->text(), path);
    EXPECT_EQ(w.sheet().channel(HR::CH_NAME, 2), "EDITED");
    EXPECT_EQ(w.sheet().channel(HR::UNIT_NAME, 2), "kPa");
    EXPECT_EQ(w.sheet().common(CR::FILE_PREFIX), "VX001");
    EXPECT_EQ(w.sheet().common(CR::RS232_PROTOCOL_CODE), "Modbus RTU");
    EXPECT_TRUE(rig.messages.empty());

    // Save As presets the current name; Cancel keeps it.
    rig.chosen = std::nullopt;
    w.btnSaveAs->click();
    EXPECT_EQ(rig.dialogs.back().fileName, path);
    EXPECT_EQ(w.lblFName->text(), path);
    const QString other = dir.filePath(QStringLiteral("other.CFG"));
    rig.chosen = other;
    w.btnSaveAs->click();
    EXPECT_EQ(w.lblFName->text(), other);
    QFile a(path), b(other);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
}

TEST(ParameterEditor, AFailedOpenLeavesTheWindowAsItWasAndSaysWhy)
{
    Rig rig;
    QTemporaryDir dir;
    const QString comm = dir.filePath(QStringLiteral("Comm.CFG"));
    {
        QFile f(comm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("COM1\r\n38400\r\nN\r\n8\r\n1\r\nModbus RTU\r\nOFF\r\n");
    }
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    w.lblFName->setText(QStringLiteral("/earlier/set.CFG"));
    const ParamImage imageBefore = rig.g.gParamImage;
    rig.chosen = comm;
    w.btnOpen->click();
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].text, "[62]Input past end of file");
    EXPECT_EQ(rig.messages[0].title, "VX300_File");
    EXPECT_EQ(w.lblFName->text(), "/earlier/set.CFG");
    EXPECT_EQ(w.sheet().channel(HR::CH_NAME, 1), "CH01");
    EXPECT_EQ(w.sheet().gParamChCount, 6);
    EXPECT_EQ(rig.g.gParamImage, imageBefore);
    // Cancel changes nothing and says nothing.
    rig.chosen = std::nullopt;
    w.btnOpen->click();
    EXPECT_EQ(rig.messages.size(), 1u);
    // A write that fails says so; the chosen name stays.
    rig.chosen = dir.path();
    w.btnSaveAs->click();
    ASSERT_EQ(rig.messages.size(), 2u);
    EXPECT_EQ(rig.messages[1].text, "[75]Path/File access error");
    EXPECT_EQ(w.lblFName->text(), dir.path());
}

TEST(ParameterEditor, AFileThatIsNoParameterSetIsRefusedOnOpen)
{
    Rig rig;
    QTemporaryDir dir;
    // 5588 bytes of noise whose model code is none the codec knows.
    QByteArray noise(5588, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 151 + 7) % 251);
    noise[16] = char(0x99);
    const QString path = dir.filePath(QStringLiteral("noise.CFG"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    w.lblFName->setText(QStringLiteral("/earlier/set.CFG"));
    const ParamImage imageBefore = rig.g.gParamImage;
    const QString versionBefore = rig.g.gParamVersion;
    rig.chosen = path;
    w.btnOpen->click();
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].text, "[321]Not a parameter file");
    EXPECT_EQ(rig.messages[0].title, "VX300_File");
    EXPECT_EQ(w.lblFName->text(), "/earlier/set.CFG");
    EXPECT_EQ(w.sheet().channel(HR::CH_NAME, 1), "CH01");
    EXPECT_EQ(w.sheet().common(CR::RS232_BAUDRATE_CODE), "38400");
    EXPECT_EQ(w.sheet().gParamChCount, 6);
    EXPECT_EQ(rig.g.gParamImage, imageBefore);
    EXPECT_EQ(rig.g.gParamVersion, versionBefore);
}

TEST(ParameterEditor, ClicksOpenThePagesThroughTheirHooks)
{
    Rig rig;
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    // Empty hooks open nothing.
    emit w.sheet().sprdP_CH.clicked(5, 3);

    std::vector<std::pair<ParamPage, PageRequest>> opened;
    ParamPageHooks hooks;
    auto rec = [&](ParamPage p) {
        return [&opened, p](frmVX_Parameter&, const PageRequest& r) { opened.emplace_back(p, r); };
    };
    hooks.main06 = rec(ParamPage::Main06);
    hooks.main12 = rec(ParamPage::Main12);
    hooks.display = rec(ParamPage::Display);
    hooks.system = rec(ParamPage::System);
    hooks.channel = rec(ParamPage::Channel);
    hooks.armDi = rec(ParamPage::ArmDi);
    w.setPageHooks(hooks);

    // A real mouse click on the value cell of common row 2 (display page).
    vx::GridView* view = w.viewP;
    const QModelIndex cell = view->model()->index(1, CommonCol::Value - 1);
    const QRect r = view->visualRect(cell);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, ParamPage::Display);

    opened.clear();
    emit w.sheet().sprdP_CH.clicked(0, 5);  // header of column 5: channel 3, tab 0
    emit w.sheet().sprdP.clicked(8, 3);     // rows 8-9: nothing
    emit w.sheet().sprdP.clicked(9, 3);
    emit w.sheet().sprdP.clicked(12, 1);    // label column: nothing
    emit w.sheet().sprdP.clicked(1, 3);     // record/display page by the recorder's count
    emit w.sheet().sprdP.clicked(33, 3);    // system page, tab 3
    emit w.sheet().sprdP_CH.clicked(30, 8); // alarms
    emit w.sheet().sprdFormual_Mem.clicked(4, 1);
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].first, ParamPage::Channel);
    EXPECT_EQ(opened[0].second, (PageRequest{ParamPage::Channel, 0, 3}));
    EXPECT_EQ(opened[1].first, ParamPage::Main06);
    EXPECT_EQ(opened[2].second, (PageRequest{ParamPage::System, 3}));
    EXPECT_EQ(opened[3].first, ParamPage::ArmDi);
    EXPECT_EQ(opened[4].second, (PageRequest{ParamPage::Channel, 3, 1, 4}));
}

TEST(ParameterEditor, ProgressTextsTheDownloadQuestionAndClosing)
{
    Rig rig("OK", "10", "2.11", 6);
    FakeSerialPort port;
    vx::monitor::test::NullHost host;
    QTemporaryDir dir;
    RecorderLink link(port, rig.grids, host, rig.g, dir.path());
    {
        frmVX_Parameter w(rig.g, rig.grids, &link);
        w.show();
        ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
        EXPECT_EQ(link.progressSink(), &w);

        // What the link reports.
        w.setProgress(45, QStringLiteral("45%"));
        w.setMessage(QStringLiteral("Parameter Uploading(VX300==>PC) ..."));
        EXPECT_EQ(w.GaugetteCtl1->value(), 45);
        EXPECT_EQ(w.GaugetteCtl1->text(), "45%");
        EXPECT_EQ(w.lblMsg->text(), "Parameter Uploading(VX300==>PC) ...");
        EXPECT_TRUE(w.grab().save(screenshotDir() + QStringLiteral("/parameter-editor-progress.png")));

        // Upload posts 200 and lays the rows out for the set.
        w.btnUpload->click();
        EXPECT_EQ(rig.g.gCommModeReq, 200);
        EXPECT_EQ(w.viewP->geometry().height(), vx::controls::twips(7935));

        // Same channel count: no question.
        rig.g.gCommModeReq = 0;
        w.sheet().setChannel(HR::RANGE_CODE, 1, QStringLiteral("21"));
        w.btnDownload->click();
        EXPECT_TRUE(rig.messages.empty());
        EXPECT_EQ(rig.g.gCommModeReq, 501);
        EXPECT_EQ(rig.g.gParamImage[720 + 4], 21);

        // Another count: asked first; No sends nothing.
        rig.g.gCommModeReq = 0;
        rig.g.gChCount = 12;
        rig.answer = QMessageBox::No;
        w.btnDownload->click();
        ASSERT_EQ(rig.messages.size(), 1u);
        EXPECT_EQ(rig.messages[0].text, "The parameter set has 6 channels; the recorder has 12. Download anyway?");
        EXPECT_EQ(rig.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(rig.g.gCommModeReq, 0);
        rig.answer = QMessageBox::Yes;
        w.btnDownload->click();
        EXPECT_EQ(rig.g.gCommModeReq, 501);

        // Close posts monitoring and drops the progress sink.
        rig.g.gCommModeReq = 0;
        w.btnClose->click();
        EXPECT_EQ(rig.g.gCommModeReq, 11);
        EXPECT_EQ(link.progressSink(), nullptr);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(link.progressSink(), nullptr);
}

// A channel name with a NUL inside shows the text before it; the cell keeps the decoded
// text, which the encoder and Save read. The colour row's cells, painted in the channel's
// pen colour, draw their text white on a dark pen colour and black on a light one.
TEST(ParameterEditor, RecorderTextsAndColourCellsRead)
{
    Rig rig;
    const QString name = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD") + QString(5, QChar(0));
    rig.grids.sprdP_CH.setText(HR::CH_NAME, 3, name);
    frmVX_Parameter w(rig.g, rig.grids, nullptr);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    const auto& s = w.sheet();
    const QString decoded = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    EXPECT_EQ(s.channel(HR::CH_NAME, 3), decoded);
    const QModelIndex nameCell = w.viewP_CH->model()->index(HR::CH_NAME - 1, channelColumn(3) - 1);
    EXPECT_EQ(nameCell.data(Qt::DisplayRole).toString(), "AB");
    EXPECT_EQ(nameCell.data(Qt::EditRole).toString(), decoded);

    // Channel 1 red (index 0), channel 2 blue (index 1).
    ASSERT_EQ(s.sprdP_CH.backColor(HR::COLOR, channelColumn(2)), 0xFF0000u);
    auto cell = [&](int k) {
        w.viewP_CH->scrollTo(w.viewP_CH->model()->index(HR::COLOR - 1, channelColumn(k) - 1));
        QCoreApplication::processEvents();
        const QRect r = w.viewP_CH->cellRect(HR::COLOR, channelColumn(k)).adjusted(2, 2, -2, -2);
        return w.viewP_CH->viewport()->grab(r).toImage();
    };
    EXPECT_GT(vx::test::countPixels(cell(2), vx::test::nearWhite), 2) << "white text on blue";
    EXPECT_GT(vx::test::countPixels(cell(1), vx::test::nearBlack), 2) << "black text on red";
    EXPECT_TRUE(w.grab().save(screenshotDir() + QStringLiteral("/parameter-editor-colour-row.png")));
}

// Upload to a recorder that has fallen silent: the link keeps asking, and the message line
// says so until the recorder answers again.
TEST(ParameterEditor, SilentRecorderDuringUploadIsNamedOnTheMessageLine)
{
    vx::monitor::test::Rig line;
    ASSERT_NO_FATAL_FAILURE(monitorOneRecorder(line));

    frmVX_Parameter w(line.g, line.grids, &line.link);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    ASSERT_TRUE(w.btnUpload->isEnabled());
    const QRect labelRect = w.lblMsg->geometry();
    const int gauge = w.GaugetteCtl1->value();

    int answers = 0; // replies the recorder still gives; -1 all of them
    line.port.setResponder([&](const QByteArray& req) -> std::optional<FakeReply> {
        if (answers == 0)
            return std::nullopt;
        if (answers > 0)
            --answers;
        return line.respond(req);
    });
    w.btnUpload->click();
    const QString silent = QStringLiteral("Meter [1] does not answer. Try 3 ...");
    ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == silent; }));
    EXPECT_EQ(w.GaugetteCtl1->value(), gauge);
    EXPECT_EQ(w.lblMsg->geometry(), labelRect);
    // The whole message is readable in the label, for any meter number and many tries.
    const QString longest = QStringLiteral("Meter [99] does not answer. Try 9999 ...");
    EXPECT_LE(w.lblMsg->fontMetrics().horizontalAdvance(longest), w.lblMsg->contentsRect().width());
    QTest::qWait(20);
    EXPECT_TRUE(w.lblMsg->text().startsWith(QLatin1String("Meter [1] does not answer. Try ")));
    EXPECT_TRUE(w.grab().save(screenshotDir() + QStringLiteral("/parameter-editor-no-answer.png")));

    // One reply brings the progress back; the next request starts counting anew.
    answers = 1;
    ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == "Parameter Uploading(VX300==>PC) ..."; }));
    EXPECT_EQ(w.GaugetteCtl1->value(), 7);
    ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == "Meter [1] does not answer. Try 2 ..."; }));

    answers = -1;
    ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == "Parameter Upload(VX300==>PC) Complete"; }));
    EXPECT_EQ(w.GaugetteCtl1->value(), 100);
    w.btnClose->click();
}

// Every Upload and Download starts the progress bar at 0, not at what the last transfer
// left, and the message line at the transfer's in-progress caption, not at the last one's
// "Complete": while a recorder that has fallen silent is being asked again, both show that
// this transfer runs and nothing of it has come yet.
TEST(ParameterEditor, EveryTransferStartsAtZeroWithItsInProgressCaption)
{
    vx::monitor::test::Rig line;
    ASSERT_NO_FATAL_FAILURE(monitorOneRecorder(line));

    frmVX_Parameter w(line.g, line.grids, &line.link);
    w.show();
    ASSERT_NO_FATAL_FAILURE(waitRefresh(w));
    struct Case {
        QPushButton* button;
        const char* complete;
        const char* running;
    };
    for (const Case& c : {Case{w.btnUpload, "Parameter Upload(VX300==>PC) Complete", "Parameter Uploading(VX300==>PC) ..."},
                          Case{w.btnDownload, "Parameter Download(PC==>VX300) Complete",
                               "Parameter Downloading(PC==>VX300) ..."}}) {
        SCOPED_TRACE(c.complete);
        line.recorders[1].answering = true;
        c.button->click();
        ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == QLatin1String(c.complete); }));
        ASSERT_EQ(w.GaugetteCtl1->value(), 100);

        line.recorders[1].answering = false;
        c.button->click();
        EXPECT_EQ(w.GaugetteCtl1->value(), 0);
        EXPECT_EQ(w.GaugetteCtl1->text(), "0%");
        EXPECT_EQ(w.lblMsg->text(), c.running);
        ASSERT_TRUE(line.runUntil([&] { return w.lblMsg->text() == "Meter [1] does not answer. Try 2 ..."; }));
        EXPECT_EQ(w.GaugetteCtl1->value(), 0);
        EXPECT_EQ(w.GaugetteCtl1->text(), "0%");
    }
    w.btnClose->click();
}
