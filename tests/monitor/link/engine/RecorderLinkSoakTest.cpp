// The polling engine on a hostile line: a seeded random mix of good, silent, damaged,
// foreign, chunked, late, padded and over-long replies, while the "window" posts requests,
// clicks status rows, changes the meter list, closes and reopens the port and stops the
// link. After every event the engine's invariants must hold. A seed fixes every choice;
// the event loop's timing may still vary a little from run to run, so a fault a seed
// found is also kept as a plain test of its own below.
#include "LinkTestRig.h"

#include "monitor/link/window/MonitorSettings.h"
#include "monitor/link/protocol/Requests.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>
#include <set>

using namespace vx;
using namespace vx::monitor;
using namespace vx::monitor::test;

namespace
{

constexpr int kTimeoutMs = 5;

struct Soak {
    Rig rig;
    std::mt19937 rng;
    bool stopped = false; // the link was stopped and not started again
    bool shownOpen = false; // the window shows the port open ("&Port Close")
    int closedByLinkSeen = 0;
    std::vector<std::vector<QString>> commState; // counters as last seen
    std::vector<std::vector<QString>> monBefore; // sprdMon when a hostile-only reply was sent
    int hostileRequest = -1; // the request that got only a reply which must change nothing
    int waitTarget = -1; // the run loop wakes once this many requests have gone out
    QEventLoop* loop = nullptr;
    int requests = 0;
    std::vector<std::string> failures;
    std::deque<std::string> trace; // the last events, shown with the first failure
    void note(const std::string& e)
    {
        trace.push_back(e);
        if (trace.size() > 16)
            trace.pop_front();
    }

    explicit Soak(unsigned seed)
        : rng(seed)
    {
        rig.link.setIntervals({ 0, kTimeoutMs, 1 });
        // Addresses 1..6 exist on the line (some of them silent from time to time); meter
        // numbers 7..9 never answer.
        rig.recorders[1] = sim(1, 2, 11);
        rig.recorders[2] = sim(0, 1, 15);
        rig.recorders[3] = sim(2, 2, 10);
        rig.recorders[4] = sim(4, 2, 5);
        rig.recorders[5] = sim(1, 1, 16);
        rig.recorders[6] = sim(0, 2, 11);
        rig.port.setResponder([this](const QByteArray& req) { return respond(req); });
        QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link,
            [this](int mode, int pollIdx, const QByteArray& frame) { onSent(mode, pollIdx, frame); });
        QObject::connect(&rig.link, &RecorderLink::exchangeDone, &rig.link, [this] { onDone(); });
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    void fail(const std::string& what)
    {
        if (!failures.empty())
            return; // the first one tells; the rest follow from it
        std::string t;
        for (const auto& e : trace)
            t += "\n  " + e;
        failures.push_back(what + " (request " + std::to_string(requests) + "); last events:" + t);
    }

    std::vector<std::vector<QString>> texts(const Grid& g) const
    {
        std::vector<std::vector<QString>> out(std::size_t(std::max(0, g.rowCount())));
        for (int r = 1; r <= g.rowCount(); ++r)
            for (int c = 0; c <= g.columnCount(); ++c)
                out[std::size_t(r - 1)].push_back(g.text(r, c));
        return out;
    }

    // sprdMon without its link-state column, which a time-out may set to "NG".
    std::vector<std::vector<QString>> monData() const
    {
        auto t = texts(rig.grids.sprdMon);
        for (auto& row : t)
            if (row.size() > std::size_t(MonCol::LinkState))
                row[std::size_t(MonCol::LinkState)].clear();
        return t;
    }

