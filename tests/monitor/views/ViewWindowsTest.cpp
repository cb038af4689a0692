// The bar-graph and digital views and their status strip, rendered offscreen from a main
// window grid fixture: texts, colours and geometry after each refresh. One PNG per member
// goes to <build>/screenshots.
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/views/BarWindow.h"
#include "monitor/views/StatusStrip.h"
#include "monitor/views/TextWindow.h"
#include "monitor/views/ViewWidgets.h"
#include "platform/controls/Gauge.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/ShadowLabel.h"
#include "platform/controls/StretchedImage.h"
#include "tests/support/QStringPrinting.h"
#include "tests/support/Pixels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vx::monitor;

namespace {

// Drives the bar-graph and digital monitoring windows and their shared status strip offscreen,
// calling each refresh by hand through tmrDispGraph_Timer after stopping the window's timer. A
// Fixture stands in for the main window: it fills the channel parameter grid and the selected
// recorder's monitor row and holds the Globals the windows read. Each test writes cells, runs one
// refresh, then checks label texts, bar and marker geometry in twips and pixels, colours and
// pixels of grabbed images. The strip tests feed StripInputs directly and count icon file opens
// with inotify. Later tests count paint events per widget and check that padded recorder texts and
// scale labels read correctly.
const QString kDegC = QStringLiteral("\u00B0C");

// Runs on each call; mkpath also succeeds when the folder exists, so any test can save its PNG
// whatever order the tests run in.
QString screenshots()
{
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out;
}

// The main window's grids and globals with two recorders, the second one selected.
struct Fixture {
    // The windows are built over these same grids and globals, so cells and globals changed after
    // construction show at the next refresh.
    MainGrids grids;
    Globals g;
    // The build's bin folder, where the shipped .ico files lie (TheShippedIconsAreReadablePictures
    // reads them from there).
    QString icons = QStringLiteral(VX_BINARY_DIR) + "/bin";

    Fixture()
    {
        // Two recorders numbered 7 and 8; gMeterLast is the last index, and gCurMeter 1 selects
        // the second, whose monitor row is 2.
        g.gMeterNo = {7, 8};
        g.gMeterCommOK = {true, true};
        g.gMeterLast = 1;
        grids.setMeterRows(g.gMeterNo);
        g.gCurMeter = 1;
        g.gMonDataReady = true;
    }
    // Grid rows are 1-based while gCurMeter is 0-based: meter index 1 writes row 2.
    int row() const { return g.gCurMeter + 1; }
    // Writes column k of the parameter grid; every value stays a raw string so tests can set
    // empty, equal or out-of-range cells.
    void channel(int k, const char* places, const char* unit, const char* colour, const char* max, const char* min,
                 const char* unitName = "")
    {
        grids.sprdP_CH.setText(PChRow::FpLocate, k, places);
        grids.sprdP_CH.setText(PChRow::UnitMode, k, unit);
        grids.sprdP_CH.setText(PChRow::Color, k, colour);
        grids.sprdP_CH.setText(PChRow::DispRangeMax, k, max);
        grids.sprdP_CH.setText(PChRow::DispRangeMin, k, min);
        grids.sprdP_CH.setText(PChRow::UnitName, k, QString::fromUtf8(unitName));
    }
    void mon(int column, const QString& text) { grids.sprdMon.setText(row(), column, text); }
    void pv(int k, const char* text) { mon(MonCol::pv(k), QString::fromLatin1(text)); }
    // Fills the fields the strip reads; expectStatusStrip checks the result: date and time split
    // at the space, 250 used of 1000 as "025", and 12.5 as "012".
    void statusRow()
    {
        mon(MonCol::DateTime, QStringLiteral("2016-01-15 06:48:31"));
        mon(MonCol::SdDiStatus, QStringLiteral("32773"));
        mon(MonCol::RecordStatus, QStringLiteral("1"));
        mon(MonCol::SdcTotalSpace, QStringLiteral("1000"));
        mon(MonCol::SdcUsedSpace, QStringLiteral("250"));
        mon(MonCol::IntMemoryUsed, QStringLiteral("12.5"));
    }
};

// Grabs the whole widget on each call; p is in the widget's own coordinates.
QColor pixelAt(QWidget* w, QPoint p) { return QColor(w->grab().toImage().pixel(p)); }

// With the status row from statusRow, lamps 0 and 2 must show the red pair and every other lamp
// the green pair; lamps is the member's lamp count.
void expectStatusStrip(StatusStrip& s, int lamps)
{
    EXPECT_EQ(s.lblSysDate->text(), "2016-01-15");
    EXPECT_EQ(s.lblSysTime->text(), "06:48:31");
    EXPECT_EQ(s.lblSDC_Ratio->text(), "025");
    EXPECT_EQ(s.lblMEM_Ratio->text(), "012");
    ASSERT_EQ(s.lampCount(), lamps);
    for (int i = 0; i < lamps; ++i) {
        const bool on = i == 0 || i == 2;
        EXPECT_EQ(s.lblDInput[std::size_t(i)]->leftColor(), on ? QColor(255, 0, 0) : QColor(0, 255, 0)) << i;
        EXPECT_EQ(s.lblDInput[std::size_t(i)]->rightColor(), on ? QColor(255, 128, 128) : QColor(128, 255, 128)) << i;
    }
    EXPECT_TRUE(s.imgSD->hasPicture());
    EXPECT_TRUE(s.imgAlarm->hasPicture());
}

} // namespace

