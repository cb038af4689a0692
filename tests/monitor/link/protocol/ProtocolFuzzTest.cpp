// Seeded random replies: the parser never accepts a frame whose CRC fails or whose shape
// is not the request's, and neither it nor the decoder ever reads outside what it is given.
#include "ProtocolTestUtil.h"

#include "monitor/link/protocol/DecodeReply.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/protocol/ReplyParser.h"
#include "monitor/link/protocol/Requests.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

// The CRC as the line defines it, bit by bit over each byte value once, independent of the
// library's own table; the per-byte steps then use the test's table.
struct ReferenceCrc {
    std::uint16_t table[256];
    ReferenceCrc()
    {
        for (int b = 0; b < 256; ++b) {
            long w = b;
            for (int i = 0; i < 8; ++i) {
                const bool low = w & 1;
                w /= 2;
                if (low)
                    w ^= 0xA001;
            }
            table[b] = std::uint16_t(w);
        }
    }
    bool ok(const std::uint8_t* p, int n) const
    {
        if (n < 2)
            return false;
        unsigned w = 0xFFFF;
        for (int i = 0; i < n - 2; ++i)
            w = (w >> 8) ^ table[(w ^ p[i]) & 0xFF];
        return p[n - 2] == (w & 0xFF) && p[n - 1] == (w >> 8);
    }
};

// A small, fast generator: the mutations need variety, not statistical quality.
struct XorShift {
    std::uint32_t state;
    explicit XorShift(std::uint32_t seed) : state(seed) {}
    std::uint32_t operator()()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

struct Base {
    int mode;
    ReplyExpectation expect;
    QByteArray frame;
};

} // namespace

