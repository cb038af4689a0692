// Mouse, cursors, the zoom stack and the scroll bars of the graph window, and the zoomed
// pictures. Every lookup of records by time halves the stretches of records in time order;
// nothing here walks all records.
#include "viewer/engine/ViewProcess.h"
#include "viewer/engine/CurveHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx::viewer {

using drawing::Box;
using drawing::Pen;
using drawing::PenStyle;
using drawing::Surface;

namespace {

// OLE dates count days, so a difference of dates times this constant gives seconds.
constexpr double kSecondsPerDay = 86400.0;
// Bars of a level by its kind: horizontal only, vertical only, both.
constexpr int kBarsHorizontal = 6, kBarsVertical = 2, kBarsBoth = 3;

int limitTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Whole 1e-8 days of a non-negative distance, the fraction cut.
long long hundredMillionths(double days) { return drawing::truncateInto<long long>(days * 1e8); }

} // namespace

// ---------------------------------------------------------------------------------------
// The zoom stack

bool mdlViewProcess::InitZoomStack()
{
    // Clears every level's zoom-kind flags and recreates all kZoomLevels entries. Level 0 takes
    // the plot size, the view range as both its data and its display range, and each channel's
    // scale as both its base and its shown range. The channel count is clamped to 0..kChannelSlots
    // so the loop stays inside the per-channel arrays.
    m_bLevelZoomX.fill(0);
    m_bLevelZoomY.fill(0);
    m_bLevelZoomXY.fill(0);
    m_nLevelBoxHeight.fill(0);
    m_pZoomStack.assign(kZoomLevels, ZoomLevel {});
    m_nZoomLevel = 0;
    ZoomLevel& z = Level(0);
    z.nVirtualWidth = m_nPlotWidth;
    z.nVirtualHeight = m_nPlotHeight;
    z.dDataStart = z.dDispStart = m_dViewStart;
    z.dDataEnd = z.dDispEnd = m_dViewEnd;
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c) {
        z.dBaseMax[c] = z.dTop[c] = ScaleMaxOf(c);
        z.dBaseMin[c] = z.dBottom[c] = ScaleMinOf(c);
    }
    return true;
}

bool mdlViewProcess::PushZoomLevel()
{
    // The stack's last entry has none above it: a zoom there is refused (and not offered).
    if (!HasZoomStack() || m_nZoomLevel >= kZoomLevels - 1)
        return false;
    // The level is raised first, so Level(m_nZoomLevel) below is the new entry. Its factors start
    // at 1 until drawZoomIn computes the real ones from the chosen box.
    ++m_nZoomLevel;
    ZoomLevel& z = Level(m_nZoomLevel);
    z.nVirtualWidth = m_nPlotWidth;
    z.nVirtualHeight = m_nPlotHeight;
    z.dFactorX = z.dFactorY = 1.0;
    const int L = m_nZoomLevel;
    // These flags record which zoom kind made each level. drawZoomIn and DrawZoomOut read the
    // entries of earlier levels to decide which scroll bars to show.
    m_bLevelZoomX[L] = m_nActiveZoomMode == kZoomModeX;
    m_bLevelZoomY[L] = m_nActiveZoomMode == kZoomModeY;
    m_bLevelZoomXY[L] = m_nActiveZoomMode == kZoomModeXY;
    return true;
}

void mdlViewProcess::SetZoomTimeRange(int xFrom, int xTo)
{
    const int L = m_nZoomLevel;
    if (L < 1 || m_nPlotWidth <= 0)
        return;
    // Box columns are turned into times with the parent level's range: level 0's data range, or
    // the display range of any higher level.
    const ZoomLevel& p = Level(L - 1);
    ZoomLevel& z = Level(L);
    const double start = L - 1 == 0 ? p.dDataStart : p.dDispStart;
    const double end = L - 1 == 0 ? p.dDataEnd : p.dDispEnd;
    // A point cursor may have moved level 0's display start back to a record.
    const double from = L - 1 == 0 && p.dDispStart != p.dDataStart ? p.dDispStart : start;
    // Days per pixel over the plot width. For example, a one-day parent range over 500 pixels
    // gives 0.002 days per pixel, and a box edge 100 pixels right of the left margin lands 0.2
    // days after the start.
    const double dpp = (end - from) / m_nPlotWidth;
    z.dDispStart = from + (xFrom - m_nMarginLeft) * dpp;
    z.dDispEnd = from + (xTo - m_nMarginLeft) * dpp;
    z.dDataStart = p.dDataStart;
    z.dDataEnd = p.dDataEnd;
    z.dBaseMax = p.dBaseMax;
    z.dBaseMin = p.dBaseMin;
    // Only an X zoom keeps the parent's value range unchanged. For an XY zoom, OnLButtonUp calls
    // SetZoomValueRange right after this call to set that range.
    if (m_nActiveZoomMode == kZoomModeX) {
        z.dTop = p.dTop;
        z.dBottom = p.dBottom;
    }
}

void mdlViewProcess::SetZoomValueRange(int yFrom, int yTo)
{
    const int L = m_nZoomLevel;
    if (L < 1 || m_nVLineStep <= 0)
        return;
    const ZoomLevel& p = Level(L - 1);
    ZoomLevel& z = Level(L);
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c) {
        const double top = L - 1 == 0 ? p.dBaseMax[c] : p.dTop[c];
        const double bottom = L - 1 == 0 ? p.dBaseMin[c] : p.dBottom[c];
        // The plot height is taken as 10 rows of m_nVLineStep pixels. For example, a range from
        // 100 down to 0 with a 30-pixel step gives 100 / 300, about 0.333 per pixel.
        const double vpp = std::fabs(top - bottom) / (10.0 * m_nVLineStep);
        // On level 0 the top comes from m_dYTop rather than from the stored scale. The row offset
        // is subtracted because pixel rows grow downward while values grow upward.
        const double t0 = L - 1 == 0 ? m_dYTop[c] : p.dTop[c];
        m_dZoomYTop[c] = z.dTop[c] = t0 - (yFrom - m_nMarginTop) * vpp;
        m_dZoomYBottom[c] = z.dBottom[c] = t0 - (yTo - m_nMarginTop) * vpp;
    }
    z.dDataStart = p.dDataStart;
    z.dDataEnd = p.dDataEnd;
    z.dBaseMax = p.dBaseMax;
    z.dBaseMin = p.dBaseMin;
    // A Y zoom keeps the parent's time window. For an XY zoom, SetZoomTimeRange has already set
    // that window and it is left alone here.
    if (m_nActiveZoomMode == kZoomModeY) {
        z.dDispStart = p.dDispStart;
        z.dDispEnd = p.dDispEnd;
    }
}

