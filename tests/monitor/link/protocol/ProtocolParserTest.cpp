// The reply parser: what is a reply, what must wait, what is a failure.
#include "ProtocolTestUtil.h"

#include "monitor/link/protocol/ReplyParser.h"
#include "monitor/link/protocol/Requests.h"

#include <gtest/gtest.h>

using namespace vx::monitor;
using namespace vx::monitor::test;

namespace {

// Builds a real read request and takes the expectation from it, so the tests match the request
// builder's frame. The dereference assumes fromRequest accepts any frame buildReadFrame makes.
ReplyExpectation expectRead(std::uint8_t address, int first, int count)
{
    return *ReplyExpectation::fromRequest(buildReadFrame(address, first, count));
}

// Address 5, function 3, byte count 4, then registers 0x000A and 0x0108, and two zero bytes where
// the CRC goes. That is 3 + 2·2 + 2 = 9 bytes, the reply length for a two-register read.
const QByteArray kGood = hex("05 03 04 00 0A 01 08") + QByteArray(2, '\0');

// The cases below take good() as nine bytes with the CRC in bytes 7 and 8: "flipped CRC byte"
// changes byte 8, and a taken frame must equal f at length 9.
QByteArray good()
{
    QByteArray f = kGood;
    return mdlModbusRTU::AppendCRC(f);
}

// The offset is only checked when the expected status is Frame. For other statuses it is left as
// 0.
struct Case {
    const char* name;
    QByteArray received;
    ReplyStatus status;
    ReplyError error;
    int offset;
};

} // namespace

TEST(ReplyParser, Expectation)
{
    const auto e = expectRead(5, 30001, 2);
    EXPECT_EQ(e.address, 5);
    EXPECT_EQ(e.function, 3);
    EXPECT_EQ(e.firstRegister, 30001);
    EXPECT_EQ(e.count, 2);
    // Header of three bytes, two bytes per register and two CRC bytes: 3 + 4 + 2 = 9.
    EXPECT_EQ(e.replyLength(), 9);
    // A function-16 write of one register at 0x9C52. Its reply echoes the address, function,
    // register and count, then the CRC: 1 + 1 + 2 + 2 + 2 = 8.
    const auto w = ReplyExpectation::fromRequest(hex("01 10 9C 52 00 01 02 00 01 36 2B"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->replyLength(), 8);
    // Three bytes are too few to be a request, and function 4 is not a request the parser expects
    // a reply to. Both give an empty result.
    EXPECT_FALSE(ReplyExpectation::fromRequest(hex("01 03 75")));
    EXPECT_FALSE(ReplyExpectation::fromRequest(hex("01 04 75 31 00 02 00 00")));
}

TEST(ReplyParser, ReadCases)
{
    const auto e = expectRead(5, 30001, 2);
    const QByteArray f = good();
    QByteArray flipped = f;
    // Flips the low bit of the last CRC byte, so the frame has the right shape but a failing CRC.
    flipped[8] = char(flipped[8] ^ 0x01);
    const QByteArray otherAddress = withCrc("06 03 04 00 0A 01 08 00 00");
    const QByteArray exception = withCrc("05 83 02 00 00");
    const QByteArray shortCount = withCrc("05 03 02 00 0A 00 00");
    const QByteArray longCount = withCrc("05 03 06 00 0A 01 08 00 00 00 00");
    const QByteArray otherFunction = withCrc("05 10 75 31 00 02 00 00");
    const QByteArray echo = buildReadFrame(5, 30001, 2);
    const QByteArray second = withCrc("05 03 04 11 22 33 44 00 00");

    // The offset in each Frame case is where the parser must find the reply. Four bytes that look
    // like our header are skipped (offset 4), and a whole foreign nine-byte frame is stepped over
    // (offset 9). Nine bytes of garbage with no frame still wait rather than fail.
    const Case cases[] = {
        {"good frame", f, ReplyStatus::Frame, ReplyError::None, 0},
        {"empty", QByteArray(), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"split: first part", f.left(4), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"split: all but the last byte", f.left(8), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"garbage before", hex("00 FF 13") + f, ReplyStatus::Frame, ReplyError::None, 3},
        {"garbage before, split", hex("00 FF 13") + f.left(5), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"garbage that looks like a header before", hex("05 03 04 00") + f, ReplyStatus::Frame, ReplyError::None, 4},
        {"garbage after", f + hex("00 7E"), ReplyStatus::Frame, ReplyError::None, 0},
        {"two frames in one read", f + second, ReplyStatus::Frame, ReplyError::None, 0},
        {"flipped CRC byte", flipped, ReplyStatus::Error, ReplyError::BadCrc, 0},
        {"wrong address", otherAddress, ReplyStatus::Error, ReplyError::ForeignFrame, 0},
        {"wrong address, then ours", otherAddress + f, ReplyStatus::Frame, ReplyError::None, 9},
        {"exception reply", exception, ReplyStatus::Error, ReplyError::Exception, 0},
        {"exception reply, split", exception.left(3), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"byte count too small", shortCount, ReplyStatus::Error, ReplyError::WrongByteCount, 0},
        {"byte count too large", longCount, ReplyStatus::Error, ReplyError::WrongByteCount, 0},
        {"function 16 reply to a read", otherFunction, ReplyStatus::Error, ReplyError::ForeignFrame, 0},
        {"echo of the request", echo, ReplyStatus::Error, ReplyError::ForeignFrame, 0},
        {"garbage only, short", hex("00 11 22"), ReplyStatus::NeedMore, ReplyError::None, 0},
        // More bytes may still bring the reply: the time-out decides.
        {"garbage only, reply length", hex("00 11 22 33 44 55 66 77 88"), ReplyStatus::NeedMore, ReplyError::None, 0},
    };
    // For a Frame, consumed runs to the frame's end, so trailing bytes are kept for the next
    // parse. NeedMore consumes nothing, so the caller keeps the whole buffer.
    for (const auto& c : cases) {
        const ReplyResult r = parseReply(c.received, e);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.status == ReplyStatus::Frame) {
            EXPECT_EQ(r.offset, c.offset) << c.name;
            EXPECT_EQ(r.length, 9) << c.name;
            EXPECT_EQ(r.consumed, c.offset + 9) << c.name;
            EXPECT_EQ(replyFrame(c.received, r), f) << c.name;
        }
        if (c.status == ReplyStatus::NeedMore) {
            EXPECT_EQ(r.consumed, 0) << c.name;
        }
    }

    // The exception code is reported.
    EXPECT_EQ(parseReply(exception, e).exceptionCode, 2);
    // Two frames: the rest after the first is the second.
    const QByteArray both = f + second;
    // Parsing again from first.consumed finds the second frame. This shows consumed stops exactly
    // at the end of the first frame.
    const ReplyResult first = parseReply(both, e);
    const ReplyResult next = parseReply(both.mid(first.consumed), e);
    EXPECT_EQ(next.status, ReplyStatus::Frame);
    EXPECT_EQ(replyFrame(both.mid(first.consumed), next), second);
}

