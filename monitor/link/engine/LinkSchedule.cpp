/*
 * Chooses the link's next request from its phase and the shared state. targetOf classifies a mode
 * by the target requestShape reports for it. The index helpers keep indices within both the meter
 * list and its answer flags, and they search for answering recorders from a start, wrapping to the
 * head. nextRequest first settles any posted request by dropping it, leaving it waiting or taking
 * it. It then sends a scan step or the chosen mode, falls back to MonitorParams, or ends with
 * ScanEnd when no recorder answers.
 */
#include "monitor/link/engine/LinkSchedule.h"

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/Requests.h"

#include <optional>

namespace vx::monitor {

namespace {

std::optional<Target> targetOf(int mode)
{
    if (mode <= 0)
        return std::nullopt;
    // The other arguments are fixed; only the target of the returned shape is used.
    const auto shape = requestShape(mode, 0.0, kMaxChannels);
    if (!shape)
        return std::nullopt;
    return shape->target;
}

bool displayDataCode(int mode)
{
    // True for the kMaxChannels codes directly after DisplayData, not for DisplayData itself.
    return mode > CommMode::DisplayData && mode <= CommMode::DisplayData + kMaxChannels;
}

bool answered(const Globals& g, int i)
{
    return meterIndexValid(g, i) && g.gMeterCommOK[static_cast<std::size_t>(i)];
}

} // namespace

bool meterIndexValid(const Globals& g, int i)
{
    return i >= 0 && i <= lastMeterIndex(g) && static_cast<std::size_t>(i) < g.gMeterCommOK.size();
}

int findMeterIdx(const Globals& g, int start)
{
    const int last = lastMeterIndex(g);
    // A start past the list's end restarts at 0 and a negative one counts as 0; -1 means no listed
    // recorder answered.
    if (start > last)
        start = 0;
    for (int i = start < 0 ? 0 : start; i <= last; ++i)
        if (answered(g, i))
            return i;
    return -1;
}

int nextAnsweringIdx(const Globals& g, int i)
{
    int j = -1;
    if (i + 1 <= lastMeterIndex(g))
        j = findMeterIdx(g, i + 1);
    // Searches after i, then from the head, so with a single answering recorder it returns that
    // one again.
    return j >= 0 ? j : findMeterIdx(g, 0);
}

bool selectedRecorderReady(const Globals& g)
{
    // Meter numbers 1 to 247 only; the last test rejects a selection whose list entry now holds
    // another meter number.
    return g.gCurMeterNo >= 1 && g.gCurMeterNo <= 247 && answered(g, g.gCurMeter)
        && g.gMeterNo[static_cast<std::size_t>(g.gCurMeter)] == g.gCurMeterNo;
}

NextRequest nextRequest(LinkPhase phase, const Globals& g, const CanBuild& canBuild)
{
    NextRequest r;
    r.phase = phase;
    // A posted request left waiting is returned in r.posted so the caller can keep it for the next
    // pass.
    r.posted = g.gCommModeReq > 0 ? g.gCommModeReq : 0;
    if (phase == LinkPhase::Stopped)
        return r;

    // The scan walks the list by itself; an index posted by anything else does not move it.
    int idx = g.gPollIdx;
    if (phase != LinkPhase::Scanning && g.gPollIdxNext > -1)
        idx = g.gPollIdxNext;
    int mode = g.gCommMode;

    // A posted request: dropped, left waiting or taken.
    if (r.posted > 0) {
        const auto target = targetOf(r.posted);
        const bool startUp = phase == LinkPhase::Scanning || phase == LinkPhase::DisplayData;
        if (!target) {
            r.posted = 0; // no such request
        } else if (r.posted == CommMode::MeterScan) {
            // Only Port Open starts a scan, having reset the answer flags; a 99 posted at
            // any other time is dropped.
            if (phase == LinkPhase::Scanning)
                mode = CommMode::MeterScan;
            r.posted = 0;
        } else if (startUp) {
            if (r.posted == CommMode::MonitorParams || r.posted == CommMode::ParamRead)
                r.posted = 0; // where the start-up chain leads anyway
        } else if (*target == Target::Selected && !selectedRecorderReady(g)) {
            // waits for a selected recorder that answers
        } else {
            mode = r.posted;
            r.posted = 0;
        }
    }

    if (phase == LinkPhase::Scanning) {
        if (idx < 0 || idx > lastMeterIndex(g)) {
            r.kind = NextRequest::Kind::ScanEnd;
            return r;
        }
        r.kind = NextRequest::Kind::Send;
        r.mode = CommMode::MeterScan;
        r.pollIdx = idx;
        return r;
    }

    const auto target = targetOf(mode);
    bool sendable = false;
    if (target == Target::Polled) {
        if (!answered(g, idx)) {
            // An invalid index searches from the head; a valid one searches from itself onward,
            // then from the head.
            const int from = meterIndexValid(g, idx) ? findMeterIdx(g, idx) : -1;
            idx = from >= 0 ? from : findMeterIdx(g, 0);
        }
        sendable = idx >= 0;
    } else if (target == Target::Selected) {
        sendable = selectedRecorderReady(g) && (!canBuild || canBuild(mode));
        if (sendable)
            idx = g.gCurMeter;
    }
    if (!sendable) {
        // Dropped: the monitoring cycle goes on where it can.
        mode = CommMode::MonitorParams;
        if (!answered(g, idx))
            idx = findMeterIdx(g, 0);
        if (idx < 0) {
            r.kind = NextRequest::Kind::ScanEnd;
            return r;
        }
    }
    // Once the mode is no longer a display-data code, the DisplayData phase ends and the link
    // counts as Running.
    if (r.phase == LinkPhase::DisplayData && !displayDataCode(mode))
        r.phase = LinkPhase::Running;
    r.kind = NextRequest::Kind::Send;
    r.mode = mode;
    r.pollIdx = idx;
    return r;
}

} // namespace vx::monitor
