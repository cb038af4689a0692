// Data files with a sound header and damaged records (not-a-number, infinities, values at
// the float limits, times out of order or repeated, time words that are no calendar time,
// one record, two records of one time) through every drawing path: the full view, zoom
// boxes of the three kinds, scrolling, zoom out and reset, the point and interval cursors
// with the statistics they show, the data list's cells and search, and printed pages.
// Nothing may crash, hang or wake the sanitizers, and the curves leave nothing outside
// the plot: outside it, each picture equals the same picture drawn without curves.
#include "platform/drawing/PainterSurface.h"
#include "viewer/engine/DataListPages.h"
#include "viewer/engine/ViewProcess.h"

#include "DamagedRecords.h"
#include "tests/support/Pixels.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vx::viewer;

namespace {

using namespace damaged;

// The curves' own colour, used by nothing else in the pictures (axes are blue).
constexpr int kCurveColour = 0x10C040;
constexpr int kAxisColour = 0x0000FF;

struct Scale {
    const char* max;
    const char* min;
};
const Scale kScales[] = { { "100", "0" }, { "0", "100" }, { "-50", "50" }, { "0", "0" }, { "1e38", "-1e38" },
                          { "3.4e38", "-3.4e38" }, { "abc", "" }, { "0.001", "0" }, { "-10", "-20" },
                          { "1e308", "-1e308" } };

// Display settings as the channel bar and the dialogs leave them, some of them odd.
void settle(mdlViewProcess& g, vx::test::Mutator& m)
{
    // Odd scales in some files only: their labels are long texts, slow to lay out.
    const bool oddScales = m.chance(40);
    for (int c = 0; c < kChannelSlots; ++c) {
        const Scale s = oddScales && m.chance(30) ? kScales[m.below(std::size(kScales))] : kScales[0];
        graphtest::setScale(g, c, s.max, s.min);
        g.m_bChannelVisible[static_cast<std::size_t>(c)] = !m.chance(15);
        g.m_crChannel[static_cast<std::size_t>(c)] = kCurveColour;
        g.m_drawInfo[static_cast<std::size_t>(c)].color = kAxisColour;
        LinePen& pen = g.m_pens[static_cast<std::size_t>(c)];
        pen.type = static_cast<int>(m.below(3));
        pen.width = m.chance(20) ? 1 + static_cast<int>(m.below(4)) : 1;
        pen.style = m.chance(20) ? static_cast<int>(m.below(5)) : 0;
    }
    static constexpr int kAxes[] = { kAxisDateTime, kAxisElapsed, kAxisTime };
    static constexpr int kGrids[] = { kGridNormal, kGridDouble, kGridQuad };
    g.m_nXAxisMode = kAxes[m.below(3)];
    g.m_nGridMode = kGrids[m.below(3)];
    g.m_bBlackWhitePrint = m.chance(20);
}

struct Area {
    int left, top, right, bottom; // both edges included
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Pixels outside the area that differ between the two pictures; the first few are named.
std::string differencesOutside(const QImage& a, const QImage& b, const Area& area)
{
    std::string out;
    int found = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (pa[x] != pb[x] && !area.contains(x, y) && ++found <= 4)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    return found == 0 ? std::string() : std::to_string(found) + " pixels:" + out;
}

class Drive {
public:
    Drive(mdlViewProcess& g, vx::test::Mutator& m, QSize size, std::string name)
        : g(g)
        , m(m)
        , size(size)
        , name(std::move(name))
    {
        g.m_pScrollBars = &bars;
    }

    // The picture of the current draw request, and the same without curves (a graph type
    // that draws none): they may differ only inside the plot.
    void paint(const char* step)
    {
        const QImage with = render([&](vx::drawing::Surface& s) { g.DrawGraph(s, client()); });
        picture = with;
        const QImage without = render([&](vx::drawing::Surface& s) { g.DrawGraph(s, client()); }, true);
        if (!g.HasPlot())
            return;
        const int L = g.m_nMarginLeft, T = g.m_nMarginTop;
        // Dots and wide pens of the full view may reach a little past the plot's sides.
        const int spill = g.m_nDrawRequest == kDrawFull || g.m_nDrawRequest == kDrawZoomReset ? 3 + maxPenWidth() : 0;
        const Area plot { L - spill, T, L + g.m_nPlotWidth + spill, T + g.m_nPlotHeight };
        const std::string d = differencesOutside(with, without, plot);
        EXPECT_TRUE(d.empty()) << name << ", " << step << ", request " << g.m_nDrawRequest << ", level "
                               << g.m_nZoomLevel << ": " << d;
        checkOverlay();
    }

