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

} // namespace vx::sampler