    std::optional<FakeReply> respond(const QByteArray& req)
    {
        const bool lateInFlight = rig.port.repliesInFlight() > 0;
        std::optional<FakeReply> good = rig.respond(req);
        const int addr = std::uint8_t(req[0]);
        const int fn = std::uint8_t(req[1]);
        auto hostile = [&](FakeReply r) {
            // Only a reply that nothing else can answer shows whether it changed the grids.
            if (!lateInFlight) {
                hostileRequest = requests + 1; // counted once requestSent follows
                monBefore = monData();
            }
            return r;
        };
        if (!good)
            return std::nullopt; // nobody at this address
        if (fn == 3 && chance(8)) {
            // A good frame whose registers hold anything at all.
            QByteArray data;
            for (int i = int(good->bytes().size()) - 5; i > 0; --i)
                data.append(char(pick(0, 255)));
            good = FakeReply::readData(quint8(addr), data);
        }
        const int roll = pick(1, 100);
        if (roll <= 55)
            return good;
        if (roll <= 60)
            return std::nullopt; // silent
        if (roll <= 66)
            return hostile(good->withFlippedCrc());
        if (roll <= 72) {
            // Another recorder answers (a valid frame of another address).
            quint8 other = quint8(addr % 9 + 1);
            return hostile(good->fromAddress(other));
        }
        if (roll <= 78) {
            const int n = int(good->bytes().size());
            QList<int> sizes;
            for (int left = n; left > 0;) {
                const int s = pick(1, std::max(1, std::min(left, 7)));
                sizes << s;
                left -= s;
            }
            return good->inChunks(sizes, pick(0, 2));
        }
        if (roll <= 82)
            return good->after(kTimeoutMs + pick(1, 3)); // late: lands in the next request
        if (roll <= 86)
            return hostile(FakeReply::exception(quint8(addr), quint8(fn), quint8(pick(1, 4))));
        if (roll <= 89) {
            QByteArray junk;
            for (int i = pick(1, 6); i > 0; --i)
                junk.append(char(pick(0, 255)));
            return FakeReply::raw(junk + good->bytes());
        }
        if (roll <= 92) {
            QByteArray junk;
            for (int i = pick(1, 6); i > 0; --i)
                junk.append(char(pick(0, 255)));
            return FakeReply::raw(good->bytes() + junk);
        }
        if (roll <= 95 && fn == 3) {
            // One register more than asked for, with a good CRC.
            QByteArray body = good->bytes().left(good->bytes().size() - 2);
            body[2] = char(quint8(body[2]) + 2);
            body.append(char(0x12)).append(char(0x34));
            return hostile(FakeReply::frame(body));
        }
        if (roll <= 97)
            return hostile(good->truncated(pick(1, int(good->bytes().size()) - 1)));
        // Pure noise of the reply's length.
        QByteArray junk;
        for (int i = int(good->bytes().size()); i > 0; --i)
            junk.append(char(pick(0, 255)));
        return FakeReply::raw(junk);
    }

    void onSent(int mode, int pollIdx, const QByteArray& frame)
    {
        ++requests;
        note("sent " + std::to_string(mode) + " idx " + std::to_string(pollIdx));
        if (loop && requests >= waitTarget)
            loop->quit();
        const auto& meters = rig.g.gMeterNo;
        if (!rig.port.isOpen())
            fail("request sent with the port closed");
        if (stopped)
            fail("request sent after the link was stopped");
        if (pollIdx < 0 || std::size_t(pollIdx) >= meters.size()) {
            fail("request " + std::to_string(mode) + " with poll index " + std::to_string(pollIdx)
                + " outside a list of " + std::to_string(meters.size()));
            return;
        }
        if (frame.size() < 8) {
            fail("short request frame");
            return;
        }
        const int addr = std::uint8_t(frame[0]);
        if (std::find(meters.begin(), meters.end(), addr) == meters.end())
            fail("request " + std::to_string(mode) + " to address " + std::to_string(addr)
                + " outside the meter list");
        if (mode != CommMode::ClockWrite && addr != meters[std::size_t(pollIdx)])
            fail("request " + std::to_string(mode) + " to address " + std::to_string(addr)
                + " while polling index " + std::to_string(pollIdx));
        auto shape = requestShape(mode, 2.11, rig.g.gChCount);
        if (shape && shape->target == Target::Selected
            && (rig.g.gCurMeter < 0 || std::size_t(rig.g.gCurMeter) >= meters.size()))
            fail("selected-recorder request with gCurMeter outside the list");
    }

    void onDone()
    {
        note("exchange done");
        if (hostileRequest == requests) {
            hostileRequest = -1;
            if (monData() != monBefore)
                fail("a damaged or foreign reply changed sprdMon");
        }
        check();
    }

