// Record times of the sampling tool. Times are compared in whole seconds counted from
// 30 December 1899 00:00:00 (the origin of the OLE dates that data-file tools exchange), so
// that thresholds such as "first time + 10 s" are exact; a time word that is not a calendar
// time counts as 0, the origin itself.
#pragma once

#include "datafile/DataFile.h"

#include <QString>
#include <cstdint>

namespace vx::sampler {

using Seconds = std::int64_t;

// Calendar fields, as a record time stores them.
using TimeFields = datafile::DateTime;

// Fields of the four stored bytes of a record time, as stored (no validation).
TimeFields packedTimeFields(const std::uint8_t* bytes4);

// Seconds of a calendar time; 0 when the fields do not form a valid date and time.
Seconds secondsFromFields(const TimeFields& fields);
Seconds packedTimeToSeconds(const std::uint8_t* bytes4);

// Calendar fields of a time in seconds (the inverse of secondsFromFields).
TimeFields fieldsFromSeconds(Seconds seconds);

// The OLE date (days since the origin, time of day as the fraction) of a time in seconds.
double secondsToOleDate(Seconds seconds);

// YYYYMMDDhhmmss of the stored fields.
std::int64_t packedTimeToNumber(const std::uint8_t* bytes4);

// "2010-3-7 9:5:0": the stored fields without leading zeros.
QString formatPackedTime(const std::uint8_t* bytes4);

// The stored year, month and day as one number, to tell days apart.
std::int32_t packedDayKey(const std::uint8_t* bytes4);

// The bits of a stored time word that hold its year, month and day: two records are of the
// same day (packedDayKey) exactly when these bits are equal.
constexpr std::uint32_t kPackedDateBits = 0x7FFE0000u;

inline std::uint32_t packedTimeWord(const std::uint8_t* bytes4)
{
    return datafile::PackedTime::load(bytes4).word;
}

// packedTimeToSeconds for many records in a row: the date, hour and minute are decoded and
// checked once for each minute met, only the second is added per record.
class PackedSeconds {
public:
    Seconds operator()(const std::uint8_t* bytes4)
    {
        const std::uint32_t word = packedTimeWord(bytes4);
        const std::uint32_t minute = word & 0x7FFFFFC0u;
        if (!m_bKnown || minute != m_nMinuteWord)
            learn(minute);
        const std::uint32_t second = word & 0x3Fu;
        return m_bValid && second <= 59 ? m_nMinuteSeconds + second : 0;
    }

private:
    void learn(std::uint32_t minuteWord);

    std::uint32_t m_nMinuteWord = 0;
    Seconds m_nMinuteSeconds = 0;
    bool m_bValid = false;
    bool m_bKnown = false;
};

} // namespace vx::sampler
