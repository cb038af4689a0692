// The viewer program: frame, menus and tool bar, the open flows with their messages, the
// command states, the channel state bar with its settings file, and the graph on screen.
// Runs offscreen; message boxes and dialogs are answered by handlers.
#include "monitor/recording/DataRecorder.h"
#include "platform/drawing/PainterSurface.h"
#include "platform/controls/MessageBox.h"
#include "platform/grid/GridView.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/ViewerCommands.h"
#include "viewer/engine/Messages.h"

#include "../engine/Crafted.h"
#include "tests/support/Pixels.h"
#include "tests/support/Wait.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

using namespace vx::viewer;
using vx::controls::MessageRequest;

namespace {

// Seconds since 2010/01/11 00:00:00 as a packed time word.
std::uint32_t wordAt(long long s)
{
    // r is the second within the day and the whole days are added to the day field, so s = 3661
    // gives day 11 at 1:01:01 and s = 86400 gives day 12 at 0:00:00.
    const int r = static_cast<int>(s % 86400);
    return crafted::word(2010, 1, 11 + static_cast<int>(s / 86400), r / 3600, r / 60 % 60, r % 60);
}

// A day of 12 channels, one record a minute: channel c a sine of its own phase around
// 20 + 5c, between 0 and 100.
crafted::Bytes dayFile(std::uint8_t model = 2)
{
    // Twelve unnamed channels, odd ones in mV and even ones in degC, all scaled 0 to 100 so every
    // curve stays inside its axis.
    std::vector<crafted::Channel> chans;
    for (int c = 0; c < 12; ++c)
        chans.push_back({ "", c % 2 ? "mV" : "degC", 100.0f, 0.0f });
    // The header carries the model code, which decides how many channels the viewer shows: 12 for
    // model 2 and 2 for model 0, as the later checks expect.
    crafted::Bytes f = crafted::header(model, chans);
    // k runs from 0 to 1440 inclusive, so a day holds 1441 records, the count the open checks
    // expect, ending exactly one day after the first.
    for (int k = 0; k <= 1440; ++k) {
        std::vector<float> v(12);
        for (int c = 0; c < 12; ++c)
            v[c] = static_cast<float>(20 + 5 * c + 15 * std::sin(k / 90.0 + c));
        crafted::addRecord(f, wordAt(k * 60LL), v);
    }
    return f;
}

using vx::test::inkOf;

// A text drawn as a surface draws it, top-left at `at`, on white: its ink in `box`.
QImage inkOfText(const QString& text, const QFont& font, QPoint at, QSize size, const QRect& box)
{
    // The reference is the same size as the rendered picture, so the same box cuts both at the
    // same place.
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter p(&reference);
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText places the baseline at the point, so adding the ascent puts the text's top edge
        // at `at`, where the graph window draws it.
        p.drawText(QPoint(at.x(), at.y() + QFontMetrics(font).ascent()), text);
    }
    // Only the ink inside `box` is kept, so the comparison ignores everything the real picture has
    // outside the title.
    return inkOf(reference, box);
}

// Each test gets its own temporary directory, so settings and data files never carry over between
// tests.
class ViewerWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QList<MessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Every message box the frame raises is recorded and answered with the current `answer`, so a
    // test picks the button by setting `answer` before the command.
    vx::controls::ScopedMessageHandler handler { [this](const MessageRequest& m) {
        messages.push_back(m);
        return answer;
    } };

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // The settings file lives in a CFG folder under the temporary directory, which makeFrame
    // creates first.
    QString settings() const { return path("CFG/FileSaveList.CFG"); }

    std::unique_ptr<CMainFrame> makeFrame()
    {
        // The CFG folder must exist before the channel bar is pointed at the settings file inside
        // it.
        QDir().mkpath(path("CFG"));
        auto f = std::make_unique<CMainFrame>();
        f->channelBar()->setSettingsPath(settings());
        // Help is routed here, so the help command records the path it would open instead of
        // launching anything.
        f->dialogs().openDocument = [this](const QString& p) { opened << p; };
        return f;
    }
    void write(const QString& name, const crafted::Bytes& bytes) { crafted::write(path(name).toStdString(), bytes); }

    // Paths handed to openDocument, in call order.
    QStringList opened;
};

} // namespace

