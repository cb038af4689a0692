// Zoom, scroll bars and cursors of the viewer's graph window driven by synthetic mouse
// events and scroll-bar actions on the offscreen window, with the channel bar's values.
#include "platform/controls/MessageBox.h"
#include "platform/controls/ScrollBarAdaptor.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/ViewerCommands.h"

#include "../engine/Crafted.h"

#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vx::viewer;

namespace {

constexpr double kDay = 40189.0; // 2010/01/11

std::uint32_t wordAt(long long s)
{
    const int r = static_cast<int>(s % 86400);
    return crafted::word(2010, 1, 11 + static_cast<int>(s / 86400), r / 3600, r / 60 % 60, r % 60);
}

// (second, channel 1 value) records; the other channels follow slow waves.
crafted::Bytes fileOf(const std::vector<std::pair<long long, float>>& recs)
{
    std::vector<crafted::Channel> chans;
    for (int c = 0; c < 12; ++c)
        chans.push_back({ "", "mV", 100.0f, 0.0f });
    crafted::Bytes f = crafted::header(2, chans);
    for (const auto& [s, v0] : recs) {
        std::vector<float> v(12);
        v[0] = v0;
        for (int c = 1; c < 12; ++c)
            v[c] = static_cast<float>(20 + 5 * c + 15 * std::sin(static_cast<double>(s) / 5400.0 + c));
        crafted::addRecord(f, wordAt(s), v);
    }
    return f;
}

crafted::Bytes dayFile()
{
    std::vector<std::pair<long long, float>> recs;
    for (long long k = 0; k <= 1440; ++k)
        recs.push_back({ k * 60, static_cast<float>(50 + 40 * std::sin(k / 120.0)) });
    return fileOf(recs);
}

class ZoomWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    vx::controls::ScopedMessageHandler handler { [](const vx::controls::MessageRequest&) { return QMessageBox::Ok; } };
    std::unique_ptr<CMainFrame> frame;
    GraphWindow* gw = nullptr;

    mdlViewProcess& g() { return frame->view()->graph(); }
    int L() { return g().m_nMarginLeft; }
    int T() { return g().m_nMarginTop; }
    int Wp() { return g().m_nPlotWidth; }
    int Hp() { return g().m_nPlotHeight; }

    void open(const crafted::Bytes& bytes)
    {
        QDir().mkpath(dir.path() + "/CFG");
        crafted::write((dir.path() + "/f.vxg").toStdString(), bytes);
        frame = std::make_unique<CMainFrame>();
        frame->channelBar()->setSettingsPath(dir.path() + "/CFG/FileSaveList.CFG");
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->view()->OpenPath(dir.path() + "/f.vxg");
        gw = frame->view()->graphWindow();
        settle();
        frame->updateCommandStates();
        frame->updateCommandStates();
    }
    void settle()
    {
        gw->repaint();
        QCoreApplication::processEvents();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(gw, Qt::LeftButton, {}, from);
        QTest::mouseMove(gw, QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(gw, to);
        QTest::mouseRelease(gw, Qt::LeftButton, {}, to);
        settle();
    }
    QString barText(int row, int column) { return frame->channelBar()->table().text(row, column); }
};

} // namespace

