// Each page rendered offscreen for a 6-channel and a 12-channel set, saved under
// <build>/screenshots for a look by eye, with its texts, colours and geometry checked.
#include "PageFixtures.h"

#include "monitor/parameters/pages/AlarmDiPage.h"
#include "monitor/parameters/pages/DisplayPage.h"
#include "monitor/parameters/pages/RecordPages.h"
#include "platform/controls/GradientLabel.h"
#include "platform/controls/MyLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx::monitor::params;
using namespace vx::monitor::params::test;
using vx::controls::backColor;

namespace {

// Creates the folder on each call, so any test may save first; mkpath succeeds when the folder is
// there already.
QString outFolder()
{
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out;
}

// Shows the page, lets its refresh run and saves it; returns the picture.
QImage render(PageFrame& page, const QString& name)
{
    // The page must be shown and exposed before grab() draws it as on screen; until waitForRefresh
    // returns, the controls still hold their design state, and the short wait lets the repaints
    // queued by that refresh reach the picture.
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(waitForRefresh(page));
    QTest::qWait(20);
    const QImage image = page.grab().toImage();
    // The PNG is only for looking at; the checks below use the returned image, so a failed save
    // fails the test without stopping it.
    EXPECT_TRUE(image.save(outFolder() + "/" + name + ".png"));
    return image;
}

// The colour in the middle of a widget as drawn on the page.
QColor drawnColor(const QImage& image, QWidget* page, QWidget* w)
{
    // Right of the caption and the option's indicator, inside the border.
    const QPoint at = w->mapTo(page, QPoint(w->width() - 4, w->height() / 2));
    // grab() returns device pixels, so the logical point is scaled: at a ratio of 2, a point at
    // (96, 12) is read from (192, 24).
    return image.pixelColor(at * image.devicePixelRatio());
}

// Fills one set with values that each page shows as a known choice. With more than 6 channels the
// display cells are groups: channels 1–4 "GROUP 1", 5–8 "ALL" and 9–12 "GROUP 2". Otherwise odd
// channels are "ON" and even ones "OFF", so channel 1 is ON and channel 2 OFF.
void fillSet(ParamSheet& s)
{
    s.setCommon(CommonRow::RECORD_ONOFF, "ON");
    s.setCommon(CommonRow::SCREEN_DISPLAY_MODE, "H.TREND");
    s.setCommon(CommonRow::RULER_ONOFF, "ON");
    s.setCommon(CommonRow::TEXTBAR_ONOFF, "OFF");
    s.setCommon(CommonRow::ALARM_MARK_ONOFF, "ON");
    s.setCommon(CommonRow::SCROLL_SPEED_TIME, "5");
    s.setCommon(CommonRow::TEXTVIEW_WINDOW_NUMBER, "4");
    for (int k = 1; k <= s.gParamChCount; ++k) {
        s.setChannel(ChannelRow::DISP_ONOFF, k,
                     s.gParamChCount > 6 ? (k <= 4 ? "GROUP 1" : k <= 8 ? "ALL" : "GROUP 2") : (k % 2 ? "ON" : "OFF"));
        s.setChannel(ChannelRow::ALARM01_SV, k, "100.5");
        s.setChannel(ChannelRow::ALARM01_HYS, k, "1.5");
        s.setChannel(ChannelRow::ALARM01_TYPE, k, "7");
        s.setChannel(ChannelRow::ALARM01_RATE, k, "2.5");
        s.setChannel(ChannelRow::ALARM01_TUNIT, k, "MIN.");
        s.setChannel(ChannelRow::ALARM01_RCD, k, "START");
        s.setChannel(ChannelRow::ALARM01_RYO, k, "2");
        s.setChannel(ChannelRow::ALARM01_RYT, k, "30");
    }
    // The 12-channel record page shows the group named here; smaller sets get "OFF".
    s.setCommon(CommonRow::RECORD_WITH_BUFFER, s.gParamChCount > 6 ? "GROUP 1" : "OFF");
    s.setCommon(CommonRow::DI01_LEVEL, "HIGH");
    s.setCommon(CommonRow::DI01_RCD, "BYPASS");
    // A relay number of "0" is shown as "--" on the alarm/DI page.
    s.setCommon(CommonRow::DI01_RYO, "0");
    s.setCommon(CommonRow::DI01_RYT, "10");
}

TEST(PageScreenshots, RecordPages)
{
    auto six = makeSheet(6, 1.16);
    fillSet(*six);
    frmVX_P_Main page6(*six, context(6), 6);
    const QImage image6 = render(page6, "page-record-06");
    // The 6-channel record page carries Korean captions, unlike the 2- and 4-channel pages below.
    EXPECT_EQ(page6.lblSD->text(), QString::fromUtf8("SD 기록"));
    EXPECT_EQ(page6.lblDisp->text(), QString::fromUtf8("표시 채널"));
    EXPECT_EQ(page6.lblNote->text(), QString::fromUtf8("VX300에서만 설정 가능"));
    // Every character of the note must have a glyph in the label's font, or the screenshot would
    // show empty boxes; the printed code point names the character that is missing.
    const QFontMetrics metrics(page6.lblNote->font());
    for (const QChar c : page6.lblNote->text())
        EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    // Channel 1 is "ON" from fillSet and is drawn green; channel 2 is "OFF".
    EXPECT_EQ(drawnColor(image6, &page6, page6.chbDispCH[0]), QColor(0, 255, 0));
    EXPECT_NE(drawnColor(image6, &page6, page6.chbDispCH[1]), QColor(0, 255, 0));
    // The channel boxes stand in one row, right of the SD options.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(page6.chbDispCH[i]->y(), page6.chbDispCH[0]->y());
        EXPECT_GT(page6.chbDispCH[i]->x(), page6.chbDispCH[i - 1]->x());
    }
    // x + width - 1 is the last pixel column of SD option 0, so the first channel box starts
    // wholly to its right.
    EXPECT_GT(page6.chbDispCH[0]->mapTo(&page6, QPoint()).x(),
              page6.obtSD_Save.button(0)->mapTo(&page6, QPoint()).x() + page6.obtSD_Save.button(0)->width() - 1);

