#include "monitor/link/protocol/ReplyParser.h"

#include "monitor/link/protocol/ModbusRtu.h"

#include <algorithm>

namespace vx::monitor {

std::optional<ReplyExpectation> ReplyExpectation::fromRequest(const QByteArray& request)
{
    if (request.size() < 8)
        return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(request.constData());
    if (p[1] != 3 && p[1] != 16)
        return std::nullopt;
    ReplyExpectation e;
    e.address = p[0];
    e.function = p[1];
    e.firstRegister = static_cast<std::uint16_t>((p[2] << 8) | p[3]);
    e.count = static_cast<std::uint16_t>((p[4] << 8) | p[5]);
    return e;
}

namespace {

bool crcOk(const std::uint8_t* p, int length)
{
    if (length < 4)
        return false;
    const std::uint16_t crc = mdlModbusRTU::crc16(p, static_cast<std::size_t>(length - 2));
    return p[length - 2] == (crc & 0xFFU) && p[length - 1] == (crc >> 8);
}

ReplyResult decided(ReplyStatus status, ReplyError error, int offset, int length)
{
    ReplyResult r;
    r.status = status;
    r.error = error;
    r.offset = offset;
    r.length = length;
    r.consumed = offset + length;
    return r;
}

// A good-CRC frame of any shape the line carries (a function-3 or -16 request or reply,
// an exception reply) starting at p; its length, or 0. A length already found bad as a
// reply of ours at the same place is not checked twice.
int anyFrameAt(const std::uint8_t* p, int rem, int checkedLength)
{
    if (rem < 5)
        return 0;
    const std::uint8_t f = p[1];
    if (f == 3) {
        if (rem >= 8 && crcOk(p, 8))
            return 8; // request
        const int len = 5 + p[2];
        if (len != checkedLength && len <= rem && crcOk(p, len))
            return len;
    } else if (f == 16) {
        if (checkedLength != 8 && rem >= 8 && crcOk(p, 8))
            return 8; // reply
        if (rem >= 7) {
            const int len = 9 + p[6];
            if (len <= rem && crcOk(p, len))
                return len;
        }
    } else if (f == 0x83 || f == 0x90) {
        if (checkedLength != 5 && crcOk(p, 5))
            return 5;
    }
    return 0;
}

} // namespace

ReplyResult parseReply(std::span<const std::uint8_t> received, const ReplyExpectation& expect)
{
    // The earliest frame of ours decides. A frame of ours still arriving means waiting, even
    // when a whole one lies behind it, and a failure found on the way (a foreign frame, an
    // exception) is reported only when no reply follows it in the bytes. So the answer for
    // some bytes never changes when more arrive, and a reply is taken the same however its
    // bytes were cut.
    const std::uint8_t* buf = received.data();
    const int n = static_cast<int>(received.size());
    const std::uint8_t func = expect.function;
    const std::uint8_t exceptionFunc = static_cast<std::uint8_t>(func | 0x80);

    std::optional<ReplyResult> firstError;
    auto error = [&firstError](ReplyResult r) {
        if (!firstError)
            firstError = r;
    };

    for (int i = 0; i < n; ++i) {
        const std::uint8_t* p = buf + i;
        const int rem = n - i;
        int checkedLength = 0; // a complete frame of ours here that failed its CRC
        if (p[0] == expect.address) {
            // A frame of ours may begin in the last bytes, before its length is known.
            if (rem == 1 || (rem == 2 && (p[1] == func || p[1] == exceptionFunc)))
                return {};
            if (p[1] == func) {
                if (func == 3) {
                    const int len = 5 + p[2];
                    if (p[2] == 2 * expect.count) {
                        if (rem < len)
                            return {};
                        if (crcOk(p, len))
                            return decided(ReplyStatus::Frame, ReplyError::None, i, len);
                        error(decided(ReplyStatus::Error, ReplyError::BadCrc, i, len));
                        checkedLength = len;
                    } else if (len <= rem) {
                        if (crcOk(p, len))
                            error(decided(ReplyStatus::Error, ReplyError::WrongByteCount, i, len));
                        checkedLength = len;
                    }
                } else {
                    if (rem < 8)
                        return {};
                    if (crcOk(p, 8)) {
                        const int reg = (p[2] << 8) | p[3];
                        const int cnt = (p[4] << 8) | p[5];
                        if (reg == expect.firstRegister && cnt == expect.count)
                            return decided(ReplyStatus::Frame, ReplyError::None, i, 8);
                        error(decided(ReplyStatus::Error, ReplyError::WrongEcho, i, 8));
                    } else {
                        error(decided(ReplyStatus::Error, ReplyError::BadCrc, i, 8));
                    }
                    checkedLength = 8;
                }
            } else if (p[1] == exceptionFunc) {
                if (rem < 5)
                    return {};
                if (crcOk(p, 5)) {
                    ReplyResult r = decided(ReplyStatus::Error, ReplyError::Exception, i, 5);
                    r.exceptionCode = p[2];
                    error(r);
                } else {
                    error(decided(ReplyStatus::Error, ReplyError::BadCrc, i, 5));
                }
                checkedLength = 5;
            }
        }
        if (const int len = anyFrameAt(p, rem, checkedLength))
            error(decided(ReplyStatus::Error, ReplyError::ForeignFrame, i, len));
    }

    // Bytes that hold no frame at all are no decision: more may follow that do (a reply
    // behind a burst of noise). The time-out ends the wait.
    return firstError ? *firstError : ReplyResult {};
}

ReplyResult parseReply(const QByteArray& received, const ReplyExpectation& expect)
{
    return parseReply(std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>(received.constData()),
                          static_cast<std::size_t>(received.size())),
                      expect);
}

QByteArray replyFrame(const QByteArray& received, const ReplyResult& result)
{
    if (result.length <= 0 || result.offset < 0 || result.offset + result.length > received.size())
        return {};
    return received.mid(result.offset, result.length);
}

} // namespace vx::monitor