TEST_F(ViewerWindowTest, FrameMenusToolBarAndStartState)
{
    auto f = makeFrame();
    // The title names the program and its build variant exactly as the frame sets it.
    EXPECT_EQ(f->windowTitle(), "VX300 - Graph Viewer EV5.3.0 (File Type)");
    // The width of the screen, its height less 25 pixels, at the top left, not sizable.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f->geometry().topLeft(), screen.topLeft());
    EXPECT_EQ(f->width(), screen.width());
    EXPECT_EQ(f->height(), screen.height() - 25);
    // Equal minimum and maximum sizes are what keep the frame from being resized.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    QStringList menus;
    for (QAction* a : f->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList { "&File", "&Zoom(&Z)", "&Graph(&G)", "&View(&V)", "&Helper" }));
    const QList<QAction*> file = f->menuBar()->actions()[0]->menu()->actions();
    // Eleven entries, separators included, so item 2 is a separator and item 10 is Exit.
    ASSERT_EQ(file.size(), 11);
    // The caption carries its key name padded with spaces; the shortcut is also set, so F2 works
    // as well as shows.
    EXPECT_EQ(file[0]->text(), "Open(&O)                 F2");
    EXPECT_EQ(file[0]->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[10]->text(), "Exit(&X)");
    EXPECT_EQ(f->action(ID_ZOOM_OUT)->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(f->action(ID_FILE_PRINT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(f->action(ID_FILE_OPEN)->statusTip(), "Open an existing data file");
    EXPECT_EQ(f->action(ID_X_AXIS_ELAPSE)->toolTip(), "Elapse Time");

    QList<int> buttons;
    for (QAction* a : f->toolBar()->actions())
        buttons << (a->isSeparator() ? 0 : a->data().toInt());
    const auto expected = viewerToolBar();
    EXPECT_EQ(buttons, QList<int>(expected.begin(), expected.end()));

    // No file: the data commands and the zoom commands are off, open and help are on; the
    // channel table takes no clicks.
    f->updateCommandStates();
    for (int id : { ID_GRAPH_SAVE, ID_SAVE_AS_TEXT, ID_FILE_PRINT, ID_ZOOM_X, ID_ZOOM_OUT, ID_GRID_2, ID_DATA_LIST,
                    ID_POINT_VIEW, ID_X_AXIS_TIME, ID_Y_SCALE, ID_BLACK_WHITE_PRINT })
        EXPECT_FALSE(f->action(id)->isEnabled()) << id;
    for (int id : { ID_FILE_OPEN, ID_MULTI_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_APP_EXIT, ID_APP_ABOUT, ID_HELP })
        EXPECT_TRUE(f->action(id)->isEnabled()) << id;
    EXPECT_TRUE(f->action(ID_GRID_1)->isChecked());
    EXPECT_TRUE(f->action(ID_X_AXIS_DATE_TIME)->isChecked());
    EXPECT_FALSE(f->channelBar()->tableView()->isEnabled());
    QStringList indicators;
    // Only panel-framed labels count as indicators; other status-bar labels, such as the message
    // pane, are left out.
    for (QLabel* l : f->statusBar()->findChildren<QLabel*>())
        if (l->frameShape() == QFrame::Panel)
            indicators << l->text();
    EXPECT_EQ(indicators, (QStringList { "CAP", "NUM", "SCRL" }));

    // Help goes through dialogs().openDocument, so the path lands in `opened`.
    f->runCommand(ID_HELP);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/Help/VX300_GViewer[File].chm"));
}

TEST_F(ViewerWindowTest, OpenFlowsAndTheirMessages)
{
    auto f = makeFrame();
    CVX300ViewerUpdateView& v = *f->view();
    write("day.vxg", dayFile());
    // 511 bytes falls short of the 512-byte header and gets the retry warning.
    write("short.vxg", crafted::Bytes(511, 0));
    crafted::Bytes header = crafted::header(2);
    write("header.vxg", header);
    crafted::Bytes odd = dayFile();
    // Cut to 709 bytes, a length that the block below treats as no whole number of records after
    // the header.
    odd.resize(512 + 64 * 3 + 5);
    write("odd.vxg", odd);

    QString chosen = path("day.vxg");
    // The chooser returns whatever `chosen` holds when the command runs, so changing it steers
    // each open.
    f->dialogs().chooseOpenFile = [&](QWidget*) { return chosen; };
    f->runCommand(ID_FILE_OPEN);
    EXPECT_TRUE(messages.isEmpty());
    // A fresh open stays just-opened until the next command-state update moves it to settled.
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kFileJustOpened);
    EXPECT_TRUE(v.graph().m_bFileLoaded);
    EXPECT_EQ(v.graph().RecordCount(), 1441u);
    EXPECT_TRUE(f->channelBar()->tableView()->isEnabled());
    f->updateCommandStates();
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kFileSettled);
    for (int id : { ID_GRAPH_SAVE, ID_ZOOM_X, ID_ZOOM_Y, ID_ZOOM_XY, ID_ZOOM_OUT, ID_GRID_4, ID_POINT_VIEW })
        EXPECT_TRUE(f->action(id)->isEnabled()) << id;

    // 511 bytes: the message, and the graph that was open stays with its commands.
    chosen = path("short.vxg");
    f->runCommand(ID_FILE_OPEN);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Selected file confirm, retry!!");
    EXPECT_EQ(messages[0].title, kViewerTitle);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    // A file too short to hold a header leaves the loaded graph and its record count untouched.
    EXPECT_TRUE(v.graph().m_bFileLoaded);
    EXPECT_EQ(v.graph().RecordCount(), 1441u);
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kFileSettled);
    f->updateCommandStates();
    EXPECT_TRUE(f->action(ID_GRAPH_SAVE)->isEnabled());

    // 512 bytes, and a length that is no whole number of records: abnormal, commands off.
    for (const char* name : { "header.vxg", "odd.vxg" }) {
        messages.clear();
        // The day file is reloaded straight into the graph first, so each case shows that a failed
        // open unloads a file that was open.
        ASSERT_TRUE(v.graph().OpenDataFile(path("day.vxg").toStdString()));
        chosen = path(name);
        f->runCommand(ID_FILE_OPEN);
        ASSERT_EQ(messages.size(), 1) << name;
        EXPECT_EQ(messages[0].text, "Failed to read file, Abnormal file type!!") << name;
        EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kNoFile);
        EXPECT_FALSE(v.graph().m_bFileLoaded);
        f->updateCommandStates();
        EXPECT_FALSE(f->action(ID_GRAPH_SAVE)->isEnabled());
        EXPECT_FALSE(f->action(ID_ZOOM_X)->isEnabled());
        EXPECT_TRUE(f->action(ID_FILE_OPEN)->isEnabled());
        EXPECT_FALSE(f->channelBar()->tableView()->isEnabled());
        EXPECT_FALSE(f->channelBar()->table().rowHeadersVisible());
        // Every column from 1 through the end-time column is hidden, leaving only column 0 shown.
        for (int c = 1; c <= CChannelStateDlg::kColEndTime; ++c)
            EXPECT_TRUE(f->channelBar()->table().isColumnHidden(c)) << c;
        // The window shows white.
        const QImage img = v.graphWindow()->renderPicture({ 400, 300 });
        EXPECT_EQ(img.pixelColor(200, 150), QColor(Qt::white));
    }

    // Cancelling the file dialog shows nothing and changes nothing.
    messages.clear();
    // An empty path from the chooser is read as a cancelled dialog.
    chosen.clear();
    f->runCommand(ID_FILE_OPEN);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kNoFile);
}

