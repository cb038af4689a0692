// The full-view curve drawn per pixel column gives the very pixels of the curve drawn
// record by record, for one-pixel solid pens; and the block summary it reads from.
#include "platform/drawing/PainterSurface.h"
#include "platform/drawing/RecordingSurface.h"

#include "GraphFixture.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace vx::viewer;
using graphtest::Graph;

namespace {

// Dense records (many per column) with a random walk, spikes beyond the scale, a few
// not-a-number values and, when asked, times that step back.
std::vector<std::pair<long long, std::vector<float>>> denseRecords(int n, unsigned seed, bool stepBacks)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 3.0f);
    std::vector<std::pair<long long, std::vector<float>>> recs;
    std::vector<float> v(12, 50.0f);
    long long t = 0;
    for (int k = 0; k < n; ++k) {
        for (int c = 0; c < 12; ++c) {
            v[c] += step(rng);
            if (rng() % 997 == 0)
                v[c] += (rng() % 2 ? 400.0f : -400.0f);
            if (std::abs(v[c]) > 1000)
                v[c] = 50;
        }
        std::vector<float> out = v;
        if (rng() % 5003 == 0)
            out[0] = std::numeric_limits<float>::quiet_NaN();
        recs.push_back({ t, out });
        t += 1 + static_cast<long long>(rng() % 3);
        if (stepBacks && rng() % 9000 == 0)
            t -= static_cast<long long>(rng() % 400);
        if (t < 0)
            t = 0;
    }
    return recs;
}

QImage render(mdlViewProcess& g, QSize size, bool eachRecord, int type, int channel)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    vx::drawing::PainterSurface s(p);
    g.ComputeLayout({ 0, 0, size.width(), size.height() });
    g.m_pens[channel].type = type;
    s.setPen(g.ChannelPen(channel));
    const double f = g.m_nPlotHeight / 100.0;
    if (eachRecord)
        g.PlotFullCurveEachRecord(s, channel, { g.m_nMarginLeft, g.m_nMarginTop }, f, type);
    else
        g.PlotFullCurve(s, channel, { g.m_nMarginLeft, g.m_nMarginTop }, f, type);
    return img;
}

} // namespace

TEST(CurvePixels, ColumnFormEqualsEveryRecord)
{
    for (bool stepBacks : { false, true }) {
        Graph gr;
        ASSERT_TRUE(gr.load(denseRecords(60000, stepBacks ? 7u : 3u, stepBacks)));
        mdlViewProcess& g = gr.g;
        ASSERT_EQ(g.m_summary.timesAscending(), !stepBacks);
        for (QSize size : { QSize(780, 490), QSize(1600, 1000), QSize(300, 200) }) {
            for (int type : { 0, 2 }) {
                for (int channel : { 0, 5 }) {
                    const QImage a = render(g, size, true, type, channel);
                    const QImage b = render(g, size, false, type, channel);
                    int drawn = 0;
                    for (int y = 0; y < a.height(); ++y)
                        for (int x = 0; x < a.width(); ++x)
                            drawn += a.pixel(x, y) != 0xFFFFFFFF ? 1 : 0;
                    EXPECT_GT(drawn, size.width() / 2);
                    EXPECT_TRUE(a == b) << "size " << size.width() << " type " << type << " channel " << channel
                                        << " step-backs " << stepBacks;
                }
            }
        }
        // The column form draws a few lines per column, not one per record.
        g.ComputeLayout({ 0, 0, 780, 490 });
        vx::drawing::RecordingSurface rec;
        rec.setPen(g.ChannelPen(0));
        g.PlotFullCurve(rec, 0, { 60, 30 }, 4.0, 0);
        EXPECT_LT(rec.lines().size(), 660u * 4 + 200);
    }
}

TEST(CurvePixels, DisplayRangeInsideTheData)
{
    // The X-scale dialog may show part of the data: records outside are skipped.
    Graph gr;
    ASSERT_TRUE(gr.load(denseRecords(30000, 11u, false)));
    mdlViewProcess& g = gr.g;
    const double span = g.m_dViewEnd - g.m_dViewStart;
    g.m_dViewStart += span / 3;
    g.m_dViewEnd -= span / 4;
    for (int type : { 0, 2 })
        EXPECT_TRUE(render(g, { 780, 490 }, true, type, 3) == render(g, { 780, 490 }, false, type, 3)) << type;
}

namespace {

// The print picture of a page, as the print job renders it.
QImage printPicture(mdlViewProcess& g, QSize size, int page)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    vx::drawing::PainterSurface s(p);
    mdlViewProcess::PrintJob job;
    job.currentPage = page;
    g.RenderPrintGraph(s, job, size.width(), size.height());
    return img;
}

// Every page of the printout in order (page 0: the whole display range); without the
// summary the curves walk every record.
std::vector<QImage> printPictures(mdlViewProcess& g, QSize size, int pages)
{
    std::vector<QImage> out;
    g.m_nPrintPageIndex = 0;
    for (int p = pages == 0 ? 0 : 1; p <= pages; ++p)
        out.push_back(printPicture(g, size, p));
    return out;
}

} // namespace