    // The last picture painted, curves included.
    QImage picture;

    void print(int page)
    {
        mdlViewProcess::PrintJob job;
        job.currentPage = page;
        const QImage with = render([&](vx::drawing::Surface& s) {
            g.RenderPrintGraph(s, job, size.width(), size.height());
        });
        mdlViewProcess::PrintJob again = job;
        const QImage without = render([&](vx::drawing::Surface& s) {
            g.RenderPrintGraph(s, again, size.width(), size.height());
        }, true);
        EXPECT_EQ(again.maxPage, job.maxPage) << name;
        EXPECT_GE(job.maxPage, 1) << name;
        const mdlViewProcess::PrintGeometry pg = g.PrintLayout(size.width(), size.height(), { 60, 60, 60, 60 });
        const Area plot { pg.L, pg.T, pg.L + 12 * pg.cw, pg.T + 10 * pg.rh };
        const std::string d = differencesOutside(with, without, plot);
        EXPECT_TRUE(d.empty()) << name << ", printed page " << page << " of " << job.maxPage << ": " << d;
    }

    void zoomBox()
    {
        static constexpr int kModes[] = { kZoomModeX, kZoomModeY, kZoomModeXY };
        const int mode = kModes[m.below(3)];
        const bool byAvailability = m.chance(60);
        const Point a = inside(), b = m.chance(10) ? a : anywhere();
        zoomBox(mode, byAvailability, a, b);
    }

    // A box of the mode dragged from a to b; the mode's flag as the view's update handler
    // sets it, or as choosing the command sets it.
    void zoomBox(int mode, bool byAvailability, Point a, Point b)
    {
        g.m_bPointView = g.m_bIntervalView = false;
        g.m_nZoomBoxMode = mode;
        if (byAvailability) {
            g.m_bZoomX = g.ZoomAvailable(kZoomModeX);
            g.m_bZoomY = g.ZoomAvailable(kZoomModeY);
            g.m_bZoomXY = g.ZoomAvailable(kZoomModeXY);
        } else {
            // The command's flag, whatever the availability says.
            g.m_bZoomX = mode == kZoomModeX;
            g.m_bZoomY = mode == kZoomModeY;
            g.m_bZoomXY = mode == kZoomModeXY;
        }
        g.OnLButtonDown(a);
        g.OnMouseMove(b, true);
        checkOverlay();
        if (g.OnLButtonUp(b).repaint)
            paint("zoom box");
    }

    void scroll()
    {
        static constexpr int kCodes[] = { kScrollLineBack, kScrollLineForward, kScrollPageBack, kScrollPageForward,
                                          kScrollThumbPosition, kScrollThumbTrack, kScrollEnd };
        const int code = kCodes[m.below(std::size(kCodes))];
        scroll(m.chance(50), code);
    }

    void scroll(bool horizontal, int code)
    {
        if (horizontal ? g.OnHScroll(code) : g.OnVScroll(code))
            paint("scroll");
    }

    void zoomOut()
    {
        g.m_nScrollAction = 0;
        g.m_nTrackState = 0;
        g.m_nDrawRequest = kDrawZoomOut;
        if (g.m_nZoomLevel > 0)
            --g.m_nZoomLevel;
        if (g.m_nZoomLevel == 0)
            g.m_nDrawRequest = kDrawZoomReset;
        paint("zoom out");
    }

    void zoomReset()
    {
        g.m_nZoomLevel = 0;
        g.m_nDrawRequest = kDrawZoomReset;
        g.m_nScrollAction = 0;
        paint("zoom reset");
    }

    // A point cursor and the values the channel bar shows for its record.
    void pointCursor()
    {
        const Point at = inside();
        pointCursor(at, m.chance(80) ? at : anywhere());
    }

    void pointCursor(Point down, Point up)
    {
        g.m_bIntervalView = false;
        g.m_bPointView = true;
        g.m_nCursorX1 = g.m_nCursorX2 = 0;
        g.OnLButtonDown(down);
        const auto r = g.OnLButtonUp(up);
        if (r.showPoint) {
            const std::size_t record = g.GetCursorRecord();
            ASSERT_LT(record, std::max<std::size_t>(g.RecordCount(), 1)) << name;
            (void)g.GetRecordEntry(record);
            EXPECT_EQ(g.GetRecordTimeText(record).size(), 19u) << name;
        }
        paint("point cursor");
        g.m_bPointView = false;
    }