TEST_F(ZoomWindow, XBoxByMouseScrollBarStepsThumbDragAndZoomOut)
{
    open(dayFile());
    ASSERT_TRUE(g().HasZoomStack());
    frame->runCommand(ID_ZOOM_X);
    ASSERT_TRUE(g().m_bZoomX);

    // A click without a drag zooms nothing.
    drag({ L() + 200, 200 }, { L() + 200, 200 });
    EXPECT_EQ(g().m_nZoomLevel, 0);

    // While the button is held the box is shown inverted over the cached picture.
    const QPoint a(L() + Wp() / 4, 200), b(L() + Wp() / 2, 300);
    QTest::mousePress(gw, Qt::LeftButton, {}, a);
    QTest::mouseMove(gw, b);
    gw->repaint();
    const QImage during = gw->grab().toImage();
    EXPECT_EQ(during.pixelColor(L() + Wp() / 3 + 7, T() + 5), QColor(Qt::black)); // white inverted
    EXPECT_EQ(during.pixelColor(L() + 3 * Wp() / 4 + 7, T() + 5), QColor(Qt::white));
    QTest::mouseRelease(gw, Qt::LeftButton, {}, b);
    settle();

    ASSERT_EQ(g().m_nZoomLevel, 1);
    EXPECT_NEAR(g().CurrentLevel().dDispStart, kDay + 0.25, 1e-9);
    EXPECT_NEAR(g().CurrentLevel().dDispEnd, kDay + 0.5, 1e-9);
    QScrollBar* hb = gw->horizontalBar();
    EXPECT_TRUE(hb->isVisible());
    EXPECT_FALSE(gw->verticalBar()->isVisible());
    EXPECT_EQ(gw->horizontalAdaptor()->maximum(), 4 * Wp());
    EXPECT_EQ(hb->pageStep(), Wp());
    EXPECT_EQ(hb->maximum(), 3 * Wp() + 1);
    EXPECT_EQ(hb->value(), Wp());
    // The box is gone from the screen; the first time label reads 06:00:00.
    const QImage after = gw->grab().toImage();
    EXPECT_EQ(after.pixelColor(L() + Wp() / 3 + 7, T() + 5), QColor(Qt::white));

    // One line step right: half an hour of the six-hour window.
    hb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settle();
    EXPECT_NEAR((g().CurrentLevel().dDispStart - kDay) * 24, 6.5, 1e-6);
    EXPECT_EQ(hb->value(), Wp() + g().m_nHLineStep);

    // Dragging the thumb moves nothing and the thumb snaps back.
    hb->setSliderDown(true);
    hb->setSliderPosition(2 * Wp());
    settle();
    hb->setSliderDown(false);
    settle();
    EXPECT_EQ(g().m_nScrollAction, 5);
    EXPECT_EQ(hb->value(), Wp() + g().m_nHLineStep);
    EXPECT_EQ(hb->sliderPosition(), Wp() + g().m_nHLineStep);
    EXPECT_NEAR((g().CurrentLevel().dDispStart - kDay) * 24, 6.5, 1e-6);

    // Page steps right stop at the data end.
    for (int k = 0; k < 5; ++k) {
        hb->triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
    }
    EXPECT_NEAR(g().CurrentLevel().dDispEnd, kDay + 1.0, 1e-9);

    // Zoom Out to level 0: the full view again, bars hidden.
    frame->runCommand(ID_ZOOM_OUT);
    settle();
    EXPECT_EQ(g().m_nZoomLevel, 0);
    EXPECT_EQ(g().m_nDrawRequest, kDrawZoomReset);
    EXPECT_FALSE(hb->isVisible());
}

TEST_F(ZoomWindow, IntervalStatisticsInTheChannelBarEitherOrder)
{
    open(fileOf({ { 0, 10.0f }, { 3600, 30.0f }, { 7200, 20.0f } }));
    frame->runCommand(ID_INTERVAL_VIEW);
    ASSERT_TRUE(g().m_bIntervalView);
    for (const bool reversed : { false, true }) {
        QPoint from(L() + 2, 200), to(L() + Wp() - 2, 200);
        if (reversed)
            std::swap(from, to);
        drag(from, to);
        EXPECT_EQ(barText(1, CChannelStateDlg::kColMax), "30.00");
        EXPECT_EQ(barText(1, CChannelStateDlg::kColMin), "10.00");
        EXPECT_EQ(barText(1, CChannelStateDlg::kColMean), "20.00");
        EXPECT_EQ(barText(1, CChannelStateDlg::kColSpan), "20.00");
        EXPECT_EQ(barText(1, CChannelStateDlg::kColStartTime), "00:00:00 2010/01/11");
        EXPECT_EQ(barText(1, CChannelStateDlg::kColEndTime), "02:00:00 2010/01/11");
    }
    // Both cursors drawn cyan at the plot's edges.
    const QImage img = gw->grab().toImage();
    EXPECT_EQ(img.pixelColor(L(), T() + Hp() / 2 + 3), QColor(0, 255, 255));
    EXPECT_EQ(img.pixelColor(L() + Wp(), T() + Hp() / 2 + 3), QColor(0, 255, 255));
}

