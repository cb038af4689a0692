/*
 * Computes the Modbus RTU CRC from a 256-entry table built at compile time, then uses it to check
 * or fill the last two bytes of a frame. The QByteArray overload of crc16 forwards to the pointer
 * form. CheckCRC and AppendCRC both cover all bytes but the last two, so a frame completed by
 * AppendCRC passes CheckCRC.
 */
#include "monitor/link/protocol/ModbusRtu.h"

#include <array>

namespace vx::monitor::mdlModbusRTU {

namespace {

// One table step per byte instead of eight shifts: the same working value after every byte.
constexpr std::array<std::uint16_t, 256> makeTable()
{
    std::array<std::uint16_t, 256> t {};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned w = b;
        for (int i = 0; i < 8; ++i)
            w = (w & 1U) ? (w >> 1) ^ 0xA001U : (w >> 1);
        t[b] = static_cast<std::uint16_t>(w);
    }
    return t;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

} // namespace

std::uint16_t crc16(const std::uint8_t* data, std::size_t size)
{
    const std::uint16_t* table = kTable.data();
    unsigned w = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i)
        w = (w >> 8) ^ table[(w ^ data[i]) & 0xFFU];
    return static_cast<std::uint16_t>(w);
}

std::uint16_t crc16(const QByteArray& bytes)
{
    return crc16(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()));
}

bool CheckCRC(const QByteArray& frame)
{
    if (frame.size() < 2)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(frame.constData());
    const auto n = static_cast<std::size_t>(frame.size()) - 2;
    const std::uint16_t crc = crc16(p, n);
    return p[n] == (crc & 0xFFU) && p[n + 1] == (crc >> 8);
}

QByteArray AppendCRC(QByteArray& frame)
{
    if (frame.size() >= 2) {
        const auto n = frame.size() - 2;
        const std::uint16_t crc =
            crc16(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(n));
        // The caller's frame is changed in place, not only the returned copy, so the passed array
        // holds the CRC afterwards.
        frame[n] = static_cast<char>(crc & 0xFFU);
        frame[n + 1] = static_cast<char>(crc >> 8);
    }
    return frame;
}

} // namespace vx::monitor::mdlModbusRTU
