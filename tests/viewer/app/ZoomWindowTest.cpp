// Zoom, scroll bars and cursors of the viewer's graph window driven by synthetic mouse
// events and scroll-bar actions on the offscreen window, with the channel bar's values.
#include "platform/controls/MessageBox.h"
#include "platform/controls/ScrollBarAdaptor.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/ViewerCommands.h"

#include "../engine/Crafted.h"
#include "tests/support/Pixels.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>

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

// ---------------------------------------------------------------------------------------
// Input that reaches the window before it has painted (a loaded machine, a remote display)

namespace {

// One mouse event handed straight to the window: no event-loop turn, so no paint, comes
// before or after it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The window as the screen shows it once every paint that is due has been done: the
// backing store, not a fresh rendering of the widget.
QImage onScreen(QWidget* w)
{
    QCoreApplication::processEvents();
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return top->windowHandle()->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The two screens are the same to the pixel; where they are not, both are saved for a look,
// as <name>_failed_<gotName>.png and <name>_failed_<wantName>.png.
void expectSameScreen(const QImage& got, const QImage& want, const QString& name, const char* gotName,
                      const char* wantName)
{
    const int differing = differingPixels(got, want);
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots/" + name + "_failed_";
        got.save(out + gotName + ".png");
        want.save(out + wantName + ".png");
    }
}

} // namespace