TEST(ReplyParser, SplitAtEveryByte)
{
    // 47 registers make a reply of 3 + 94 + 2 = 99 bytes. Each word has high byte 5 + i and low
    // byte i, so bytes such as 0x01 (our address) and 0x03 appear inside the data. Every proper
    // prefix, cut 0 to 98, must still wait.
    const auto e = expectRead(1, 30001, 47);
    std::vector<std::uint16_t> words(47);
    for (int i = 0; i < 47; ++i)
        words[std::size_t(i)] = std::uint16_t(0x0101 * i + 0x0500); // includes address-looking bytes
    const QByteArray f = readReply(1, words);
    for (int cut = 0; cut < f.size(); ++cut)
        ASSERT_EQ(parseReply(f.left(cut), e).status, ReplyStatus::NeedMore) << cut;
    EXPECT_EQ(parseReply(f, e).status, ReplyStatus::Frame);
}

TEST(ReplyParser, WriteCases)
{
    // A write of six registers at 0x9C59 with byte count 0x0C. The good reply echoes only address,
    // function, register and count.
    const auto e = *ReplyExpectation::fromRequest(hex("01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11"));
    const QByteArray ok = withCrc("01 10 9C 59 00 06 00 00");
    const QByteArray otherRegister = withCrc("01 10 9C 52 00 06 00 00");
    const QByteArray otherCount = withCrc("01 10 9C 59 00 01 00 00");
    const QByteArray exception = withCrc("01 90 04 00 00");
    const QByteArray otherMeter = withCrc("02 10 9C 59 00 06 00 00");
    const QByteArray readReplyToWrite = withCrc("01 03 02 00 01 00 00");
    QByteArray flipped = ok;
    // Flips the top bit of the last CRC byte.
    flipped[7] = char(flipped[7] ^ 0x80);

    // A wrong register or count in an otherwise valid echo is WrongEcho. Function 0x90 is 0x10
    // with the exception bit set. A reply from another address, or with function 3, is
    // ForeignFrame.
    const Case cases[] = {
        {"good", ok, ReplyStatus::Frame, ReplyError::None, 0},
        {"split", ok.left(6), ReplyStatus::NeedMore, ReplyError::None, 0},
        {"garbage before", hex("FF") + ok, ReplyStatus::Frame, ReplyError::None, 1},
        {"other register", otherRegister, ReplyStatus::Error, ReplyError::WrongEcho, 0},
        {"other count", otherCount, ReplyStatus::Error, ReplyError::WrongEcho, 0},
        {"exception", exception, ReplyStatus::Error, ReplyError::Exception, 0},
        {"other meter", otherMeter, ReplyStatus::Error, ReplyError::ForeignFrame, 0},
        {"read reply", readReplyToWrite, ReplyStatus::Error, ReplyError::ForeignFrame, 0},
        {"flipped CRC", flipped, ReplyStatus::Error, ReplyError::BadCrc, 0},
    };
    for (const auto& c : cases) {
        const ReplyResult r = parseReply(c.received, e);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.status == ReplyStatus::Frame) {
            EXPECT_EQ(r.offset, c.offset) << c.name;
        }
    }
}

