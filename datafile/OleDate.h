// Calendar arithmetic of the OLE dates the data-file tools exchange: days counted from
// 30 December 1899 00:00:00 on the proleptic Gregorian calendar, years 100 to 9999.
#pragma once

#include "datafile/DataFile.h"

#include <cstdint>

namespace vx::datafile {

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of a month 1..12.
constexpr int daysInMonth(int year, int month)
{
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// True when the fields name a time an OLE date holds: a year 100..9999, a day that month
// has, 00:00:00 to 23:59:59.
constexpr bool isCalendarTime(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59
        && second >= 0 && second <= 59;
}
constexpr bool isCalendarTime(const DateTime& t)
{
    return isCalendarTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

namespace detail {

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr DateTime civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return DateTime {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d), 0, 0, 0};
}

inline constexpr std::int64_t kOleOriginDays = daysFromCivil(1899, 12, 30);

} // namespace detail

// Day number of a date: 0 for 1899-12-30, negative before it. The fields are not checked.
constexpr std::int64_t oleDayNumber(int year, int month, int day)
{
    return detail::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
        - detail::kOleOriginDays;
}

// The date of a day number, its time fields zero.
constexpr DateTime oleDayDate(std::int64_t dayNumber)
{
    return detail::civilFromDays(dayNumber + detail::kOleOriginDays);
}

} // namespace vx::datafile