    // An interval and its statistics for every channel.
    void intervalCursors()
    {
        const Point a = inside(), b = anywhere();
        intervalCursors(a, b);
    }

    void intervalCursors(Point a, Point b)
    {
        g.m_bPointView = false;
        g.m_bIntervalView = true;
        g.m_nCursorX1 = g.m_nCursorX2 = -2;
        g.OnLButtonDown(a);
        g.OnMouseMove(b, true);
        checkOverlay();
        const auto r = g.OnLButtonUp(b);
        if (r.showInterval) {
            const auto ab = g.GetCursorRecords();
            for (int c = 0; c < kChannelSlots; ++c) {
                (void)g.GetRangeStartTimeText(c, ab[0], ab[1]);
                (void)g.GetRangeEndTimeText(c, ab[0], ab[1]);
                (void)g.GetRangeMaxText(c, ab[0], ab[1]);
                (void)g.GetRangeMinText(c, ab[0], ab[1]);
                (void)g.GetRangeAverageText(c, ab[0], ab[1]);
                (void)g.GetRangeSpanText(c, ab[0], ab[1]);
            }
        }
        paint("interval cursors");
        g.m_bIntervalView = false;
    }

    // The data list's first and last page: every cell of a few rows, and the search.
    void dataList()
    {
        const std::size_t n = g.RecordCount();
        EXPECT_EQ(dataListRangeText(g.m_dViewStart, g.m_dViewEnd).size(), 41u) << name;
        const int pages = dataListPageCount(n);
        ASSERT_GE(pages, 1) << name;
        for (int p : { 1, pages }) {
            const auto page = dataListPage(n, p);
            ASSERT_TRUE(page) << name;
            for (int row : { 1, 2, static_cast<int>(page->count) }) {
                if (static_cast<std::size_t>(row) > page->count)
                    continue;
                for (int column = 0; column < 14; ++column)
                    EXPECT_FALSE(dataListCellText(g, *page, row, column).empty()) << name << " " << row << "/" << column;
                const std::string key = dataListCellText(g, *page, row, 1);
                const int found = findRowOnPage(g, *page, key);
                EXPECT_TRUE(found >= 1 && found <= row) << name << " row " << row << " found " << found;
            }
        }
    }

private:
    Rect client() const { return { 0, 0, size.width(), size.height() }; }

    // A point in the window, its margins included (where a press can be).
    Point inside()
    {
        return { static_cast<int>(m.below(static_cast<std::size_t>(size.width()))),
                 static_cast<int>(m.below(static_cast<std::size_t>(size.height()))) };
    }
    // The same, now and then beyond the window (where a captured drag can end).
    Point anywhere()
    {
        const int w = size.width(), h = size.height();
        if (m.chance(10))
            return { static_cast<int>(m.below(static_cast<std::size_t>(3 * w))) - w,
                     static_cast<int>(m.below(static_cast<std::size_t>(3 * h))) - h };
        return inside();
    }

    int maxPenWidth() const
    {
        int w = 1;
        for (const LinePen& p : g.m_pens)
            w = std::max(w, p.width);
        return w;
    }

    template <class Draw>
    QImage render(Draw draw, bool withoutCurves = false)
    {
        std::array<int, kChannelSlots> types {};
        for (int c = 0; c < kChannelSlots; ++c) {
            types[static_cast<std::size_t>(c)] = g.m_pens[static_cast<std::size_t>(c)].type;
            if (withoutCurves)
                g.m_pens[static_cast<std::size_t>(c)].type = 3;
        }
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            vx::drawing::PainterSurface surface(painter);
            draw(surface);
        }
        for (int c = 0; c < kChannelSlots; ++c)
            g.m_pens[static_cast<std::size_t>(c)].type = types[static_cast<std::size_t>(c)];
        return image;
    }

