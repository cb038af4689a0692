// The four trend windows, offscreen, on a hand-made main-window grid fixture: after a number
// of ticks the traces stand where the y rule puts them in their pen colours, the grid, time
// labels and scale labels are there, and a click switches a trace off ("CH.OFF") and on.
// Time labels and the Close button are read off their pixels. PNGs go to <build>/screenshots.
#include "monitor/views/StatusStrip.h"
#include "monitor/views/ViewConventions.h"
#include "monitor/views/trend/TrendScaleBox.h"
#include "monitor/views/trend/TrendSurface.h"
#include "monitor/views/trend/TrendWindow.h"
#include "platform/controls/Lamp.h"
#include "platform/controls/Twips.h"
#include "tests/support/Pixels.h"
#include "tests/support/QStringPrinting.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx::monitor;

namespace {

int px(double twips) { return int(std::lround(twips / 15.0)); }

// The value of channel ch at tick t: channels lie 6 units apart, each with a small ramp.
double valueAt(int ch, int t) { return 8.0 + 6.5 * ch + (t % 10) * 0.25; }

class TrendWindowTest : public ::testing::TestWithParam<int> {
protected:
    Globals g;
    MainGrids grids;
    std::unique_ptr<TrendWindowState> state;
    QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";

    void SetUp() override
    {
        QDir().mkpath(out);
        g.gMeterNo = { 1 };
        g.gMeterCommOK = { true };
        g.gMeterLast = 0;
        g.gCurMeter = 0;
        g.gMonDataReady = true;
        grids.setMeterRows(g.gMeterNo);
        grids.sprdStatus.setText(1, StatusCol::FwVersion, "2.11");
        grids.sprdP_Common.setText(5, 1, "1"); // alarm marks on
        grids.sprdP_Common.setText(15, 1, "0"); // black
        for (int k = 1; k <= 12; ++k) {
            grids.sprdP_CH.setText(PChRow::FpLocate, k, "1");
            grids.sprdP_CH.setText(PChRow::UnitMode, k, k == 2 ? "5" : "3");
            grids.sprdP_CH.setText(PChRow::UnitName, k, "kPa");
            grids.sprdP_CH.setText(PChRow::Color, k, QString::number(k - 1));
            grids.sprdP_CH.setText(PChRow::DispRangeMax, k, "100");
            grids.sprdP_CH.setText(PChRow::DispRangeMin, k, "0");
        }
        grids.sprdMon.setText(1, MonCol::DateTime, "2026-12-13 10:20:30");
        grids.sprdMon.setText(1, MonCol::SdcTotalSpace, "1000");
        grids.sprdMon.setText(1, MonCol::SdcUsedSpace, "250");
        grids.sprdMon.setText(1, MonCol::IntMemoryUsed, "12");
        grids.sprdMon.setText(1, MonCol::SdDiStatus, "32773");
        state = std::make_unique<TrendWindowState>(GetParam(), g);
    }

    std::unique_ptr<frmVX_Mon_Line> open()
    {
        auto w = std::make_unique<frmVX_Mon_Line>(GetParam(), TrendWindowSetup { &g, &grids, QString(), state.get() });
        w->tmrDispGraph.stop(); // the test drives the ticks
        w->show();
        return w;
    }

    void tick(frmVX_Mon_Line& w, int t)
    {
        for (int ch = 0; ch < w.channels(); ++ch)
            grids.sprdMon.setText(1, MonCol::pv(ch + 1), QString::number(valueAt(ch, t)));
        w.tmrDispGraph_Timer();
    }

    // Whether the surface shows `colour` within a pixel of the point (x, y) in twips.
    static bool colourNear(const QImage& image, int xTwips, int yTwips, QColor colour)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint p(px(xTwips) + dx, px(yTwips) + dy);
                if (image.rect().contains(p) && image.pixelColor(p) == colour)
                    return true;
            }
        return false;
    }

    static int countColour(const QImage& image, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
};

} // namespace

