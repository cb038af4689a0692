// The graph drawn for paper: an off-screen picture of the view's client size with 60-pixel
// margins, either the whole display range on one page or the current zoom level cut into
// pages of the display's length. The page is then stretched onto the printed sheet, so
// every size here is in screen pixels.
#include "viewer/engine/PrintPages.h"
#include "viewer/engine/ViewProcess.h"
#include "viewer/engine/CurveHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::viewer {

using drawing::Box;
using drawing::Color;
using drawing::Font;
using drawing::Pen;
using drawing::PenStyle;
using drawing::Surface;

namespace {

const Font kPrintTitleFont { "MS Sans Serif", 18 };
const Font kPrintScaleFont { "MS Sans Serif", 16 };
// The time-label font's height grows with the picture: 16 per 1024 pixels of its larger
// side. Below 1024 pixels that height is 0, which stands for the face's usual height.
constexpr int kDefaultLabelHeight = 13;
constexpr double kSecondsPerDay = 86400.0;

int lastVisibleChannel(const mdlViewProcess& v)
{
    const int count = std::clamp(v.m_nChannelCount, 0, kChannelSlots);
    int last = -1;
    for (int c = 0; c < count; ++c)
        if (v.m_bChannelVisible[c])
            last = c;
    return last;
}

// White over everything outside the print plot; the plot's edge lines stay.
void clearPrintMargins(Surface& dc, const mdlViewProcess::PrintGeometry& g)
{
    const int pr = g.L + 12 * g.cw, pb = g.T + 10 * g.rh;
    dc.fillRect(Box { g.L, 0, pr + 3, g.T }, drawing::kWhite);
    dc.fillRect(Box { 0, pb + 1, g.W, g.H }, drawing::kWhite);
    dc.fillRect(Box { 0, 0, g.L, g.H }, drawing::kWhite);
    dc.fillRect(Box { pr + 1, 0, g.W, g.H }, drawing::kWhite);
}

} // namespace

mdlViewProcess::PrintGeometry mdlViewProcess::PrintLayout(int width, int height, const Rect& m) const
{
    PrintGeometry g;
    g.W = std::max(width, 0);
    g.H = std::max(height, 0);
    g.L = m.left;
    g.T = m.top;
    g.R = m.right;
    g.B = m.bottom;
    // A picture smaller than its margins has no plot (no grid step to walk by).
    g.PW = std::max(g.W - g.L - g.R, 0);
    g.PH = std::max(g.H - g.T - g.B, 0);
    g.cw = g.PW / std::max(m_nXDivisions, 1);
    g.rh = g.PH / std::max(m_nYDivisions, 1);
    g.right = g.W - g.R;
    g.bottom = g.H - g.B;
    g.Wp = 12 * g.cw;
    return g;
}

Color mdlViewProcess::PrintElementColor(int curveColor) const
{
    return m_bBlackWhitePrint ? drawing::kBlack : colorOfCurveValue(curveColor);
}

PrintPaging mdlViewProcess::PagingNow()
{
    PrintPaging p; // one page without a zoom stack
    if (HasZoomStack()) {
        const ZoomLevel& z = CurrentLevel();
        p = printPaging(z.dDataStart, z.dDataEnd, z.dDispStart, z.dDispEnd);
    }
    m_dPrintPageFraction = p.fraction;
    return p;
}

int mdlViewProcess::GetPrintPageCount() { return PagingNow().pageCount; }

int mdlViewProcess::GetCurrentPrintPage() { return PagingNow().currentPage; }

void mdlViewProcess::RenderPrintGraph(Surface& dc, PrintJob& job, int width, int height, const Rect& margins)
{
    const PrintGeometry g = PrintLayout(width, height, margins);
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    if (m_nActiveZoomMode == kZoomModeNone) {
        m_nPrintPageIndex = 0;
        const double fx = HasZoomStack() ? CurrentLevel().dFactorX : 1.0;
        job.maxPage = fx < 1e9 ? drawing::truncateInto<int>(fx, 1) : 1;
        PrintGrid(dc, g);
        for (int c = 0; c < count; ++c)
            if (m_bChannelVisible[c])
                PrintWholeCurve(dc, g, c);
        for (int c = 0; c < count; ++c)
            PrintChannelAxis(dc, g, c);
        PrintTimeLabels(dc, g);
        return;
    }
    job.maxPage = GetPrintPageCount();
    m_nPrintPageCount = job.maxPage;
    const int p = job.currentPage;
    m_nPrintCurPage = p;
    if (p != m_nPrintPageIndex)
        m_bPrintNewPage = true;
    dc.setTextColor(drawing::kBlack);
    PrintGrid(dc, g);
    for (int c = 0; c < count; ++c)
        if (m_bChannelVisible[c])
            PrintPageCurve(dc, g, c, p);
    for (int c = 0; c < count; ++c)
        PrintChannelAxis(dc, g, c);
    PrintPageTimeLabels(dc, g, p, job.maxPage);
    m_nPrintPageIndex = p;
}

