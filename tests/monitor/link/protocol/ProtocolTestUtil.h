// Small helpers shared by the protocol tests.
#pragma once

#include "monitor/link/protocol/ModbusRtu.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace vx::monitor::test {

// "01 03 75 31" -> bytes.
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The same with the CRC appended: a frame given without its last two bytes.
inline QByteArray withCrc(const char* text)
{
    QByteArray f = hex(text);
    return mdlModbusRTU::AppendCRC(f);
}

inline QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A function-3 reply of the given registers (16-bit words), CRC appended.
inline QByteArray readReply(std::uint8_t address, const std::vector<std::uint16_t>& words)
{
    QByteArray f;
    f.append(char(address));
    f.append(char(3));
    f.append(char(words.size() * 2));
    for (auto w : words) {
        f.append(char(w >> 8));
        f.append(char(w & 0xFF));
    }
    f.append(2, '\0');
    return mdlModbusRTU::AppendCRC(f);
}

// Register words of a text, two characters per register, the earlier in the high byte.
inline void appendText(std::vector<std::uint16_t>& words, const QByteArray& text, int bytes)
{
    QByteArray t = text.left(bytes);
    t.append(bytes - t.size(), '\0');
    for (int i = 0; i < bytes; i += 2)
        words.push_back(std::uint16_t((std::uint8_t(t[i]) << 8) | std::uint8_t(t[i + 1])));
}

inline void appendFloat(std::vector<std::uint16_t>& words, float v)
{
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    words.push_back(std::uint16_t(bits >> 16));
    words.push_back(std::uint16_t(bits & 0xFFFF));
}

inline void appendU32(std::vector<std::uint16_t>& words, std::uint32_t v)
{
    words.push_back(std::uint16_t(v >> 16));
    words.push_back(std::uint16_t(v & 0xFFFF));
}

} // namespace vx::monitor::test