    // The cursors and the zoom box the window would draw stay inside the plot.
    void checkOverlay()
    {
        const mdlViewProcess::Overlay o = g.GetOverlay();
        const int L = g.m_nMarginLeft, T = g.m_nMarginTop, R = L + g.m_nPlotWidth, B = T + g.m_nPlotHeight;
        for (const auto& line : o.cursors)
            EXPECT_TRUE(line.x >= L && line.x <= R && line.yFrom >= T && line.yTo <= B) << name << " cursor " << line.x;
        if (o.invertedBox) {
            const Rect& b = *o.invertedBox;
            EXPECT_TRUE(b.left >= 0 && b.right <= size.width() && b.top >= 0 && b.bottom <= size.height())
                << name << " box " << b.left << "," << b.top << " " << b.right << "," << b.bottom;
        }
    }

    mdlViewProcess& g;
    vx::test::Mutator& m;
    QSize size;
    std::string name;
    MemoryScrollBars bars;
};

// Window sizes: ordinary, small, and one too small for a plot.
const QSize kSizes[] = { { 330, 240 }, { 250, 170 }, { 130, 100 } };

void driveThrough(const Damage& d, std::uint32_t seed, bool mutate)
{
    vx::test::Mutator m(seed);
    crafted::TempDir dir;
    const crafted::Bytes file = damagedFile(m, d, mutate);
    const std::string path = (dir / "damaged.vxg").string();
    crafted::write(path, file);
    mdlViewProcess g;
    g.m_nMemoryLimit = 64u << 20;
    ASSERT_TRUE(g.OpenDataFile(path)) << d.what << " seed " << seed;
    ASSERT_EQ(g.RecordCount(), (file.size() - 512) / 64);
    settle(g, m);
    const QSize size = m.chance(85) ? kSizes[m.below(2)] : kSizes[2];
    Drive drive(g, m, size, std::string(d.what) + " seed " + std::to_string(seed));

    g.m_nDrawRequest = kDrawFull;
    drive.paint("open");
    const int steps = 3 + static_cast<int>(m.below(7));
    for (int i = 0; i < steps; ++i) {
        switch (m.below(9)) {
        case 0:
        case 1:
        case 2: drive.zoomBox(); break;
        case 3:
        case 4: drive.scroll(); break;
        case 5: drive.zoomOut(); break;
        case 6: drive.zoomReset(); break;
        case 7: drive.pointCursor(); break;
        default: drive.intervalCursors(); break;
        }
    }
    drive.dataList();
    // Pages as the print dialog and the preview reach them: the first, the current, the
    // last, one beyond.
    if (g.m_nActiveZoomMode == kZoomModeNone && m.chance(50))
        g.m_nActiveZoomMode = kZoomModeX;
    const int pages = g.m_nActiveZoomMode == kZoomModeNone ? 1 : g.GetPrintPageCount();
    const int current = g.m_nActiveZoomMode == kZoomModeNone ? 1 : g.GetCurrentPrintPage();
    g.m_nPrintPageIndex = 0;
    std::vector<int> printed { 1, current, pages, pages < std::numeric_limits<int>::max() ? pages + 1 : pages };
    printed.erase(std::unique(printed.begin(), printed.end()), printed.end());
    for (int page : printed)
        drive.print(page);
}

} // namespace

TEST(DrawingRobustness, NamedDamages)
{
    std::uint32_t seed = 0xd7a0001;
    for (const Damage& d : kNamed)
        for (int k = 0; k < 2; ++k)
            driveThrough(d, seed++, false);
}

TEST(DrawingRobustness, SeededDamages)
{
    vx::test::Mutator pick(0xd7a1000);
    for (int i = 0; i < 30; ++i) {
        const Damage d { "seeded", static_cast<Times>(pick.below(10)), static_cast<Values>(pick.below(6)),
                         1 + static_cast<int>(pick.below(60)) };
        driveThrough(d, 0xd7a2000 + static_cast<std::uint32_t>(i), pick.chance(40));
    }
}

