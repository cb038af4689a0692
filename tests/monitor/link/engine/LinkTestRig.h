// A recorder line for tests of the polling engine: scripted recorders behind the fake serial
// port, a host that records what the window would show, and a progress sink.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/engine/RecorderLink.h"
#include "platform/serial/FakeSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>

namespace vx::monitor::test
{

struct Host : LinkHost {
    QStringList panel4; // every text written to panel 4, in order
    QList<bool> offline; // every EnableOffline call
    int closedByLink = 0;
    QString meterLabel;
    int sendLamps = 0;
    int recvLamps = 0;
    void setStatusMessage(const QString& text) override { panel4 << text; }
    void enableOffline(bool off) override { offline << off; }
    void setSendLamp(bool lit) override { sendLamps += lit ? 1 : 0; }
    void setRecvLamp(bool lit) override { recvLamps += lit ? 1 : 0; }
    void portClosedByLink() override { ++closedByLink; }
    void showSelectedMeter(const QString& text) override { meterLabel = text; }
};

struct Sink : ProgressSink {
    QList<int> percent;
    QStringList gaugeText;
    QStringList message;
    int refresh = 0;
    void setProgress(int p, const QString& t) override
    {
        percent << p;
        gaugeText << t;
    }
    void setMessage(const QString& t) override { message << t; }
    void startRefresh() override { ++refresh; }
};

enum class Fault {
    Silent,
    BadCrc,
    Exception,       // the 5-byte exception frame a recorder sends (illegal data address)
    WrongAddress,
    LongReply,
    WrongEcho,
    NoiseInFront,    // one stray byte before the reply, all of it arriving at once
    NoiseTrickled,   // the same bytes arriving one by one
};

// One simulated recorder: model code, firmware and any register it is given.
struct SimRecorder {
    int model = 1; // 0, 4, 1, 2 for 2, 4, 6, 12 channels
    int fwHi = 2, fwLo = 11;
    bool answering = true;
    int replyDelayMs = 0; // from the request to the first byte of the reply
    std::map<int, quint16> regs;
    std::deque<Fault> faults; // consumed one per request

    quint16 reg(int r) const
    {
        if (r == 30001)
            return quint16(model * 10);
        if (r == 30002)
            return quint16(fwHi << 8 | fwLo);
        auto it = regs.find(r);
        return it == regs.end() ? 0 : it->second;
    }
    void setFloat(int r, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        regs[r] = quint16(bits >> 16);
        regs[r + 1] = quint16(bits & 0xFFFF);
    }
};

inline SimRecorder sim(int model, int hi, int lo)
{
    SimRecorder r;
    r.model = model;
    r.fwHi = hi;
    r.fwLo = lo;
    return r;
}

struct Sent {
    int mode;
    int meter;
    bool operator==(const Sent&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << s.mode << "@" << s.meter;
}

struct Rig {
    Globals g;
    MainGrids grids;
    FakeSerialPort port;
    Host host;
    Sink sink;
    QTemporaryDir dir;
    RecorderLink link { port, grids, host, g, dir.path() };
    std::map<int, SimRecorder> recorders; // by address
    std::vector<Sent> sent;
    std::vector<QByteArray> frames;

    Rig()
    {
        link.setIntervals({ 1, 120, 2 });
        QObject::connect(
            &link, &RecorderLink::requestSent, &link, [this](int mode, int, const QByteArray& frame) {
                sent.push_back({ mode, frame.isEmpty() ? -1 : int(std::uint8_t(frame[0])) });
                frames.push_back(frame);
            });
        port.setResponder([this](const QByteArray& req) { return respond(req); });
        port.setPortName(QStringLiteral("COM1"));
    }

    void setMeters(const std::vector<std::int32_t>& meters)
    {
        g.gMeterNo = meters;
        g.gMeterCommOK.assign(meters.size(), false);
        g.gMeterLast = std::int32_t(meters.size()) - 1;
        grids.setMeterRows(meters);
    }