long long mdlViewProcess::DisplayedSeconds() const
{
    // Without a zoom stack, the seconds shown are those of the whole view range.
    if (!HasZoomStack())
        return drawing::truncateInto<long long>((m_dViewEnd - m_dViewStart) * kSecondsPerDay + 1e-6);
    const ZoomLevel& z = CurrentLevel();
    // An OLE date difference of 13 s may come out a hair below 13; it counts as 13.
    return drawing::truncateInto<long long>((z.dDispEnd - z.dDispStart) * kSecondsPerDay + 1e-6);
}

int mdlViewProcess::GetFullGraphHeight() const
{
    // The height at which every channel's scale span fits at m_nVLineStep pixels per thousandth,
    // plus the margins. ZoomAvailable stops offering a Y zoom once the zoomed height reaches it.
    double M = 0;
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c)
        M = std::max(M, ScaleSpan(ScaleMaxOf(c), ScaleMinOf(c)));
    return drawing::truncateInto<int>(m_nVLineStep * M * 1000.0 + m_nMarginTop + m_nMarginBottom, 0);
}

bool mdlViewProcess::ZoomAvailable(int mode) const
{
    // The stack's last entry takes no further level.
    if (HasZoomStack() && m_nZoomLevel >= kZoomLevels - 1)
        return false;
    const double Fx = HasZoomStack() ? CurrentLevel().dFactorX : 1.0;
    const double Fy = HasZoomStack() ? CurrentLevel().dFactorY : 1.0;
    const long long V0 = HasZoomStack() ? Level(0).nVirtualWidth : m_nPlotWidth;
    const long long M = m_nMarginLeft + m_nMarginRight;
    // The view span in whole seconds. A horizontal zoom is offered while the current zoomed width
    // stays below one level-0 width per second plus the margins. For example, a 60 s view with a
    // 500-pixel level 0 allows widths up to 30000 + M.
    const double S = std::round((m_dViewEnd - m_dViewStart) * kSecondsPerDay);
    // Widths in 64 bits: a long file's seconds times the plot width passes 2^32.
    const double width = std::trunc(m_nPlotWidth * Fx) + static_cast<double>(M);
    const double height = std::trunc(m_nPlotHeight * Fy) + static_cast<double>(M);
    const bool horizontal = width < static_cast<double>(M) + (S > 0 ? S : 0) * static_cast<double>(V0)
                            && width < 268435455.0;
    const bool vertical = height < static_cast<double>(GetFullGraphHeight());
    // Time zooms also need more than 12 displayed seconds, the same threshold below which
    // snapCursor puts cursors on column lines.
    const bool span = DisplayedSeconds() > 12;
    switch (mode) {
    case kZoomModeX: return horizontal && span;
    case kZoomModeY: return vertical;
    // An XY zoom must meet both the horizontal and the vertical test, and its height must also
    // stay under the same bound as the width.
    case kZoomModeXY: return horizontal && vertical && height < 268435455.0 && span;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Mouse

namespace {

// Maps a zoom mode to its enable flag. Any other mode counts as disabled.
bool zoomFlagOf(const mdlViewProcess& g, int mode)
{
    switch (mode) {
    case kZoomModeX: return g.m_bZoomX;
    case kZoomModeY: return g.m_bZoomY;
    case kZoomModeXY: return g.m_bZoomXY;
    default: return false;
    }
}

} // namespace

// Only one axis is corrected. A point left or right of the plot has its x moved to that edge and
// keeps its y, and y is limited to the plot only when x already lies inside.
static Point clampDownPoint(const mdlViewProcess& g, Point p)
{
    const int L = g.m_nMarginLeft, T = g.m_nMarginTop, R = L + g.m_nPlotWidth, B = T + g.m_nPlotHeight;
    if (p.x < L)
        p.x = L;
    else if (p.x > R)
        p.x = R;
    else
        p.y = limitTo(p.y, T, B);
    return p;
}

mdlViewProcess::MouseResult mdlViewProcess::OnLButtonDown(Point pt)
{
    // The zoom branch runs only outside the interval and point views, so at most one of the three
    // actions starts on a press.
    MouseResult r;
    const Point p = clampDownPoint(*this, pt);
    const int L = m_nMarginLeft, R = L + m_nPlotWidth;
    if (!m_bIntervalView && !m_bPointView) {
        m_nActiveZoomMode = m_nZoomBoxMode;
        const int mode = m_nActiveZoomMode;
        // A zoom mode whose enable flag is off ignores the press entirely.
        if ((mode == kZoomModeX || mode == kZoomModeY || mode == kZoomModeXY) && !zoomFlagOf(*this, mode))
            return r;
        if (mode == kZoomModeX || mode == kZoomModeY || mode == kZoomModeXY)
            m_rcZoomBox = { p.x, p.y, p.x, p.y };
        m_nTrackState = 0;
        m_bBoxShown = false;
    }
    if (m_bIntervalView) {
        // Cursors already drawn are erased only when a second cursor exists. Both cursors are then
        // reset, and the first is put at the press column limited to the plot.
        if (m_nCursorX2 != 0)
            EraseIntervalCursors();
        m_nCursorX1 = m_nCursorX2 = -2;
        m_bIntervalSet = false;
        m_ptDragStart = m_ptDragLast = p;
        m_nCursorX1 = limitTo(p.x, L, R);
        m_bDragLineShown = false;
        // The erased cursors leave the screen only on the next repaint, so one is requested.
        r.repaint = true; // the erased cursors leave the screen
    }
    if (m_bPointView) {
        // Pressing in the point view drops the old point; SnapPointCursor places it again on
        // release.
        m_nCursorX1 = m_nCursorX2 = 0;
        m_bPointSet = false;
        m_ptDragStart = m_ptDragLast = p;
        m_nCursorX1 = limitTo(p.x, L, R);
    }
    return r;
}

mdlViewProcess::MouseResult mdlViewProcess::OnMouseMove(Point pt, bool leftHeld)
{
    MouseResult r;
    const Point p = clampDownPoint(*this, pt);
    if (!m_bIntervalView && !m_bPointView) {
        if (!zoomFlagOf(*this, m_nActiveZoomMode))
            return r;
        // The box follows the pointer only while the button is held and once the pointer has moved
        // more than one pixel from the press corner on either axis.
        if (leftHeld && (std::abs(p.x - m_rcZoomBox.left) > 1 || std::abs(p.y - m_rcZoomBox.top) > 1)) {
            DrawZoomBox(p.x, p.y);
            r.repaint = true;
        }
    } else if (m_bIntervalView && leftHeld) {
        DragIntervalCursor(p.x, p.y);
        r.repaint = true;
    }
    return r;
}

void mdlViewProcess::DrawZoomBox(int x, int y)
{
    Rect& b = m_rcZoomBox;
    // A move under two pixels on both axes leaves the box as it is, so a plain click never shows a
    // box.
    if (std::abs(x - b.left) < 2 && std::abs(y - b.top) < 2)
        return;
    const int L = m_nMarginLeft, T = m_nMarginTop, R = L + m_nPlotWidth, B = T + m_nPlotHeight;
    // Only the axes the mode zooms are limited to the plot. An XY box also pulls its anchor corner
    // inside, and an unknown mode changes nothing.
    switch (m_nActiveZoomMode) {
    case kZoomModeY:
        y = limitTo(y, T, B);
        break;
    case kZoomModeXY:
        b.left = limitTo(b.left, L, R);
        b.top = limitTo(b.top, T, B);
        x = limitTo(x, L, R);
        y = limitTo(y, T, B);
        break;
    case kZoomModeX:
        x = limitTo(x, L, R);
        break;
    default:
        return;
    }
    b.right = x;
    b.bottom = y;
    // The box on screen is drawn from this state by the next paint.
    m_bBoxShown = true;
}

void mdlViewProcess::DragIntervalCursor(int x, int y)
{
    const int L = m_nMarginLeft, T = m_nMarginTop, R = L + m_nPlotWidth, B = T + m_nPlotHeight;
    const Point& s = m_ptDragStart;
    // The cursor column is limited to the plot and the drag line shown only when the drag began
    // inside the plot. Otherwise the raw point is stored and no line appears.
    if (s.x >= L && s.x <= R && s.y >= T && s.y <= B) {
        x = limitTo(x, L, R);
        m_bDragLineShown = true;
    }
    m_ptDragLast = { x, y };
}

void mdlViewProcess::EraseIntervalCursors()
{
    m_bDragLineShown = false;
    m_bIntervalSet = false;
}

mdlViewProcess::MouseResult mdlViewProcess::OnLButtonUp(Point pt)
{
    MouseResult r;
    const int L = m_nMarginLeft, R = L + m_nPlotWidth;
    int x = pt.x;
    // The release column is limited to the plot. The right test uses the client width minus the
    // right margin, but the column is set to the plot's right edge.
    if (x < L)
        x = L;
    else if (x > m_rcClient.right - m_nMarginRight)
        x = R;
    if (!m_bIntervalView && !m_bPointView) {
        const int mode = m_nActiveZoomMode;
        if (!zoomFlagOf(*this, mode)) {
            if (mode != kZoomModeX && mode != kZoomModeY && mode != kZoomModeXY)
                m_nDrawRequest = kDrawFull;
            return r;
        }
        const Rect b = m_rcZoomBox;
        int bw = 0, bh = 0;
        int limW = 0, limH = 0;
        // A Y zoom measures only the box height and takes the full plot width, and an X zoom does
        // the reverse. The limits reject a box larger than the window or plot.
        if (mode == kZoomModeY) {
            bw = m_rcClient.right - m_nMarginRight - L;
            bh = std::abs(b.top - b.bottom);
            limW = m_rcClient.right;
            limH = m_rcClient.bottom;
        } else if (mode == kZoomModeXY) {
            bw = std::abs(b.left - b.right);
            bh = std::abs(b.top - b.bottom);
            limW = m_rcClient.right;
            limH = m_rcClient.bottom;
        } else {
            bw = std::abs(b.left - b.right);
            bh = m_rcClient.bottom - m_nMarginBottom - m_nMarginTop;
            limW = L + m_nPlotWidth;
            limH = m_nMarginTop + m_nPlotHeight;
        }
        m_bBoxShown = false;
        if (bw == 0 || bh == 0 || bw > limW || bh > limH || !PushZoomLevel()) {
            // A click without a drag: nothing is zoomed and nothing repainted.
            m_rcZoomBox = {};
            return r;
        }
        // The box height is kept per level; drawZoomIn divides the plot height by it to get the Y
        // factor.
        m_nLevelBoxHeight[m_nZoomLevel] = std::abs(b.top - b.bottom);
        const int x1 = std::min(b.left, b.right), x2 = std::max(b.left, b.right);
        const int y1 = std::min(b.top, b.bottom), y2 = std::max(b.top, b.bottom);
        // Time is set before value. SetZoomValueRange keeps the parent's window only in Y mode, so
        // for XY it leaves the window SetZoomTimeRange just wrote.
        if (mode == kZoomModeXY) {
            SetZoomTimeRange(x1, x2);
            SetZoomValueRange(y1, y2);
            m_nDrawRequest = kDrawZoomXY;
        } else if (mode == kZoomModeX) {
            SetZoomTimeRange(x1, x2);
            m_nDrawRequest = kDrawZoomX;
        } else {
            SetZoomValueRange(y1, y2);
            m_nDrawRequest = kDrawZoomY;
        }
        r.repaint = true;
        return r;
    }
    if (m_bIntervalView) {
        m_nCursorX2 = limitTo(x, L, R);
        m_bIntervalSet = true;
        m_bDragLineShown = false;
        // After release, the cursors are moved onto the nearest records. showInterval and
        // showPoint tell the caller which readout to show.
        SnapIntervalCursors();
        r.repaint = true;
        r.showInterval = true;
    } else if (m_bPointView) {
        m_nCursorX1 = limitTo(x, L, R);
        m_bPointSet = true;
        SnapPointCursor();
        r.repaint = true;
        r.showPoint = true;
    }
    return r;
}

mdlViewProcess::Overlay mdlViewProcess::GetOverlay() const
{
    Overlay o;
    const int L = m_nMarginLeft, T = m_nMarginTop, R = L + m_nPlotWidth, B = T + m_nPlotHeight;
    // The box is normalized to left <= right and top <= bottom, and it is widened to the full plot
    // height or width for one-axis zooms. An empty box is not returned.
    if (m_bBoxShown && !m_bIntervalView && !m_bPointView) {
        const Rect& b = m_rcZoomBox;
        Rect box;
        switch (m_nActiveZoomMode) {
        case kZoomModeY: box = { L, b.top, R, b.bottom }; break;
        case kZoomModeXY: box = b; break;
        case kZoomModeX: box = { b.left, T, b.right, B }; break;
        default: break;
        }
        if (box.left > box.right)
            std::swap(box.left, box.right);
        if (box.top > box.bottom)
            std::swap(box.top, box.bottom);
        if (box.right > box.left && box.bottom > box.top)
            o.invertedBox = box;
    }
    // A single unsigned comparison tests L <= x <= R, because x below L wraps to a huge value. For
    // example, with L 50 and R 550, x = 40 gives a value far above 500.
    const auto inside = [&](int x) { return static_cast<unsigned>(x - L) <= static_cast<unsigned>(R - L); };
    if (m_bIntervalView) {
        constexpr drawing::Color cyan { 0, 255, 255 };
        // Once an interval is set, both cursors are drawn. While dragging, only the first cursor
        // is drawn, plus the XOR line at the pointer.
        if (m_bIntervalSet) {
            for (int x : { m_nCursorX1, m_nCursorX2 })
                if (inside(x))
                    o.cursors.push_back({ x, cyan, T + 2, B - 2 });
        } else if (m_bDragLineShown) {
            if (inside(m_nCursorX1))
                o.cursors.push_back({ m_nCursorX1, cyan, T + 2, B - 2 });
            o.xorLineX = m_ptDragLast.x;
        }
    }
    if (m_bPointView && m_bPointSet && inside(m_nCursorX1))
        o.cursors.push_back({ m_nCursorX1, drawing::Color { 255, 0, 0 }, T + 2, B - 2 });
    return o;
}

// ---------------------------------------------------------------------------------------
// Cursors

std::vector<std::size_t> mdlViewProcess::StepBacks() const
{
    // Indices where a record's time is earlier than the one before, each starting a new stretch in
    // time order. For times 1,2,3,1,2 the result is {3}. The summary's list is used when it covers
    // every record and moreStepBacks() is false; otherwise all pairs are scanned.
    const std::size_t n = m_records.size();
    if (m_summary.size() == n && !m_summary.moreStepBacks())
        return m_summary.stepBacks();
    std::vector<std::size_t> steps;
    for (std::size_t i = 1; i < n; ++i)
        if (m_records.time(i) < m_records.time(i - 1))
            steps.push_back(i);
    return steps;
}

std::optional<std::size_t> mdlViewProcess::FindNearestRecord(double t) const
{
    const std::size_t n = m_records.size();
    // One record gives no pair to bracket a time, so nothing is found.
    if (n < 2)
        return std::nullopt;
    auto time = [&](std::size_t i) { return m_records.time(i); };
    // Stretches of records in time order; a pair across a step back never brackets a time.
    const std::vector<std::size_t> steps = StepBacks();
    std::size_t a = 0;
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        const std::size_t b = k < steps.size() ? steps[k] : n; // the stretch is a .. b - 1
        // A stretch is searched only when t lies between its first and last time, and the first
        // such stretch wins.
        if (b - a >= 2 && time(a) <= t && t <= time(b - 1)) {
            // The first i with t <= time(i + 1); then time(i) <= t holds.
            const std::size_t j = firstWhere(a + 1, b, [&](std::size_t i) { return time(i) >= t; });
            const std::size_t i = j - 1;
            // Both distances are compared in whole 1e-8 days, and a tie goes to the later record
            // j. For example, t exactly midway between two records gives equal counts and returns
            // j.
            const long long before = hundredMillionths(t - time(i));
            const long long after = hundredMillionths(time(j) - t);
            return before < after ? i : j;
        }
        a = b;
    }
    return std::nullopt;
}

double mdlViewProcess::CursorTime(int x) const
{
    // This reverses SetZoomTimeRange's mapping. Level 0 uses its data range and higher levels
    // their display range; without a stack or plot width, the view start is returned.
    if (!HasZoomStack() || m_nPlotWidth <= 0)
        return m_dViewStart;
    const ZoomLevel& z = CurrentLevel();
    const double start = m_nZoomLevel == 0 ? z.dDataStart : z.dDispStart;
    const double span = m_nZoomLevel == 0 ? z.dDataEnd - z.dDataStart : z.dDispEnd - z.dDispStart;
    return start + (x - m_nMarginLeft) * (span / m_nPlotWidth);
}

namespace {

// Moves one cursor onto its record (or onto a column line for short windows).
void snapCursor(mdlViewProcess& g, int& cursor, bool pointView)
{
    if (!g.HasZoomStack() || g.m_nPlotWidth <= 0)
        return;
    const std::optional<std::size_t> found = g.FindNearestRecord(g.CursorTime(cursor));
    if (!found)
        return;
    ZoomLevel& z = g.Level(g.m_nZoomLevel);
    const int L = g.m_nMarginLeft, Wp = g.m_nPlotWidth, w = g.m_nHLineStep;
    const double span = g.m_nZoomLevel == 0 ? z.dDataEnd - z.dDataStart : z.dDispEnd - z.dDispStart;
    const double dpp = span / Wp;
    const double t = g.m_records.time(*found);
    const double t0 = g.CursorTime(cursor);
    const bool earlier = t <= t0;
    // In the point view, a record at or before the cursor that also lies at or before the display
    // start moves the window back to begin at that record, with the cursor on the left edge.
    if (pointView && earlier && z.dDispStart >= t) {
        // The window is moved back to show the record under the cursor.
        z.dDispStart = t;
        cursor = L;
    } else {
        // A display start of exactly 0 is taken as unset and replaced by the data start.
        const double base = z.dDispStart == 0 ? z.dDataStart : z.dDispStart;
        cursor = L + drawing::toCoordinate(dpp != 0 ? (t - base) / dpp : 0);
    }
    // For windows of 12 s or less, the cursor is rounded to the nearest column line, m_nHLineStep
    // pixels apart. With w 40 and offset 57, n is 1 and rem 17, so the cursor goes to L + 40. An
    // offset of -10 uses floor division: n is -1 and rem 30, giving L.
    if (g.DisplayedSeconds() <= 12 && w > 0) {
        const int off = cursor - L;
        const int n = off >= 0 ? off / w : -((-off + w - 1) / w);
        const int rem = off - n * w;
        cursor = rem >= w / 2 ? L + w * (n + 1) : L + w * n;
        // The rounded column is pulled back into the plot only when the record lies at or past the
        // display end.
        if (t >= z.dDispStart && t >= z.dDispEnd)
            cursor = limitTo(cursor, L, L + Wp);
    }
}

} // namespace

void mdlViewProcess::SnapPointCursor() { snapCursor(*this, m_nCursorX1, true); }

void mdlViewProcess::SnapIntervalCursors()
{
    snapCursor(*this, m_nCursorX1, false);
    snapCursor(*this, m_nCursorX2, false);
}

std::size_t mdlViewProcess::GetCursorRecord() const
{
    // When no record is found, record 0 is returned, which cannot be told apart from a real first
    // record.
    return FindNearestRecord(CursorTime(m_nCursorX1)).value_or(0);
}

std::array<std::size_t, 2> mdlViewProcess::GetCursorRecords() const
{
    return { FindNearestRecord(CursorTime(m_nCursorX1)).value_or(0),
             FindNearestRecord(CursorTime(m_nCursorX2)).value_or(0) };
}

// ---------------------------------------------------------------------------------------
// Scroll-bar messages

namespace {

bool scrollBar(mdlViewProcess& g, int bar, int code, int step)
{
    // Without scroll bars every message is ignored.
    if (!g.m_pScrollBars)
        return false;
    ScrollInfo s = g.m_pScrollBars->GetScrollInfo(bar);
    switch (code) {
    // m_nScrollAction tells ApplyHScroll and ApplyVScroll whether a line or a page moved, and a
    // line moves by the given pixel step.
    case kScrollLineBack: s.pos -= step; g.m_nScrollAction = 1; break;
    case kScrollLineForward: s.pos += step; g.m_nScrollAction = 2; break;
    case kScrollPageBack: s.pos -= s.page; g.m_nScrollAction = 3; break;
    case kScrollPageForward: s.pos += s.page; g.m_nScrollAction = 4; break;
    case kScrollThumbTrack:
        // Dragging the thumb moves nothing.
        g.m_nScrollAction = 5;
        return false;
    default: break;
    }
    // Track state 1 makes the next zoom redraw apply the bar movement instead of resetting the
    // bars. Unknown codes also reach this point and write the bar back unchanged.
    g.m_nTrackState = 1;
    g.m_pScrollBars->SetScrollInfo(bar, s);
    return true;
}

} // namespace

// A line on each bar is one grid step: m_nHLineStep horizontally, m_nVLineStep vertically.
bool mdlViewProcess::OnHScroll(int code) { return scrollBar(*this, kHorizontalBar, code, m_nHLineStep); }
bool mdlViewProcess::OnVScroll(int code) { return scrollBar(*this, kVerticalBar, code, m_nVLineStep); }

// ---------------------------------------------------------------------------------------
// Zoomed redraws

void mdlViewProcess::ApplyHScroll()
{
    ZoomLevel& z = Level(m_nZoomLevel);
    // d is last minus current position, so a positive d means the bar moved back. A full line or
    // page step moves the window by a twelfth of its span or by all of it. A smaller nonzero d
    // means the bar stopped at an end, so the window is pinned to the data start or end. For
    // example, a 40-pixel line back that moves the bar only 20 gives d = 20 and a window at the
    // start.
    const int d = z.nHScrollLast - z.nHScrollPos;
    const int Wp = m_nPlotWidth, w = m_nHLineStep;
    const double span = z.dDispEnd - z.dDispStart;
    z.dTimeStep = span;
    const int a = m_nScrollAction;
    const int step = a == 3 || a == 4 ? Wp : a == 1 || a == 2 ? w : 0;
    const double move = a == 3 || a == 4 ? span : span / 12;
    if (step > 0 && d != 0) {
        if (d == step) {
            z.dDispStart -= move;
            z.dDispEnd -= move;
        } else if (d == -step) {
            z.dDispStart += move;
            z.dDispEnd += move;
        } else if (d >= 1 && d <= step - 1) {
            z.dDispStart = z.dDataStart;
            z.dDispEnd = z.dDispStart + span;
        } else if (d <= -1 && d >= -(step - 1)) {
            z.dDispEnd = z.dDataEnd;
            z.dDispStart = z.dDispEnd - span;
        }
    }
    // Storing the position makes the next call see only new movement.
    z.nHScrollLast = z.nHScrollPos;
}

void mdlViewProcess::ApplyVScroll()
{
    ZoomLevel& z = Level(m_nZoomLevel);
    // This works like ApplyHScroll but per channel, moving by a tenth of the shown range for a
    // line. Moving back raises both bounds, and a partial step pins the range to the scale's
    // maximum or minimum.
    const int d = z.nVScrollLast - z.nVScrollPos;
    const int Hp = m_nPlotHeight, h = m_nVLineStep;
    const int a = m_nScrollAction;
    const int step = a == 3 || a == 4 ? Hp : a == 1 || a == 2 ? h : 0;
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count && step > 0 && d != 0; ++c) {
        const double span = z.dTop[c] - z.dBottom[c];
        z.dValueStep[c] = span;
        const double move = a == 3 || a == 4 ? span : span / 10;
        if (d == step) {
            z.dTop[c] += move;
            z.dBottom[c] += move;
        } else if (d == -step) {
            z.dTop[c] -= move;
            z.dBottom[c] -= move;
        } else if (d >= 1 && d <= step - 1) {
            z.dTop[c] = ScaleMaxOf(c);
            z.dBottom[c] = z.dTop[c] - span;
        } else if (d <= -1 && d >= -(step - 1)) {
            z.dBottom[c] = ScaleMinOf(c);
            z.dTop[c] = z.dBottom[c] + span;
        }
    }
    z.nVScrollLast = z.nVScrollPos;
}