// Each case runs twice on a new window: once with a paint after every input event, once
// with all its input back to back. What the screen then shows, and the zoom state, must
// not depend on whether the window found time to paint in between.
TEST_F(ZoomWindow, InputBeforeThePaintLosesNoPicture)
{
    using Step = std::function<void()>;
    // 99 seconds across the plot: x of the second s from the start.
    auto xAt = [&](double s) { return L() + static_cast<int>(std::lround(s * Wp() / 99.0)); };
    auto yAt = [&](double share) { return T() + static_cast<int>(std::lround(share * Hp())); };
    auto press = [&](std::function<QPoint()> at) -> Step {
        return [=, this] { sendMouse(gw, QEvent::MouseButtonPress, at(), Qt::LeftButton); };
    };
    auto move = [&](std::function<QPoint()> at) -> Step {
        return [=, this] { sendMouse(gw, QEvent::MouseMove, at(), Qt::LeftButton); };
    };
    auto release = [&](std::function<QPoint()> at) -> Step {
        return [=, this] { sendMouse(gw, QEvent::MouseButtonRelease, at(), Qt::NoButton); };
    };
    auto command = [&](int id) -> Step { return [=, this] { frame->runCommand(id); }; };
    auto lineRight = [&]() -> Step {
        return [=, this] { gw->horizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); };
    };
    // A box as the mouse drags it: press, two moves, release.
    auto box = [&](std::function<QPoint()> from, std::function<QPoint()> to) {
        auto mid = [=] { return (from() + to()) / 2; };
        return std::vector<Step> { press(from), move(mid), move(to), release(to) };
    };
    auto xBox = [&](double s0, double s1) {
        return box([=] { return QPoint(xAt(s0), 300); }, [=] { return QPoint(xAt(s1), 300); });
    };
    auto yBox = [&](double t0, double t1) {
        return box([=, this] { return QPoint(L() + 100, yAt(t0)); }, [=, this] { return QPoint(L() + 100, yAt(t1)); });
    };
    auto xyBox = [&](double s0, double t0, double s1, double t1) {
        return box([=] { return QPoint(xAt(s0), yAt(t0)); }, [=] { return QPoint(xAt(s1), yAt(t1)); });
    };
    auto at = [](int x, int y) { return [=] { return QPoint(x, y); }; };
    auto click = [&](std::function<QPoint()> where) { return std::vector<Step> { press(where), release(where) }; };
    auto join = [](std::vector<Step> a, const std::vector<Step>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    struct Case {
        std::string name;
        int mode;                  // the zoom command before anything
        std::vector<Step> painted; // done with a paint after each event in both runs
        std::vector<Step> queued;  // back to back in one run, painted between in the other
        int level;                 // the zoom level at the end
    };
    const std::vector<Case> cases = {
        { "X box of 8 s, then a press", ID_ZOOM_X, {}, join(xBox(10, 18), { press(at(400, 300)) }), 1 },
        { "X box of 8 s, then a click", ID_ZOOM_X, {}, join(xBox(10, 18), click(at(400, 300))), 1 },
        { "X box of 8 s, then a refused second box", ID_ZOOM_X, {}, join(xBox(10, 18), xBox(2, 6)), 1 },
        { "X box of 50 s, then a second box", ID_ZOOM_X, {}, join(xBox(10, 60), xBox(20, 60)), 2 },
        { "Y box, then a press", ID_ZOOM_Y, {}, join(yBox(0.1, 0.6), { press(at(400, 300)) }), 1 },
        { "Y box, then a click", ID_ZOOM_Y, {}, join(yBox(0.1, 0.6), click(at(400, 300))), 1 },
        { "Y box, then a second box", ID_ZOOM_Y, {}, join(yBox(0.1, 0.6), yBox(0.3, 0.7)), 2 },
        { "XY box, then a press", ID_ZOOM_XY, {}, join(xyBox(10, 0.1, 70, 0.6), { press(at(400, 300)) }), 1 },
        { "XY box, then a click", ID_ZOOM_XY, {}, join(xyBox(10, 0.1, 70, 0.6), click(at(400, 300))), 1 },
        { "XY box, then a second box", ID_ZOOM_XY, {}, join(xyBox(10, 0.1, 70, 0.6), xyBox(20, 0.2, 80, 0.8)), 2 },
        { "a box being dragged, then Zoom Out", ID_ZOOM_X, xBox(10, 60),
          { press(at(500, 300)), move(at(700, 300)), command(ID_ZOOM_OUT) }, 0 },
        { "a box being dragged, then Zoom Reset", ID_ZOOM_X, xBox(10, 60),
          { press(at(500, 300)), move(at(700, 300)), command(ID_ZOOM_RESET) }, 0 },
        { "a box being dragged, then a scroll step", ID_ZOOM_X, xBox(10, 60),
          { press(at(500, 300)), move(at(700, 300)), lineRight() }, 1 },
        { "two scroll steps", ID_ZOOM_X, xBox(10, 60), { lineRight(), lineRight() }, 1 },
    };

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            QImage screen;
            int level;
            double start, end, top;
            bool hBar, vBar;
        };
        auto run = [&](bool paintBetween) {
            open(hundredSeconds());
            frame->runCommand(c.mode);
            settle();
            for (const Step& s : c.painted) {
                s();
                gw->repaint();
            }
            for (const Step& s : c.queued) {
                s();
                if (paintBetween)
                    gw->repaint();
            }
            Outcome o { onScreen(gw), g().m_nZoomLevel, g().CurrentLevel().dDispStart, g().CurrentLevel().dDispEnd,
                        g().CurrentLevel().dTop[0], gw->horizontalBar()->isVisible(), gw->verticalBar()->isVisible() };
            sendMouse(gw, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
            frame.reset();
            return o;
        };
        const Outcome painted = run(true);
        const Outcome queued = run(false);
        EXPECT_EQ(painted.level, c.level);
        EXPECT_EQ(queued.level, painted.level);
        EXPECT_DOUBLE_EQ(queued.start, painted.start);
        EXPECT_DOUBLE_EQ(queued.end, painted.end);
        EXPECT_DOUBLE_EQ(queued.top, painted.top);
        EXPECT_EQ(queued.hBar, painted.hBar);
        EXPECT_EQ(queued.vBar, painted.vBar);
        expectSameScreen(queued.screen, painted.screen, "viewer_queued_input", "queued", "painted");
        if (c.name == "X box of 8 s, then a click") {
            EXPECT_TRUE(queued.screen.save(out + "/viewer_queued_x_box_then_click.png"));
        }
    }
}

