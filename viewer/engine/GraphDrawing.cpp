// The graph on screen: plot layout, grid, channel axes with titles and scale labels, the
// full-range curves and the time labels, drawn onto a drawing surface.
#include "viewer/engine/ViewProcess.h"
#include "viewer/engine/CurveHelpers.h"

#include <algorithm>
#include <charconv>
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

// Stretches of records in time order beyond which the per-column curve is not worth it.
constexpr std::size_t kMaxColumnRuns = 256;

// The title font is set before each channel title is written and the previous font is restored
// after it.
const Font kTitleFont { "System", 10 };
const Font kTimeLabelFont { "MS Sans Serif", 8 };

// The first column c >= cs whose interval cols[c] .. cols[c + 1] holds t; -1 when none.
// A non-decreasing table is searched by halving, any other one column by column.
int columnOf(const std::vector<double>& cols, bool nonDecreasing, double t, int cs)
{
    // A table of n + 1 boundaries has n columns, so an empty table gives n = -1 and the range
    // check below rejects every start column.
    const int n = static_cast<int>(cols.size()) - 1;
    if (cs < 0 || cs >= n)
        return -1;
    // The column-by-column scan uses inclusive bounds at both ends, so a time lying on a shared
    // boundary goes to the lower of the two columns.
    if (!nonDecreasing) {
        for (int c = cs; c < n; ++c)
            if (cols[c] <= t && t <= cols[c + 1])
                return c;
        return -1;
    }
    // The search covers boundaries cs + 1 .. n for the first one at or above t. With cols
    // {0,1,2,3}: t = 1.5 gives j = 2 and column 1. t = 1 gives j = 1 and column 0, the same lower
    // column the scan picks. t = 4 finds no boundary and gives -1.
    const std::size_t j = firstWhere(static_cast<std::size_t>(cs) + 1, static_cast<std::size_t>(n) + 1,
                                     [&](std::size_t i) { return cols[i] >= t; });
    if (j > static_cast<std::size_t>(n))
        return -1;
    const int c = static_cast<int>(j) - 1;
    // This check is still needed because t can lie before cols[cs]. For example, t = -1 gives j =
    // 1 and c = 0, but cols[0] = 0 > -1, so the result is -1.
    return cols[c] <= t ? c : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Numbers of the picture

double mdlViewProcess::ScaleNumber(const char* text)
{
    // A null text reads as 0.
    if (!text)
        return 0.0;
    const char* p = text;
    const char* end = text + std::strlen(text);
    // Leading blanks and tabs and one '+' are skipped first, because from_chars accepts neither.
    // Only the leading number is read, so "12.5V" reads 12.5. Any text that does not start with a
    // number, or is out of range, reads as 0.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    return r.ec == std::errc() ? v : 0.0;
}

// When max is negative and min is not, the limits are taken as swapped and the span stays
// positive: max -5, min 10 gives 15. Otherwise the span is max - min, which is zero or negative
// when max <= min, for example 5 - 10 = -5.
double mdlViewProcess::ScaleSpan(double max, double min)
{
    if (max < 0 && min >= 0)
        return min - max;
    return max - min;
}

// A channel outside the slots reads as 0, as does a limit text that is not a number.
double mdlViewProcess::ScaleMaxOf(int channel) const
{
    return channel >= 0 && channel < kChannelSlots ? ScaleNumber(m_channels[channel].szScaleMax) : 0.0;
}

double mdlViewProcess::ScaleMinOf(int channel) const
{
    return channel >= 0 && channel < kChannelSlots ? ScaleNumber(m_channels[channel].szScaleMin) : 0.0;
}

// Screen y grows downward, so a value at top lands on y0 and each unit below top moves f pixels
// lower. For example, top 100, f 2, y0 30 and v 40 give 30 + 120 = 150 before the drawing module
// converts and clamps it.
int mdlViewProcess::PlotY(int y0, double top, double f, double v)
{
    if (v != v)
        v = __builtin_huge_val(); // not-a-number is drawn where +infinity is
    return drawing::clampCoordinate(static_cast<long long>(y0) + drawing::toCoordinate(top * f - v * f));
}

// Boundaries are built by repeated addition, so rounding can accumulate toward the last one. For
// example, start 0, end 10, n 4 gives 0, 2.5, 5, 7.5, 10. An end before start gives a descending
// table, and n <= 0 gives the single boundary start.
std::vector<double> mdlViewProcess::ColumnTable(double start, double end, int n)
{
    if (n <= 0)
        return { start };
    std::vector<double> t(static_cast<std::size_t>(n) + 1);
    const double step = (end - start) / n;
    t[0] = start;
    for (std::size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] + step;
    return t;
}

// Returns the 1-based place of a visible channel among the visible channels up to and including
// it, and 0 for a hidden channel or one outside the count. With visibility {on, off, on}, channel
// 2 has rank 2, so its axis stands at grid column 1.
int mdlViewProcess::VisibleRank(int channel) const
{
    // The clamp keeps every index into m_bChannelVisible inside the slots, whatever
    // m_nChannelCount holds.
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    if (channel < 0 || channel >= count || !m_bChannelVisible[channel])
        return 0;
    int k = 0;
    for (int c = 0; c <= channel; ++c)
        k += m_bChannelVisible[c] ? 1 : 0;
    return k;
}

// SetColorComponents must run first, because the red, green and blue members are read right after
// it. A width outside 1..64 is clamped, and a style outside 0..4 draws solid.
Pen mdlViewProcess::ChannelPen(int channel)
{
    SetColorComponents(static_cast<unsigned>(m_crChannel[channel]));
    const LinePen& lp = m_pens[channel];
    Pen pen;
    pen.color = { static_cast<std::uint8_t>(m_nRed), static_cast<std::uint8_t>(m_nGreen), static_cast<std::uint8_t>(m_nBlue) };
    pen.width = std::clamp(lp.width, 1, 64);
    pen.style = lp.style >= 0 && lp.style <= 4 ? static_cast<PenStyle>(lp.style) : PenStyle::Solid;
    return pen;
}

// ---------------------------------------------------------------------------------------
// Paint and layout

void mdlViewProcess::ComputeLayout(const Rect& rc)
{
    // Both division counts are held at 1 or more so the step divisions below cannot divide by
    // zero.
    const int xDiv = std::max(m_nXDivisions, 1), yDiv = std::max(m_nYDivisions, 1);
    // A window narrower or lower than its margins has no plot.
    const int w = std::max((rc.right - m_nMarginRight - m_nMarginLeft) / xDiv, 0);
    const int h = std::max((rc.bottom - m_nMarginBottom - m_nMarginTop) / yDiv, 0);
    SetClientRect(rc);
    SetHLineStep(w);
    SetVLineStep(h);
    // The plot spans whole steps only, so leftover pixels stay outside it. For example, a width of
    // 640, left margin 60, right margin 20 and 10 divisions give a step of 56 and a plot 560 wide.
    SetPlotRect({ rc.left + m_nMarginLeft, rc.top + m_nMarginTop, m_nMarginLeft + xDiv * w, m_nMarginTop + yDiv * h });
    SetPlotWidth(xDiv * w);
    SetPlotHeight(yDiv * h);
}

// The work done depends on the pending draw request. Any request not listed leaves the result as
// constructed, so nothing is drawn or copied.
mdlViewProcess::PaintResult mdlViewProcess::DrawGraph(Surface& dc, const Rect& client)
{
    ComputeLayout(client);
    PaintResult result;
    switch (m_nDrawRequest) {
    // Resetting the zoom level, then falling through, redraws the full view.
    case kDrawZoomReset:
        m_nZoomLevel = 0;
        [[fallthrough]];
    case kDrawFull:
        // Both bars are emptied when present, and their sizes are zeroed so the copy covers the
        // whole client area.
        if (m_pScrollBars) {
            m_pScrollBars->SetScrollInfo(kVerticalBar, {});
            m_pScrollBars->SetScrollInfo(kHorizontalBar, {});
        }
        m_nHScrollHeight = m_nVScrollWidth = 0;
        if (HasPlot())
            DrawFullView(dc);
        result.copy = true;
        result.copyRect = client;
        result.hideScrollBars = true;
        // The limits and the zoom stack are set after the full view is drawn, so zooming starts
        // from the full scale.
        UpdateScaleValues();
        InitZoomStack();
        break;
    case kDrawZoomX:
    case kDrawZoomY:
    case kDrawZoomXY:
    case kDrawZoomOut:
        // A zoom request needs a plot, a zoom stack and at least one zoom level. Without them
        // nothing is drawn or copied.
        if (!HasPlot() || !HasZoomStack() || m_nZoomLevel < 1)
            break;
        if (m_nDrawRequest == kDrawZoomX)
            DrawZoomX(dc);
        else if (m_nDrawRequest == kDrawZoomY)
            DrawZoomY(dc);
        else if (m_nDrawRequest == kDrawZoomXY)
            DrawZoomXY(dc);
        else
            DrawZoomOut(dc);
        // The strips of the shown bars are left out of the copy.
        result.copy = true;
        // The copy ends where the vertical bar's width and the horizontal bar's height begin.
        result.copyRect = { client.left, client.top, client.right - m_nVScrollWidth, client.bottom - m_nHScrollHeight };
        break;
    default:
        break;
    }
    return result;
}

// Layout is still computed so later code sees the current plot sizes, even though nothing is
// drawn.
mdlViewProcess::PaintResult mdlViewProcess::DrawNoData(Surface&, const Rect& client)
{
    ComputeLayout(client);
    PaintResult result;
    result.copy = true;
    result.copyRect = client;
    result.hideScrollBars = true;
    return result;
}

// The drawing order is grid, then curves over it, then axes, titles and scale labels over the
// curves, then the time labels. Each curve clears the top margin, so titles must come after all
// curves.
void mdlViewProcess::DrawFullView(Surface& dc)
{
    DrawGrid(dc);
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c)
        if (m_bChannelVisible[c])
            DrawFullChannelCurve(dc, c);
    for (int c = 0; c < count; ++c)
        DrawChannelAxis(dc, c);
    DrawTimeLabels(dc);
}