int mdlViewProcess::GetZoomHScrollPos() const
{
    const ZoomLevel& z = CurrentLevel();
    const double data = z.dDataEnd - z.dDataStart;
    if (data == 0)
        return 0;
    // The display start's share of the data range, scaled to the virtual width of m_nXDivisions
    // grid steps times the X factor. With 10 divisions, a 50-pixel step, factor 4 and a start a
    // quarter of the way in, the result is 500.
    return drawing::toCoordinate(m_nXDivisions * z.dFactorX * m_nHLineStep * (z.dDispStart - z.dDataStart) / data);
}

int mdlViewProcess::GetZoomVScrollPos(int channel) const
{
    const ZoomLevel& z = CurrentLevel();
    char T[64];
    // The bar position is the pixel row whose value, printed with two decimals, matches the
    // current top printed the same way. Comparing text stops rounding noise from preventing a
    // match.
    std::snprintf(T, sizeof T, "%0.2f", z.dTop[channel]);
    const double max = ScaleMaxOf(channel), min = ScaleMinOf(channel);
    const int g = z.nVirtualHeight - m_nMarginBottom - m_nMarginTop;
    if (g <= 0)
        return 0;
    // Value per pixel row over the virtual graph height, using |max| + |min| as the full scale.
    const double p = (std::fabs(max) + std::fabs(min)) / g;
    if (!(p > 0))
        return 0;
    double o = std::fabs(max) - ScaleNumber(T);
    // A scale at or beyond the ends of a double makes this estimate infinite or not a
    // number: it is held at an end of the range, and the search below then gives 0.
    long long i = drawing::truncateInto<long long>(o / p);
    const double t = min < max ? max : min;
    const std::size_t len = std::strlen(T);
    // The displayed top is found within a few rows of its estimate; a scale whose rows never
    // match (a negative maximum) is given up after a bounded search, not the whole height.
    for (int tries = 0; i <= g && tries < 1000; ++tries) {
        char row[64];
        std::snprintf(row, sizeof row, "%0.2f", t - o);
        // Only as many characters as the top's own text are compared.
        if (std::strncmp(row, T, len) == 0)
            return static_cast<int>(std::max(i, 0LL));
        o += p;
        ++i;
    }
    return 0;
}

