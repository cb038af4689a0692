// Modbus RTU frames: the CRC-16 that ends every frame (low byte first) and the two
// routines that append and check it. Frames are byte arrays indexed from 0.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace vx::monitor::mdlModbusRTU {

// CRC-16 of Modbus RTU (reflected polynomial 0xA001, start 0xFFFF) over size bytes.
std::uint16_t crc16(const std::uint8_t* data, std::size_t size);
std::uint16_t crc16(const QByteArray& bytes);

// True when the last two bytes are the CRC of all bytes before them, low byte first.
// Fewer than two bytes: false. Two bytes are compared with the CRC of nothing (FF FF).
bool CheckCRC(const QByteArray& frame);

// Writes the CRC of all bytes but the last two into the last two (low byte first) and
// returns a copy of the completed frame. The caller builds the frame at its final length.
// A frame of fewer than two bytes is returned unchanged.
QByteArray AppendCRC(QByteArray& frame);

} // namespace vx::monitor::mdlModbusRTU
