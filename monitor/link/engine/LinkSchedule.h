// What the recorder link sends next. The transmit tick asks this one function, given the
// link's phase and the shared state, and carries out its answer; nothing else in the link
// picks a request. The reply and time-out handlers only move a chain along (the next code
// of the chain in gCommMode, the next recorder in gPollIdx or gPollIdxNext); windows post
// their requests in gCommModeReq and never send themselves.
//
// The rules, in the order they apply:
// - While the meter scan runs, it asks every enabled recorder in list order (code 99) and
//   nothing else goes out; when its index has passed the list, the scan ends.
// - A request a window posts waits while the scan or the display-data read that follows it
//   runs (the editor may post at any time); a return to the cycle (11) or a parameter read
//   of a newly selected recorder (100) posted then is dropped, since that is where the
//   start-up chain leads anyway. Afterwards a posted request replaces the chain's code.
// - A request for the selected recorder goes out only while the selected meter number is in
//   the meter list and has answered the scan: never to address 0 or a recorder absent from
//   the line. Until then a posted one waits and the chain goes on.
// - A request that cannot be built (no download data, no complete clock frame, an unknown
//   code) is dropped and the monitoring cycle takes over, at the polled recorder when it
//   answers, else at the first recorder that does; with none answering the link ends as a
//   scan that found nobody.
#pragma once

#include <functional>

namespace vx::monitor {

struct Globals;

enum class LinkPhase {
    Stopped,     // port closed, nothing armed
    Scanning,    // meter scan (99) from Port Open to its end
    DisplayData, // display-data read of every answering recorder (901-912)
    Running,     // parameter read, monitoring cycle and the chains windows ask for
};

struct NextRequest {
    enum class Kind {
        Send,    // send `mode` to index `pollIdx`
        ScanEnd, // the scan has passed its last recorder, or no recorder answers at all
        Nothing, // the link is stopped
    };
    Kind kind = Kind::Nothing;
    int mode = 0;        // goes into gCommMode
    int pollIdx = 0;     // goes into gPollIdx (the selected index for selected codes)
    int posted = 0;      // what gCommModeReq holds afterwards: a request left waiting, or 0
    LinkPhase phase = LinkPhase::Stopped; // the phase from this request on

    bool operator==(const NextRequest&) const = default;
};

// Whether the request of a selected-recorder code can be built now (download data, clock
// frame). Reads are always buildable.
using CanBuild = std::function<bool(int mode)>;

// The next request from the phase and the shared state (gCommMode, gCommModeReq, gPollIdx,
// gPollIdxNext, the meter list and its answer flags, the selected recorder). Pure: the
// caller applies the answer (gCommMode, gPollIdx, gCommModeReq, gPollIdxNext = -1).
NextRequest nextRequest(LinkPhase phase, const Globals& g, const CanBuild& canBuild);

// The selected recorder can be addressed: its meter number is a real address (1-247), it
// stands at gCurMeter in the meter list and it answered the scan.
bool selectedRecorderReady(const Globals& g);

// First index from `start` to the end of the list whose recorder answered; -1 when there
// is none. A start beyond the list searches from 0.
int findMeterIdx(const Globals& g, int start);

// The next answering recorder after index i, wrapping to the first; -1 when none answers.
int nextAnsweringIdx(const Globals& g, int i);

// Index i lies in the meter list and its answer flag.
bool meterIndexValid(const Globals& g, int i);

} // namespace vx::monitor