// The link judges everything received since its request each time bytes arrive, from the
// reply's length on, and takes the first Frame; anything else waits for more bytes or the
// time-out. Whether and which reply is taken must not depend on how the bytes were split in
// time: a Frame in some bytes is the same Frame once more have arrived.
TEST(ReplyParser, DecisionDoesNotDependOnHowTheBytesAreSplit)
{
    const auto e = expectRead(5, 30001, 2);
    const QByteArray reply = good();
    // A linear congruential generator with a fixed seed. Its 15 high bits are taken, so every run
    // builds the same 20000 inputs.
    std::uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // Our address, function and byte count, the exception function and another address. Noise made
    // of these can look like the start of a frame.
    const std::uint8_t interesting[] = {0x05, 0x03, 0x04, 0x83, 0x00, 0xFF, 0x06};
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // Zero to ten noise bytes, the reply in three rounds of four, then zero to two trailing
        // bytes.
        const int before = int(rnd() % 11);
        for (int i = 0; i < before; ++i)
            bytes += char(interesting[rnd() % sizeof interesting]);
        if (rnd() % 4 != 0)
            bytes += reply;
        const int after = int(rnd() % 3);
        for (int i = 0; i < after; ++i)
            bytes += char(interesting[rnd() % sizeof interesting]);
        const ReplyResult whole = parseReply(bytes, e);
        bool seenFrame = false;
        // Prefixes are tried from the reply length up, as the link would see them arrive. The
        // first prefix that yields a Frame must give the same offset as the whole buffer.
        for (int n = e.replyLength(); n <= bytes.size() && !seenFrame; ++n) {
            const ReplyResult part = parseReply(bytes.left(n), e);
            if (part.status != ReplyStatus::Frame)
                continue;
            seenFrame = true;
            ASSERT_EQ(whole.status, ReplyStatus::Frame) << bytes.toHex(' ').toStdString() << " taken at " << n;
            ASSERT_EQ(whole.offset, part.offset) << bytes.toHex(' ').toStdString() << " taken at " << n;
        }
        // The converse also holds: a frame taken from the whole buffer must already have been
        // taken from some prefix.
        if (whole.status == ReplyStatus::Frame) {
            ASSERT_TRUE(seenFrame) << bytes.toHex(' ').toStdString();
            ++taken;
        }
    }
    // About three quarters of the rounds contain the reply, so this bound checks that the
    // agreement was tested on real frames.
    EXPECT_GT(taken, 1000);
}

TEST(ReplyParser, ReplyAfterNoiseIsTakenWhetherItArrivesAtOnceOrByteByByte)
{
    const auto e = expectRead(5, 30001, 2);
    // 0xFF is plain noise, while 0x05 is our address and so looks like a frame start.
    for (char noise : {char(0xFF), char(0x05)}) {
        const QByteArray bytes = QByteArray(1, noise) + good();
        EXPECT_EQ(parseReply(bytes, e).status, ReplyStatus::Frame);
        // Byte by byte, from the reply's length on: waits, then takes the same frame.
        EXPECT_EQ(parseReply(bytes.left(e.replyLength()), e).status, ReplyStatus::NeedMore);
        EXPECT_EQ(parseReply(bytes, e).offset, 1);
    }
}