// Vertical lines fall every step from the left margin to the plot's right edge. Rows get a middle
// line in double mode, plus dotted quarter lines in quad mode.
void mdlViewProcess::DrawGrid(Surface& dc)
{
    if (!HasPlot())
        return;
    const int L = m_nMarginLeft, T = m_nMarginTop, W = m_nPlotWidth, H = m_nPlotHeight;
    const int w = m_nHLineStep, h = m_nVLineStep, R = m_rcPlot.right, B = m_rcPlot.bottom;
    dc.setPen(Pen {});
    for (int x = L; x <= R; x += w) {
        dc.moveTo(x, B);
        dc.lineTo(x, T);
    }
    for (int y = T; y <= B; y += h) {
        dc.moveTo(L, y);
        dc.lineTo(R, y);
        // The bottom line has no row beneath it, so it gets no subdivision lines.
        if (y == T + H)
            continue;
        if (m_nGridMode == kGridDouble || m_nGridMode == kGridQuad) {
            dc.moveTo(L, y + h / 2);
            dc.lineTo(L + W, y + h / 2);
        }
        if (m_nGridMode == kGridQuad) {
            DrawDottedLine(dc, L, L + W, y + h / 4);
            DrawDottedLine(dc, L, L + W, y + (3 * h) / 4);
        }
    }
}

