/*
 * Formats frames for the frame log grid and copies numbers to and from their raw bytes in machine
 * order. CommLog adds one row per frame, and MarkLastLogRowFailed repaints whatever row is last,
 * so it has to follow the CommLog call of the frame that failed. The conversions copy the bits
 * with memcpy instead of casting pointers.
 */
#include "monitor/link/protocol/Comm.h"

#include "monitor/link/protocol/MainGrids.h"
#include "platform/grid/Grid.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vx::monitor::mdlComm {

QString HexByte(std::int32_t value)
{
    // The cast to unsigned makes a negative value print as its 32-bit pattern: -1 gives
    // "FFFFFFFF", eight digits, so no zero is added.
    QString text = QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
    if (text.size() % 2 != 0)
        text.prepend(QLatin1Char('0'));
    return text;
}

void CommLog(const QString& direction, const QByteArray& frame, vx::Grid& grid)
{
    grid.beginUpdate();
    int row = grid.rowCount() + 1;
    // Once the next row would pass kFrameLogMaxRows, the log is emptied and this frame becomes row
    // 1.
    if (row > kFrameLogMaxRows) {
        grid.setRowCount(0);
        row = 1;
    }
    grid.setRowCount(row);
    grid.setText(row, 0, direction);
    grid.setActiveCell(row, 1);
    static const char* const kHex = "0123456789ABCDEF";
    // Bytes past the grid's column count are not written.
    const int shown = std::min<int>(static_cast<int>(frame.size()), grid.columnCount());
    // Last byte first: the row's cells are then made at once, not grown byte by byte.
    for (int i = shown - 1; i >= 0; --i) {
        const auto b = static_cast<std::uint8_t>(frame[i]);
        // High nibble, then low nibble: byte 0x3A gives the cell text "3A".
        const QChar digits[2] = {QLatin1Char(kHex[b >> 4]), QLatin1Char(kHex[b & 0xF])};
        grid.setText(row, i + 1, QString(digits, 2));
    }
    if (direction == QLatin1String("RECV"))
        grid.setBlockBackColor(row, 1, row, grid.columnCount(), kColorLightGreen);
    grid.endUpdate();
}

void MarkLastLogRowFailed(vx::Grid& grid)
{
    const int row = grid.rowCount();
    if (row >= 1)
        grid.setBlockBackColor(row, 1, row, grid.columnCount(), kColorRed);
}

namespace {

template <typename T>
std::array<std::uint8_t, sizeof(T)> toBytes(T value)
{
    std::array<std::uint8_t, sizeof(T)> out {};
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

template <typename T>
T fromBytes(std::span<const std::uint8_t> bytes)
{
    // A span that is too short throws; a longer span is read only up to sizeof(T) bytes.
    if (bytes.size() < sizeof(T))
        throw std::out_of_range("byte array too short for the value");
    T value {};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

} // namespace

std::array<std::uint8_t, 4> SingleToBytes(float value) { return toBytes(value); }
std::array<std::uint8_t, 4> LongToBytes(std::int32_t value) { return toBytes(value); }
std::array<std::uint8_t, 2> IntToBytes(std::int16_t value) { return toBytes(value); }

float BytesToSingle(std::span<const std::uint8_t> bytes) { return fromBytes<float>(bytes); }
std::int32_t BytesToLong(std::span<const std::uint8_t> bytes) { return fromBytes<std::int32_t>(bytes); }
std::int16_t BytesToInt(std::span<const std::uint8_t> bytes) { return fromBytes<std::int16_t>(bytes); }

} // namespace vx::monitor::mdlComm
