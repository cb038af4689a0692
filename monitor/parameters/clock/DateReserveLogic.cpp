/*
 * Pure helpers for the clock and reservation dialog. They read a box's number, clamp each date or
 * time field to its range, and build the Modbus RTU function-16 frames that write either one
 * register or the six clock registers. refreshTexts turns column 1 of the common-parameter grid
 * into the switch state and the zero-padded texts the dialog shows after a read.
 */
#include "monitor/parameters/clock/DateReserveLogic.h"

#include "monitor/link/protocol/ModbusRtu.h"
#include "platform/grid/Grid.h"
#include "platform/text/NumberText.h"

namespace vx::monitor::clock {

// Gregorian rule: a year divisible by 4 is a leap year unless it is divisible by 100 but not by
// 400. So 2024 and 2000 give February 29 days and 1900 gives 28.
int DaysInMonth(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        if (year % 4 != 0)
            return 28;
        if (year % 100 != 0)
            return 29;
        return year % 400 == 0 ? 29 : 28;
    }
}

std::int64_t boxValue(const QString& text) { return vx::wholeValue(text); }

namespace {

QString twoDigits(std::int64_t v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// Saturates a 64-bit box value into int range, so a huge typed year or month cannot wrap before it
// reaches DaysInMonth.
int toInt(std::int64_t v) {
    if (v > 2147483647)
        return 2147483647;
    if (v < -2147483647)
        return -2147483647;
    return static_cast<int>(v);
}

} // namespace

std::optional<QString> clampedText(Field field, const QString& text, std::int64_t year, std::int64_t month) {
    const std::int64_t n = boxValue(text);
    switch (field) {
    case Field::Year:
        if (n < 1)
            return QStringLiteral("0001");
        if (n > 65535)
            return QStringLiteral("65535");
        return std::nullopt;
    case Field::Month:
        if (n < 1)
            return QStringLiteral("01");
        if (n > 12)
            return QStringLiteral("12");
        return std::nullopt;
    case Field::Day: {
        if (n < 1)
            return QStringLiteral("01");
        // The day limit follows the same group's year and month. With year 2024 and month 2, a
        // typed 31 becomes "29"; a month outside 1-12 falls to the February rule.
        const int max = DaysInMonth(toInt(year), toInt(month));
        if (n > max)
            return twoDigits(max);
        return std::nullopt;
    }
    case Field::Hour:
        if (n < 0)
            return QStringLiteral("00");
        if (n > 23)
            return QStringLiteral("23");
        return std::nullopt;
    case Field::Minute:
    case Field::Second:
        if (n < 0)
            return QStringLiteral("00");
        if (n > 59)
            return QStringLiteral("59");
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

bool fits(std::int64_t v) { return v >= 0 && v <= 65535; }

// Big-endian register word: 2024 is written as 2024 / 256 = 7, then 2024 % 256 = 232 (0xE8).
void putWord(QByteArray& f, int at, std::int64_t v) {
    f[at] = static_cast<char>((v / 256) & 0xFF);
    f[at + 1] = static_cast<char>((v % 256) & 0xFF);
}

// Seven header bytes: the meter address, function 0x10, the start register high then low, the
// register count as a zero high byte and a low byte, then the data byte count at two per register.
QByteArray header(int meterNo, int reg, int count) {
    QByteArray f;
    f.append(static_cast<char>(meterNo & 0xFF));
    f.append(static_cast<char>(0x10));
    f.append(static_cast<char>((reg >> 8) & 0xFF));
    f.append(static_cast<char>(reg & 0xFF));
    f.append(static_cast<char>(0));
    f.append(static_cast<char>(count));
    f.append(static_cast<char>(2 * count));
    return f;
}

} // namespace

std::optional<QByteArray> singleWrite(int meterNo, int reg, std::int64_t value) {
    if (!fits(value))
        return std::nullopt;
    QByteArray f = header(meterNo, reg, 1);
    f.resize(11); // the last two bytes take the CRC
    putWord(f, 7, value);
    return mdlModbusRTU::AppendCRC(f);
}

std::optional<QByteArray> clockWrite(int meterNo, const std::array<std::int64_t, 6>& values) {
    for (std::int64_t v : values)
        if (!fits(v))
            return std::nullopt;
    QByteArray f = header(meterNo, kRegClockYear, 6);
    f.resize(21);
    // Value i goes to bytes 5 + 2i and 6 + 2i, so the six words fill bytes 7-18 and bytes 19-20
    // stay free for the CRC.
    for (int i = 1; i <= 6; ++i)
        putWord(f, 5 + 2 * i, values[i - 1]);
    return mdlModbusRTU::AppendCRC(f);
}

QString pcClockText(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

RefreshTexts refreshTexts(const vx::Grid& common) {
    RefreshTexts r;
    auto value = [&](int row) { return boxValue(common.text(row, 1)); };
    r.reserveOn = value(18) > 0;
    for (int i = 0; i < 6; ++i) {
        const std::int64_t rv = value(19 + i);
        const std::int64_t cv = value(25 + i);
        // Years are padded to four digits and the rest to two: a year register holding 24 shows
        // "0024" and a minute holding 5 shows "05".
        const int width = i == 0 ? 4 : 2;
        r.reserve[i] = QString::number(rv).rightJustified(width, QLatin1Char('0'));
        r.clock[i] = QString::number(cv).rightJustified(width, QLatin1Char('0'));
    }
    return r;
}

} // namespace vx::monitor::clock