// ---- Status strip ------------------------------------------------------------------------

TEST(StatusStrip, ShowsTheRowAndLooksUpItsIconsAtEveryCall)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(1016, 673);
    // The temporary folder holds no icons yet; before any call the strip shows its initial texts:
    // a fixed date, "000" for the card and "---" for memory.
    StatusStrip strip(&window, StatusStripLayout::bar(6), dir.path());
    EXPECT_EQ(strip.lblSysDate->text(), "2007-07-24");
    EXPECT_EQ(strip.lblSDC_Ratio->text(), "000");
    EXPECT_EQ(strip.lblMEM_Ratio->text(), "---");
    EXPECT_EQ(strip.picDInput->geometry(), QRect(304, 8, 161, 81));
    EXPECT_EQ(strip.lblDInput[1]->geometry(), QRect(32, 48, 25, 25));

    // No icon files: the images are cleared, the sound field still turns red.
    StripInputs in;
    in.alarmActive = true;
    in.sdcTotal = "1000";
    // 1500 used of 1000 gives "150": the ratio is not capped at 100.
    in.sdcUsed = "1500";
    strip.dispSysStatus(in);
    EXPECT_FALSE(strip.imgAlarm->hasPicture());
    EXPECT_FALSE(strip.imgSD->hasPicture());
    EXPECT_EQ(strip.picAlarm->fillColor(), QColor(255, 0, 0));
    EXPECT_EQ(strip.lblSDC_Ratio->text(), "150");

    // Icons present: loaded; a capacity of 0 keeps the card ratio.
    for (const char* name : {"SoundOFF.ico", "MEM00.ico"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_BINARY_DIR) + "/bin/" + name, dir.filePath(name)));
    in.alarmActive = false;
    // With a total of "0" no ratio can be computed, so the earlier "150" stays.
    in.sdcTotal = "0";
    strip.dispSysStatus(in);
    EXPECT_TRUE(strip.imgAlarm->hasPicture());
    EXPECT_TRUE(strip.imgSD->hasPicture());
    EXPECT_EQ(strip.picAlarm->fillColor(), QColor(0, 255, 0));
    EXPECT_EQ(strip.lblSDC_Ratio->text(), "150");

    // A file that is no picture leaves the image as it was.
    QFile::remove(dir.filePath("MEM00.ico"));
    QFile bad(dir.filePath("MEM00.ico"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("junk");
    bad.close();
    // The picture loaded by the previous call survives the unreadable file.
    strip.dispSysStatus(in);
    EXPECT_TRUE(strip.imgSD->hasPicture());

    // The clock: a date alone changes the date only; a short text changes nothing.
    strip.dispSysDateTime("2016-01-15 06:48:31");
    // A text with no time part updates the date and keeps 06:48:31; "---" is too short for a date
    // and changes neither label.
    strip.dispSysDateTime("2016-02-01");
    EXPECT_EQ(strip.lblSysDate->text(), "2016-02-01");
    EXPECT_EQ(strip.lblSysTime->text(), "06:48:31");
    strip.dispSysDateTime("---");
    EXPECT_EQ(strip.lblSysDate->text(), "2016-02-01");
}

// Twice a second the strip looks for its icons: an icon file that has not changed since it
// was read is not read and decoded again, one that changed is.
TEST(StatusStrip, ReadsAnIconFileAgainOnlyWhenItChanged)
{
    QTemporaryDir dir;
    QWidget window;
    StatusStrip strip(&window, StatusStripLayout::bar(6), dir.path());
    const QString bin = QStringLiteral(VX_BINARY_DIR) + "/bin/";
    ASSERT_TRUE(QFile::copy(bin + "SoundOFF.ico", dir.filePath("SoundOFF.ico")));
    ASSERT_TRUE(QFile::copy(bin + "MEM00.ico", dir.filePath("MEM00.ico")));
    StripInputs in;
    strip.dispSysStatus(in);
    ASSERT_TRUE(strip.imgAlarm->hasPicture());
    // The cache key identifies the image data; the same key after later calls means the picture
    // was not replaced by a fresh decode.
    const qint64 alarmKey = strip.imgAlarm->picture().cacheKey();

    // Opens of the two files, as the kernel reports them.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const char* name : {"SoundOFF.ico", "MEM00.ico"})
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.filePath(name)).constData(), IN_OPEN), 0);
    // Each read returns whole records, an inotify_event header followed by len name bytes; the
    // loop steps over both and ends when read returns 0 or -1 on an empty queue.
    auto opens = [watch] {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                n += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 3; ++i)
        strip.dispSysStatus(in);
    EXPECT_EQ(opens(), 0);
    EXPECT_EQ(strip.imgAlarm->picture().cacheKey(), alarmKey);
    ::close(watch);

    // Another picture under the same name is read; a removed file clears the image.
    ASSERT_TRUE(QFile::remove(dir.filePath("SoundOFF.ico")));
    // Remove then copy puts other content under the same name; the strip has to notice and decode
    // SoundON's pixels.
    ASSERT_TRUE(QFile::copy(bin + "SoundON.ico", dir.filePath("SoundOFF.ico")));
    strip.dispSysStatus(in);
    EXPECT_NE(strip.imgAlarm->picture().cacheKey(), alarmKey);
    // The stored picture must equal SoundON.ico converted to premultiplied ARGB32.
    EXPECT_EQ(strip.imgAlarm->picture(), QImage(bin + "SoundON.ico").convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // A removed file clears the image, and restoring it loads it again, so a missing file leaves
    // no stale picture behind.
    ASSERT_TRUE(QFile::remove(dir.filePath("MEM00.ico")));
    strip.dispSysStatus(in);
    EXPECT_FALSE(strip.imgSD->hasPicture());
    ASSERT_TRUE(QFile::copy(bin + "MEM00.ico", dir.filePath("MEM00.ico")));
    strip.dispSysStatus(in);
    EXPECT_TRUE(strip.imgSD->hasPicture());
}