TEST_F(ViewerWindowTest, FilesOfTheRecorderProgramAndByHandBothOpenAndPaint)
{
    // Through the monitoring program's own writer.
    vx::datafile::DataFileHeader h = vx::datafile::DataFileHeader::make();
    // Model code 1 shows six channels, though all twelve are filled in below.
    h.modelCode = 1; // six channels
    for (int c = 0; c < 12; ++c) {
        h.channels[c].setName("TEMP" + std::to_string(c + 1));
        h.channels[c].setUnit("C");
        h.channels[c].scaleMax = 50;
        h.channels[c].scaleMin = -10;
    }
    const QString written = path("written.VXG");
    // 120 records one second apart, starting at 10:00:00, with minute k/60 and second k%60.
    for (int k = 0; k < 120; ++k) {
        vx::datafile::DataRecord r;
        r.time = vx::datafile::PackedTime::pack({ 2012, 5, 6, 10, k / 60, k % 60 });
        for (int c = 0; c < 12; ++c)
            r.values[c] = static_cast<float>(c * 5 + k % 7);
        vx::monitor::RecordBytes bytes {};
        vx::datafile::encodeRecord(r, bytes);
        // The header builder is handed over with every record; each append must report ok for the
        // file to be complete.
        const auto res = vx::monitor::appendDataRecord(written, [&] {
            vx::monitor::HeaderBytes hb {};
            vx::datafile::encodeHeader(h, hb);
            return hb;
        }, bytes);
        ASSERT_TRUE(res.ok());
    }
    // Model 0 written by the crafted helper, so only its first two channels show.
    write("hand.DAT", dayFile(0));

    auto f = makeFrame();
    CVX300ViewerUpdateView& v = *f->view();
    v.OpenPath(written);
    ASSERT_TRUE(messages.isEmpty());
    EXPECT_EQ(v.graph().RecordCount(), 120u);
    // Model code 1: channels 1-6 drawn; the bar shows six rows with the file's names.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(v.graph().m_bChannelVisible[c], c < 6) << c;
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColName), "TEMP1");
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColScaleMax), "50.00");
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColScaleMin), "-10.00");
    // Table rows start at 1 for channel 1, so row 6 is the last row shown and row 7 is the first
    // hidden.
    EXPECT_FALSE(f->channelBar()->table().isRowHidden(6));
    EXPECT_TRUE(f->channelBar()->table().isRowHidden(7));
    QImage img = v.graphWindow()->renderPicture({ 780, 490 });
    EXPECT_EQ(img.pixelColor(60, 200), QColor(255, 0, 0)) << "channel 1's axis in its default red";
    EXPECT_EQ(img.pixelColor(115 + 1, 30), QColor(Qt::black)) << "top grid line";

    v.OpenPath(path("hand.DAT"));
    ASSERT_TRUE(messages.isEmpty());
    EXPECT_EQ(v.graph().RecordCount(), 1441u);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(v.graph().m_bChannelVisible[c], c < 2) << c;
    img = v.graphWindow()->renderPicture({ 780, 490 });
    EXPECT_EQ(img.pixelColor(115, 200), QColor(0, 128, 0)) << "channel 2's axis in its default green";
}

