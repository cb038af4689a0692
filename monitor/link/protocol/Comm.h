// Frame log and byte conversion helpers of the recorder link.
//
// The byte conversions work in machine order, least significant byte first (the program
// runs on little-endian processors only); callers reverse the bytes where the serial line
// or a data file wants the most significant byte first.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vx {
class Grid;
}

namespace vx::monitor::mdlComm {

// Upper-case hexadecimal text of the value without leading zeros, with one "0" in front
// when the digit count is odd: 0 -> "00", 10 -> "0A", 255 -> "FF", 256 -> "0100".
// A negative value is taken as its 32-bit pattern.
QString HexByte(std::int32_t value);

// Appends one row to the frame log: the direction ("SEND"/"RECV") in the row header and
// byte i as two hex digits in column 1 + i (bytes beyond the grid's columns are not shown).
// "RECV" rows are light green from column 1 to the last column. A log that would reach
// 1001 rows starts again with this frame as its only row.
void CommLog(const QString& direction, const QByteArray& frame, vx::Grid& grid);

// Paints the frame log's current (last written) row red from column 1 to the last column,
// for a received frame that failed its check; the direction cell keeps its colour.
void MarkLastLogRowFailed(vx::Grid& grid);

std::array<std::uint8_t, 4> SingleToBytes(float value);
std::array<std::uint8_t, 4> LongToBytes(std::int32_t value);
std::array<std::uint8_t, 2> IntToBytes(std::int16_t value);

// The bits of the first four (two) bytes, unchanged. A shorter array is a caller error:
// it throws std::out_of_range and is never read past its end.
float BytesToSingle(std::span<const std::uint8_t> bytes);
std::int32_t BytesToLong(std::span<const std::uint8_t> bytes);
std::int16_t BytesToInt(std::span<const std::uint8_t> bytes);

} // namespace vx::monitor::mdlComm