TEST(StatusStrip, TheShippedIconsAreReadablePictures)
{
    // Each of the five shipped names must decode as a 32 by 32 image; the strip tests above copy
    // two of them.
    for (const char* name : {"SoundON.ico", "SoundOFF.ico", "MEM00.ico", "MEM01.ico", "MEM02.ico"}) {
        const QImage image(QStringLiteral(VX_BINARY_DIR) + "/bin/" + name);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    }
}

// ---- Bar-graph views ---------------------------------------------------------------------

class BarViews : public ::testing::TestWithParam<int> {};

TEST_P(BarViews, OpenRefreshAndRender)
{
    // n is the member's channel count; barMember has members only for 2, 4, 6 and 12.
    const int n = GetParam();
    Fixture f;
    const BarMember* member = barMember(n);
    ASSERT_NE(member, nullptr);
    frmVX_Mon_Bar w(*member, f.grids, f.g, f.icons);
    // With the timer stopped, each refresh happens only where the test calls tmrDispGraph_Timer.
    w.tmrDispGraph.stop(); // the test drives the ticks
    w.show();

    // Design state.
    EXPECT_EQ(w.windowTitle(), "Single Monitoring - BAR GRAPH");
    EXPECT_EQ(w.Label10->text(), "BAR GRAPH");
    EXPECT_EQ(w.btnClose->text(), "&Close");
    ASSERT_EQ(int(w.picRowScale.size()), n);
    EXPECT_EQ(w.lblCH[0]->text(), "[CH.01]");
    EXPECT_EQ(w.lblCH[std::size_t(n - 1)]->text(), QStringLiteral("[CH.%1]").arg(n, 2, 10, QLatin1Char('0')));
    // Before any refresh the labels show the member's design texts: "----.-" value, °C unit,
    // 1370.0 maximum.
    EXPECT_EQ(w.lblCH_Val[0]->text(), "----.-");
    EXPECT_EQ(w.lblCH_Unit[0]->text(), kDegC);
    EXPECT_EQ(w.lblRowScale_Max[0]->text(), "1370.0");
    // Box of channel 2 placed from the member's twips, 112 pixels down and 513 high; the design
    // bar inside box 0 starts at y 272 and is 241 pixels tall.
    EXPECT_EQ(w.picRowScale[1]->geometry(),
              QRect(twipsToPixels(member->boxLeft(1)), 112, twipsToPixels(member->boxWidth), 513));
    EXPECT_EQ(w.picRowScale[0]->barRect(), QRect(0, 272, twipsToPixels(member->boxWidth), 241));
    if (n == 4 || n == 6) {
        EXPECT_EQ(w.lblRowScale_Max[3]->text(), "20.0");
    }
    EXPECT_EQ(w.strip->lampCount(), member->lamps);
    EXPECT_FALSE(w.imgALM[0][0]->isVisible());

    // Guard fails: nothing changes.
    f.channel(1, "1", "3", "2", "100", "0");
    f.pv(1, "50");
    f.g.gMonDataReady = false;
    // One call is one tick; refreshCount stays 0 when the guard rejects it, so a rejected tick is
    // not a refresh.
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.refreshCount(), 0);
    EXPECT_EQ(w.lblCH_Val[0]->text(), "----.-");
    f.g.gMonDataReady = true;
    // Index 5 lies beyond the two-entry meter list.
    f.g.gCurMeter = 5; // no such recorder: the guard fails too
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.refreshCount(), 0);
    f.g.gCurMeter = 1;

    // Channel 1 at its upper limit (full bar), channel 2 at its lower limit (empty bar).
    f.statusRow();
    f.channel(1, "1", "3", "2", "100", "0");
    f.channel(2, "2", "5", "12", "1370", "-200", "kg/h");
    f.pv(1, "100");
    f.pv(2, "-200");
    // Index [1][2] is channel 2, alarm 3.
    f.g.gAlarmNow[1][2] = true;
    f.g.gAlarmValue[1][2] = 585.0f; // the middle of channel 2's scale
    // Bar positions are in twips over a full height of 7695 (the 513-pixel box): 100 on 0..100
    // gives top 0 and height 7695; -200 on -200..1370 gives top 7695 and height 0.
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.refreshCount(), 1);
    const int boxW = twipsToPixels(member->boxWidth);
    EXPECT_EQ(w.lblCH_Val[0]->text(), "100.0");
    EXPECT_EQ(w.lblCH_Unit[0]->text(), kDegC);
    EXPECT_EQ(w.lblCH_Unit[1]->text(), "kg/h");
    EXPECT_EQ(w.lblRowScale_Max[1]->text(), "1370.00");
    EXPECT_EQ(w.lblRowScale_Min[1]->text(), "-200.00");
    EXPECT_EQ(w.lblRowScale_Mid[1]->text(), "585.00");
    // Middle of 7695 moved up 85 twips: 3847.5 - 85 = 3762.5 twips.
    EXPECT_EQ(w.lblRowScale_Mid[1]->y(), twipsToPixels(7695 / 2.0 - 85));
    // The refresh writes each channel's format to the globals: one decimal place gives "0.0".
    EXPECT_EQ(f.g.gChFormat[0], "0.0");
    EXPECT_EQ(w.state().ch[0].barTop, 0);
    EXPECT_EQ(w.state().ch[0].barHeight, 7695);
    EXPECT_EQ(w.picRowScale[0]->barRect(), QRect(0, 0, boxW, 513));
    EXPECT_EQ(w.picRowScale[0]->barColour(), QColor(0, 255, 0));
    EXPECT_EQ(w.state().ch[1].barTop, 7695);
    EXPECT_EQ(w.state().ch[1].barHeight, 0);
    EXPECT_TRUE(w.picRowScale[1]->barRect().isEmpty());
    EXPECT_EQ(w.picRowScale[1]->barColour(), QColor(255, 255, 255)); // colour code 12
    // Marker of alarm 3 of channel 2: bottom edge 30 twips below the middle level.
    EXPECT_TRUE(w.imgALM[1][2]->isVisible());
    EXPECT_FALSE(w.imgALM[1][0]->isVisible());
    EXPECT_EQ(w.state().ch[1].markerTop[2], 5288 + 30); // 3847.5 + 1680 - 240 = 5287.5 -> 5288
    // The marker is 16 by 16 pixels with its top at 5288 + 30 = 5318 twips.
    EXPECT_EQ(w.imgALM[1][2]->geometry(), QRect(twipsToPixels(member->markerLeft(1)), twipsToPixels(5318), 16, 16));
    expectStatusStrip(*w.strip, member->lamps);
    // A pixel near the right edge, 180 pixels down a full bar, has the lime bar colour, so the
    // paint matches barRect.
    EXPECT_EQ(pixelAt(w.picRowScale[0], QPoint(boxW - 3, 180)), QColor(0, 255, 0));

    w.grab().save(screenshots() + QStringLiteral("/bar%1.png").arg(n, 2, 10, QLatin1Char('0')));

    // Above the upper limit: a full bar; below the lower limit: no bar, and the bar comes
    // back with the right height when the value returns.
    f.pv(1, "150");
    // 150 on 0..100 puts the top at (100 - 150) / 100 * 7695 = -3847.5, above the box; barRect
    // stays clipped to the 513-pixel box.
    f.pv(2, "585");
    w.tmrDispGraph_Timer();
    EXPECT_LT(w.state().ch[0].barTop, 0);
    EXPECT_GT(w.state().ch[0].barHeight, 7695);
    EXPECT_EQ(w.picRowScale[0]->barRect(), QRect(0, 0, boxW, 513));
    EXPECT_EQ(w.state().ch[1].barTop, 3848); // 3847.5 to the even neighbour
    // -300 on -200..1370 puts the top at 1670 / 1570 * 7695, past the bottom: the top is stored,
    // the height keeps its last value and nothing is drawn.
    f.pv(2, "-300");
    w.tmrDispGraph_Timer();
    EXPECT_GT(w.state().ch[1].barTop, 7695);
    EXPECT_EQ(w.state().ch[1].barHeight, 7695 - 3848); // kept
    EXPECT_TRUE(w.picRowScale[1]->barRect().isEmpty());
    f.pv(2, "585");
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.state().ch[1].barTop, 3848);
    // Top 3848 twips converted to pixels, height the rest of the 513-pixel box.
    EXPECT_EQ(w.picRowScale[1]->barRect(), QRect(0, twipsToPixels(3848), boxW, 513 - twipsToPixels(3848)));

    // Invalid channel 1 (bit 1 alone): dashes and an empty bar; alarm off hides its marker.
    f.mon(MonCol::BoStatus1_6, "2");
    f.g.gAlarmNow[1][2] = false;
    w.tmrDispGraph_Timer();
    // Only channel 1 is marked invalid; channel 2 still shows its value.
    EXPECT_EQ(w.lblCH_Val[0]->text(), "----.-");
    EXPECT_TRUE(w.picRowScale[0]->barRect().isEmpty());
    EXPECT_FALSE(w.imgALM[1][2]->isVisible());
    EXPECT_EQ(w.lblCH_Val[1]->text(), "585.00");

    // Equal limits: the bar keeps its geometry (no division by zero).
    f.mon(MonCol::BoStatus1_6, "0");
    f.channel(2, "2", "5", "12", "10", "10");
    f.pv(2, "3");
    w.tmrDispGraph_Timer();
    // The top keeps 3848 from the last computable refresh while the value label still changes to
    // 3.00.
    EXPECT_EQ(w.state().ch[1].barTop, 3848);
    EXPECT_EQ(w.lblCH_Val[1]->text(), "3.00");

    // Upper channels: column 6 counts only in the 12-channel member.
    f.mon(MonCol::BoStatus7_12, "1");
    w.tmrDispGraph_Timer();
    if (n == 12) {
        EXPECT_EQ(w.lblCH_Val[6]->text(), "0"); // format "0" has no dash text: unchanged
    }
}

