// What the link sends next, as a table of states: phase, chain code, posted request, poll
// indexes and selected recorder -> the request and what stays posted.
#include "monitor/link/engine/Globals.h"
#include "monitor/link/engine/LinkSchedule.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vx::monitor;

namespace
{

using K = NextRequest::Kind;
using P = LinkPhase;

// One schedule case. The inputs are the phase, the chain code in gCommMode, the posted code in
// gCommModeReq, both poll indexes, the selected meter number and what the build callback answers.
// The rest are the expected request, the code left posted and the next phase.
struct Row {
    const char* what;
    P phase;
    int mode, posted, pollIdx, pollIdxNext, curMeterNo;
    bool canBuild;
    // expected
    K kind;
    int nextMode, nextIdx, stillPosted;
    P nextPhase;
};

// gtest prints a failing parameter through this, so the case shows up by its description.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.what;
}

// Meters 1, 2, 3 with 1 and 3 answering; the selected recorder is given by its number.
Globals line(const Row& r)
{
    Globals g;
    g.gMeterNo = { 1, 2, 3 };
    g.gMeterLast = 2;
    g.gMeterCommOK = { true, false, true };
    g.gCommMode = r.mode;
    g.gCommModeReq = r.posted;
    g.gPollIdx = r.pollIdx;
    g.gPollIdxNext = r.pollIdxNext;
    g.gCurMeterNo = r.curMeterNo;
    // With meters 1, 2 and 3, meter n stands at index n - 1. A number of 0 means none is selected
    // and leaves index 0.
    g.gCurMeter = r.curMeterNo > 0 ? r.curMeterNo - 1 : 0;
    return g;
}

// Worked rows: in "scan past the list ends", index 3 is beyond gMeterLast 2, so the scan ends. In
// "cycle skips...", index 1 holds meter 2, which has not answered, so the cycle goes on at index
// 2. In "display data at the next recorder", the posted index 2 replaces index 0. A nonzero
// stillPosted means the post waits for a later turn.
const Row kRows[] = {
    // what                                    phase           mode post idx nxt cur build  kind        mode idx post phase
    { "scan asks the polled recorder",          P::Scanning,    99, 0, 1, -1, 0, true, K::Send, 99, 1, 0, P::Scanning },
    { "scan past the list ends",                P::Scanning,    99, 0, 3, -1, 1, true, K::ScanEnd, 0, 0, 0, P::Scanning },
    { "upload posted in the scan waits",        P::Scanning,    99, 200, 1, -1, 1, true, K::Send, 99, 1, 200, P::Scanning },
    { "download with none selected waits",      P::Scanning,    99, 501, 2, -1, 0, true, K::Send, 99, 2, 501, P::Scanning },
    { "clock write posted in the scan waits",   P::Scanning,    99, 601, 1, -1, 1, true, K::Send, 99, 1, 601, P::Scanning },
    { "return to the cycle in the scan dropped", P::Scanning,   99, 11, 1, -1, 1, true, K::Send, 99, 1, 0, P::Scanning },
    { "click's parameter read in the scan dropped", P::Scanning, 99, 100, 1, -1, 1, true, K::Send, 99, 1, 0, P::Scanning },
    { "Port Open's scan post is taken",         P::Scanning,    99, 99, 0, 0, 1, true, K::Send, 99, 0, 0, P::Scanning },
    { "index posted in the scan ignored",       P::Scanning,    99, 0, 1, 2, 1, true, K::Send, 99, 1, 0, P::Scanning },
    { "unknown code posted is dropped",         P::Scanning,    99, 7, 1, -1, 1, true, K::Send, 99, 1, 0, P::Scanning },
    { "display data go on",                     P::DisplayData, 903, 0, 2, -1, 1, true, K::Send, 903, 2, 0, P::DisplayData },
    { "upload posted in the display data waits", P::DisplayData, 903, 200, 2, -1, 1, true, K::Send, 903, 2, 200, P::DisplayData },
    { "display data at the next recorder",      P::DisplayData, 901, 0, 0, 2, 1, true, K::Send, 901, 2, 0, P::DisplayData },
    { "end of display data: parameter read",    P::DisplayData, 100, 0, 0, -1, 3, true, K::Send, 100, 2, 0, P::Running },
    { "cycle goes on",                          P::Running,     12, 0, 2, -1, 1, true, K::Send, 12, 2, 0, P::Running },
    { "cycle at the posted index",              P::Running,     11, 0, 0, 2, 1, true, K::Send, 11, 2, 0, P::Running },
    { "cycle skips a recorder that never answered", P::Running, 11, 0, 1, -1, 1, true, K::Send, 11, 2, 0, P::Running },
    { "upload posted in the cycle is taken",    P::Running,     12, 200, 2, -1, 1, true, K::Send, 200, 0, 0, P::Running },
    { "upload for a silent selected waits",     P::Running,     12, 200, 2, -1, 2, true, K::Send, 12, 2, 200, P::Running },
    { "download for no selected waits",         P::Running,     11, 501, 0, -1, 0, true, K::Send, 11, 0, 501, P::Running },
    { "download without data is dropped",       P::Running,     12, 501, 2, -1, 1, false, K::Send, 11, 2, 0, P::Running },
    { "clock write taken",                      P::Running,     11, 601, 2, -1, 3, true, K::Send, 601, 2, 0, P::Running },
    { "unknown code posted in the cycle dropped", P::Running,   12, 7, 2, -1, 1, true, K::Send, 12, 2, 0, P::Running },
    { "scan posted by a window dropped",        P::Running,     12, 99, 2, -1, 1, true, K::Send, 12, 2, 0, P::Running },
    { "parameter read of the selected",         P::Running,     101, 0, 2, -1, 1, true, K::Send, 101, 0, 0, P::Running },
    { "parameter read with none selected",      P::Running,     101, 0, 2, -1, 0, true, K::Send, 11, 2, 0, P::Running },
    { "unknown chain code falls to the cycle",  P::Running,     0, 0, 2, -1, 1, true, K::Send, 11, 2, 0, P::Running },
    { "stopped link sends nothing",             P::Stopped,     12, 200, 2, -1, 1, true, K::Nothing, 0, 0, 200, P::Stopped },
};