void mdlViewProcess::DrawSolidLine(Surface& dc, int xFrom, int xTo, int y)
{
    // The caller's pen is put back so the grid and curves keep their own pens.
    const Pen old = dc.pen();
    dc.setPen(Pen { PenStyle::Solid, 1, drawing::kBlack });
    dc.moveTo(xFrom, y);
    dc.lineTo(xTo, y);
    dc.setPen(old);
}

void mdlViewProcess::DrawDottedLine(Surface& dc, int xFrom, int xTo, int y)
{
    const Pen old = dc.pen();
    dc.setPen(Pen { PenStyle::Dot, 1, drawing::kBlack });
    dc.moveTo(xFrom, y);
    dc.lineTo(xTo, y);
    dc.setPen(old);
}

// Draws half and quarter ticks 10 pixels wide to the right of the axis in every row, then the axis
// and title. It returns false for a hidden channel, so no scale labels are drawn for it.
bool mdlViewProcess::DrawAxisAndTitle(Surface& dc, int channel)
{
    const int k = VisibleRank(channel);
    if (k == 0 || !HasPlot())
        return false;
    const int T = m_nMarginTop, B = m_rcPlot.bottom, h = m_nVLineStep;
    // Each visible channel takes one grid column, so the k-th visible channel's axis stands k - 1
    // steps right of the left margin.
    const int x = m_nMarginLeft + (k - 1) * m_nHLineStep;
    for (int y = T; y < B; y += h) {
        DrawSolidLine(dc, x, x + 10, y + h / 2);
        DrawSolidLine(dc, x, x + 10, y + h / 4);
        DrawSolidLine(dc, x, x + 10, y + (3 * h) / 4);
    }
    DrawAxisLine(dc, channel, m_nHLineStep);
    DrawChannelTitle(dc, channel, m_nHLineStep);
    return true;
}