void mdlViewProcess::PrintGrid(Surface& dc, const PrintGeometry& g)
{
    if (g.cw <= 0 || g.rh <= 0)
        return;
    dc.setPen(Pen {});
    for (int x = g.L; x <= g.right; x += g.cw) {
        dc.moveTo(x, g.T);
        dc.lineTo(x, g.bottom);
    }
    const int rh = g.rh;
    for (int y = g.T; y <= g.bottom; y += rh) {
        dc.moveTo(g.L, y);
        dc.lineTo(g.right, y);
        if (y == g.bottom || y + rh > g.bottom)
            continue;
        if (m_nGridMode == kGridDouble || m_nGridMode == kGridQuad) {
            dc.moveTo(g.L, y + rh / 2);
            dc.lineTo(g.right, y + rh / 2);
        }
        if (m_nGridMode == kGridQuad) {
            DrawDottedLine(dc, g.L, g.right, y + rh / 4);
            DrawDottedLine(dc, g.L, g.right, y + (3 * rh) / 4);
        }
    }
}

void mdlViewProcess::PrintChannelAxis(Surface& dc, const PrintGeometry& g, int channel)
{
    const int k = VisibleRank(channel);
    if (k == 0 || g.cw <= 0 || g.rh <= 0)
        return;
    const int x = g.L + (k - 1) * g.cw, rh = g.rh;
    for (int y = g.T; y < g.T + 10 * rh; y += rh) {
        DrawSolidLine(dc, x, x + g.cw / 10, y + rh / 2);
        DrawSolidLine(dc, x, x + g.cw / 10, y + rh / 4);
        DrawSolidLine(dc, x, x + g.cw / 10, y + (3 * rh) / 4);
    }
    PrintAxisLine(dc, g, channel);
    PrintChannelTitle(dc, g, channel);
    PrintScaleLabels(dc, g, channel);
}

void mdlViewProcess::PrintAxisLine(Surface& dc, const PrintGeometry& g, int channel)
{
    const int k = VisibleRank(channel);
    if (k == 0)
        return;
    const int x = g.L + (k - 1) * g.cw;
    const Pen old = dc.pen();
    dc.setPen(Pen { PenStyle::Solid, 1, PrintElementColor(m_drawInfo[channel].color) });
    dc.moveTo(x, g.T);
    dc.lineTo(x, g.bottom - 5);
    dc.setPen(old);
}

void mdlViewProcess::PrintChannelTitle(Surface& dc, const PrintGeometry& g, int channel)
{
    const int k = VisibleRank(channel);
    if (k == 0)
        return;
    m_nPrintLabelPos = g.L + (k - 1) * g.cw;
    const ChannelEntry& ch = m_channels[channel];
    // The whole name and unit, however long.
    const std::string title = std::string(ch.szName, strnlen(ch.szName, sizeof ch.szName)) + "["
                              + std::string(ch.szUnit, strnlen(ch.szUnit, sizeof ch.szUnit)) + "]";
    const Font old = dc.font();
    dc.setFont(kPrintTitleFont);
    const int tw = dc.textExtent(title).width;
    dc.setTextColor(PrintElementColor(m_crChannel[channel]));
    dc.textOut(m_nPrintLabelPos + tw / 6 - tw, g.T - 40, title);
    dc.setFont(old);
}

void mdlViewProcess::PrintScaleLabels(Surface& dc, const PrintGeometry& g, int channel)
{
    if (VisibleRank(channel) == 0 || g.rh <= 0 || !HasZoomStack())
        return;
    const ZoomLevel& z = CurrentLevel();
    const double top = std::max(z.dTop[channel], z.dBottom[channel]);
    const double step = std::fabs(z.dTop[channel] - z.dBottom[channel]) / 10;
    const Font old = dc.font();
    dc.setFont(kPrintScaleFont);
    dc.setTextColor(PrintElementColor(m_drawInfo[channel].color));
    double a = 0;
    for (int y = g.T; y <= g.bottom; y += g.rh) {
        const std::string text = fixed2Text(top - a);
        // Whole from the picture's edge when wider than the room left of the axis.
        dc.textOut(std::max(m_nPrintLabelPos - dc.textExtent(text).width, 0), y - 14, text);
        a += step;
    }
    dc.setFont(old);
}