TEST_P(TrendWindowTest, RendersTracesGridLabelsAndScalesAfterTicks)
{
    const int n = GetParam();
    auto w = open();
    const TrendMember& m = w->member();
    EXPECT_EQ(w->windowTitle(), "Single Monitoring - LINE");
    EXPECT_EQ(w->size(), QSize(1016, 672));
    EXPECT_EQ(w->picBGraph->geometry(), QRect(8, 96, px(m.viewportWidth), 481));
    EXPECT_EQ(int(w->picRowScale.size()), n);
    EXPECT_EQ(int(w->picCH.size()), n);

    // Before the first tick: design texts, an empty trend.
    EXPECT_EQ(w->lblCH_Val[0]->text(), "----.-");
    EXPECT_EQ(w->lblCH_Unit[0]->text(), "°C");
    EXPECT_EQ(w->lblCH_Unit[1]->text(), "kPa");
    EXPECT_EQ(w->lblRowScale_Max[0]->text(), "100.0");
    EXPECT_EQ(w->lblRowScale_Mid[0]->text(), "50.0");
    EXPECT_EQ(w->lblRowScale_Min[0]->text(), "0.0");
    EXPECT_EQ(w->strip->lblSysDate->text(), "2007-07-24");

    const int ticks = 130;
    for (int t = 0; t < ticks; ++t)
        tick(*w, t);
    EXPECT_EQ(g.gTrendIdx, ticks);

    // Status strip and panels.
    EXPECT_EQ(w->strip->lblSysDate->text(), "2026-12-13");
    EXPECT_EQ(w->strip->lblSDC_Ratio->text(), "025");
    EXPECT_EQ(w->strip->lblMEM_Ratio->text(), "012");
    EXPECT_EQ(w->lblCH_Val[0]->text(), "10.3"); // 8 + 9 * 0.25 = 10.25, halves away from zero
    EXPECT_EQ(w->lblCH[0]->text(), "01");

    // Pen colours on the scale bars, from the colour codes 0, 1, 2, ...
    for (int ch = 0; ch < n; ++ch)
        EXPECT_EQ(w->barColour(ch), PenPalette[ch]) << ch;
    EXPECT_EQ(w->shpRowScale_Bar[1]->fillColor(), viewColor(0xFF0000));

    // The live points of the last ticks stand at the y rule, in the pen colour, at the
    // right column of this division.
    const QImage& surface = w->picGraph->backBuffer();
    for (int ch = 0; ch < n; ++ch) {
        const int t = ticks - 1;
        const int x = (m.rightCol + t % 120 + 1) * m.step;
        EXPECT_TRUE(colourNear(surface, x, trendY(valueAt(ch, t), 100, 0), viewColor(PenPalette[ch])))
            << "channel " << ch + 1;
        // and a redrawn sample of the last division at the redraw's place
        const int xr = (m.rightCol - 120 + 60) * m.step;
        EXPECT_TRUE(colourNear(surface, xr, trendY(valueAt(ch, 60), 100, 0), viewColor(PenPalette[ch])))
            << "channel " << ch + 1;
    }
    EXPECT_EQ(w->picGraph->leftTwips(), -(ticks % 120) * m.step);
    EXPECT_EQ(w->picGraph->x(), px(-(ticks % 120) * m.step));

    // Time labels: one per division, on the surface just right of the grid lines.
    const QRegularExpression hhmmss(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w->picGraph->lblGTime[k]->text(), "") << k;
    EXPECT_TRUE(hhmmss.match(w->picGraph->lblGTime[4]->text()).hasMatch());
    EXPECT_TRUE(hhmmss.match(w->picGraph->lblGTime[5]->text()).hasMatch());
    EXPECT_EQ(w->picGraph->lblGTime[5]->parentWidget(), w->picGraph);
    EXPECT_EQ(w->picGraph->lblGTime[1]->x(), px(m.gridX0 + 105 + m.division));

    // The rendered window: grid lines over the empty left part of the viewport, and the
    // scale boxes in cream.
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(out + QStringLiteral("/trend-%1.png").arg(n, 2, 10, QLatin1Char('0'))));
    const QPoint viewport = w->picBGraph->pos();
    const QColor grey = viewColor(0xC0C0C0);
    EXPECT_EQ(shot.pixelColor(viewport + QPoint(3, px(721.5 * 3))), grey);
    EXPECT_EQ(shot.pixelColor(viewport + QPoint(3, px(721.5 * 3) + 3)), QColor(Qt::black));
    const int col1 = px(m.gridX0 + m.division) + w->picGraph->x();
    EXPECT_EQ(shot.pixelColor(viewport + QPoint(col1, 5)), grey);
    const QPoint box = w->picRowScale[0]->pos();
    EXPECT_EQ(shot.pixelColor(box + QPoint(w->picRowScale[0]->width() - 2, 20)), viewColor(0xC0E0FF));
    // Scale ticks level with the grid lines.
    EXPECT_EQ(w->picRowScale[n - 1]->tickY[4], 721.5 * 5);

    // Scale values: visible labels, or upward texts printed into the narrow boxes.
    EXPECT_EQ(w->lblRowScale_Max[n - 1]->text(), "100.0");
    EXPECT_EQ(w->lblRowScale_Mid[n - 1]->text(), "50.0");
    EXPECT_EQ(w->lblRowScale_Min[n - 1]->text(), "0.0");
    if (n == 12) {
        EXPECT_FALSE(w->lblRowScale_Max[0]->isVisible());
        const QImage printed = w->picRowScale[0]->printed();
        EXPECT_GT(countColour(printed, Qt::black), 50);
        // The maximum text ends at the top of the box, the minimum starts at its bottom,
        // the middle one is centred; nothing lies between them.
        auto inkIn = [&](int top, int bottom) {
            int ink = 0;
            for (int y = std::max(0, top); y < std::min(printed.height(), bottom); ++y)
                for (int x = 0; x < printed.width(); ++x)
                    ink += printed.pixelColor(x, y) == QColor(Qt::black);
            return ink;
        };
        const int h = printed.height();
        EXPECT_GT(inkIn(0, 12), 0);
        EXPECT_GT(inkIn(h - 12, h), 0);
        EXPECT_GT(inkIn(h / 2 - 6, h / 2 + 6), 0);
        EXPECT_EQ(inkIn(60, h / 2 - 40), 0);
    } else {
        EXPECT_TRUE(w->lblRowScale_Max[0]->isVisible());
        EXPECT_EQ(w->lblRowScale_Mid[0]->y(), px(7215 / 2.0 - 255 / 3.0));
    }
}