void mdlViewProcess::DrawChannelAxis(Surface& dc, int channel)
{
    if (DrawAxisAndTitle(dc, channel))
        DrawScaleLabels(dc, channel, m_nVLineStep);
}

// The channel's color is split into its three bytes and kept on the draw info. The text color is
// not restored, so the title and scale labels that follow take the channel's color.
void mdlViewProcess::DrawAxisLine(Surface& dc, int channel, int columnWidth)
{
    const int k = VisibleRank(channel);
    if (k == 0)
        return;
    const int x = m_nMarginLeft + (k - 1) * columnWidth;
    ChannelDrawInfo& info = m_drawInfo[channel];
    info.byte16 = (info.color >> 16) & 0xFF;
    info.byte8 = (info.color >> 8) & 0xFF;
    info.byte0 = info.color & 0xFF;
    const Color color = colorOfCurveValue(info.color);
    const Pen old = dc.pen();
    dc.setPen(Pen { PenStyle::Solid, 1, color });
    dc.setTextColor(color);
    dc.moveTo(x, m_nMarginTop);
    dc.lineTo(x, m_nMarginTop + m_nPlotHeight);
    dc.setPen(old);
}

// m_nLabelPos set here is the right edge of the scale labels, so the title must be drawn before
// them. The title is written at the window's top, 40 pixels left of the axis.
void mdlViewProcess::DrawChannelTitle(Surface& dc, int channel, int columnWidth)
{
    const int k = VisibleRank(channel);
    if (k == 0)
        return;
    m_nLabelPos = m_nMarginLeft + (k - 1) * columnWidth;
    const ChannelEntry& ch = m_channels[channel];
    // Whole texts, however long the name and unit are.
    const std::string title = std::string(ch.szName, strnlen(ch.szName, sizeof ch.szName)) + "["
                              + std::string(ch.szUnit, strnlen(ch.szUnit, sizeof ch.szUnit)) + "]";
    const Font old = dc.font();
    dc.setFont(kTitleFont);
    dc.textOut(m_nLabelPos - 40, 0, title);
    dc.setFont(old);
}