TEST(ProtocolFuzz, MutatedRepliesNeverAcceptedWithBadCrc)
{
    XorShift rng(20261213);
    const ReferenceCrc reference;
    // The test's CRC agrees with the bitwise definition on a frame of the line.
    ASSERT_TRUE(reference.ok(reinterpret_cast<const std::uint8_t*>(hex("01 03 75 31 00 02 8F C8").constData()), 8));
    Globals g;
    MainGrids grids;
    g.gMeterNo = {1, 2, 7};
    g.gMeterLast = 2;
    grids.setMeterRows(g.gMeterNo);
    g.gCurMeterNo = 7;
    g.gCurMeter = 2;

    // Valid replies to every read of the table, and write replies.
    std::vector<Base> bases;
    const int modes[] = {11, 12, 99, 100, 101, 112, 200, 206, 250, 350, 251, 262, 901, 912};
    for (int mode : modes) {
        for (int v = 0; v < 8; ++v) {
            g.gPollIdx = v % 3;
            grids.sprdStatus.setText(3, StatusCol::FwVersion, v % 2 ? "1.16" : "1.08");
            const auto req = buildRequest(mode, g, grids);
            ASSERT_TRUE(req) << mode;
            std::vector<std::uint16_t> words(std::size_t(req->shape.count));
            for (auto& w : words)
                w = std::uint16_t(rng());
            bases.push_back({mode, *ReplyExpectation::fromRequest(req->frame), readReply(req->address, words)});
        }
    }
    for (int reg : {40018, 40025, 47001}) {
        QByteArray w = buildWriteFrame(7, reg, QByteArray(6, '\x01'));
        QByteArray reply = w.left(6) + QByteArray(2, '\0');
        mdlModbusRTU::AppendCRC(reply);
        bases.push_back({601, *ReplyExpectation::fromRequest(w), reply});
    }

    constexpr int kIterations = 1'000'000;
    std::array<std::uint8_t, 600> storage {};
    std::uint8_t* buf = storage.data();
    long accepted = 0, errors = 0, waiting = 0, decoded = 0;
    for (int it = 0; it < kIterations; ++it) {
        const Base& base = bases[rng() % bases.size()];
        const int baseLen = int(base.frame.size());
        int n = baseLen;
        std::memcpy(buf, base.frame.constData(), std::size_t(n));
        const unsigned r = rng();
        const int kind = int(r % 12);
        bool intact = false;
        switch (kind) {
        case 0: buf[rng() % unsigned(n)] ^= std::uint8_t(1u << (rng() % 8)); break;
        case 1: buf[rng() % unsigned(n)] = std::uint8_t(rng()); break;
        case 2: n = int(rng() % unsigned(n)); break;
        case 3: {
            const int k = 1 + int(rng() % 6);
            std::memmove(buf + k, buf, std::size_t(n));
            for (int i = 0; i < k; ++i)
                buf[i] = std::uint8_t(rng());
            n += k;
            break;
        }
        case 4: {
            const int k = 1 + int(rng() % 6);
            for (int i = 0; i < k; ++i)
                buf[n + i] = std::uint8_t(rng());
            n += k;
            intact = true;
            break;
        }
        case 5: {
            const int at = int(rng() % unsigned(n));
            std::memmove(buf + at, buf + at + 1, std::size_t(n - at - 1));
            --n;
            break;
        }
        case 6: std::memcpy(buf + n, buf, std::size_t(n)); n *= 2; intact = true; break;
        case 7: intact = true; break;
        case 8:
            n = int(rng() % 300);
            for (int i = 0; i < n; ++i)
                buf[i] = std::uint8_t(rng());
            break;
        case 9: std::swap(buf[n - 1], buf[n - 2]); break;
        case 10: buf[2] = std::uint8_t(rng()); break; // byte count or register
        default: buf[0] = std::uint8_t(rng()); break; // address
        }

        const ReplyResult res = parseReply(std::span<const std::uint8_t>(buf, std::size_t(n)), base.expect);
        if (intact) {
            ASSERT_EQ(res.status, ReplyStatus::Frame) << "iteration " << it;
            ASSERT_EQ(res.offset, 0);
        }
        if (res.status == ReplyStatus::Frame) {
            ++accepted;
            ASSERT_GE(res.offset, 0);
            ASSERT_LE(res.offset + res.length, n);
            const std::uint8_t* f = buf + res.offset;
            ASSERT_TRUE(reference.ok(f, res.length)) << "iteration " << it;
            ASSERT_EQ(f[0], base.expect.address);
            ASSERT_EQ(f[1], base.expect.function);
            ASSERT_EQ(res.length, base.expect.replyLength());
            if (base.expect.function == 3) {
                ASSERT_EQ(f[2], 2 * base.expect.count);
            }
            if (base.expect.function == 3 && accepted % 32 == 0) {
                g.gPollIdx = int(rng() % 3);
                g.gFwVer = (rng() % 2) ? 1.08 : 2.0;
                DecodeReply(base.mode, QByteArray(reinterpret_cast<const char*>(f), res.length), grids, g);
                ++decoded;
            }
        } else if (res.status == ReplyStatus::Error) {
            ++errors;
            ASSERT_LE(res.consumed, n);
        } else {
            ++waiting;
            ASSERT_EQ(res.consumed, 0);
        }
        // The decoder on its own takes anything it is given.
        if (it % 128 == 0) {
            g.gPollIdx = int(rng() % 5) - 1;
            DecodeReply(base.mode, QByteArray(reinterpret_cast<const char*>(buf), n), grids, g);
            ++decoded;
        }
    }
    RecordProperty("accepted", int(accepted));
    EXPECT_GT(accepted, kIterations / 10);
    // Garbage without any frame is no error but a wait for the time-out.
    EXPECT_GT(errors, kIterations / 5);
    EXPECT_GT(waiting, 0);
    EXPECT_GT(decoded, kIterations / 128);
    // gChCount only ever takes a channel count.
    EXPECT_TRUE(g.gChCount == 2 || g.gChCount == 4 || g.gChCount == 6 || g.gChCount == 12);
}