// Runs OpenRefreshAndRender once per member count.
INSTANTIATE_TEST_SUITE_P(Members, BarViews, ::testing::Values(2, 4, 6, 12));

TEST(BarView, OnlyTheFourCountsHaveAMember)
{
    // Every other count returns nullptr.
    for (int n : {0, 1, 3, 5, 8, 13})
        EXPECT_EQ(barMember(n), nullptr) << n;
    // Ticks are tenths of the 7695-twip height: 769.5 is the first, 9 * 769.5 = 6925.5 the ninth.
    EXPECT_EQ(barTicks()[0], 769.5);
    EXPECT_EQ(barTicks()[8], 6925.5);
}

// ---- Digital views -----------------------------------------------------------------------

class TextViews : public ::testing::TestWithParam<int> {};

TEST_P(TextViews, OpenRefreshAndRender)
{
    const int n = GetParam();
    Fixture f;
    f.g.gMeterCommOK = {false, false}; // the digital view refreshes anyway
    f.g.gMonDataReady = false;
    const TextMember* member = textMember(n);
    ASSERT_NE(member, nullptr);
    frmVX_Mon_Text w(*member, f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();

    EXPECT_EQ(w.windowTitle(), "Single Monitoring - TEXT");
    EXPECT_EQ(w.Label10->text(), "TEXT VIEW");
    ASSERT_EQ(int(w.lblPV.size()), n);
    // Design state: "0.0" values, V unit and a 0..100 range.
    EXPECT_EQ(w.lblPV[0]->text(), "0.0");
    EXPECT_EQ(w.lblCH_Name[std::size_t(n - 1)]->text(), QStringLiteral("CH%1").arg(n, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(w.lblUnit[0]->text(), "V");
    EXPECT_EQ(w.lblRangeH[0]->text(), "100");
    EXPECT_EQ(w.lblRangeL[0]->text(), "0");
    EXPECT_EQ(w.lblCH_Name[1]->rightColor(), QColor(0, 255, 0)); // design colour of channel 2
    // Each panel sits at the member's twips for its index, converted to pixels.
    EXPECT_EQ(w.lblPV[n - 1]->geometry().topLeft(),
              QPoint(twipsToPixels(member->panelLeft(n - 1)), twipsToPixels(member->panelTop(n - 1))));
    EXPECT_EQ(w.lblPV[0]->size(), QSize(twipsToPixels(member->panelWidth), twipsToPixels(member->panelHeight)));
    EXPECT_FALSE(w.lblALM[0][0]->isVisible());

    f.statusRow();
    f.channel(1, "1", "2", "12", "100", "0");
    f.channel(2, "1", "4", "", "99.96", "0");
    f.pv(1, "150");
    f.pv(2, "25");
    f.g.gAlarmNow[1][1] = true;
    // The gauge shows the value as a percentage of the range without clipping: 150 on 0..100 gives
    // 150, 25 on 0..99.96 gives 25; the 99.96 maximum with one place shows as "100.0".
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.refreshCount(), 1);
    EXPECT_EQ(w.lblPV[0]->text(), "150.0");
    EXPECT_EQ(w.GaugetteCtl1[0]->value(), 150);
    EXPECT_EQ(w.lblUnit[0]->text(), "%");
    EXPECT_EQ(w.lblUnit[1]->text(), "\u00B0F");
    EXPECT_EQ(w.lblRangeH[1]->text(), "100.0");
    EXPECT_EQ(w.GaugetteCtl1[1]->value(), 25);
    EXPECT_EQ(w.lblCH_Name[0]->rightColor(), QColor(255, 255, 255)); // code 12: white
    EXPECT_EQ(w.lblUnit[0]->leftColor(), QColor(255, 255, 255));
    EXPECT_EQ(w.lblCH_Name[1]->rightColor(), QColor(255, 0, 0));      // empty cell: code 0, red
    EXPECT_EQ(w.GaugetteCtl1[1]->progressColor1(), QColor(255, 0, 0));
    EXPECT_TRUE(w.lblALM[1][1]->isVisible());
    EXPECT_FALSE(w.lblALM[1][0]->isVisible());
    expectStatusStrip(*w.strip, member->lamps);

    w.grab().save(screenshots() + QStringLiteral("/text%1.png").arg(n, 2, 10, QLatin1Char('0')));

    // Invalid channel 1: dashes and an empty bar; a format without dashes keeps the text.
    f.mon(MonCol::BoStatus1_6, "5"); // channels 1 and 2
    f.channel(2, "0", "4", "", "99.96", "0");
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.lblPV[0]->text(), "----.-");
    EXPECT_EQ(w.GaugetteCtl1[0]->value(), 0);
    EXPECT_EQ(w.lblPV[1]->text(), "25.0");
    EXPECT_EQ(w.GaugetteCtl1[1]->value(), 0);

    // Equal range ends: the bar keeps its value.
    f.mon(MonCol::BoStatus1_6, "0");
    f.channel(1, "1", "2", "1", "50", "50");
    f.pv(1, "20");
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.lblPV[0]->text(), "20.0");
    // The gauge keeps the 0 left by the invalid refresh above.
    EXPECT_EQ(w.GaugetteCtl1[0]->value(), 0);
    f.g.gAlarmNow[1][1] = false;
    w.tmrDispGraph_Timer();
    EXPECT_FALSE(w.lblALM[1][1]->isVisible());
}