// The label step is a tenth of the span, counted down from the larger limit. For example, max 100
// and min 0 give a step of 10, so with 10 rows the labels read 100, 90 .. 0.
void mdlViewProcess::DrawScaleLabels(Surface& dc, int channel, int rowHeight)
{
    const double max = ScaleMaxOf(channel), min = ScaleMinOf(channel);
    const double step = ScaleSpan(max, min) / 10;
    DrawScaleLabelsFrom(dc, min < max ? max : min, step, rowHeight);
}

void mdlViewProcess::DrawScaleLabelsFrom(Surface& dc, double top, double step, int rowHeight)
{
    if (rowHeight <= 0)
        return;
    double a = 0;
    // The bottom line is included, so a plot of n rows gets n + 1 labels.
    for (int y = m_nMarginTop; y <= m_nMarginTop + m_nPlotHeight; y += rowHeight) {
        const std::string text = fixed2Text(top - a);
        // A label wider than the room left of the axis is shown whole from the window's
        // edge: a number missing its leading digits reads as another number.
        dc.textOut(std::max(m_nLabelPos - dc.textExtent(text).width, 0), y - 16, text);
        a += step;
    }
}

// Every channel within the count gets its parsed limits as its current top and bottom.
void mdlViewProcess::UpdateScaleValues()
{
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c) {
        m_dYTop[c] = ScaleMaxOf(c);
        m_dYBottom[c] = ScaleMinOf(c);
    }
}

void mdlViewProcess::DrawTimeLabels(Surface& dc)
{
    DrawTimeLabelsOver(dc, m_dViewStart, m_dViewEnd, m_dViewStart);
}

// The strip below the plot is cleared before the width check, so old labels go away even when no
// plot is drawn.
void mdlViewProcess::DrawTimeLabelsOver(Surface& dc, double start, double end, double elapsedFrom)
{
    const int L = m_nMarginLeft, Yb = m_nMarginTop + m_nPlotHeight, Wp = m_nPlotWidth, w = m_nHLineStep;
    dc.setTextColor(drawing::kBlack);
    dc.fillRect(Box { 1, Yb + 1, m_rcClient.right, m_rcClient.bottom }, drawing::kWhite);
    if (Wp <= 0 || w <= 0)
        return;
    // A range of zero length labels every line with its one instant.
    const std::vector<double> table = ColumnTable(start, end, Wp);
    const Font old = dc.font();
    dc.setFont(kTimeLabelFont);
    // One label goes on each vertical grid line. F never exceeds the plot width, so it always
    // indexes the table of width + 1 boundaries.
    for (int F = 0; F <= Wp; F += w) {
        // This leaves m_nLabelPos at the last line's offset, so any scale labels drawn later need
        // a new title first.
        m_nLabelPos = F;
        const double t = table[static_cast<std::size_t>(F)];
        const std::string time = timeOfDayText(t);
        const std::string date = dateText(t);
        const int x = L + F;
        const bool first = F == 0;
        // Date-time mode writes time and date on every line. Time and elapsed modes write both
        // only on the first line, then the time alone or the time since elapsedFrom. Any other
        // mode writes nothing.
        if (m_nXAxisMode == kAxisDateTime || ((m_nXAxisMode == kAxisTime || m_nXAxisMode == kAxisElapsed) && first)) {
            dc.textOut(x - dc.textExtent(time).width / 2, Yb + 1, time);
            // The date goes on a second row 14 pixels lower, 6 pixels further left.
            dc.textOut(x - dc.textExtent(date).width / 2 - 6, Yb + 15, date);
        } else if (m_nXAxisMode == kAxisTime) {
            dc.textOut(x - dc.textExtent(time).width / 2, Yb + 1, time);
        } else if (m_nXAxisMode == kAxisElapsed) {
            const std::string elapsed = elapsedText(elapsedFrom, t);
            dc.textOut(x - dc.textExtent(elapsed).width / 2, Yb + 1, elapsed);
        }
    }
    dc.setFont(old);
}