TEST_F(ZoomWindow, PointCursorOnAZoomedGraphAndItsPicture)
{
    open(dayFile());
    frame->runCommand(ID_ZOOM_XY);
    drag({ L() + Wp() / 4, T() + Hp() / 10 }, { L() + Wp() / 2, T() + 9 * Hp() / 10 });
    ASSERT_EQ(g().m_nZoomLevel, 1);
    EXPECT_TRUE(gw->horizontalBar()->isVisible());
    EXPECT_TRUE(gw->verticalBar()->isVisible());
    EXPECT_NEAR(g().CurrentLevel().dTop[0], 90.0, 1e-9);
    EXPECT_NEAR(g().CurrentLevel().dBottom[0], 10.0, 1e-9);

    frame->runCommand(ID_POINT_VIEW);
    ASSERT_TRUE(g().m_bPointView);
    // Ten minutes into the 06:00 - 12:00 window: the record of 06:10.
    const int x = L() + Wp() / 36;
    QTest::mouseClick(gw, Qt::LeftButton, {}, QPoint(x, 300));
    settle();
    EXPECT_EQ(g().GetCursorRecord(), 370u);
    EXPECT_EQ(barText(1, CChannelStateDlg::kColTime), "06:10:00 2010/01/11");
    EXPECT_EQ(barText(1, CChannelStateDlg::kColValue).toStdString(),
              fixed2Text(static_cast<float>(50 + 40 * std::sin(370 / 120.0))));
    const QImage img = gw->grab().toImage();
    EXPECT_EQ(img.pixelColor(g().m_nCursorX1, T() + Hp() / 2), QColor(255, 0, 0));

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(frame->grab().save(out + "/viewer_zoomed_point_cursor.png"));

    // An interval on the same level for the second picture.
    frame->runCommand(ID_INTERVAL_VIEW);
    drag({ L() + Wp() / 5, 300 }, { L() + 3 * Wp() / 5, 300 });
    EXPECT_FALSE(barText(1, CChannelStateDlg::kColMax).trimmed().isEmpty());
    EXPECT_TRUE(frame->grab().save(out + "/viewer_zoomed_interval.png"));
}

namespace {

// A hundred records one second apart.
crafted::Bytes hundredSeconds()
{
    std::vector<std::pair<long long, float>> recs;
    for (long long s = 0; s < 100; ++s)
        recs.push_back({ s, static_cast<float>(s) });
    return fileOf(recs);
}

} // namespace