TEST_P(TrendWindowTest, ClickSwitchesATraceOffAndOnAgain)
{
    const int n = GetParam();
    auto w = open();
    for (int t = 0; t < 30; ++t)
        tick(*w, t);
    const QColor pen2 = viewColor(PenPalette[1]);
    int before = countColour(w->picGraph->backBuffer(), pen2);
    EXPECT_GT(before, 10);

    // A click on the value label: the 2-, 4- and 6-channel members switch; the
    // 12-channel member answers its number label only.
    QTest::mouseClick(w->lblCH_Val[1], Qt::LeftButton);
    if (n == 12) {
        EXPECT_TRUE(g.gChTrendOn[1]);
        QTest::mouseClick(w->picCH[1], Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(g.gChTrendOn[1]);
        QTest::mouseClick(w->lblCH[1], Qt::LeftButton);
        EXPECT_EQ(w->lblCH_Unit[1]->text(), "kPa");
    } else {
        EXPECT_EQ(w->lblCH_Unit[1]->text(), "CH.OFF");
    }
    EXPECT_FALSE(g.gChTrendOn[1]);
    EXPECT_EQ(countColour(w->picGraph->backBuffer(), pen2), 0);
    tick(*w, 30); // the refresh keeps the label and the flag in step
    if (n != 12)
        EXPECT_EQ(w->lblCH_Unit[1]->text(), "CH.OFF");
    else
        EXPECT_FALSE(w->shpRowScale_Bar[1]->isVisible());

    // On again: the whole buffered trace comes back at once, with its unit text.
    grids.sprdP_CH.setText(PChRow::UnitMode, 2, "7");
    if (n == 12)
        QTest::mouseClick(w->lblCH[1], Qt::LeftButton);
    else
        QTest::mouseClick(w->picCH[1], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(g.gChTrendOn[1]);
    EXPECT_EQ(w->lblCH_Unit[1]->text(), "V");
    EXPECT_GE(countColour(w->picGraph->backBuffer(), pen2), before - 2);

    // Closed with the channel off and opened again: all traces on, the trend empty.
    QTest::mouseClick(w->lblCH[0], Qt::LeftButton);
    EXPECT_FALSE(g.gChTrendOn[0]);
    w->close();
    w.reset();
    auto again = open();
    EXPECT_TRUE(g.gChTrendOn[0]);
    EXPECT_EQ(g.gTrendIdx, 0);
    EXPECT_EQ(again->picGraph->leftTwips(), 0);
}

TEST_P(TrendWindowTest, NothingHappensWithoutTheLinkFlagOrData)
{
    auto w = open();
    g.gMonDataReady = false;
    tick(*w, 0);
    g.gMonDataReady = true;
    g.gMeterCommOK = { false };
    tick(*w, 1);
    EXPECT_EQ(g.gTrendIdx, 0);
    EXPECT_EQ(w->lblCH_Val[0]->text(), "----.-");
    EXPECT_EQ(w->strip->lblSysDate->text(), "2007-07-24");
    g.gMeterCommOK = { true };
    tick(*w, 2);
    EXPECT_EQ(g.gTrendIdx, 1);
}

TEST_P(TrendWindowTest, ChannelInErrorShowsDashesAndStoresTheInvalidValue)
{
    auto w = open();
    grids.sprdMon.setText(1, MonCol::BoStatus1_6, "4"); // bits 2-3: channel 2
    for (int t = 0; t < 3; ++t)
        tick(*w, t);
    EXPECT_TRUE(w->chError()[1]);
    EXPECT_EQ(w->lblCH_Val[1]->text(), "----.-");
    EXPECT_FLOAT_EQ(w->logic().sample(1, 2), -1000.0f);
    EXPECT_EQ(w->logic().sample(0, 2), float(valueAt(0, 2)));
}

TEST_P(TrendWindowTest, WhiteBackgroundFromTheRecorderSetting)
{
    grids.sprdP_Common.setText(15, 1, "1");
    auto w = open();
    tick(*w, 0); // the first sample applies the recorder's white background
    EXPECT_TRUE(w->picGraph->whiteBackground());
    EXPECT_EQ(w->picGraph->backBuffer().pixelColor(5, 5), QColor(Qt::white));
    grids.sprdP_Common.setText(15, 1, "-5");
    tick(*w, 1);
    EXPECT_FALSE(w->picGraph->whiteBackground());
    EXPECT_EQ(w->picGraph->backBuffer().pixelColor(5, 5), QColor(Qt::black));
    grids.sprdP_Common.setText(15, 1, "1");
    tick(*w, 2);
    EXPECT_TRUE(w->picGraph->whiteBackground());
    EXPECT_EQ(w->picBGraph->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w->picGraph->backBuffer().pixelColor(5, 5), QColor(Qt::white));
}

// A user unit arrives padded with zero bytes: the unit label shows the text before them.
// The channel number on its pen colour reads white on the dark pens, black on the light ones;
// with the trace off it stands on the button face in black again.
TEST_P(TrendWindowTest, RecorderUnitAndChannelNumbersOnPenColoursRead)
{
    const int n = GetParam();
    const QString padded = QStringLiteral("kPa") + QString(3, QChar(0));
    for (int k = 1; k <= 12; ++k) {
        grids.sprdP_CH.setText(PChRow::UnitMode, k, "5");
        grids.sprdP_CH.setText(PChRow::UnitName, k, padded);
    }
    // Channel 1 navy, channel 2 lime (the 12-channel member: channel 7 maroon, 8 teal too).
    grids.sprdP_CH.setText(PChRow::Color, 1, "7");
    grids.sprdP_CH.setText(PChRow::Color, 2, "2");
    auto w = open();
    EXPECT_EQ(w->lblCH_Unit[0]->text(), "kPa");
    tick(*w, 0);
    for (int ch = 0; ch < n; ++ch)
        EXPECT_EQ(w->lblCH_Unit[ch]->text(), "kPa") << ch;
    EXPECT_EQ(grids.sprdP_CH.text(PChRow::UnitName, 1), padded);

    auto textColour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    auto lightPixels = [](QLabel* l) {
        const QImage image = l->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        return count;
    };
    EXPECT_EQ(textColour(w->lblCH[0]), QColor(Qt::white));
    EXPECT_GT(lightPixels(w->lblCH[0]), 5);
    EXPECT_EQ(textColour(w->lblCH[1]), QColor(Qt::black));
    if (n == 12) {
        EXPECT_EQ(textColour(w->lblCH[6]), QColor(Qt::white));  // maroon
        EXPECT_EQ(textColour(w->lblCH[7]), QColor(Qt::white));  // teal
        EXPECT_EQ(textColour(w->lblCH[9]), QColor(Qt::white));  // purple
        EXPECT_EQ(textColour(w->lblCH[5]), QColor(Qt::black));  // light orange
    }
    EXPECT_TRUE(w->grab().save(out + QStringLiteral("/trend-%1-readable.png").arg(n, 2, 10, QLatin1Char('0'))));

    if (n == 12) {
        w->toggleChannel(0); // trace off: the number stands on the button face
        tick(*w, 1);
        EXPECT_EQ(textColour(w->lblCH[0]), QColor(Qt::black));
    }
}

// The time labels read whole in their boxes, however wide the digits: a label given all
// the room it wants shows no more ink than in its box.
TEST_P(TrendWindowTest, TimeLabelsOfTheWidestDigitsReadWhole)
{
    const int n = GetParam();
    auto w = open();
    QLabel* first = w->picGraph->lblGTime[0];
    const QFontMetrics fm(first->font());
    QChar widest = QLatin1Char('0');
    for (QChar d = QLatin1Char('1'); d <= QLatin1Char('9'); d = QChar(d.unicode() + 1))
        if (fm.horizontalAdvance(d) > fm.horizontalAdvance(widest))
            widest = d;
    const QString texts[] = { QStringLiteral("00:00:00"), QStringLiteral("23:59:58"),
                              QString(8, widest).replace(2, 1, QLatin1Char(':')).replace(5, 1, QLatin1Char(':')) };
    auto ink = [](QLabel* l) {
        QImage image(l->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        l->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.width() * image.height() - vx::test::countPixels(image, vx::test::nearBlack);
    };
    QLabel roomy(w.get());
    roomy.setFont(first->font());
    roomy.setPalette(first->palette());
    roomy.setAttribute(Qt::WA_TranslucentBackground);
    for (int k = 0; k < 3; ++k) {
        QLabel* label = w->picGraph->lblGTime[k + 3];
        EXPECT_EQ(label->width(), 57);
        label->setText(texts[k]);
        roomy.setText(texts[k]);
        roomy.resize(200, label->height());
        EXPECT_GT(ink(&roomy), 0) << texts[k].toStdString();
        EXPECT_EQ(ink(label), ink(&roomy)) << texts[k].toStdString() << " is cut";
    }
    const QRect labels = w->picGraph->lblGTime[3]->geometry().united(w->picGraph->lblGTime[5]->geometry());
    EXPECT_TRUE(w->picGraph->grab(labels.adjusted(-4, -4, 4, 4))
                    .save(out + QStringLiteral("/trend-%1-time-labels.png").arg(n, 2, 10, QLatin1Char('0'))));
}

// The Close button shows as in the other live views: the door above the whole caption.
TEST_P(TrendWindowTest, CloseButtonShowsTheDoorAboveTheWholeCaption)
{
    const int n = GetParam();
    auto w = open();
    QWidget* button = w->btnClose;
    EXPECT_EQ(button->geometry(), QRect(8, 8, 57, 81));
    const QImage shot = button->grab().toImage();
    ASSERT_TRUE(shot.save(out + QStringLiteral("/trend-%1-close-button.png").arg(n, 2, 10, QLatin1Char('0'))));
    // The door's wood is warm; the caption is black.
    QRect door, caption;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > c.blue() + 40)
                door |= QRect(x, y, 1, 1);
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                caption |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(door.isEmpty());
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LT(door.bottom(), caption.top()) << "the door stands above the caption";
    EXPECT_GE(door.height(), 24) << "the door at its own size";
    // The caption as the button's font draws it, with room to spare: no narrower.
    QImage alone(200, 40, QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter p(&alone);
        p.setFont(button->font());
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 200, 40), Qt::AlignCenter | Qt::TextShowMnemonic, QStringLiteral("&Close"));
    }
    QRect whole;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixelColor(x, y).red() < 60)
                whole |= QRect(x, y, 1, 1);
    EXPECT_GE(caption.width(), whole.width()) << "the caption is whole";
    EXPECT_GT(caption.left(), 0);
    EXPECT_LT(caption.right(), shot.width() - 1);
}