namespace {

void setBar(mdlViewProcess& g, int bar, bool shown, int max, int page, int pos)
{
    if (!g.m_pScrollBars)
        return;
    // A hidden bar is written as an all-zero ScrollInfo.
    g.m_pScrollBars->SetScrollInfo(bar, shown ? ScrollInfo { max, page, pos } : ScrollInfo {});
}

int barPos(const mdlViewProcess& g, int bar) { return g.m_pScrollBars ? g.m_pScrollBars->GetScrollInfo(bar).pos : 0; }

// The common steps of the three zoom-in redraws for the level just drawn.
void drawZoomIn(mdlViewProcess& g, int kind)
{
    const int L = g.m_nZoomLevel;
    if (L < 1)
        return;
    // Runs on the level just pushed, with level L - 1 as its parent.
    ZoomLevel& z = g.Level(L);
    const ZoomLevel& p = g.Level(L - 1);
    const int Wp = g.m_nPlotWidth, Hp = g.m_nPlotHeight;
    const int bh = g.m_nLevelBoxHeight[L];
    // fx is the data span over the display span; for example, one day of data showing 0.25 days
    // gives 4. fy is the plot height over the box height times the parent's factor, so a 400-pixel
    // plot and a 100-pixel box at factor 1 give 4. A zero display span makes fx infinite, and the
    // parent's factor is kept instead.
    const double fx = std::fabs(z.dDataEnd - z.dDataStart) / std::fabs(z.dDispEnd - z.dDispStart);
    const double fy = bh > 0 ? Hp * p.dFactorY / bh : p.dFactorY;
    z.dFactorX = kind == kZoomModeY ? p.dFactorX : fx;
    z.dFactorY = kind == kZoomModeX ? p.dFactorY : fy;
    if (!std::isfinite(z.dFactorX))
        z.dFactorX = p.dFactorX;
    g.m_dZoomFactorX = z.dFactorX;
    g.m_dZoomFactorY = z.dFactorY;
    z.nVirtualWidth = kind == kZoomModeY ? p.nVirtualWidth : drawing::toCoordinate(Wp * z.dFactorX);
    z.nVirtualHeight = drawing::toCoordinate(Hp * z.dFactorY);
    // Track state 0 means a fresh zoom: the bars are rebuilt from the new level. Otherwise a
    // scroll bar moved, and its new position is applied to the level's window.
    if (g.m_nTrackState == 0) {
        // A one-axis zoom keeps the other bar only when level L - 1 or level 1 was zoomed on that
        // axis, by either a one-axis or an XY zoom.
        const auto earlier = [&](const std::array<int, kZoomLevels>& a, const std::array<int, kZoomLevels>& b) {
            return a[L - 1] || b[L - 1] || a[1] || b[1];
        };
        bool h = true, v = true;
        if (kind == kZoomModeX)
            v = earlier(g.m_bLevelZoomY, g.m_bLevelZoomXY);
        else if (kind == kZoomModeY)
            h = earlier(g.m_bLevelZoomX, g.m_bLevelZoomXY);
        const int hPos = h ? g.GetZoomHScrollPos() : 0;
        const int vPos = v ? g.GetZoomVScrollPos(0) : 0;
        setBar(g, kVerticalBar, v, z.nVirtualHeight, Hp, vPos);
        setBar(g, kHorizontalBar, h, kind == kZoomModeY ? p.nVirtualWidth : z.nVirtualWidth, Wp, hPos);
        // The bar kind is stored so DrawZoomOut can restore the same bars for this level.
        g.m_nLevelZoomKind[L] = h && v ? kBarsBoth : h ? kBarsHorizontal : kBarsVertical;
        g.m_nHScrollHeight = h ? kScrollStrip : 0;
        g.m_nVScrollWidth = v ? kScrollStrip : 0;
        // Setting the last position equal to the current one means a later ApplyHScroll or
        // ApplyVScroll starts from no movement.
        z.nHScrollPos = z.nHScrollLast = barPos(g, kHorizontalBar);
        z.nVScrollPos = z.nVScrollLast = barPos(g, kVerticalBar);
    } else {
        z.nHScrollPos = barPos(g, kHorizontalBar);
        z.nVScrollPos = barPos(g, kVerticalBar);
        g.ApplyHScroll();
        g.ApplyVScroll();
    }
}

void drawLevelPicture(mdlViewProcess& g, Surface& dc)
{
    // The grid, then visible curves, then every channel's axis, then time labels. Hidden channels
    // still get their axes.
    g.DrawGrid(dc);
    const int count = std::clamp(g.m_nChannelCount, 0, kChannelSlots);
    for (int c = 0; c < count; ++c)
        if (g.m_bChannelVisible[c])
            g.DrawChannelCurve(dc, c);
    for (int c = 0; c < count; ++c)
        g.DrawZoomChannelAxis(dc, c);
    g.DrawZoomTimeLabels(dc);
}

} // namespace