// ---------------------------------------------------------------------------------------
// Curves of the full view

void mdlViewProcess::DrawFullChannelCurve(Surface& dc, int channel)
{
    if (channel < 0 || channel >= kChannelSlots)
        return;
    const Pen old = dc.pen();
    dc.setPen(ChannelPen(channel));
    const double span = ScaleSpan(ScaleMaxOf(channel), ScaleMinOf(channel));
    // f is pixels per scale unit: a plot 400 high with a span of 100 gives 4.
    const double f = m_nPlotHeight / span;
    // A scale of no span (or one that reads as no number) has no factor: no curve is drawn.
    if (std::isfinite(f) && f != 0.0 && std::isfinite(ScaleMaxOf(channel)))
        PlotFullCurve(dc, channel, { m_nMarginLeft, m_nMarginTop }, f, m_pens[channel].type);
    // The top margin is cleared after each curve, which erases the parts of the curve drawn above
    // the plot, over the scale maximum.
    dc.fillRect(Box { 0, 0, m_rcClient.right, m_nMarginTop }, drawing::kWhite);
    dc.setPen(old);
}

void mdlViewProcess::PlotFullCurve(Surface& dc, int channel, Point origin, double f, int type)
{
    if (type < 0 || type > 2 || m_records.empty() || m_nPlotWidth <= 0)
        return;
    const Pen pen = dc.pen();
    // The column plan serves types 0 and 2 with a solid one-pixel pen. Type 1, other pens, and a
    // plan that cannot be used draw each record instead.
    if (type != 1 && pen.width == 1 && pen.style == PenStyle::Solid && PlotFullCurveByColumns(dc, channel, origin, f, type))
        return;
    PlotFullCurveEachRecord(dc, channel, origin, f, type);
}

// Places each record in the column whose time interval holds it. Records that fall in no column
// are skipped without moving the pen.
void mdlViewProcess::PlotFullCurveEachRecord(Surface& dc, int channel, Point origin, double f, int type)
{
    const std::size_t n = m_records.size();
    const int Wp = m_nPlotWidth;
    if (n == 0 || Wp <= 0 || type < 0 || type > 2)
        return;
    const double top = ScaleMaxOf(channel), E = m_dViewEnd;
    const std::vector<double> cols = ColumnTable(m_dViewStart, m_dViewEnd, Wp);
    // Whether the table ascends decides between the search by halving and the scan in columnOf.
    const bool ascending = cols.back() >= cols.front();
    const int x0 = origin.x, y0 = origin.y;
    auto yOf = [&](std::size_t r) { return PlotY(y0, top, f, m_records.value(r, channel)); };
    int k = 0, cs = 0;
    CurveStroke stroke { dc, type, x0 };
    // The first record always starts at the left edge, whatever its time.
    stroke.moveTo(x0, yOf(0));
    double prev = m_records.time(0);
    for (std::size_t r = 1; r < n; ++r) {
        const double t = m_records.time(r);
        // A record exactly at the view's end is drawn at the right edge, and no later record is
        // drawn.
        if (t == E) {
            stroke.drawTo(x0 + Wp, yOf(r));
            break;
        }
        const int c = columnOf(cols, ascending, t, cs);
        if (c >= 0) {
            const int x = x0 + c, y = yOf(r);
            // A time earlier than the record before it starts a new stroke instead of drawing a
            // line back.
            if (t < prev)
                stroke.moveTo(x, y);
            else
                stroke.drawTo(x, y);
            // Type 1 marks every tenth plotted record with a black circle of radius 3.
            if (type == 1 && ++k == 10) {
                dc.ellipse(Box { x - 3, y - 3, x + 3, y + 3 }, drawing::kBlack);
                k = 0;
            }
            // The next search starts at this column and reaches only later ones. After the last
            // column it starts again from column 0.
            cs = c == Wp - 1 ? 0 : c;
        }
        prev = t;
    }
}

