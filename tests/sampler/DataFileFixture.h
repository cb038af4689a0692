// Data files laid out byte by byte for the sampling tests, without the project's writer:
// a 512-byte header starting "VX300 LOG DATA\0" and 64-byte records whose first four bytes
// are the packed time, most significant byte first.
#pragma once

#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace fixture {

struct Time {
    int year, month, day, hour, minute, second;
};

// second bits 0-5, minute 6-11, hour 12-16, day 17-21, month 22-25, year - 2000 from bit 26.
inline QByteArray timeBytes(const Time& t)
{
    const std::uint32_t w = static_cast<std::uint32_t>(t.second) | static_cast<std::uint32_t>(t.minute) << 6
        | static_cast<std::uint32_t>(t.hour) << 12 | static_cast<std::uint32_t>(t.day) << 17
        | static_cast<std::uint32_t>(t.month) << 22 | static_cast<std::uint32_t>(t.year - 2000) << 26;
    QByteArray b(4, '\0');
    b[0] = static_cast<char>(w >> 24);
    b[1] = static_cast<char>(w >> 16);
    b[2] = static_cast<char>(w >> 8);
    b[3] = static_cast<char>(w);
    return b;
}

// A header whose bytes after the signature all differ, so that a copy shows any change.
inline QByteArray header(const QByteArray& signature = QByteArrayLiteral("VX300 LOG DATA"))
{
    QByteArray h(512, '\0');
    for (int i = 15; i < 512; ++i)
        h[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    h.replace(0, signature.size(), signature);
    if (signature.size() < 15)
        h[signature.size()] = '\0';
    return h;
}

// A record of the given time whose other 60 bytes carry its serial number.
inline QByteArray record(const Time& t, int serial)
{
    QByteArray r = timeBytes(t);
    for (int i = 4; i < 64; ++i)
        r.append(static_cast<char>((serial * 31 + i) & 0xFF));
    return r;
}

inline Time plusSeconds(Time t, int seconds)
{
    // Only within one day, for the short runs of the tests.
    int total = t.hour * 3600 + t.minute * 60 + t.second + seconds;
    t.hour = total / 3600;
    t.minute = total / 60 % 60;
    t.second = total % 60;
    return t;
}

using vx::test::readFile;
using vx::test::writeFile;

// A data file from a list of times; records[i] gets serial i.
struct File {
    QByteArray head = header();
    std::vector<QByteArray> records;

    void add(const Time& t) { records.push_back(record(t, static_cast<int>(records.size()))); }
    QByteArray bytes() const
    {
        QByteArray all = head;
        for (const QByteArray& r : records)
            all += r;
        return all;
    }
    // The header followed by the records with the given indexes.
    QByteArray keep(std::initializer_list<int> indexes) const
    {
        QByteArray all = head;
        for (int i : indexes)
            all += records[static_cast<std::size_t>(i)];
        return all;
    }
    QByteArray keep(const std::vector<int>& indexes) const
    {
        QByteArray all = head;
        for (int i : indexes)
            all += records[static_cast<std::size_t>(i)];
        return all;
    }
};

} // namespace fixture