INSTANTIATE_TEST_SUITE_P(Members, TrendWindowTest, ::testing::Values(2, 4, 6, 12),
                         [](const auto& info) { return "Line" + std::to_string(info.param); });

TEST(TrendWindowWild, WildCellTextsNeitherCrashNorLeaveTheSurface)
{
    Globals g;
    MainGrids grids;
    g.gMeterNo = { 1 };
    g.gMeterCommOK = { true };
    g.gMonDataReady = true;
    grids.setMeterRows(g.gMeterNo);
    const char* wild[] = { "1E+300", "-1E+300", "1E+39", "-1000", "nan", "", "--", "3.4E+38", "1E-300" };
    TrendWindowState state(6, g);
    frmVX_Mon_Line w(6, { &g, &grids, QString(), &state });
    w.tmrDispGraph.stop();
    for (int t = 0; t < 260; ++t) {
        for (int k = 1; k <= 6; ++k) {
            grids.sprdMon.setText(1, MonCol::pv(k), wild[(t + k) % std::size(wild)]);
            grids.sprdP_CH.setText(PChRow::DispRangeMax, k, wild[(t / 7 + k) % std::size(wild)]);
            grids.sprdP_CH.setText(PChRow::DispRangeMin, k, wild[(t / 11 + 2 * k) % std::size(wild)]);
            grids.sprdP_CH.setText(PChRow::FpLocate, k, wild[(t / 13 + k) % std::size(wild)]);
        }
        w.tmrDispGraph_Timer();
        for (int ch = 0; ch < 6; ++ch) {
            const int y = w.shpRowScale_Bar[ch]->y();
            EXPECT_GE(y, -4 * 481 - 10);
            EXPECT_LE(y, 5 * 481 + 10);
        }
    }
    EXPECT_EQ(g.gTrendIdx, 260);
}