class Schedule : public ::testing::TestWithParam<Row>
{
};

} // namespace

// Mode, index and phase are compared only for a Send; the code still posted is compared for every
// kind.
TEST_P(Schedule, NextRequest)
{
    const Row& r = GetParam();
    const Globals g = line(r);
    // The callback ignores its argument and returns the row's canBuild. Rows with false model a
    // request whose data cannot be built, such as the download that gets dropped.
    const NextRequest n = nextRequest(r.phase, g, [&](int) { return r.canBuild; });
    EXPECT_EQ(int(n.kind), int(r.kind));
    if (r.kind == K::Send) {
        EXPECT_EQ(n.mode, r.nextMode);
        EXPECT_EQ(n.pollIdx, r.nextIdx);
        EXPECT_EQ(int(n.phase), int(r.nextPhase));
    }
    EXPECT_EQ(n.posted, r.stillPosted);
}

INSTANTIATE_TEST_SUITE_P(LinkSchedule, Schedule, ::testing::ValuesIn(kRows));

// Only the globals come from the row. With no meter answering, the cycle is expected to end like a
// scan that found nobody, here with an empty callback.
TEST(LinkSchedule, NobodyAnsweringEndsTheLinkAsAScanThatFoundNobody)
{
    Row r { "", P::Running, 11, 0, 0, -1, 1, true, K::ScanEnd, 0, 0, 0, P::Running };
    Globals g = line(r);
    g.gMeterCommOK = { false, false, false };
    EXPECT_EQ(nextRequest(P::Running, g, {}).kind, K::ScanEnd);
}

// A selected recorder counts as ready only if gCurMeter indexes the list, that entry holds
// gCurMeterNo, that meter has answered and its number is not 0.
TEST(LinkSchedule, SelectedRecorderMustStandInTheListAndHaveAnswered)
{
    Globals g;
    g.gMeterNo = { 4, 9 };
    g.gMeterLast = 1;
    g.gMeterCommOK = { true, false };
    g.gCurMeter = 0;
    g.gCurMeterNo = 4;
    EXPECT_TRUE(selectedRecorderReady(g));
    g.gCurMeterNo = 9; // index 0 holds meter 4
    EXPECT_FALSE(selectedRecorderReady(g));
    g.gCurMeter = 1; // meter 9 has not answered
    EXPECT_FALSE(selectedRecorderReady(g));
    // Index 5 is past gMeterLast 1.
    g.gCurMeter = 5;
    EXPECT_FALSE(selectedRecorderReady(g));
    // Address 0 is rejected even when it is in the list at the selected index.
    g.gMeterNo = { 0 };
    g.gMeterLast = 0;
    g.gCurMeter = 0;
    g.gCurMeterNo = 0;
    EXPECT_FALSE(selectedRecorderReady(g)); // address 0 reaches every recorder
}