void mdlViewProcess::DrawZoomX(Surface& dc)
{
    drawZoomIn(*this, kZoomModeX);
    drawLevelPicture(*this, dc);
}

void mdlViewProcess::DrawZoomY(Surface& dc)
{
    drawZoomIn(*this, kZoomModeY);
    drawLevelPicture(*this, dc);
}

void mdlViewProcess::DrawZoomXY(Surface& dc)
{
    drawZoomIn(*this, kZoomModeXY);
    drawLevelPicture(*this, dc);
}

void mdlViewProcess::DrawZoomOut(Surface& dc)
{
    // Level 0 has no zoomed picture to restore.
    const int L = m_nZoomLevel;
    if (L < 1)
        return;
    ZoomLevel& z = Level(L);
    const int Wp = m_nPlotWidth, Hp = m_nPlotHeight;
    const int vw = drawing::toCoordinate(Wp * z.dFactorX), vh = drawing::toCoordinate(Hp * z.dFactorY);
    if (m_nTrackState == 0) {
        // With track state 0, the bars recorded for this level by drawZoomIn are set again. A
        // level with no recorded kind leaves the bars as they are.
        const int kind = m_nLevelZoomKind[L];
        if (kind == kBarsHorizontal || kind == kBarsVertical || kind == kBarsBoth) {
            const bool h = kind != kBarsVertical, v = kind != kBarsHorizontal;
            setBar(*this, kVerticalBar, v, vh, Hp, z.nVScrollPos);
            setBar(*this, kHorizontalBar, h, vw, Wp, z.nHScrollPos);
            m_nHScrollHeight = h ? kScrollStrip : 0;
            m_nVScrollWidth = v ? kScrollStrip : 0;
        }
    } else {
        z.nHScrollPos = barPos(*this, kHorizontalBar);
        z.nVScrollPos = barPos(*this, kVerticalBar);
        // While scrolling, the bars follow the zoom kinds of level 1 or level L - 1, tested in the
        // order X, Y, XY, and the bar movement is then applied to the window.
        const auto either = [&](const std::array<int, kZoomLevels>& a) { return a[1] || a[L - 1]; };
        if (either(m_bLevelZoomX)) {
            setBar(*this, kVerticalBar, false, 0, 0, 0);
            setBar(*this, kHorizontalBar, true, vw, Wp, z.nHScrollPos);
            m_nHScrollHeight = kScrollStrip;
            m_nVScrollWidth = 0;
            ApplyHScroll();
        } else if (either(m_bLevelZoomY)) {
            setBar(*this, kVerticalBar, true, vh, Hp, z.nVScrollPos);
            setBar(*this, kHorizontalBar, false, 0, 0, 0);
            m_nHScrollHeight = 0;
            m_nVScrollWidth = kScrollStrip;
            ApplyVScroll();
        } else if (either(m_bLevelZoomXY)) {
            setBar(*this, kVerticalBar, true, vh, Hp, z.nVScrollPos);
            setBar(*this, kHorizontalBar, true, vw, Wp, z.nHScrollPos);
            m_nHScrollHeight = m_nVScrollWidth = kScrollStrip;
            ApplyHScroll();
            ApplyVScroll();
        }
    }
    drawLevelPicture(*this, dc);
}