// The same four member counts as the bar view.
INSTANTIATE_TEST_SUITE_P(Members, TextViews, ::testing::Values(2, 4, 6, 12));

// ---- Repainting --------------------------------------------------------------------------

namespace {

// Counts paint events of the widgets inside one window.
class PaintCounter : public QObject {
public:
    // Installed on the application so paints of every child widget pass through it; the destructor
    // removes it so it never outlives the test.
    explicit PaintCounter(QWidget* window) : mWindow(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    QSet<QObject*> painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && (w == mWindow || mWindow->isAncestorOf(w)))
                painted.insert(o);
        }
        // Returns false so every paint still happens; the filter only records.
        return false;
    }

private:
    QWidget* mWindow;
};

// Several passes deliver posted update requests and the paints they cause before anything is
// counted.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(BarView, RepaintsOnlyWhatChanged)
{
    Fixture f;
    f.statusRow();
    for (int k = 1; k <= 12; ++k)
        f.channel(k, "1", "3", "2", "100", "0");
    for (int k = 1; k <= 12; ++k)
        f.pv(k, "40");
    frmVX_Mon_Bar w(*barMember(12), f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();
    // A first refresh and settle paint everything once before counting starts.
    w.tmrDispGraph_Timer();
    settle();

    // Created after settle, so those first paints are not counted.
    PaintCounter counter(&w);
    // An unchanged row must paint nothing: setters given equal values must not request updates.
    w.tmrDispGraph_Timer(); // the same row again
    settle();
    EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.size() << " widgets repainted";

    // Only channel 5 (index 4) changes; its neighbour and the strip's card icon must stay
    // unpainted.
    f.pv(5, "60");
    w.tmrDispGraph_Timer();
    settle();
    EXPECT_TRUE(counter.painted.contains(w.lblCH_Val[4]));
    EXPECT_TRUE(counter.painted.contains(w.picRowScale[4]));
    EXPECT_FALSE(counter.painted.contains(w.picRowScale[3]));
    EXPECT_FALSE(counter.painted.contains(w.lblCH_Val[3]));
    EXPECT_FALSE(counter.painted.contains(w.strip->imgSD));
}

TEST(TextView, RepaintsOnlyWhatChanged)
{
    Fixture f;
    f.statusRow();
    for (int k = 1; k <= 12; ++k)
        f.channel(k, "1", "3", "2", "100", "0");
    frmVX_Mon_Text w(*textMember(12), f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();
    w.tmrDispGraph_Timer();
    settle();

    PaintCounter counter(&w);
    w.tmrDispGraph_Timer();
    settle();
    EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.size() << " widgets repainted";
    // The only change is channel 2's value, so only its gauge may paint.
    f.pv(2, "60");
    w.tmrDispGraph_Timer();
    settle();
    EXPECT_TRUE(counter.painted.contains(w.GaugetteCtl1[1]));
    EXPECT_FALSE(counter.painted.contains(w.GaugetteCtl1[0]));
    EXPECT_FALSE(counter.painted.contains(w.lblPV[0]));
}

// ---- Recorder texts and text colours -----------------------------------------------------

namespace {

const QString kPaddedKpa = QStringLiteral("kPa") + QString(3, QChar(0)); // the recorder's 6 bytes

using vx::test::nearBlack;
using vx::test::nearWhite;

// Reorders the arguments of the shared helper to read image, area, test.
int countPixels(const QImage& image, const QRect& area, bool (*test)(const QColor&))
{
    return vx::test::countPixels(image, test, area);
}

// A label as it paints itself against one with the given text and everything else equal.
QImage asPainted(QLabel* label) { return label->grab().toImage(); }
// Puts the label's own text back afterwards, so the window is left as it was.
QImage paintedWith(QLabel* label, const QString& text)
{
    const QString kept = label->text();
    label->setText(text);
    const QImage image = label->grab().toImage();
    label->setText(kept);
    return image;
}

} // namespace

TEST(RecorderTexts, TheBarViewShowsAUserUnitWithoutItsZeroPadding)
{
    Fixture f;
    f.statusRow();
    f.channel(1, "1", "5", "1", "100", "0");
    f.grids.sprdP_CH.setText(PChRow::UnitName, 1, kPaddedKpa);
    f.pv(1, "40");
    frmVX_Mon_Bar w(*barMember(12), f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();
    w.tmrDispGraph_Timer();
    // The view strips the trailing zero characters for display.
    EXPECT_EQ(w.lblCH_Unit[0]->text(), "kPa");
    // Comparing images as well as texts shows that the zero characters paint nothing extra.
    EXPECT_EQ(asPainted(w.lblCH_Unit[0]), paintedWith(w.lblCH_Unit[0], QStringLiteral("kPa")));
    EXPECT_EQ(f.grids.sprdP_CH.text(PChRow::UnitName, 1), kPaddedKpa); // the raw cell keeps its bytes
    w.grab().save(screenshots() + QStringLiteral("/bar12-recorder-unit.png"));
}

TEST(RecorderTexts, TheDigitalViewShowsAUserUnitWithoutItsZeroPadding)
{
    Fixture f;
    f.statusRow();
    f.channel(1, "1", "5", "1", "100", "0");
    f.grids.sprdP_CH.setText(PChRow::UnitName, 1, kPaddedKpa);
    frmVX_Mon_Text w(*textMember(12), f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.lblUnit[0]->text(), "kPa");
    EXPECT_EQ(asPainted(w.lblUnit[0]), paintedWith(w.lblUnit[0], QStringLiteral("kPa")));
    EXPECT_EQ(f.grids.sprdP_CH.text(PChRow::UnitName, 1), kPaddedKpa);
    w.grab().save(screenshots() + QStringLiteral("/text12-recorder-unit.png"));
}

// The bar view's scale labels have no back colour of their own: over a dark bar their text
// turns white, over the white box or a light bar it stays black.
TEST(ReadableTexts, BarScaleLabelsReadOverTheirBar)
{
    Fixture f;
    f.statusRow();
    f.channel(1, "1", "3", "7", "100", "0");  // navy, full bar
    f.channel(2, "1", "3", "10", "100", "0"); // purple, empty bar
    f.channel(3, "1", "3", "2", "100", "0");  // lime, full bar
    f.pv(1, "100");
    f.pv(2, "0");
    f.pv(3, "100");
    frmVX_Mon_Bar w(*barMember(12), f.grids, f.g, f.icons);
    w.tmrDispGraph.stop();
    w.show();
    w.tmrDispGraph_Timer();
    settle();
    const QImage shot = w.grab().toImage();
    shot.save(screenshots() + QStringLiteral("/bar12-readable-scales.png"));

    // The label's rectangle in window coordinates, so it indexes the grabbed window image.
    auto area = [&](QLabel* l) { return QRect(l->mapTo(&w, QPoint(0, 0)), l->size()); };
    for (QLabel* l : {w.lblRowScale_Max[0], w.lblRowScale_Mid[0], w.lblRowScale_Min[0]}) {
        // Channel 1's navy full bar lies behind all three labels: white text, with more than three
        // near-white pixels in each.
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white)) << l->text().toStdString();
        EXPECT_GT(countPixels(shot, area(l), nearWhite), 3) << l->text().toStdString();
    }
    // Channel 2's empty bar leaves the white box behind its labels and channel 3's lime bar is
    // light: black text on both.
    for (QLabel* l : {w.lblRowScale_Max[1], w.lblRowScale_Min[1], w.lblRowScale_Max[2], w.lblRowScale_Min[2]}) {
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black)) << l->text().toStdString();
        EXPECT_GT(countPixels(shot, area(l), nearBlack), 3) << l->text().toStdString();
    }

    // The bar falls below the labels: the text turns black again.
    f.pv(1, "0");
    // At 0 channel 1's bar leaves the top label over the white box.
    w.tmrDispGraph_Timer();
    EXPECT_EQ(w.lblRowScale_Max[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
}