void mdlViewProcess::PrintWholeCurve(Surface& dc, const PrintGeometry& g, int channel)
{
    const Pen old = dc.pen();
    Pen pen = ChannelPen(channel);
    pen.color = PrintElementColor(m_crChannel[channel]);
    dc.setPen(pen);
    const double max = ScaleMaxOf(channel), min = ScaleMinOf(channel);
    const double f = g.PH / ScaleSpan(max, min);
    // A scale of no span has no factor: no curve.
    if (std::isfinite(f) && f != 0.0)
        PlotPrintCurve(dc, channel, { g.L, g.T }, f, m_pens[channel].type, 0, g.Wp);
    if (channel == lastVisibleChannel(*this))
        clearPrintMargins(dc, g);
    dc.setPen(old);
}

void mdlViewProcess::PrintPageCurve(Surface& dc, const PrintGeometry& g, int channel, int page)
{
    const Pen old = dc.pen();
    // Paged printing keeps the channel's colour, black-and-white or not.
    dc.setPen(ChannelPen(channel));
    if (HasZoomStack()) {
        const ZoomLevel& z = CurrentLevel();
        const double f = std::fabs(g.PH / ScaleSpan(z.dTop[channel], z.dBottom[channel]));
        if (std::isfinite(f) && f != 0.0)
            PlotPrintCurve(dc, channel, { g.L, g.T }, f, m_pens[channel].type, page, g.Wp);
    }
    if (channel == lastVisibleChannel(*this))
        clearPrintMargins(dc, g);
    dc.setPen(old);
}

void mdlViewProcess::PlotPrintCurve(Surface& dc, int channel, Point origin, double f, int type, int page, int Wp)
{
    if (!HasZoomStack() || Wp <= 0 || channel < 0 || channel >= kChannelSlots)
        return;
    const ZoomLevel& z = CurrentLevel();
    const double S = z.dDispStart, E = z.dDispEnd, D0 = z.dDataStart, D1 = z.dDataEnd;
    const double L = E - S, R = m_dPrintPageFraction;

    // 1. The page window. Every page is placed on the page grid directly, so a page reached
    // by a jump (a print range, the preview's scroll bar) shows its own piece of time.
    int n = Wp, xo = 0;
    if (page <= 0) {
        m_dPrintPageStart = S;
        m_dPrintPageEnd = E;
    } else if (page == 1 && R != 0) {
        m_dPrintPageStart = D0;
        m_dPrintPageEnd = D0 + R;
        n = L > 0 ? drawing::truncateInto<int>(Wp * R / L) : 0;
        xo = Wp - n;
        m_bPrintNewPage = false;
    } else if (page == 1 || m_bPrintNewPage) {
        PrintPaging paging;
        paging.fraction = R;
        paging.pageCount = std::max(m_nPrintPageCount, page);
        const PageSpan span = printPageSpan(paging, D0, D1, S, E, page);
        m_dPrintPageStart = span.start;
        m_dPrintPageEnd = page == 1 && R == 0 ? D0 + L : std::min(span.start + L, D1);
        m_bPrintNewPage = false;
    }
    // A partial first page narrower than one column shows nothing, nor does a page past
    // the data's end (a page number beyond the count).
    if (type < 0 || type > 2 || n <= 0 || !(L > 0) || !(m_dPrintPageEnd > m_dPrintPageStart))
        return;

    // 2. Columns of the page's pixel scale from the window's start.
    const double ws = m_dPrintPageStart;
    const double delta = page == 1 && R != 0 ? R / n : L / Wp;
    const double tn = ws + n * delta;
    const std::size_t N = m_records.size();
    if (N == 0 || !(delta > 0))
        return;
    const double top = std::max(z.dTop[channel], z.dBottom[channel]);
    const int x0 = origin.x + xo, y0 = origin.y;
    auto yOf = [&](double v) { return PlotY(y0, top, f, v); };
    const Pen pen = dc.pen();
    const bool byColumns = type != 1 && pen.width == 1 && pen.style == PenStyle::Solid && m_summary.size() == N;
    CurveStroke stroke { dc, type, x0 };

    if (byColumns) {
        // The same strokes as below, with the walk over the records done once per page.
        drawCurvePlan(stroke, CurvePlanNow(m_printPlan, ws, tn, delta, n, x0), m_records, channel, yOf);
        return;
    }

    // 3. Each stretch of records in time order on its own; a record later than the last
    // boundary is not drawn.
    walkCurve(stroke, m_records, StepBacks(), channel, ws, tn, WindowColumns { ws, delta, n, x0 }, 2, yOf);
}