void mdlViewProcess::DrawChannelCurve(Surface& dc, int channel)
{
    const Pen old = dc.pen();
    dc.setPen(ChannelPen(channel));
    const ZoomLevel& z = CurrentLevel();
    const double max = z.dTop[channel], min = z.dBottom[channel];
    double span = 0;
    // The distance between the shown bounds, taken case by case by sign.
    if (max >= 0 && min >= 0)
        span = max - min;
    else if (max >= 0)
        span = max + std::fabs(min);
    else if (min >= 0)
        span = std::fabs(max) + min;
    else
        span = min - max;
    // Pixels per value unit: m_nYDivisions rows of m_nVLineStep pixels over that span. For
    // example, 30 * 10 = 300 pixels over a span of 150 gives 2. A zero span makes f infinite and
    // skips the curve.
    const double f = std::fabs(static_cast<double>(static_cast<unsigned>(m_nVLineStep * m_nYDivisions)) / span);
    if (channel <= 11 && std::isfinite(f) && f != 0.0)
        PlotZoomCurve(dc, channel, { m_nMarginLeft, m_nMarginTop }, f, m_pens[channel].type);
    // After the last visible channel the bands above, left and right of the plot are
    // cleared of what the curves drew there.
    const int count = std::clamp(m_nChannelCount, 0, kChannelSlots);
    int visible = 0, last = -1;
    for (int c = 0; c < count; ++c)
        if (m_bChannelVisible[c]) {
            ++visible;
            last = c;
        }
    // The bands are cleared when this is the last channel slot, when the count of visible channels
    // equals channel + 1, or when this is the last visible channel.
    if (count == channel + 1 || visible == channel + 1 || last == channel) {
        const int x0 = m_nMarginLeft, y0 = m_nMarginTop, R = m_rcClient.right, B = m_rcClient.bottom;
        dc.fillRect(Box { 0, 0, R, y0 }, drawing::kWhite);
        dc.fillRect(Box { 0, 0, x0, B }, drawing::kWhite);
        dc.fillRect(Box { x0 + 1 + m_nHLineStep * m_nXDivisions, 0, R, B }, drawing::kWhite);
    }
    dc.setPen(old);
}

