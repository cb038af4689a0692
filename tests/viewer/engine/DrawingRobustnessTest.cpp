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
        g.m_bPointView = g.m_bIntervalView = false;
        g.m_nZoomBoxMode = mode;
        if (m.chance(60)) {
            g.m_bZoomX = g.ZoomAvailable(kZoomModeX);
            g.m_bZoomY = g.ZoomAvailable(kZoomModeY);
            g.m_bZoomXY = g.ZoomAvailable(kZoomModeXY);
        } else {
            // The command's flag, whatever the availability says.
            g.m_bZoomX = mode == kZoomModeX;
            g.m_bZoomY = mode == kZoomModeY;
            g.m_bZoomXY = mode == kZoomModeXY;
        }
        const Point a = inside(), b = m.chance(10) ? a : anywhere();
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
        if (m.chance(50) ? g.OnHScroll(code) : g.OnVScroll(code))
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
        g.m_bIntervalView = false;
        g.m_bPointView = true;
        g.m_nCursorX1 = g.m_nCursorX2 = 0;
        const Point at = inside();
        g.OnLButtonDown(at);
        const auto r = g.OnLButtonUp(m.chance(80) ? at : anywhere());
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
        g.m_bPointView = false;
        g.m_bIntervalView = true;
        g.m_nCursorX1 = g.m_nCursorX2 = -2;
        const Point a = inside(), b = anywhere();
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