TEST_F(ViewerWindowTest, SettingsFileKeepsScaleAndColourAcrossARestart)
{
    write("day.vxg", dayFile());
    // The second file's header gives channel 1 a range of 10 to 30, so an override from the
    // settings file is plain to see.
    crafted::Bytes other = crafted::header(2, { { "", "", 30.0f, 10.0f } });
    for (int k = 0; k < 10; ++k)
        crafted::addRecord(other, wordAt(k * 60LL), std::vector<float>(12, 20.0f));
    write("other.vxg", other);
    {
        auto f = makeFrame();
        f->view()->OpenPath(path("day.vxg"));
        // The stubbed scale dialog sets only channel 1's range to 250.5 and -12.25; every other
        // channel keeps its header text.
        f->dialogs().yScale = [](QWidget*, mdlViewProcess& g) {
            for (int c = 0; c < 12; ++c) {
                g.m_strEditScaleMax[c] = c == 0 ? "250.5" : g.m_channels[c].szScaleMax;
                g.m_strEditScaleMin[c] = c == 0 ? "-12.25" : g.m_channels[c].szScaleMin;
                g.m_strUnit[c] = g.m_channels[c].szUnit;
            }
            return true;
        };
        f->dialogs().channelColors = [](QWidget*, mdlViewProcess& g) {
            for (int c = 0; c < 12; ++c) {
                // The table colour holds red in its low byte: 0x00C08040 is red 0x40, green 0x80
                // and blue 0xC0, which the curve form below writes as 0x4080C0.
                g.m_nChannelColor[c] = c == 0 ? 0x00C08040 : static_cast<int>(CChannelStateDlg::DefaultChannelColor(c));
                g.m_bChannelOn[c] = true;
                g.m_strChannelName[c] = g.m_channels[c].szName;
            }
            return true;
        };
        f->runCommand(ID_Y_SCALE);
        f->runCommand(ID_GRAPH_CHANNEL);
        EXPECT_STREQ(f->view()->graph().m_channels[0].szScaleMax, "250.5");
        // The table cell keeps the colour in the same byte order the dialog gave it.
        EXPECT_EQ(f->channelBar()->table().backColor(1, CChannelStateDlg::kColColor), 0x00C08040u);
    }
    ASSERT_TRUE(QFile::exists(settings()));

    // A new start: the next file takes channel 1's range and colour from the settings file
    // whatever its header says; channel 2 keeps the header's range and its default colour.
    auto f = makeFrame();
    f->view()->OpenPath(path("other.vxg"));
    const mdlViewProcess& g = f->view()->graph();
    EXPECT_STREQ(g.m_channels[0].szScaleMax, "250.5");
    EXPECT_STREQ(g.m_channels[0].szScaleMin, "-12.25");
    // Channel 2 was not changed by the dialog, so it shows the other file's default text, not the
    // earlier file's.
    EXPECT_STREQ(g.m_channels[1].szScaleMax, "100.00");
    EXPECT_EQ(g.m_crChannel[0], 0x4080C0) << "curve colour: red in bits 16-23";
    EXPECT_EQ(g.m_crChannel[1], 0x008000);
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColScaleMax), "250.5");
}

TEST_F(ViewerWindowTest, SettingsFileTextsAndFileCountAreHeldToTheirFields)
{
    // A settings file with a wild file count and over-long texts.
    vx::Grid sheet(12, 60);
    // Twenty digits, which the scale field cuts to its first fifteen.
    sheet.setText(1, CChannelStateDlg::kColScaleMax, "12345678901234567890");
    // A count of 500, which reading holds to 20 entries.
    sheet.setText(1, CChannelStateDlg::kColFileCount, "500");
    for (int k = 0; k < 40; ++k) {
        // Row 1 of each list column holds a 2000-character path, cut to 1023 characters on
        // reading.
        sheet.setText(1, CChannelStateDlg::kColFirstFile + k, QString(2000, QLatin1Char('p')));
        // Row 3 holds the start time; only its first 19 characters are kept, and they are split
        // into six numbers.
        sheet.setText(3, CChannelStateDlg::kColFirstFile + k, "2010/01/11 00:00:00 and more");
    }
    QDir().mkpath(path("CFG"));
    ASSERT_TRUE(sheet.saveToFile(settings()));
    write("day.vxg", dayFile());

    auto f = makeFrame();
    f->view()->OpenPath(path("day.vxg"));
    const mdlViewProcess& g = f->view()->graph();
    EXPECT_STREQ(g.m_channels[0].szScaleMax, "123456789012345");
    // The open saved the table, which drops the list: the list is read from a fresh sheet.
    ASSERT_TRUE(sheet.saveToFile(settings()));
    f->channelBar()->LoadChannelTableMulti();
    EXPECT_EQ(g.m_nMultiFileCount, 20);
    EXPECT_EQ(g.m_pMultiFileList[0].szPath.size(), 1023u);
    EXPECT_EQ(g.m_pMultiFileList[0].szStartTime, "2010/01/11 00:00:00");
    // Entry 19 is the last of the 20 kept, showing that the count limit still lets every kept
    // entry parse.
    EXPECT_EQ(g.m_pMultiFileList[19].nStartParts, (std::array<int, 6> { 2010, 1, 11, 0, 0, 0 }));
}