    for (int n : {2, 4}) {
        auto small = makeSheet(n, 1.16);
        fillSet(*small);
        frmVX_P_Main page(*small, context(n), n);
        // arg(n, 2, 10, '0') pads the count to two digits, so 4 gives "page-record-04".
        const QImage image = render(page, QStringLiteral("page-record-%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(page.windowTitle(), "RECORD/DISPLAY Setup");
        EXPECT_EQ(page.lblSD->text(), "RECORD TO SD CARD");
        EXPECT_EQ(page.lblDisp->text(), "DISPLAY CHANNEL");
        EXPECT_EQ(page.lblNote->text(), "Only VX300");
        EXPECT_EQ(page.chbDispCH.size(), n);
        // RECORD_ONOFF is "ON", which marks SD option 0 green.
        EXPECT_EQ(drawnColor(image, &page, page.obtSD_Save.button(0)), QColor(0, 255, 0));
    }

    auto twelve = makeSheet(12, 1.16);
    fillSet(*twelve);
    frmVX_P_Main12 page12(*twelve, context(12));
    const QImage image12 = render(page12, "page-record-12");
    EXPECT_EQ(page12.windowTitle(), "RECORD/DISPLAY Setup");
    EXPECT_EQ(page12.lblDispGroup->caption(), "GROUP 1");
    // With "GROUP 1" shown, a button is green exactly when its channel is "GROUP 1" or "ALL":
    // channels 1–4 and 5–8 are green, channels 9–12 are not.
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(drawnColor(image12, &page12, page12.btnDispCH[k - 1]) == QColor(0, 255, 0), k <= 8) << k;
    // Two rows of six.
    EXPECT_EQ(page12.btnDispCH[5]->y(), page12.btnDispCH[0]->y());
    // Button 7 starts the second row, below button 1 and at its left edge.
    EXPECT_GT(page12.btnDispCH[6]->y(), page12.btnDispCH[0]->y());
    EXPECT_EQ(page12.btnDispCH[6]->x(), page12.btnDispCH[0]->x());
}

TEST(PageScreenshots, DisplayPage)
{
    for (int n : {6, 12}) {
        auto sheet = makeSheet(n, 1.16);
        fillSet(*sheet);
        frmVX_P_Display page(*sheet, context(n));
        const QImage image = render(page, QStringLiteral("page-display-%1").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(page.windowTitle(), "DISPLAY SETUP");
        // H.TREND from fillSet shows the trend panel.
        EXPECT_TRUE(page.picTREND->isVisible());
        EXPECT_EQ(page.txtScrollSpeed->text(), "5");
        // The chosen display mode is drawn blue and the other pairs green: ruler ON is option 1
        // and text bar OFF is option 0.
        EXPECT_EQ(drawnColor(image, &page, page.obtDisplayMode.button(0)), QColor(0, 0, 255));
        EXPECT_EQ(drawnColor(image, &page, page.btnRuler.button(1)), QColor(0, 255, 0));
        EXPECT_EQ(drawnColor(image, &page, page.btnTextBar.button(0)), QColor(0, 255, 0));
        // ON stands left of OFF.
        EXPECT_LT(page.btnRuler.button(1)->x(), page.btnRuler.button(0)->x());
    }
    // fillSet is not used here; only the history mode and its read source are set, because fillSet
    // never chooses the history mode.
    auto sheet = makeSheet(12, 2.0, "2.10");
    sheet->setCommon(CommonRow::SCREEN_DISPLAY_MODE, "HISTORY-VIEW");
    sheet->setCommon(CommonRow::HISTVIEW_READFROM, "SD CARD");
    frmVX_P_Display page(*sheet, context(12, "2.10"));
    const QImage image = render(page, "page-display-12-history");
    EXPECT_TRUE(page.picHISTVIEW->isVisible());
    EXPECT_FALSE(page.picTREND->isVisible());
    // The panels share one place: shown together they lie on each other.
    page.picTREND->show();
    page.picTView->show();
    page.layout()->activate();
    EXPECT_EQ(page.picTREND->geometry().topLeft(), page.picHISTVIEW->geometry().topLeft());
    EXPECT_EQ(page.picTView->geometry().topLeft(), page.picHISTVIEW->geometry().topLeft());
    // HISTORY-VIEW is mode option 4 and "SD CARD" is read-source option 1.
    EXPECT_EQ(drawnColor(image, &page, page.obtDisplayMode.button(4)), QColor(0, 0, 255));
    EXPECT_EQ(drawnColor(image, &page, page.btnReadFrom.button(1)), QColor(0, 255, 0));
}

TEST(PageScreenshots, AlarmDiPage)
{
    for (int n : {6, 12}) {
        auto sheet = makeSheet(n, 1.16);
        fillSet(*sheet);
        frmVX_P_ARM_DI page(*sheet, context(n));
        const QImage image = render(page, QStringLiteral("page-alarm-di-%1").arg(n, 2, 10, QLatin1Char('0')));
        // Type 7 from fillSet shows panel 2 and the rate caption "UP RATE".
        EXPECT_EQ(page.lblALM_Type->caption(), "7");
        EXPECT_TRUE(page.picALT[2]->isVisible());
        EXPECT_EQ(page.Label21->text(), "UP RATE");
        EXPECT_EQ(page.txtALM_RATE->text(), "2.5");
        EXPECT_EQ(page.txtALM_RYO->text(), "2");
        EXPECT_EQ(page.txtDI_RYO->text(), "--");
        // ASSERT ends the test here, so size() is never asked of an empty pixmap.
        ASSERT_FALSE(page.picALM_Type->pixmap().isNull());
        EXPECT_EQ(page.picALM_Type->pixmap().size(), QSize(160, 100));
        // From fillSet, alarm record START is option 1, input level HIGH is option 1 and input
        // record BYPASS is option 2.
        EXPECT_EQ(drawnColor(image, &page, page.btnALM_RCD.button(1)), QColor(0, 255, 0));
        EXPECT_EQ(drawnColor(image, &page, page.btnDI_Level.button(1)), QColor(0, 255, 0));
        EXPECT_EQ(drawnColor(image, &page, page.btnDI_RCD.button(2)), QColor(0, 255, 0));
        // START stands left of STOP, HIGH left of LOW.
        EXPECT_LT(page.btnALM_RCD.button(1)->x(), page.btnALM_RCD.button(0)->x());
        EXPECT_LT(page.btnDI_Level.button(1)->x(), page.btnDI_Level.button(0)->x());
        // The alarm half stands above the digital-input half.
        EXPECT_LT(page.Picture1->geometry().bottom(), page.Picture3->geometry().top());
    }
}

// Loads ARM00.BMP through ARM15.BMP from the program's Image folder; the number is padded to two
// digits.
TEST(PageScreenshots, ShippedPicturesAreSixteenDistinctBitmaps)
{
    QSet<QByteArray> seen;
    for (int t = 0; t <= 15; ++t) {
        const QString path = QStringLiteral(VX_PROGRAM_DIR "/Image/ARM%1.BMP").arg(t, 2, 10, QLatin1Char('0'));
        QImage image;
        ASSERT_TRUE(image.load(path)) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(160, 100));
        // The raw pixel bytes key the set, so equal pictures collapse into one entry, and 16
        // entries means all sixteen pictures differ.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 16);
}

} // namespace