    void check()
    {
        if (rig.host.closedByLink != closedByLinkSeen) {
            closedByLinkSeen = rig.host.closedByLink;
            shownOpen = false;
        }
        const bool armed = rig.link.transmitArmed() || rig.link.awaitingReply();
        if (rig.port.isOpen() && !stopped && !armed)
            fail("port open, link not stopped, nothing in flight and no transmit armed");
        // A port lost underneath the link is noticed by the next exchange and reported; the
        // link never rests while the window still shows the port open.
        if (shownOpen && !stopped && !armed)
            fail("window shows the port open, link not stopped, nothing in flight and no transmit armed");
        // The reply or time-out of the request in flight lands in row gPollIdx + 1.
        if (rig.link.awaitingReply()
            && (rig.g.gPollIdx < 0 || std::size_t(rig.g.gPollIdx) >= rig.g.gMeterNo.size()))
            fail("a request in flight with gPollIdx outside the meter list");
        if (rig.grids.sprdComm.rowCount() > kFrameLogMaxRows)
            fail("frame log over 1000 rows");
        const auto now = texts(rig.grids.sprdCommState);
        if (now.size() == commState.size()) {
            for (std::size_t r = 0; r < now.size(); ++r)
                for (int c : { CommStateCol::Ok, CommStateCol::TimeOver, CommStateCol::CrcError })
                    if (now[r][std::size_t(c)].toInt() < commState[r][std::size_t(c)].toInt())
                        fail("counter went down");
        }
        commState = now;
    }

    // What the window does with a new meter list.
    void changeMeters()
    {
        std::vector<std::int32_t> meters;
        if (!chance(10)) {
            std::set<int> s;
            for (int i = pick(1, 6); i > 0; --i)
                s.insert(pick(1, 9));
            meters.assign(s.begin(), s.end());
        }
        hostileRequest = -1; // the rows are rebuilt
        setMeterGlobals(rig.g, meters);
        rig.grids.setMeterRows(meters);
        keepCurMeter(rig.g);
        commState.clear();
        std::string list;
        for (int m : meters)
            list += std::to_string(m) + " ";
        note("meter list [" + list + "] and restartScan");
        rig.link.restartScan();
        if (rig.port.isOpen())
            stopped = false;
    }

    void portOpen()
    {
        if (rig.g.gMeterNo.empty() || rig.port.isOpen())
            return;
        if (chance(10))
            rig.port.failNextOpen(kSerialPortUnavailable);
        rig.g.gRTS = chance(30) ? QStringLiteral("ON") : QStringLiteral("OFF");
        if (!rig.port.open())
            return;
        rig.link.startScan();
        note("Port Open");
        stopped = false;
        shownOpen = true;
    }

    void portClose()
    {
        note("Port Close");
        rig.link.stop();
        rig.port.close();
        rig.g.gPollIdxNext = -1;
        rig.g.gCommModeReq = 0;
        shownOpen = false;
    }

    void windowEvent()
    {
        const int roll = pick(1, 100);
        if (roll <= 30) {
            static const int modes[] = { 11, 100, 200, 501, 601 };
            const int mode = modes[pick(0, 4)];
            if (mode == 601) {
                QByteArray data;
                for (int i = 0; i < 6; ++i)
                    data.append(char(0)).append(char(pick(0, 59)));
                QByteArray f = buildWriteFrame(quint8(rig.g.gCurMeterNo), 40018, data);
                if (chance(40))
                    f = chance(50) ? f.left(pick(0, int(f.size()) - 1)) : f.append(char(1));
                if (chance(20) && !f.isEmpty())
                    f[f.size() - 1] = char(~quint8(f.back()));
                rig.g.gTxFrame = f;
            }
            rig.g.gCommModeReq = mode;
            note("post " + std::to_string(mode));
        } else if (roll <= 55) {
            const int row = pick(-1, int(rig.g.gMeterNo.size()) + 2);
            note("click row " + std::to_string(row));
            rig.link.selectRow(row);
        } else if (roll <= 62) {
            changeMeters();
        } else if (roll <= 80) {
            if (rig.port.isOpen())
                portClose();
            else
                portOpen();
        } else if (roll <= 85) {
            rig.port.close(); // lost underneath the running link
            note("port lost");
        } else if (roll <= 90) {
            rig.link.stop();
            note("link stopped");
            stopped = true;
        } else if (roll <= 93) {
            rig.link.countClear();
            commState.clear();
        } else if (roll <= 96) {
            // The parameter editor opens or closes.
            rig.link.setProgressSink(rig.link.progressSink() ? nullptr : &rig.sink);
        } else {
            portOpen();
        }
        check();
    }