void mdlViewProcess::PlotZoomCurve(Surface& dc, int channel, Point origin, double f, int type)
{
    const std::size_t n = m_records.size();
    const int W = m_nPlotWidth;
    // Only curve types 0 to 2 are drawn.
    if (n == 0 || W <= 0 || type < 0 || type > 2 || !HasZoomStack())
        return;
    const ZoomLevel& z = CurrentLevel();
    const double top = std::max(z.dTop[channel], z.dBottom[channel]);
    const double S = z.dDispStart, E = z.dDispEnd;
    // delta is the time per pixel column; an empty or reversed window draws nothing.
    const double delta = (E - S) / W;
    if (!(delta > 0))
        return;
    const int x0 = origin.x, y0 = origin.y;
    auto yOf = [&](double v) { return PlotY(y0, top, f, v); };
    const Pen pen = dc.pen();
    // The cached column plan is used only for types other than 1, drawn with a one-pixel solid
    // pen, and when the summary covers every record. Otherwise walkCurve traces the records
    // directly.
    const bool byColumns = type != 1 && pen.width == 1 && pen.style == PenStyle::Solid && m_summary.size() == n;
    CurveStroke stroke { dc, type, x0 };

    if (byColumns) {
        drawCurvePlan(stroke, ZoomCurvePlanNow(x0), m_records, channel, yOf);
        return;
    }

    walkCurve(stroke, m_records, StepBacks(), channel, S, E, WindowColumns { S, delta, W, x0 }, 3, yOf);
}

