/*
 * Decides whether a chosen time range can become the displayed range. Both ends, rounded to whole
 * seconds, must lie inside the loaded data span, and the records inside the range must cover more
 * than one time. CheckXScaleRange only reads the view and fills an XScaleCheck. ApplyXScaleRange
 * then copies that check's first and last record times into m_dViewStart and m_dViewEnd, and only
 * for an Accepted status, so the check must run first. message and xScaleSpanText supply the texts
 * shown for a refused range.
 */
#include "viewer/engine/XScaleRange.h"

#include "viewer/engine/ViewProcess.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace vx::viewer {

namespace {

// Dates count days, so multiplying by 86400 and rounding to the nearest second makes values a hair
// off a whole second compare equal; for example 0.5 becomes 43200.
std::int64_t wholeSeconds(double date) { return static_cast<std::int64_t>(std::llround(date * 86400.0)); }

std::string spanPart(double date)
{
    const TimeFields f = fieldsFromOleDate(date);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

} // namespace

std::string_view XScaleCheck::message() const
{
    switch (status) {
    case Accepted: return {};
    case NoData: return kMsgXScaleNoData;
    case OutOfSpan:
    case OneTimeOnly: return "Time Setup Error.\r\nRetry.";
    }
    return {};
}

std::string xScaleSpanText(double dataStart, double dataEnd)
{
    return "Setup Enable Range: " + spanPart(dataStart) + " ~ " + spanPart(dataEnd);
}

XScaleCheck CheckXScaleRange(const mdlViewProcess& view, double start, double end)
{
    XScaleCheck c;
    const std::int64_t lo = wholeSeconds(view.m_dtDataStart.date), hi = wholeSeconds(view.m_dtDataEnd.date);
    const std::int64_t s = wholeSeconds(start), e = wholeSeconds(end);
    // Both ends are tested before any exchange, so a reversed pair is accepted when both lie
    // inside the span.
    if (s < lo || s > hi || e < lo || e > hi) {
        c.status = XScaleCheck::OutOfSpan;
        return c;
    }
    if (start > end)
        std::swap(start, end);
    // The scan covers the record array, so a merge of several files is seen whole.
    bool seen = false;
    const RecordStore& records = view.m_records;
    for (std::size_t i = 0, n = records.size(); i < n; ++i) {
        const double t = records.time(i);
        if (t < start || t > end)
            continue;
        if (!seen) {
            c.first = c.last = t;
            seen = true;
        } else if (t < c.first) {
            c.first = t;
        } else if (t > c.last) {
            c.last = t;
        }
    }
    // A single matching record, or several that share one time, leaves last - first at 0 and gives
    // OneTimeOnly.
    if (!seen)
        c.status = XScaleCheck::NoData;
    else if (!(c.last - c.first > 0.0))
        c.status = XScaleCheck::OneTimeOnly;
    else
        c.status = XScaleCheck::Accepted;
    return c;
}

bool ApplyXScaleRange(mdlViewProcess& view, const XScaleCheck& check)
{
    if (check.status != XScaleCheck::Accepted)
        return false;
    view.m_dViewStart = check.first;
    view.m_dViewEnd = check.last;
    return true;
}

} // namespace vx::viewer