TEST_F(ViewerWindowTest, ZoomPointIntervalAndAutoScaleCommands)
{
    write("day.vxg", dayFile());
    auto f = makeFrame();
    CVX300ViewerUpdateView& v = *f->view();
    mdlViewProcess& g = v.graph();
    v.OpenPath(path("day.vxg"));
    // Zoom commands need the plot laid out, which only a paint does.
    v.graphWindow()->renderPicture({ 780, 490 }); // a paint lays out the plot
    f->updateCommandStates();

    f->runCommand(ID_ZOOM_X);
    // Choosing X-Zoom only arms the zoom box in X mode; nothing zooms until a box is drawn.
    EXPECT_EQ(g.m_nZoomBoxMode, kZoomModeX);
    EXPECT_TRUE(g.m_bZoomCommand);
    f->updateCommandStates();
    EXPECT_TRUE(f->action(ID_ZOOM_X)->isChecked());
    EXPECT_FALSE(f->action(ID_ZOOM_Y)->isChecked());

    // At level 1 a zoom-out drops to 0 and requests a reset draw; a second zoom-out at 0 stays at
    // 0 and asks for the same reset.
    g.m_nZoomLevel = 1;
    f->runCommand(ID_ZOOM_OUT);
    EXPECT_EQ(g.m_nZoomLevel, 0);
    EXPECT_EQ(g.m_nDrawRequest, kDrawZoomReset);
    f->runCommand(ID_ZOOM_OUT);
    EXPECT_EQ(g.m_nZoomLevel, 0);
    EXPECT_EQ(g.m_nDrawRequest, kDrawZoomReset);

    // Point view on, then interval view: point view goes off.
    f->runCommand(ID_POINT_VIEW);
    EXPECT_TRUE(g.m_bPointView);
    // Point view puts the first cursor at 0; interval view puts it at -2, its not-yet-placed mark.
    EXPECT_EQ(g.m_nCursorX1, 0);
    // Record 60 lies 60 minutes in, so the time column reads 01:00:00 on the file's first day.
    f->channelBar()->ShowPointValues(60);
    EXPECT_FALSE(f->channelBar()->table().isColumnHidden(CChannelStateDlg::kColValue));
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColTime), "01:00:00 2010/01/11");
    f->runCommand(ID_INTERVAL_VIEW);
    EXPECT_FALSE(g.m_bPointView);
    EXPECT_TRUE(g.m_bIntervalView);
    EXPECT_EQ(g.m_nCursorX1, -2);
    // Switching to interval view refreshes the table, which hides the point-value column again.
    EXPECT_TRUE(f->channelBar()->table().isColumnHidden(CChannelStateDlg::kColValue)) << "the table was refreshed";
    // A hidden channel gets a single blank in its interval cells; channel index 3 is table row 4.
    g.m_bChannelVisible[3] = false;
    f->channelBar()->ShowIntervalValues(10, 0);
    EXPECT_EQ(f->channelBar()->table().text(4, CChannelStateDlg::kColMin), " ");
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColStartTime), "00:00:00 2010/01/11");
    f->updateCommandStates();
    EXPECT_TRUE(f->action(ID_INTERVAL_VIEW)->isChecked());
    EXPECT_FALSE(f->action(ID_POINT_VIEW)->isChecked());

    // Grid and axis modes are marked.
    f->runCommand(ID_GRID_4);
    f->runCommand(ID_X_AXIS_ELAPSE);
    f->updateCommandStates();
    EXPECT_EQ(g.m_nGridMode, kGridQuad);
    EXPECT_TRUE(f->action(ID_GRID_4)->isChecked());
    EXPECT_FALSE(f->action(ID_GRID_1)->isChecked());
    EXPECT_TRUE(f->action(ID_X_AXIS_ELAPSE)->isChecked());

    // Y-Auto Scale: one range from the extremes, asked first.
    g.m_dMinValue = -10;
    g.m_dMaxValue = 40;
    // Cancel at the question leaves every range as it was, yet the question is still recorded,
    // which is why two messages are counted.
    answer = QMessageBox::Cancel;
    f->runCommand(ID_Y_AUTO_SCALE);
    EXPECT_STREQ(g.m_channels[0].szScaleMax, "100.00");
    answer = QMessageBox::Ok;
    f->runCommand(ID_Y_AUTO_SCALE);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, "Would you like to Y-Auto Scale?");
    EXPECT_EQ(messages[1].title, "Y-Auto Scale");
    for (const ChannelEntry& ch : g.m_channels) {
        EXPECT_STREQ(ch.szScaleMin, "-40.00");
        EXPECT_STREQ(ch.szScaleMax, "70.00");
    }
    // A range that would not fit the 15-character fields is cut to them.
    g.m_dMaxValue = 3e38;
    f->runCommand(ID_Y_AUTO_SCALE);
    EXPECT_EQ(std::strlen(g.m_channels[0].szScaleMax), 15u);

    // X-Scale Reset returns to the data range; a 12-second range allows no X zoom.
    g.m_dViewStart += 0.25;
    f->runCommand(ID_X_SCALE_RESET);
    EXPECT_DOUBLE_EQ(g.m_dViewStart, g.m_dtDataStart.date);
    // The span is given in days: 12/86400 is 12 seconds, too short for an X zoom; 13 seconds
    // allows it.
    g.m_dViewEnd = g.m_dViewStart + 12.0 / 86400;
    // The zoom commands' states come from the zoom stack, so it is rebuilt after the view changes,
    // as a full paint would do.
    g.InitZoomStack(); // as the next full paint does
    f->updateCommandStates();
    EXPECT_FALSE(f->action(ID_ZOOM_X)->isEnabled());
    EXPECT_FALSE(f->action(ID_ZOOM_XY)->isEnabled());
    g.m_dViewEnd = g.m_dViewStart + 13.0 / 86400;
    g.InitZoomStack();
    f->updateCommandStates();
    EXPECT_TRUE(f->action(ID_ZOOM_X)->isEnabled());
}