// A zoomed picture leaves a strip to each bar it shows. Nothing of the picture before the
// zoom may stay on the screen there: the bars fill their strips, and the corner between two
// bars is filled.
TEST_F(ZoomWindow, ScrollBarsFillTheStripsAZoomedPictureLeaves)
{
    constexpr int kStrip = 17; // a scroll bar's thickness
    // Channel 12's title runs to the right edge of the window, so the full view has ink in
    // the strip the vertical bar will take; the same file with a short title has none.
    auto file = [](const std::string& name) {
        std::vector<crafted::Channel> chans(12, { "", "mV", 100.0f, 0.0f });
        chans[11] = { name, "WWWWWW", 100.0f, 0.0f };
        crafted::Bytes f = crafted::header(2, chans);
        for (long long s = 0; s < 100; ++s)
            crafted::addRecord(f, wordAt(s), std::vector<float>(12, static_cast<float>(s)));
        return f;
    };
    auto inkIn = [](const QImage& p, const QRect& area) {
        return vx::test::countPixels(p, [](const QColor& c) { return c != QColor(Qt::white); }, area);
    };
    // The widest graph window up to the view's width at which the long title reaches the
    // strip: the title's place depends on the plot's width, its length on the font.
    open(file("WWWWWWWWWW"));
    int width = gw->width();
    for (; width > 400; width -= 5) {
        gw->resize(width, gw->height());
        settle();
        const QImage full = gw->lastPicture();
        if (inkIn(full, QRect(full.width() - kStrip, 0, kStrip, full.height())) > 0)
            break;
    }
    ASSERT_GT(width, 400) << "no width puts the title into the strip";

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    struct Zoom {
        const char* name;
        int command;
        bool h, v;
    };
    for (const Zoom& z : { Zoom { "y", ID_ZOOM_Y, false, true }, Zoom { "x", ID_ZOOM_X, true, false },
                           Zoom { "xy", ID_ZOOM_XY, true, true } }) {
        SCOPED_TRACE(z.name);
        std::map<std::string, QImage> screens;
        for (const std::string name : { "WWWWWWWWWW", "" }) {
            open(file(name));
            gw->resize(width, gw->height());
            settle();
            frame->runCommand(z.command);
            drag({ L() + Wp() / 10, T() + Hp() / 10 }, { L() + Wp() / 2, T() + Hp() / 2 });
            ASSERT_EQ(g().m_nZoomLevel, 1);
            const QImage screen = onScreen(gw);
            const int w = screen.width(), h = screen.height();
            EXPECT_EQ(gw->verticalBar()->isVisible(), z.v);
            EXPECT_EQ(gw->horizontalBar()->isVisible(), z.h);
            if (z.v) {
                EXPECT_EQ(gw->verticalBar()->geometry(), QRect(w - kStrip, 0, kStrip, h - (z.h ? kStrip : 0)));
            }
            if (z.h) {
                EXPECT_EQ(gw->horizontalBar()->geometry(), QRect(0, h - kStrip, w - (z.v ? kStrip : 0), kStrip));
            }
            if (z.h && z.v) {
                EXPECT_EQ(screen.pixelColor(w - 9, h - 9), gw->palette().color(QPalette::Window));
            }
            // The strips as the screen shows them, the picture left out.
            QImage strips = screen;
            QPainter(&strips).fillRect(0, 0, w - (z.v ? kStrip : 0), h - (z.h ? kStrip : 0), Qt::white);
            screens[name] = strips;
            if (!name.empty()) {
                EXPECT_TRUE(screen.save(out + QStringLiteral("/viewer_zoom_%1_bar_strips.png").arg(z.name)));
            }
        }
        EXPECT_EQ(differingPixels(screens["WWWWWWWWWW"], screens[""]), 0);
    }
}

// ---------------------------------------------------------------------------------------
// The mouse wheel over a scroll bar

namespace {

// A wheel turned over the middle of a bar: 120 is a notch, negative is towards the user.
void sendWheel(QWidget* bar, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
    QWheelEvent e(at, bar->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &e);
}

} // namespace

