// The recorder clock and reserved-start dialog without its widgets: box values, the
// clamps of each field, the function-16 write frames and the texts a refresh shows.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vx {
class Grid;
}

namespace vx::monitor::clock {

enum class Field { Year, Month, Day, Hour, Minute, Second };

// Registers behind the fields: the reservation switch, its date and time, the clock.
inline constexpr int kRegReserveSwitch = 40018;
inline constexpr int kRegReserveYear = 40019; // .. 40024 second
inline constexpr int kRegClockYear = 40025;   // .. 40030 second

// Days of a month; any month number other than 1-12 counts as February.
int DaysInMonth(int year, int month);

// The number a box holds: its leading number, halves to the even neighbour.
std::int64_t boxValue(const QString& text);

// The text a committed box is replaced with, or nothing when the value stands as typed.
// `year` and `month` are the values of the same group's year and month boxes (for the
// day). Years have no lower limit but 1 and, because a register holds 16 bits, an upper
// limit of 65535.
std::optional<QString> clampedText(Field field, const QString& text, std::int64_t year, std::int64_t month);

// A write of one register (11 bytes) and of the six clock registers (21 bytes), with the
// CRC. Nothing when a value does not fit a 16-bit register: such a frame is never sent.
std::optional<QByteArray> singleWrite(int meterNo, int reg, std::int64_t value);
std::optional<QByteArray> clockWrite(int meterNo, const std::array<std::int64_t, 6>& values);

// "YYYY-MM-DD HH:MM:SS"
QString pcClockText(const QDateTime& now);

// What a refresh shows from the raw common-parameter grid (column 1, rows 18-30): the
// switch, then the six reservation texts and the six clock texts, years with four digits
// and the rest with two.
struct RefreshTexts {
    bool reserveOn = false;
    std::array<QString, 6> reserve;
    std::array<QString, 6> clock;
};
RefreshTexts refreshTexts(const vx::Grid& common);

} // namespace vx::monitor::clock
