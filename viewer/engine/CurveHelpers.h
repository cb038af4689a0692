// Small pieces the screen, zoom and print curve drawing share.
#pragma once

#include "platform/drawing/Surface.h"
#include "viewer/engine/RecordModel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::viewer {

// First index i in [lo, hi) for which pred(i) holds, pred being false then true along the range.
template <class Pred>
std::size_t firstWhere(std::size_t lo, std::size_t hi, Pred pred)
{
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Colour of a value held with red in bits 16-23.
inline drawing::Color colorOfCurveValue(int value)
{
    return { static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
             static_cast<std::uint8_t>(value & 0xFF) };
}

// Moves and draws along a curve of the given type: type 2 draws steps (across at the new
// height from the previous x, then to the new point), the others straight lines.
struct CurveStroke {
    drawing::Surface& dc;
    int type;
    int px;
    void moveTo(int x, int y)
    {
        dc.moveTo(x, y);
        px = x;
    }
    void drawTo(int x, int y)
    {
        if (type == 2) {
            dc.lineTo(px, y);
            dc.lineTo(x, y);
            px = x;
        } else {
            dc.lineTo(x, y);
        }
    }
};

// The steps of a curve over a window of pixel columns that do not depend on the channel
// (which records are visited, at which x, and per column of dense records their extremes),
// worked out once per window and shared by the channels drawn with a one-pixel solid pen.
// The window: `columns` columns of `delta` days from `start`, the first at x0, the last
// taking the records up to `end`.
struct CurvePlan {
    enum Op : std::uint8_t { Move, Draw, Column };
    struct Step {
        Op op = Move;
        int x = 0;
        std::size_t first = 0, last = 0;
        std::uint32_t group = 0; // extremes of a Column step: mins/maxs[group * 12 + channel]
    };
    std::vector<Step> steps;
    std::vector<float> mins, maxs;
    double start = 0, end = 0, delta = 0;
    int columns = -1, x0 = 0;
    std::size_t records = 0;
    std::uint64_t generation = ~0ull;
};

// One channel's strokes from a plan; yOf gives the y of a value.
template <class YOf>
void drawCurvePlan(CurveStroke& stroke, const CurvePlan& plan, const RecordStore& records, int channel, YOf yOf)
{
    drawing::Surface& dc = stroke.dc;
    auto y = [&](std::size_t r) { return yOf(records.value(r, channel)); };
    for (const CurvePlan::Step& st : plan.steps) {
        switch (st.op) {
        case CurvePlan::Move: stroke.moveTo(st.x, y(st.first)); break;
        case CurvePlan::Draw: stroke.drawTo(st.x, y(st.first)); break;
        case CurvePlan::Column: {
            stroke.drawTo(st.x, y(st.first));
            const std::size_t k = static_cast<std::size_t>(st.group) * kChannelSlots + static_cast<std::size_t>(channel);
            const int ya = yOf(plan.mins[k]), yb = yOf(plan.maxs[k]);
            dc.lineTo(st.x, std::min(ya, yb));
            dc.lineTo(st.x, std::max(ya, yb));
            dc.lineTo(st.x, y(st.last));
            break;
        }
        }
    }
}

// Pixel columns of a window: `columns` columns of `delta` days from `start`, the first at x0.
struct WindowColumns {
    double start, delta;
    int columns, x0;
    // Column of a time inside the window (the last column takes the window's end).
    int columnOf(double t) const
    {
        return std::min(drawing::truncateInto<int>(std::floor((t - start) / delta)), columns - 1);
    }
    // x of a record outside the window: its distance from the window's start in columns.
    int outsideX(double t) const
    {
        return drawing::clampCoordinate(x0 + static_cast<long long>(drawing::toCoordinate((t - start) / delta)));
    }
};

// Calls f(runStart, runEnd, i0, i1) for each stretch of records in time order (between the
// step-backs) that reaches into the window [S, E]: i0 is its first record at or after S,
// i1 its first after E.
template <class F>
void forEachStretchInWindow(const RecordStore& records, const std::vector<std::size_t>& steps, double S, double E, F f)
{
    auto time = [&](std::size_t r) { return records.time(r); };
    std::size_t a = 0;
    for (std::size_t k = 0; k <= steps.size(); ++k) {
        const std::size_t b = k < steps.size() ? steps[k] : records.size();
        const std::size_t runStart = a;
        a = b;
        if (b <= runStart || time(runStart) > E || time(b - 1) < S)
            continue;
        const std::size_t i0 = firstWhere(runStart, b, [&](std::size_t i) { return time(i) >= S; });
        const std::size_t i1 = firstWhere(i0, b, [&](std::size_t i) { return time(i) > E; });
        f(runStart, b, i0, i1);
    }
}

// A channel's curve over the window [S, E] of columns w drawn record by record. Each
// stretch of records in time order is drawn on its own, from the record before the window
// to the record after it; a curve of type 1 marks every tenth record with a circle of the
// given radius.
template <class YOf>
void walkCurve(CurveStroke& stroke, const RecordStore& records, const std::vector<std::size_t>& steps, int channel,
               double S, double E, const WindowColumns& w, int markerRadius, YOf yOf)
{
    drawing::Surface& dc = stroke.dc;
    auto time = [&](std::size_t r) { return records.time(r); };
    auto y = [&](std::size_t r) { return yOf(records.value(r, channel)); };
    forEachStretchInWindow(records, steps, S, E, [&](std::size_t runStart, std::size_t b, std::size_t i0, std::size_t i1) {
        std::size_t r = i0;
        if (i0 > runStart) {
            stroke.moveTo(w.outsideX(time(i0 - 1)), y(i0 - 1));
        } else {
            // The window starts before the data: the curve starts at its first record.
            stroke.moveTo(w.x0 + w.columnOf(time(i0)), y(i0));
            ++r;
        }
        for (; r < i1; ++r) {
            const int x = w.x0 + w.columnOf(time(r)), yr = y(r);
            stroke.drawTo(x, yr);
            if (stroke.type == 1 && r % 10 == 0)
                dc.ellipse(drawing::Box { x - markerRadius, yr - markerRadius, x + markerRadius, yr + markerRadius },
                           drawing::kBlack);
        }
        if (i1 < b)
            stroke.drawTo(w.outsideX(time(i1)), y(i1));
    });
}

} // namespace vx::viewer