TEST_F(ViewerWindowTest, ChannelVisibilityFollowsTheModelCode)
{
    write("twelve.vxg", dayFile(2));
    write("two.vxg", dayFile(0));
    write("two-more.vxg", dayFile(0));
    auto f = makeFrame();
    CVX300ViewerUpdateView& v = *f->view();
    mdlViewProcess& g = v.graph();
    v.OpenPath(path("twelve.vxg"));
    // Model 2 shows all twelve channels, model 0 only two, and row 3 hides with channel 3.
    EXPECT_EQ(std::count(g.m_bChannelVisible.begin(), g.m_bChannelVisible.end(), true), 12);
    v.OpenPath(path("two.vxg"));
    EXPECT_EQ(std::count(g.m_bChannelVisible.begin(), g.m_bChannelVisible.end(), true), 2);
    EXPECT_TRUE(f->channelBar()->table().isRowHidden(3));
    // The channel dialog switches channel 5 on; a second file of the same model keeps it.
    f->dialogs().channelColors = [](QWidget*, mdlViewProcess& gr) {
        for (int c = 0; c < 12; ++c) {
            gr.m_nChannelColor[c] = static_cast<int>(CChannelStateDlg::DefaultChannelColor(c));
            // Channels 1, 2 and 5 are on; index 4 is channel 5.
            gr.m_bChannelOn[c] = c < 2 || c == 4;
            gr.m_strChannelName[c] = gr.m_channels[c].szName;
        }
        return true;
    };
    f->runCommand(ID_GRAPH_CHANNEL);
    // Row 5 is channel 5, now enabled in the table.
    EXPECT_EQ(f->channelBar()->table().text(5, CChannelStateDlg::kColEnable), "1");
    // Opening a file of the same model keeps the dialog's selection instead of falling back to the
    // two model-0 channels.
    v.OpenPath(path("two-more.vxg"));
    EXPECT_TRUE(g.m_bChannelVisible[4]);
    EXPECT_FALSE(g.m_bChannelVisible[3]);
}