// A wheel over a bar scrolls the graph as the bar's arrows do: wheelScrollLines() line steps
// a notch (a page with Ctrl or Shift), in the bar's wheel direction, partial notches adding
// up. The thumb never leaves the graph's place, so an arrow clicked after the wheel goes on
// from where both are. Each case runs on two new windows, one turned by the wheel and one
// stepped by the arrows.
TEST_F(ZoomWindow, WheelOverAScrollBarStepsAsItsArrowsDo)
{
    using Action = QAbstractSlider::SliderAction;
    const int n = QApplication::wheelScrollLines();
    ASSERT_GT(n, 0);
    const QPoint down(0, -120), up(0, 120), quarterDown(0, -30), tiltRight(-120, 0);
    // `events` wheel events of `angle`, and what the same scrolling is on the arrows.
    struct Turn {
        QPoint angle;
        int events;
        Qt::KeyboardModifiers modifiers;
        Action arrow;
        int arrows;
    };
    const Action forward = QAbstractSlider::SliderSingleStepAdd, back = QAbstractSlider::SliderSingleStepSub;
    struct Case {
        const char* name;
        int mode;
        bool vertical; // the bar turned over
        std::vector<Turn> turns;
        bool paintBetween; // a paint after each event, or all of them back to back
    };
    const std::vector<Case> cases = {
        { "X: three notches forward, one back", ID_ZOOM_X, false,
          { { down, 3, {}, forward, 3 * n }, { up, 1, {}, back, n } }, true },
        { "X: back to back, quarter notches and a tilt", ID_ZOOM_X, false,
          { { quarterDown, 8, {}, forward, 2 * n }, { up, 1, {}, back, n }, { tiltRight, 2, {}, forward, 2 * n } },
          false },
        { "X: past the end of the data", ID_ZOOM_X, false, { { down, 12, {}, forward, 12 * n } }, true },
        { "X: Ctrl and Shift turn pages", ID_ZOOM_X, false,
          { { down, 1, Qt::ControlModifier, QAbstractSlider::SliderPageStepAdd, 1 },
            { down, 1, Qt::ShiftModifier, QAbstractSlider::SliderPageStepAdd, 1 },
            { up, 1, Qt::ShiftModifier, QAbstractSlider::SliderPageStepSub, 1 } },
          true },
        { "Y: three notches down, one up", ID_ZOOM_Y, true,
          { { down, 3, {}, forward, 3 * n }, { up, 1, {}, back, n } }, true },
        { "Y: back to back, up past the top", ID_ZOOM_Y, true,
          { { down, 2, {}, forward, 2 * n }, { up, 8, {}, back, 8 * n } }, false },
        { "XY: the horizontal bar", ID_ZOOM_XY, false,
          { { down, 2, {}, forward, 2 * n }, { up, 1, {}, back, n } }, true },
        { "XY: the vertical bar, back to back", ID_ZOOM_XY, true,
          { { down, 3, {}, forward, 3 * n }, { up, 1, {}, back, n } }, false },
    };

    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            QImage screen;
            double start, end, top, bottom;
            int value, slider, position;
        };
        auto bar = [&] { return c.vertical ? gw->verticalBar() : gw->horizontalBar(); };
        // The bar as the input left it, before a paint of the whole window sets it anew.
        auto outcome = [&] {
            const int value = bar()->value(), slider = bar()->sliderPosition();
            settle();
            const ZoomLevel& z = g().CurrentLevel();
            const auto* a = c.vertical ? gw->verticalAdaptor() : gw->horizontalAdaptor();
            return Outcome { onScreen(gw), z.dDispStart, z.dDispEnd, z.dTop[0], z.dBottom[0], value, slider, a->position() };
        };
        // What the wheel or the arrows leave, and what one arrow step back leaves after it.
        auto run = [&](bool wheel) {
            open(dayFile());
            frame->runCommand(c.mode);
            drag({ L() + Wp() / 4, T() + 3 * Hp() / 10 }, { L() + Wp() / 2, T() + 6 * Hp() / 10 });
            EXPECT_EQ(g().m_nZoomLevel, 1);
            EXPECT_TRUE(bar()->isVisible());
            const Outcome zoomed = outcome();
            for (const Turn& t : c.turns) {
                for (int k = 0; k < (wheel ? t.events : t.arrows); ++k) {
                    if (wheel)
                        sendWheel(bar(), t.angle, t.modifiers);
                    else
                        bar()->triggerAction(t.arrow);
                    // The paints that are due, as the screen would do them.
                    if (!wheel || c.paintBetween)
                        QCoreApplication::processEvents();
                }
            }
            const Outcome turned = outcome();
            bar()->triggerAction(back);
            const Outcome stepped = outcome();
            frame.reset();
            return std::array<Outcome, 3> { zoomed, turned, stepped };
        };
        const auto byWheel = run(true);
        const auto byArrows = run(false);
        // The case scrolls: the arrows moved the graph.
        EXPECT_NE(byArrows[1].position, byArrows[0].position);
        for (const int k : { 1, 2 }) {
            SCOPED_TRACE(k == 1 ? "after the wheel" : "after one more arrow step");
            const Outcome &w = byWheel[k], &a = byArrows[k];
            EXPECT_DOUBLE_EQ(w.start, a.start);
            EXPECT_DOUBLE_EQ(w.end, a.end);
            EXPECT_DOUBLE_EQ(w.top, a.top);
            EXPECT_DOUBLE_EQ(w.bottom, a.bottom);
            EXPECT_EQ(w.position, a.position);
            EXPECT_EQ(w.value, w.position);
            EXPECT_EQ(w.slider, w.position);
            expectSameScreen(w.screen, a.screen, "viewer_wheel", "wheel", "arrows");
        }
        if (c.mode == ID_ZOOM_XY && c.vertical) {
            EXPECT_TRUE(byWheel[1].screen.save(out + "/viewer_wheel_xy_vertical_bar.png"));
        }
    }
}