const CurvePlan& mdlViewProcess::ZoomCurvePlanNow(int x0)
{
    const ZoomLevel& z = CurrentLevel();
    const double S = z.dDispStart, E = z.dDispEnd;
    const int W = m_nPlotWidth;
    // The plan cached in m_zoomPlan for the current display window; zero columns give a delta of
    // 0, which leaves the plan empty.
    return CurvePlanNow(m_zoomPlan, S, E, W > 0 ? (E - S) / W : 0.0, W, x0);
}

const CurvePlan& mdlViewProcess::CurvePlanNow(CurvePlan& plan, double S, double E, double delta, int W, int x0)
{
    const std::size_t n = m_records.size();
    // The plan is reused while its window, columns, origin, record count and summary generation
    // are unchanged. Any change rebuilds it from scratch.
    if (plan.start == S && plan.end == E && plan.delta == delta && plan.columns == W && plan.x0 == x0
        && plan.records == n && plan.generation == m_summary.generation())
        return plan;
    plan.steps.clear();
    plan.mins.clear();
    plan.maxs.clear();
    plan.start = S;
    plan.end = E;
    plan.delta = delta;
    plan.columns = W;
    plan.x0 = x0;
    plan.records = n;
    plan.generation = m_summary.generation();
    if (n == 0 || W <= 0 || !(delta > 0))
        return plan;
    auto time = [&](std::size_t r) { return m_records.time(r); };
    const WindowColumns w { S, delta, W, x0 };
    using Step = CurvePlan::Step;
    forEachStretchInWindow(m_records, StepBacks(), S, E, [&](std::size_t runStart, std::size_t b, std::size_t i0, std::size_t i1) {
        std::size_t r = i0;
        // A stretch that begins before the window starts with a move to the record just outside,
        // placed by outsideX, so the line enters from the edge. Otherwise it starts at its first
        // inside record, which is consumed by the move.
        if (i0 > runStart) {
            plan.steps.push_back({ CurvePlan::Move, w.outsideX(time(i0 - 1)), i0 - 1, i0 - 1, 0 });
        } else {
            plan.steps.push_back({ CurvePlan::Move, x0 + w.columnOf(time(i0)), i0, i0, 0 });
            ++r;
        }
        // More than four records per column on average switches to one step per column.
        if (i1 > r && i1 - r > static_cast<std::size_t>(4 * W)) {
            // Records denser than pixels: per column the first, the range and the last.
            while (r < i1) {
                const int c = w.columnOf(time(r));
                // e is the first record in a later column. Times are ordered within a stretch, so
                // firstWhere can halve the range.
                const std::size_t e = firstWhere(r, i1, [&](std::size_t i) { return w.columnOf(time(i)) > c; });
                if (e - r > 1) {
                    const std::size_t at = plan.mins.size();
                    // mins and maxs hold kChannelSlots values per column group, so a group's index
                    // is its offset divided by kChannelSlots.
                    const auto group = static_cast<std::uint32_t>(at / kChannelSlots);
                    plan.mins.resize(at + kChannelSlots);
                    plan.maxs.resize(at + kChannelSlots);
                    m_summary.rangeMinMax(r, e, plan.mins.data() + at, plan.maxs.data() + at);
                    plan.steps.push_back({ CurvePlan::Column, x0 + c, r, e - 1, group });
                } else {
                    // A column holding one record draws just that record.
                    plan.steps.push_back(Step { CurvePlan::Draw, x0 + c, r, r, 0 });
                }
                r = e;
            }
        } else {
            for (; r < i1; ++r)
                plan.steps.push_back({ CurvePlan::Draw, x0 + w.columnOf(time(r)), r, r, 0 });
        }
        // A record after the window gets a final draw to outsideX, so the line reaches the right
        // edge.
        if (i1 < b)
            plan.steps.push_back({ CurvePlan::Draw, w.outsideX(time(i1)), i1, i1, 0 });
    });
    return plan;
}

void mdlViewProcess::DrawZoomChannelAxis(Surface& dc, int channel)
{
    if (!DrawAxisAndTitle(dc, channel))
        return;
    const ZoomLevel& z = CurrentLevel();
    const double top = std::max(z.dTop[channel], z.dBottom[channel]);
    // Labels run down from the larger bound in tenths of the shown range, one per m_nVLineStep.
    DrawScaleLabelsFrom(dc, top, std::fabs(z.dTop[channel] - z.dBottom[channel]) / 10, m_nVLineStep);
}

void mdlViewProcess::DrawZoomTimeLabels(Surface& dc)
{
    const ZoomLevel& z = CurrentLevel();
    // Labels start from the view start moved by how far the display start lies past the data
    // start.
    const double start = m_dViewStart + (z.dDispStart - z.dDataStart);
    DrawTimeLabelsOver(dc, start, start + (z.dDispEnd - z.dDispStart), z.dDataStart);
}

} // namespace vx::viewer