TEST_F(ViewerWindowTest, MultiFileOpenFlow)
{
    write("a.vxg", dayFile(0));
    auto f = makeFrame();
    CVX300ViewerUpdateView& v = *f->view();
    mdlViewProcess& g = v.graph();
    QString first = path("a.vxg");
    bool ok = true;
    f->dialogs().multiFileOpen = [&](QWidget*, mdlViewProcess& gr) {
        // The list is sized to every slot, with only the first slot filled.
        gr.m_pMultiFileList.assign(kMultiFileSlots, MultiFileEntry {});
        gr.m_pMultiFileList[0].szPath = first.toStdString();
        gr.m_pMultiFileList[0].szSize = "156,736";
        gr.m_pMultiFileList[0].szStartTime = "2010/01/11 00:00:00";
        gr.m_pMultiFileList[0].szEndTime = "2010/01/12 00:00:00";
        gr.m_pMultiFileList[0].nRecordCount = 1441;
        gr.m_nMultiFileCount = 1;
        gr.m_nMultiRecordCount = 1441;
        // Filter mode 1 with the view set to the first half day keeps records from 00:00 through
        // 12:00 only.
        gr.m_nTimeFilterMode = 1;
        gr.m_nFilterStartParts = { 2010, 1, 11, 0, 0, 0 };
        gr.m_dViewStart = 40189.0;     // 2010/01/11
        gr.m_dViewEnd = 40189.0 + 0.5; // to noon
        return ok;
    };
    f->runCommand(ID_MULTI_FILE_OPEN);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(g.m_bFileLoaded);
    // Minute records 0 through 720 fall inside the half day, giving 721 of the file's 1441.
    EXPECT_EQ(g.RecordCount(), 721u);
    EXPECT_EQ(g.m_nDrawRequest, kDrawFull);
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kFileJustOpened);
    EXPECT_EQ(std::count(g.m_bChannelVisible.begin(), g.m_bChannelVisible.end(), true), 2);
    // The channel table's file-count column records the one listed file.
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColFileCount), "1");
    EXPECT_TRUE(g.m_pMultiFileList.empty()) << "the list memory is released after it is saved";
    // The list was saved to the settings file, so reading it back restores the entry that was
    // freed.
    f->channelBar()->LoadChannelTableMulti();
    EXPECT_EQ(g.m_nMultiFileCount, 1);
    EXPECT_EQ(g.m_pMultiFileList[0].szSize, "156,736");

    // The first listed file cannot be read: the message, and no data.
    first = path("missing.vxg");
    f->runCommand(ID_MULTI_FILE_OPEN);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Failed to read file, Abnormal file type!!");
    EXPECT_FALSE(g.m_bFileLoaded);
    EXPECT_EQ(v.fileState(), CVX300ViewerUpdateView::kNoFile);

    // Cancel changes nothing.
    ok = false;
    messages.clear();
    f->runCommand(ID_MULTI_FILE_OPEN);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ViewerWindowTest, QuitPrompts)
{
    auto f = makeFrame();
    f->show();
    answer = QMessageBox::Cancel;
    // Closing the window asks "Quit", and Cancel refuses the close.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(messages.last().text, "Quit");
    EXPECT_EQ(messages.last().title, "Confirm");
    // The Exit command asks its own question, "Quit?"; Cancel keeps the window open.
    f->runCommand(ID_APP_EXIT);
    EXPECT_EQ(messages.last().text, "Quit?");
    EXPECT_TRUE(f->isVisible());
    answer = QMessageBox::Ok;
    EXPECT_TRUE(f->close());
}

