// Finding the reply to a request in the bytes received so far.
//
// The parser is pure: it is given everything received since the request went out and
// says whether to wait for more, where the complete reply lies, or why the bytes are no
// acceptable reply. Only a frame with a good CRC, the request's address and function and
// the right shape (the byte count of a read, the echoed register and count of a write) is
// a reply. Everything else with a good CRC - another recorder's frame, a frame of another
// function or length, an echo of a request - is a failure, never data: on a shared RS-485
// line a foreign frame must not land in the polled recorder's row.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vx::monitor {

struct ReplyExpectation {
    std::uint8_t address = 0;
    std::uint8_t function = 3;      // 3 or 16
    std::uint16_t firstRegister = 0;
    std::uint16_t count = 0;

    // 2N + 5 after a read, 8 after a write.
    int replyLength() const { return function == 3 ? 2 * count + 5 : 8; }

    // From a complete request frame (function 3 or 16); nullopt for anything else.
    static std::optional<ReplyExpectation> fromRequest(const QByteArray& request);
};

// The answer for some bytes never changes from Frame to anything else as more bytes
// arrive, and Frame is the earliest frame of ours: a reply is taken the same however its
// bytes were split in time.
enum class ReplyStatus {
    NeedMore, // nothing decided yet: keep the bytes and wait (the time-out ends the wait)
    Frame,    // the reply: bytes [offset, offset + length)
    Error,    // no reply in the bytes so far, only the failure described (a reply may still
              // follow it)
};

enum class ReplyError {
    None,
    BadCrc,         // a frame of the expected shape whose CRC fails (bytes that hold no
                    // frame at all are no decision: NeedMore until the time-out)
    Exception,      // the recorder's exception reply (function | 0x80); see exceptionCode
    WrongByteCount, // right address and function, good CRC, byte count not 2N
    WrongEcho,      // write reply with good CRC whose register or count is not the request's
    ForeignFrame,   // a good-CRC frame of another address, function or shape
};

struct ReplyResult {
    ReplyStatus status = ReplyStatus::NeedMore;
    ReplyError error = ReplyError::None;
    int offset = 0;              // Frame, and the decisive frame of an error
    int length = 0;
    int consumed = 0;            // bytes up to the end of what was decided (0 for NeedMore)
    std::uint8_t exceptionCode = 0;
};

ReplyResult parseReply(std::span<const std::uint8_t> received, const ReplyExpectation& expect);
ReplyResult parseReply(const QByteArray& received, const ReplyExpectation& expect);

// The bytes of the frame a result points at (empty unless it has a length).
QByteArray replyFrame(const QByteArray& received, const ReplyResult& result);

} // namespace vx::monitor