namespace {

// Labels every cw pixels over a table of times, one per pixel column. Entries before o
// (the empty part of a short first page) get none.
void drawPrintTimeLabels(mdlViewProcess& v, Surface& dc, const mdlViewProcess::PrintGeometry& g,
                         const std::vector<double>& t, int o, bool paged, int refLabel, double refTime)
{
    if (g.cw <= 0 || t.empty())
        return;
    dc.setTextColor(drawing::kBlack);
    const int height = 16 * (std::max(g.PW, g.PH) / 1024);
    const Font old = dc.font();
    dc.setFont(Font { "MS Sans Serif", height > 0 ? height : kDefaultLabelHeight });
    const int last = static_cast<int>(t.size()) - 1;
    const int timeTop = g.bottom + g.B / 6, dateTop = g.bottom + g.B / 2;
    const int dateShift = paged || v.m_nXAxisMode == kAxisElapsed ? 6 : 0;
    for (int i = 0; i <= last; i += g.cw) {
        v.m_nPrintLabelPos = i;
        if (paged && i < o)
            continue;
        const int x = g.L + i;
        const double at = i == refLabel ? t[static_cast<std::size_t>(o)] : t[static_cast<std::size_t>(i)];
        auto putTime = [&](const std::string& s) { dc.textOut(x - dc.textExtent(s).width / 2, timeTop, s); };
        auto putDate = [&] {
            const std::string s = dateText(at);
            dc.textOut(x - dc.textExtent(s).width / 2 - dateShift, dateTop, s);
        };
        switch (v.m_nXAxisMode) {
        case kAxisDateTime:
            putTime(timeOfDayText(at));
            putDate();
            break;
        case kAxisTime:
            putTime(timeOfDayText(at));
            if (i == 0)
                putDate();
            break;
        case kAxisElapsed:
            if (i == refLabel) {
                putTime(timeOfDayText(at));
                putDate();
            } else {
                putTime(elapsedText(refTime, at));
            }
            break;
        default:
            break;
        }
    }
    dc.setFont(old);
}

} // namespace

void mdlViewProcess::PrintTimeLabels(Surface& dc, const PrintGeometry& g)
{
    if (g.Wp <= 0)
        return;
    // A range of no length labels every line with its one instant.
    const std::vector<double> t = ColumnTable(m_dViewStart, m_dViewEnd, g.Wp);
    drawPrintTimeLabels(*this, dc, g, t, 0, false, 0, t[0]);
}

void mdlViewProcess::PrintPageTimeLabels(Surface& dc, const PrintGeometry& g, int page, int maxPage)
{
    if (g.Wp <= 0 || g.cw <= 0 || !HasZoomStack())
        return;
    const ZoomLevel& z = CurrentLevel();
    const double S = m_dPrintPageEnd - m_dPrintPageStart, D = z.dDispEnd - z.dDispStart;
    if (!(D > 0) || !(S > 0))
        return; // no display span, or a page past the data's end
    const int Wp = g.Wp;
    // The page's share of the plot from whole seconds: page lengths are differences of
    // dates some 40000 days from zero, a hair off whole seconds, and a full last page cut
    // one column short would lose its last label. A span below a second keeps its share
    // of the days.
    const long long Ss = drawing::truncateInto<long long>(std::round(S * kSecondsPerDay));
    const long long Ds = drawing::truncateInto<long long>(std::round(D * kSecondsPerDay));
    const auto share = [&]() {
        const double x = Ds > 0 ? double(Wp) * double(Ss) / double(Ds) : Wp * S / D + 1e-6;
        return drawing::truncateInto<int>(x, 0, Wp);
    };
    int o = 0, n = Wp;
    if (m_dPrintPageFraction != 0 && page == 1) {
        o = Wp - share();
        n = Wp - o;
    } else if (page == maxPage) {
        n = share();
        if (n == 0)
            return;
    }
    if (n <= 0)
        return;
    // Each label's time on its nearest whole second.
    std::vector<double> t(static_cast<std::size_t>(o + n) + 1, 0.0);
    for (int j = 0; j <= n; ++j)
        t[static_cast<std::size_t>(o + j)]
            = std::round((m_dPrintPageStart + j * S / n) * kSecondsPerDay) / kSecondsPerDay;
    const int ref = o % g.cw == 0 ? o : (o + 1) % g.cw == 0 ? o + 1 : -1;
    drawPrintTimeLabels(*this, dc, g, t, o, true, ref, z.dDataStart);
}

} // namespace vx::viewer