// The plan holds no channel, so one build serves every channel. It is rebuilt only when the
// summary's generation, the record count, the view range or the plot width changes.
const mdlViewProcess::FullCurvePlan& mdlViewProcess::FullCurvePlanNow()
{
    FullCurvePlan& p = m_fullPlan;
    if (p.generation != m_summary.generation() || p.records != m_records.size() || p.start != m_dViewStart
        || p.end != m_dViewEnd || p.columns != m_nPlotWidth) {
        p.generation = m_summary.generation();
        p.records = m_records.size();
        p.start = m_dViewStart;
        p.end = m_dViewEnd;
        p.columns = m_nPlotWidth;
        buildFullCurvePlan(p);
    }
    return p;
}

void mdlViewProcess::buildFullCurvePlan(FullCurvePlan& plan) const
{
    using Step = FullCurvePlan::Step;
    plan.steps.clear();
    plan.mins.clear();
    plan.maxs.clear();
    plan.usable = false;
    const std::size_t n = m_records.size();
    const int Wp = m_nPlotWidth;
    // The plan stays unusable when the summary does not cover every record, or when there are more
    // than 256 stretches, so the per-record path draws instead.
    if (n == 0 || Wp <= 0 || m_summary.size() != n || m_summary.stepBacks().size() > kMaxColumnRuns)
        return;
    const std::vector<double> cols = ColumnTable(m_dViewStart, m_dViewEnd, Wp);
    // Boundaries that do not strictly increase, as in a range of zero length or a reversed range,
    // leave the plan unusable.
    for (std::size_t i = 1; i < cols.size(); ++i)
        if (!(cols[i] > cols[i - 1]))
            return; // columns of no width: only the full form is defined for them

    const double E = m_dViewEnd;
    auto time = [&](std::size_t r) { return m_records.time(r); };
    int cs = 0;
    bool stopped = false;
    // The first step matches the per-record path: a move to the left edge at record 0.
    plan.steps.push_back(Step { FullCurvePlan::Move, 0, 0, 0, 0 });

    // Records a .. b - 1, each no earlier than the one before it: one group per column.
    auto planRun = [&](std::size_t a, std::size_t b) {
        // The run's times do not decrease, so halving finds the first record at or after the end.
        // Only a time equal to the end stops the curve, as in the per-record path.
        const std::size_t e = firstWhere(a, b, [&](std::size_t i) { return time(i) >= E; });
        const bool hasStop = e < b && time(e) == E;
        const std::size_t end = hasStop ? e : b;
        std::size_t pos = a;
        while (pos < end) {
            const double t = time(pos);
            const int c = columnOf(cols, true, t, cs);
            // A record past the last boundary ends the run, since every later record is later
            // still. A record before cols[cs] skips ahead to the first record at or after that
            // boundary.
            if (c < 0) {
                if (t > cols.back())
                    break; // later records are later still: none has a column
                const double from = cols[static_cast<std::size_t>(cs)];
                pos = firstWhere(pos, end, [&](std::size_t i) { return time(i) >= from; });
                continue;
            }
            const double limit = cols[static_cast<std::size_t>(c) + 1];
            // Records up to and including the column's upper boundary join the group. This matches
            // columnOf, which gives a boundary time to the lower column.
            const std::size_t groupEnd = firstWhere(pos, end, [&](std::size_t i) { return time(i) > limit; });
            // A group of one record stores no range and shares its index with the next group. Its
            // step has last equal to first, so the index is never read.
            const auto group = static_cast<std::uint32_t>(plan.mins.size() / kChannelSlots);
            if (groupEnd - pos > 1) {
                // The strokes inside one column cover exactly the column's value range.
                plan.mins.resize(plan.mins.size() + kChannelSlots);
                plan.maxs.resize(plan.maxs.size() + kChannelSlots);
                // The group's kChannelSlots minimum and maximum entries receive the values of
                // records pos .. groupEnd - 1.
                m_summary.rangeMinMax(pos, groupEnd, plan.mins.data() + group * kChannelSlots,
                                      plan.maxs.data() + group * kChannelSlots);
            }
            plan.steps.push_back(Step { FullCurvePlan::Column, c, pos, groupEnd - 1, group });
            cs = c == Wp - 1 ? 0 : c;
            pos = groupEnd;
        }
        if (hasStop) {
            // The stop draws to the right edge at record e and ends the whole plan.
            plan.steps.push_back(Step { FullCurvePlan::Draw, Wp, e, e, 0 });
            stopped = true;
        }
    };

    const std::vector<std::size_t>& steps = m_summary.stepBacks();
    std::size_t next = 0; // index into steps
    std::size_t r = 1;
    while (r < n && !stopped) {
        // The step-back indices are walked in increasing order, so any that lie below r are passed
        // over.
        while (next < steps.size() && steps[next] < r)
            ++next;
        // A step-back record is handled alone: it either stops the curve at the end time or
        // becomes a move to its column. A step-back with no column is dropped.
        if (next < steps.size() && steps[next] == r) {
            // A record earlier than the one before starts a new stroke.
            const double t = time(r);
            if (t == E) {
                plan.steps.push_back(Step { FullCurvePlan::Draw, Wp, r, r, 0 });
                break;
            }
            const int c = columnOf(cols, true, t, cs);
            if (c >= 0) {
                plan.steps.push_back(Step { FullCurvePlan::Move, c, r, r, 0 });
                cs = c == Wp - 1 ? 0 : c;
            }
            ++r;
            continue;
        }
        // Records between two step-backs never go back in time, which the searches by halving in
        // planRun rely on.
        const std::size_t runEnd = next < steps.size() ? steps[next] : n;
        planRun(r, runEnd);
        r = runEnd;
    }
    // The plan is marked usable only after a complete build; every early return above leaves it
    // unusable.
    plan.usable = true;
}