    void run(int totalRequests)
    {
        setMeterGlobals(rig.g, { 1, 2, 3, 7 });
        rig.grids.setMeterRows(rig.g.gMeterNo);
        keepCurMeter(rig.g);
        portOpen();
        // The run ends with its requests; the time is only a bound for a link that stops
        // polling, and is long, as a busy machine can slow the loop several times over.
        QElapsedTimer t;
        t.start();
        while (requests < totalRequests && t.elapsed() < 80000) {
            // The window acts while the port is closed or the link stopped as well, and
            // sooner or later opens the port again.
            if (!rig.port.isOpen() || stopped) {
                QTest::qWait(pick(0, 3));
                check();
                if (rig.g.gMeterNo.empty())
                    changeMeters();
                if (chance(40)) {
                    if (stopped && chance(50))
                        portClose();
                    portOpen();
                } else {
                    windowEvent();
                }
                continue;
            }
            // Run the event loop for a while (or until some requests have gone out), then
            // act as the window.
            QEventLoop l;
            loop = &l;
            waitTarget = requests + pick(1, 30);
            QTimer::singleShot(pick(0, 60), &l, &QEventLoop::quit);
            l.exec();
            loop = nullptr;
            check();
            windowEvent();
        }
        portClose();
    }
};

void soak(unsigned seed, int requests)
{
    Soak s(seed);
    QElapsedTimer t;
    t.start();
    s.run(requests);
    if (qEnvironmentVariableIsSet("VX_SOAK_VERBOSE"))
        std::printf("seed %u: %d requests in %lld ms\n", seed, s.requests, qint64(t.elapsed()));
    EXPECT_GE(s.requests, requests / 2) << "seed " << seed;
    for (const auto& f : s.failures)
        ADD_FAILURE() << "seed " << seed << ": " << f;
}

} // namespace

TEST(RecorderLinkSoak, RandomHostileLineKeepsTheInvariants)
{
    // VX_SOAK_SEEDS=n runs seeds 1..n instead, for a longer hunt.
    const int extra = qEnvironmentVariableIntValue("VX_SOAK_SEEDS");
    if (extra > 0) {
        for (int seed = 1; seed <= extra; ++seed)
            soak(unsigned(seed), 800);
        return;
    }
    // Seed 1 found the link resting with the port lost underneath it and a new meter list.
    for (unsigned seed : { 1u, 2u, 3u })
        soak(seed, 800);
}

// The port goes away under the running link and, before the link's next exchange notices,
// the meter list changes: the link must report the loss rather than stop its timers and
// rest while the window still shows the port open.
TEST(RecorderLinkSoak, MeterListChangedAfterThePortWasLostReportsTheLoss)
{
    Rig rig;
    rig.setMeters({ 1, 2 });
    rig.recorders[1] = sim(1, 2, 11);
    rig.open();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty() && rig.sent.back().mode == 12; }));
    rig.port.close(); // lost underneath
    ASSERT_TRUE(rig.link.transmitArmed() || rig.link.awaitingReply());
    setMeterGlobals(rig.g, { 7 });
    rig.grids.setMeterRows(rig.g.gMeterNo);
    keepCurMeter(rig.g);
    rig.link.restartScan();
    EXPECT_EQ(rig.host.closedByLink, 1);
    ASSERT_FALSE(rig.host.offline.isEmpty());
    EXPECT_TRUE(rig.host.offline.last());
    EXPECT_FALSE(rig.link.transmitArmed());
    EXPECT_FALSE(rig.link.awaitingReply());

    // With the port closed by Port Close (the link stopped first) nothing is reported.
    Rig closed;
    closed.setMeters({ 1 });
    closed.recorders[1] = sim(1, 2, 11);
    closed.open();
    ASSERT_TRUE(closed.runRequests(3));
    closed.link.stop();
    closed.port.close();
    closed.link.restartScan();
    EXPECT_EQ(closed.host.closedByLink, 0);
}