TEST(CurvePixels, PrintedPagesByColumnsEqualEveryRecord)
{
    for (bool stepBacks : { false, true }) {
        Graph gr;
        ASSERT_TRUE(gr.load(denseRecords(30000, stepBacks ? 5u : 9u, stepBacks)));
        mdlViewProcess& g = gr.g;
        for (int c = 0; c < 12; ++c) {
            g.m_bChannelVisible[c] = true;
            g.m_crChannel[c] = 0x0F1F2F * (c + 1);
            g.m_drawInfo[c].color = 0x0F1F2F * (c + 1);
            g.m_pens[c].type = c % 3 == 1 ? 2 : 0; // some channels as steps
        }
        {
            QImage screen(780, 490, QImage::Format_RGB32);
            QPainter p(&screen);
            vx::drawing::PainterSurface s(p);
            g.DrawGraph(s, { 0, 0, 780, 490 }); // the zoom stack
        }
        ASSERT_TRUE(g.HasZoomStack());
        ZoomLevel& z = g.Level(0);
        const double span = z.dDataEnd - z.dDataStart;
        struct Case {
            bool paged;
            double from, to; // display window as parts of the data span
        };
        // Whole mode; pages of a fifth from the data's start; pages of a sixth with a short
        // first page.
        for (const Case k : { Case { false, 0, 1 }, Case { true, 0, 0.2 }, Case { true, 0.3, 0.3 + 1.0 / 6 } }) {
            g.m_nActiveZoomMode = k.paged ? kZoomModeX : kZoomModeNone;
            z.dDispStart = z.dDataStart + k.from * span;
            z.dDispEnd = z.dDataStart + k.to * span;
            const int pages = k.paged ? g.GetPrintPageCount() + 1 : 0; // one page past the end
            {
                // Pages of some 5000 records: several per pixel column.
                const QSize size = stepBacks ? QSize(780, 490) : QSize(1100, 700);
                const std::vector<QImage> byColumns = printPictures(g, size, pages);
                g.m_summary.clear();
                const std::vector<QImage> eachRecord = printPictures(g, size, pages);
                g.m_summary.extend(g.m_records);
                ASSERT_EQ(g.m_summary.size(), g.m_records.size());
                ASSERT_EQ(byColumns.size(), eachRecord.size());
                for (std::size_t i = 0; i < byColumns.size(); ++i) {
                    int drawn = 0;
                    for (int y = 0; y < size.height(); y += 5) {
                        const auto* line = reinterpret_cast<const QRgb*>(byColumns[i].constScanLine(y));
                        drawn += static_cast<int>(std::count_if(line, line + size.width(),
                                                                [](QRgb c) { return c != 0xFFFFFFFF; }));
                    }
                    EXPECT_GT(drawn, size.width() / 2);
                    EXPECT_TRUE(byColumns[i] == eachRecord[i])
                        << "page " << i << " of " << pages << " paged " << k.paged << " from " << k.from << " size "
                        << size.width() << " step-backs " << stepBacks;
                }
            }
        }
    }
}

TEST(ChannelSummary, RangesMatchAWalkOverTheRecords)
{
    Graph gr;
    ASSERT_TRUE(gr.load(denseRecords(70000, 5u, true)));
    const mdlViewProcess& g = gr.g;
    const ChannelSummary& sum = g.m_summary;
    ASSERT_EQ(sum.size(), g.RecordCount());
    std::mt19937 rng(1);
    for (int q = 0; q < 300; ++q) {
        std::size_t a = rng() % g.RecordCount(), b = rng() % g.RecordCount();
        if (q % 3 == 0)
            b = a + rng() % 200;
        b = std::min<std::size_t>(b, g.RecordCount() - 1);
        if (a > b)
            std::swap(a, b);
        std::array<ChannelRange, kChannelSlots> all;
        sum.range(a, b + 1, all);
        for (int c = 0; c < 12; ++c) {
            float mn = INFINITY, mx = -INFINITY;
            double s = 0;
            for (std::size_t i = a; i <= b; ++i) {
                const float v = g.m_records.single(i, c);
                mn = std::min(mn, ChannelSummary::ordered(v));
                mx = std::max(mx, ChannelSummary::ordered(v));
                s += v;
            }
            EXPECT_EQ(all[c].min, mn) << a << ".." << b << " ch " << c;
            EXPECT_EQ(all[c].max, mx) << a << ".." << b << " ch " << c;
            if (std::isfinite(s))
                EXPECT_NEAR(all[c].sum, s, 1e-9 * std::max(1.0, std::abs(s)) * static_cast<double>(b - a + 1));
            else
                EXPECT_FALSE(std::isfinite(all[c].sum));
        }
    }
    // The step-backs are the records earlier than the one before.
    std::size_t expected = 0;
    for (std::size_t i = 1; i < g.RecordCount(); ++i)
        expected += g.m_records.time(i) < g.m_records.time(i - 1) ? 1 : 0;
    EXPECT_EQ(sum.stepBacks().size(), expected);
    EXPECT_GT(expected, 0u);
    EXPECT_LT(sum.memoryBytes(), g.RecordCount() * 4);
}

TEST(ChannelSummary, StepBacksAroundWordsThatAreNoCalendarTime)
{
    // Month 13 and hour 24 read as time 0.0: a step back to them and a step forward after.
    crafted::TempDir dir;
    crafted::Bytes f = crafted::header(2);
    const std::uint32_t good1 = crafted::word(2010, 1, 11, 0, 0, 0), good2 = crafted::word(2010, 1, 11, 0, 0, 5);
    const std::uint32_t month13 = crafted::word(2010, 13, 11, 0, 0, 0), hour24 = crafted::word(2010, 1, 11, 24, 0, 0);
    for (std::uint32_t w : { good1, good2, month13, hour24, good1, good2, good1 | 0x80000000u, good2 })
        crafted::addRecord(f, w, { 1.0f });
    crafted::write(dir / "odd.vxg", f);
    mdlViewProcess g;
    ASSERT_TRUE(g.OpenDataFile((dir / "odd.vxg").string()));
    // Record 2 (month 13, time 0.0) steps back, 3 (hour 24, also 0.0) does not, 4 is later
    // again; 6 steps back from 5, bit 31 being no part of the time.
    EXPECT_EQ(g.m_summary.stepBacks(), (std::vector<std::size_t> { 2, 6 }));
}