TEST(ViewerStart, RegistrationSwitchesEndWithoutAWindow)
{
    // A switch may start with a slash or a dash in any letter case, but it must be the only
    // argument after the program path.
    EXPECT_TRUE(isRegistrationCommandLine({ "/opt/vx/VX300_GView", "/RegServer" }));
    EXPECT_TRUE(isRegistrationCommandLine({ "/opt/vx/VX300_GView", "-unregserver" }));
    EXPECT_TRUE(isRegistrationCommandLine({ "VX300_GView", "-REGSERVER" }));
    EXPECT_FALSE(isRegistrationCommandLine({ "/opt/vx/VX300_GView" }));
    EXPECT_FALSE(isRegistrationCommandLine({ "VX300_GView", "/RegServer", "more" }));
    // Without a leading slash or dash the word is not a switch.
    EXPECT_FALSE(isRegistrationCommandLine({ "VX300_GView", "RegServer" }));

    QProcess p;
    // The built program run with a registration switch must finish on its own, with exit code 0,
    // within ten seconds.
    p.start(QStringLiteral(VX_BINARY_DIR) + "/bin/VX300_GView", { "/RegServer" });
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(ViewerWindowTest, ScreenshotOfADayOfTwelveChannels)
{
    write("day.vxg", dayFile());
    auto f = makeFrame();
    f->resize(1280, 900);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->view()->OpenPath(path("day.vxg"));
    // Shown as the screen has it: the first paint of the file lays out its zoom levels.
    ASSERT_TRUE(vx::test::runUntil([&] { return f->view()->graph().HasZoomStack(); }, 10000));
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(f->grab().save(out + "/viewer_main.png"));
    // The full view hides the graph window's scroll bars.
    GraphWindow* gw = f->view()->graphWindow();
    // The graph window fills its view.
    EXPECT_EQ(gw->geometry(), f->view()->rect());
    gw->showHorizontalBar(true);
    gw->showVerticalBar(true);
    EXPECT_TRUE(gw->horizontalBar()->isVisible());
    // A repaint of the full view hides both scroll bars again, though they were just shown.
    gw->repaint();
    EXPECT_FALSE(gw->horizontalBar()->isVisible());
    EXPECT_FALSE(gw->verticalBar()->isVisible());
    // The cached picture matches the window size once the window has been painted.
    EXPECT_EQ(gw->lastPicture().size(), gw->size());

    const QImage img = f->view()->graphWindow()->renderPicture({ 1200, 700 });
    EXPECT_TRUE(img.save(out + "/viewer_graph_12ch.png"));
    // Every channel's curve shows in its default colour inside the plot, and each axis
    // stands on its column line.
    const int w = (1200 - 120) / 12;
    for (int c = 0; c < 12; ++c) {
        const QColor colour = vx::Grid::toQColor(CChannelStateDlg::DefaultChannelColor(c));
        int found = 0;
        // Rows 31 to 639 cover the plot, whose height 610 is cut to whole tens; columns 151 to
        // 1139 lie right of the first column line.
        for (int y = 31; y < 30 + 10 * ((700 - 90) / 10); ++y)
            for (int x = 61 + w; x < 60 + 12 * w; ++x)
                found += img.pixelColor(x, y) == colour ? 1 : 0;
        EXPECT_GT(found, 100) << "channel " << c + 1;
        // Axis c stands at x = 60 + 90c and is sampled 38 pixels down, in the channel's own
        // colour.
        EXPECT_EQ(img.pixelColor(60 + c * w, 38), colour)
            << "axis of channel " << c + 1;
    }
    // Above the plot only titles; the band under the plot holds the time labels.
    EXPECT_EQ(img.pixelColor(1150, 20), QColor(Qt::white));
}

// A channel named in code page 949 (a Korean word, bytes BF C2 B5 B5) shows as that word in
// the title over the graph, as the channel bar shows it.
TEST_F(ViewerWindowTest, KoreanChannelNameInTheTitleOverTheGraph)
{
    // Model 0 with two channels: the first is named in the legacy code page given above, the
    // second is unnamed and in mV.
    crafted::Bytes f0 = crafted::header(0, { { "\xBF\xC2\xB5\xB5", "%", 100.0f, 0.0f }, { "", "mV", 100.0f, 0.0f } });
    for (int k = 0; k <= 120; ++k)
        crafted::addRecord(f0, wordAt(k * 60LL),
                           { static_cast<float>(50 + 40 * std::sin(k / 20.0)), static_cast<float>(30 + k % 20) });
    write("korean.vxg", f0);
    auto f = makeFrame();
    f->resize(1280, 900);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    CVX300ViewerUpdateView& v = *f->view();
    v.OpenPath(path("korean.vxg"));
    ASSERT_TRUE(vx::test::runUntil([&] { return v.graph().HasZoomStack(); }, 10000));
    const QString word = QStringLiteral(u"\uC628\uB3C4");
    // The channel bar decodes the name to this Unicode text, which the title must match.
    EXPECT_EQ(f->channelBar()->table().text(1, CChannelStateDlg::kColName), word);

    const QImage img = v.graphWindow()->renderPicture({ 1200, 700 });
    const mdlViewProcess& g = v.graph();
    const QFont font = vx::drawing::PainterSurface::qtFont({ "System", 10 });
    const QString title = word + QStringLiteral("[%]");
    // The title starts 40 pixels left of the plot margin, at the top edge of the picture.
    const QPoint at(g.m_nMarginLeft - 40, 0);
    // The box is 8 pixels wider than the text's advance and one line high, so it holds the whole
    // title.
    const QRect box(at, QSize(QFontMetrics(font).horizontalAdvance(title) + 8, QFontMetrics(font).height()));
    const QImage ink = inkOf(img, box);
    EXPECT_FALSE(ink.isNull());
    // The graph's title ink must match the same text drawn with the same font at the same point.
    EXPECT_EQ(ink, inkOfText(title, font, at, img.size(), box)) << "the title reads the Korean word and its unit";

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(f->grab().save(out + "/viewer_korean_channel_name.png"));
}

namespace {

// What a menu draws for one of its items: the style option it builds for the item.
struct MenuItemText : QMenu {
    static QString of(const QMenu* menu, const QAction* action)
    {
        QStyleOptionMenuItem option;
        (menu->*(&MenuItemText::initStyleOption))(&option, action);
        return option.text;
    }
};

} // namespace

// Every menu item shows its key once: the captions that carry their key's name get no
// second one from the shortcut, and those that do not still show their shortcut.
TEST_F(ViewerWindowTest, MenuItemsShowTheirKeyOnce)
{
    auto f = makeFrame();
    int items = 0;
    for (QAction* top : f->menuBar()->actions()) {
        const QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            ++items;
            const QString shown = MenuItemText::of(menu, a);
            // The shortcut in its platform display form, which is how the menu would show it.
            const QString key = a->shortcut().toString(QKeySequence::NativeText);
            if (key.isEmpty())
                continue;
            // The key name shows exactly once, whether the caption carries it or the shortcut adds
            // it.
            EXPECT_EQ(shown.count(key), 1) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(a->text())) << shown.toStdString();
        }
    }
    // Thirty-three items across all menus, separators not counted.
    EXPECT_EQ(items, 33);
    QMenu* zoom = f->menuBar()->actions()[1]->menu();
    // The caption already holds F5, padded with spaces, so no tab and second key are added.
    EXPECT_EQ(MenuItemText::of(zoom, f->action(ID_ZOOM_X)), "X-Zoom (&X)           F5");
    // The Zoom menu as it opens, for a look.
    zoom->popup(QPoint(0, 0));
    QTest::qWait(50);
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(zoom->grab().save(out + "/viewer_zoom_menu.png"));
    zoom->hide();
    const QMenu* file = f->menuBar()->actions()[0]->menu();
    // The Print caption holds no key name, so the menu appends a tab and the shortcut.
    EXPECT_EQ(MenuItemText::of(file, f->action(ID_FILE_PRINT)), "Print(&P)\tCtrl+P");
}