// With 12 seconds or less on show no further X or XY zoom is offered: the tool bar, the
// menu and the mouse's box all follow the state as soon as anything their rules read
// changes, without the menu being opened first.
TEST_F(ZoomWindow, XAndXYZoomStopAtTwelveSecondsEverywhereAtOnce)
{
    open(hundredSeconds());
    QToolBar* bar = frame->toolBar();
    auto button = [&](int id) { return bar->widgetForAction(frame->action(id)); };
    auto offered = [&](int id) {
        const bool on = frame->action(id)->isEnabled();
        EXPECT_EQ(button(id)->isEnabled(), on) << id;
        return on;
    };
    // 99 seconds across the plot: x of the second s from the start.
    auto xAt = [&](double s) { return L() + static_cast<int>(std::lround(s * Wp() / 99.0)); };
    auto box = [&](double from, double to, int y = 300) {
        QTest::mousePress(gw, Qt::LeftButton, {}, QPoint(xAt(from), y));
        QTest::mouseMove(gw, QPoint(xAt(to), y));
        QTest::mouseRelease(gw, Qt::LeftButton, {}, QPoint(xAt(to), y));
    };

    frame->runCommand(ID_ZOOM_X);
    settle();
    ASSERT_TRUE(offered(ID_ZOOM_X));
    box(10, 18);
    settle();
    ASSERT_EQ(g().m_nZoomLevel, 1);
    EXPECT_LE(g().DisplayedSeconds(), 12);
    EXPECT_FALSE(offered(ID_ZOOM_X));
    EXPECT_FALSE(offered(ID_ZOOM_XY));
    EXPECT_TRUE(offered(ID_ZOOM_Y));
    EXPECT_FALSE(g().m_bZoomX);
    // A further box is ignored: the window keeps its eight seconds.
    box(2, 6);
    settle();
    EXPECT_EQ(g().m_nZoomLevel, 1);

    // Zoom Out offers X zoom again; a box followed at once by another (no event handled in
    // between) zooms only once.
    frame->runCommand(ID_ZOOM_OUT);
    settle();
    EXPECT_EQ(g().m_nZoomLevel, 0);
    EXPECT_TRUE(offered(ID_ZOOM_X));
    box(10, 18);
    box(2, 6);
    EXPECT_EQ(g().m_nZoomLevel, 1);
    EXPECT_FALSE(g().m_bZoomX);
    settle();
    frame->runCommand(ID_ZOOM_RESET);
    EXPECT_TRUE(offered(ID_ZOOM_X));
    EXPECT_TRUE(g().m_bZoomX);
    settle();

    // The Y-scale dialog narrows every scale to a thousandth: no Y zoom fits any more, at
    // once; Y-Auto Scale widens them and Y zoom is back.
    frame->runCommand(ID_ZOOM_Y);
    frame->dialogs().yScale = [](QWidget*, mdlViewProcess& gr) {
        for (int c = 0; c < 12; ++c) {
            gr.m_strEditScaleMax[c] = "0.001";
            gr.m_strEditScaleMin[c] = "0";
            gr.m_strUnit[c] = "mV";
        }
        return true;
    };
    frame->runCommand(ID_Y_SCALE);
    EXPECT_FALSE(offered(ID_ZOOM_Y));
    EXPECT_FALSE(offered(ID_ZOOM_XY));
    EXPECT_FALSE(g().m_bZoomY);
    QTest::mousePress(gw, Qt::LeftButton, {}, QPoint(L() + 10, T() + 10));
    QTest::mouseMove(gw, QPoint(L() + 10, T() + Hp() / 2));
    QTest::mouseRelease(gw, Qt::LeftButton, {}, QPoint(L() + 10, T() + Hp() / 2));
    EXPECT_EQ(g().m_nZoomLevel, 0);
    frame->runCommand(ID_Y_AUTO_SCALE);
    EXPECT_TRUE(offered(ID_ZOOM_Y));
    EXPECT_TRUE(g().m_bZoomY);
}

// Qt paints what lies under a scroll bar whenever the bar is drawn: such a paint puts the
// last picture back instead of drawing the graph again, which would give the same picture;
// after any change of the graph, a paint of the bar strips alone draws anew.
TEST_F(ZoomWindow, PaintsUnderTheScrollBarsReuseTheLastPicture)
{
    open(dayFile());
    frame->runCommand(ID_ZOOM_X);
    drag({ L() + Wp() / 4, 200 }, { L() + Wp() / 2, 300 });
    ASSERT_EQ(g().m_nZoomLevel, 1);
    QScrollBar* hb = gw->horizontalBar();
    ASSERT_TRUE(hb->isVisible());
    QSignalSpy drawn(gw, &GraphWindow::pictureDrawn);
    const QRect strip(0, gw->height() - hb->sizeHint().height(), gw->width(), hb->sizeHint().height());

    struct Case {
        const char* name;
        std::function<void()> before; // what happens before the strip is painted
        int pictures;                  // pictures drawn by the strip's paint
        bool samePicture;
    };
    const Case cases[] = {
        { "nothing changed, zoomed", [] {}, 0, true },
        { "the bar drawn after a click on its arrow",
          [&] { hb->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 1, false },
        { "nothing changed after the step", [] {}, 0, true },
        { "zoom reset hides the bar", [&] { frame->runCommand(ID_ZOOM_RESET); gw->repaint(); }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const QImage last = gw->lastPicture();
        drawn.clear();
        gw->repaint(strip);
        EXPECT_EQ(drawn.count(), c.pictures);
        EXPECT_EQ(gw->lastPicture() == last, c.samePicture);
    }
    EXPECT_FALSE(hb->isVisible());

    // What a reused picture shows is what drawing again gives.
    const QImage reused = gw->lastPicture();
    frame->view()->Repaint();
    gw->repaint();
    EXPECT_EQ(gw->lastPicture(), reused);
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(frame->grab().save(out + "/viewer_bar_strip_repaint.png"));
}