// Y scales as the Y-scale dialog takes them (any text): at the ends of a double, infinite,
// not a number, or of no span, on the first channel only; the other channels keep 100..0
// (three channels are shown, the hidden ones are zoomed and scrolled all the same).
// Zoom steps of such a scale are infinite or not a number; every kind of zoom box (one
// from the plot's top line, where an infinite step times zero pixels is not a number), the
// scroll bars, zoom out and reset, both cursors with their statistics, the data list and
// printed pages must still give defined positions.
TEST(DrawingRobustness, ExtremeScalesOnOneChannel)
{
    const Scale kExtreme[] = { { "1e308", "-1e308" }, { "-1e308", "1e308" }, { "1e308", "0" }, { "inf", "-inf" },
                               { "-inf", "inf" }, { "inf", "0" }, { "nan", "nan" }, { "nan", "0" }, { "5", "5" } };
    const QSize size { 640, 400 };
    for (const Scale& scale : kExtreme) {
        const std::string name = std::string("scale ") + scale.max + " .. " + scale.min;
        SCOPED_TRACE(name);
        vx::test::Mutator m(0xe5ca1e);
        crafted::TempDir dir;
        const std::string path = (dir / "plain.vxg").string();
        crafted::write(path, damagedFile(m, Damage { "plain", Times::InOrder, Values::Plain, 200 }, false));
        mdlViewProcess g;
        ASSERT_TRUE(g.OpenDataFile(path));
        for (int c = 0; c < kChannelSlots; ++c) {
            const auto k = static_cast<std::size_t>(c);
            graphtest::setScale(g, c, "100", "0");
            g.m_bChannelVisible[k] = c < 3;
            g.m_crChannel[k] = kCurveColour;
            g.m_drawInfo[k].color = kAxisColour;
            g.m_pens[k] = LinePen {};
        }
        graphtest::setScale(g, 0, scale.max, scale.min);
        Drive drive(g, m, size, name);
        g.m_nDrawRequest = kDrawFull;
        drive.paint("open");
        ASSERT_TRUE(g.HasPlot());
        const int L = g.m_nMarginLeft, T = g.m_nMarginTop, Wp = g.m_nPlotWidth, Hp = g.m_nPlotHeight;
        const ScrollBarPort& bars = *g.m_pScrollBars;

        drive.zoomBox(kZoomModeY, false, { L + 10, T }, { L + 10, T + Hp / 2 });
        ASSERT_EQ(g.m_nZoomLevel, 1);
        // Channel 1 places the vertical bar; its top is no finite number.
        EXPECT_EQ(bars.GetScrollInfo(kVerticalBar).pos, 0);
        // The channels of sound scales are drawn, inside the plot only (paint checks that).
        const QRect plot(L + 1, T + 1, Wp - 1, Hp - 1);
        const auto curve = [](const QColor& c) { return c.rgb() == QColor(0x10, 0xC0, 0x40).rgb(); };
        EXPECT_GT(vx::test::countPixels(drive.picture, curve, plot), 0);
        if (&scale == &kExtreme[0]) {
            const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
            QDir().mkpath(out);
            EXPECT_TRUE(drive.picture.save(out + "/viewer_extreme_scale_y_zoom.png"));
        }
        for (int code : { kScrollLineForward, kScrollPageBack, kScrollPageForward, kScrollLineBack })
            drive.scroll(false, code);

        drive.zoomBox(kZoomModeXY, false, { L + Wp / 4, T + Hp / 4 }, { L + Wp / 2, T + 3 * Hp / 4 });
        ASSERT_EQ(g.m_nZoomLevel, 2);
        for (int code : { kScrollLineForward, kScrollPageForward })
            for (bool horizontal : { true, false })
                drive.scroll(horizontal, code);
        g.m_nPrintPageIndex = 0;
        drive.print(1);
        drive.print(g.GetCurrentPrintPage());

        drive.zoomBox(kZoomModeX, false, { L + Wp / 4, T + 5 }, { L + 3 * Wp / 4, T + 5 });
        ASSERT_EQ(g.m_nZoomLevel, 3);
        drive.scroll(true, kScrollPageBack);
        drive.scroll(false, kScrollLineForward);
        drive.zoomBox(kZoomModeXY, false, { L, T }, { L + Wp, T + Hp / 3 });
        ASSERT_EQ(g.m_nZoomLevel, 4);

        drive.zoomOut();
        drive.scroll(false, kScrollPageForward);
        drive.zoomOut();
        drive.zoomOut();
        drive.scroll(true, kScrollLineForward);
        drive.zoomReset();
        ASSERT_EQ(g.m_nZoomLevel, 0);
        // The commands' availability reads the scales' full height.
        drive.zoomBox(kZoomModeY, true, { L + 10, T }, { L + 10, T + Hp / 4 });

        drive.pointCursor({ L + Wp / 3, T + Hp / 2 }, { L + Wp / 3, T + Hp / 2 });
        drive.intervalCursors({ L + Wp / 5, T + Hp / 2 }, { L + 4 * Wp / 5, T + Hp / 2 });
        drive.dataList();
        g.m_nActiveZoomMode = kZoomModeNone;
        drive.print(1);
    }
}