    // Port Open as the window does it.
    void open()
    {
        ASSERT_TRUE(port.open());
        link.startScan();
    }

    std::optional<FakeReply> respond(const QByteArray& req)
    {
        if (req.size() < 8)
            return std::nullopt;
        const int addr = std::uint8_t(req[0]);
        const int fn = std::uint8_t(req[1]);
        const int first = std::uint8_t(req[2]) << 8 | std::uint8_t(req[3]);
        const int count = std::uint8_t(req[4]) << 8 | std::uint8_t(req[5]);
        auto it = recorders.find(addr);
        if (it == recorders.end())
            return std::nullopt;
        SimRecorder& r = it->second;
        std::optional<Fault> fault;
        if (!r.faults.empty()) {
            fault = r.faults.front();
            r.faults.pop_front();
        }
        if (!r.answering || fault == Fault::Silent)
            return std::nullopt;
        FakeReply reply = FakeReply::never();
        if (fn == 3) {
            QList<quint16> values;
            for (int i = 0; i < count + (fault == Fault::LongReply ? 1 : 0); ++i)
                values << r.reg(first + i);
            reply = FakeReply::registers(quint8(addr), values);
        } else if (fn == 16) {
            for (int i = 0; i < count; ++i)
                r.regs[first + i] = quint16(std::uint8_t(req[7 + 2 * i]) << 8 | std::uint8_t(req[8 + 2 * i]));
            // A wrong echo names the register after the one written.
            reply = FakeReply::writeAck(quint8(addr), quint16(first + (fault == Fault::WrongEcho ? 1 : 0)),
                                        quint16(count));
        } else {
            return std::nullopt;
        }
        if (fault == Fault::BadCrc)
            reply.withFlippedCrc();
        if (fault == Fault::WrongAddress)
            reply.fromAddress(quint8(addr + 1));
        if (fault == Fault::Exception)
            reply = FakeReply::exception(quint8(addr), quint8(fn), 2);
        if (fault == Fault::NoiseInFront || fault == Fault::NoiseTrickled) {
            reply = FakeReply::raw(QByteArray(1, char(0xFF)) + reply.bytes());
            if (fault == Fault::NoiseTrickled) {
                QList<int> ones;
                for (int i = 1; i < reply.bytes().size(); ++i)
                    ones << 1;
                reply.inChunks(ones, 2);
            }
        }
        if (r.replyDelayMs > 0)
            reply.after(r.replyDelayMs);
        return reply;
    }

    bool runUntil(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(1);
        }
        return true;
    }
    bool runRequests(std::size_t n, int ms = 10000)
    {
        return runUntil([&] { return sent.size() >= n; }, ms);
    }
    // The requests after the first `from`; at most `count` of them, as the link goes on
    // polling while the test looks, and a held-up loop can let several more out at once.
    std::vector<Sent> sentFrom(std::size_t from, std::size_t count = std::size_t(-1)) const
    {
        const std::size_t first = std::min(from, sent.size());
        const std::size_t last = first + std::min(count, sent.size() - first);
        return std::vector<Sent>(sent.begin() + std::ptrdiff_t(first), sent.begin() + std::ptrdiff_t(last));
    }
    int counter(int row, int col) const { return grids.sprdCommState.text(row, col).toInt(); }
};

// Requests `codes` to `meter`, in order.
inline std::vector<Sent> seq(std::initializer_list<int> codes, int meter)
{
    std::vector<Sent> v;
    for (int c : codes)
        v.push_back({ c, meter });
    return v;
}
inline std::vector<Sent> range(int first, int last, int meter)
{
    std::vector<Sent> v;
    for (int c = first; c <= last; ++c)
        v.push_back({ c, meter });
    return v;
}
inline std::vector<Sent> cat(std::initializer_list<std::vector<Sent>> parts)
{
    std::vector<Sent> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

} // namespace vx::monitor::test