bool mdlViewProcess::PlotFullCurveByColumns(Surface& dc, int channel, Point origin, double f, int type)
{
    if ((type != 0 && type != 2) || channel < 0 || channel >= kChannelSlots)
        return false;
    const FullCurvePlan& plan = FullCurvePlanNow();
    if (!plan.usable)
        return false;
    const double top = ScaleMaxOf(channel);
    const int x0 = origin.x, y0 = origin.y;
    auto yOf = [&](double v) { return PlotY(y0, top, f, v); };
    auto yAt = [&](std::size_t r) { return yOf(m_records.value(r, channel)); };
    CurveStroke stroke { dc, type, x0 };
    // The plan's steps are replayed with this channel's values and its min and max slot in each
    // group.
    for (const FullCurvePlan::Step& s : plan.steps) {
        const int x = x0 + s.column;
        switch (s.op) {
        case FullCurvePlan::Move:
            stroke.moveTo(x, yAt(s.first));
            break;
        case FullCurvePlan::Draw:
            stroke.drawTo(x, yAt(s.first));
            break;
        case FullCurvePlan::Column:
            // A line goes to the group's first record, then one vertical stroke covers the group's
            // range, and the pen is left at the group's last record.
            stroke.drawTo(x, yAt(s.first));
            if (s.last > s.first) {
                const std::size_t g = static_cast<std::size_t>(s.group) * kChannelSlots + static_cast<std::size_t>(channel);
                // One stroke over the column's whole range covers every stroke between its
                // records; the pen then stands at the last record, where the next line starts.
                const int ya = yOf(plan.mins[g]), yb = yOf(plan.maxs[g]);
                dc.moveTo(x, std::min(ya, yb));
                dc.lineTo(x, std::max(ya, yb));
                dc.moveTo(x, yAt(s.last));
            }
            break;
        }
    }
    // Returning true tells the caller the curve is drawn, so the per-record path is skipped.
    return true;
}

} // namespace vx::viewer
