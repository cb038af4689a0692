/*
 * Converts the four stored bytes of a record time into calendar fields, whole seconds from the OLE
 * origin, an OLE date, a YYYYMMDDhhmmss number, display text or a day key, and turns seconds back
 * into fields. Every decoding starts from packedTimeFields, and only the seconds conversions apply
 * the calendar check. PackedSeconds::learn caches the decoded seconds of one minute word for the
 * class's call operator.
 */
#include "sampler/SamplingTime.h"

#include "datafile/DataFile.h"
#include "datafile/OleDate.h"
#include "platform/text/NumberText.h"

namespace vx::sampler {

TimeFields packedTimeFields(const std::uint8_t* bytes4)
{
    return datafile::PackedTime::load(bytes4).fields();
}

Seconds secondsFromFields(const TimeFields& f)
{
    if (!datafile::isCalendarTime(f))
        return 0;
    const std::int64_t days = datafile::oleDayNumber(f.year, f.month, f.day);
    // Example: 2000-01-01 is day 36526, so 00:00:05 that day is 36526 × 86400 + 5 = 3,155,846,405.
    return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

Seconds packedTimeToSeconds(const std::uint8_t* bytes4)
{
    return secondsFromFields(packedTimeFields(bytes4));
}

TimeFields fieldsFromSeconds(Seconds seconds)
{
    // Division truncates toward zero, so a negative time is moved back one day: -1 gives days -1
    // and rest 86399, that is 1899-12-29 23:59:59.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    TimeFields f = datafile::oleDayDate(days);
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    return f;
}

double secondsToOleDate(Seconds seconds)
{
    return static_cast<double>(seconds) / 86400.0;
}

std::int64_t packedTimeToNumber(const std::uint8_t* bytes4)
{
    const TimeFields f = packedTimeFields(bytes4);
    // 2014-3-7 9:05:30 gives 20140307090530; the 64-bit factors keep the year term from
    // overflowing int.
    return f.year * 10000000000LL + f.month * 100000000LL + f.day * 1000000LL
        + f.hour * 10000LL + f.minute * 100LL + f.second;
}

QString formatPackedTime(const std::uint8_t* bytes4)
{
    const TimeFields f = packedTimeFields(bytes4);
    return QString::fromStdString(vx::cFormat("%d%s%d%s%d%s%d%s%d%s%d", f.year, "-", f.month, "-",
                                              f.day, " ", f.hour, ":", f.minute, ":", f.second));
}

std::int32_t packedDayKey(const std::uint8_t* bytes4)
{
    const TimeFields f = packedTimeFields(bytes4);
    return f.year * 10000 + f.month * 100 + f.day;
}

void PackedSeconds::learn(std::uint32_t minuteWord)
{
    std::uint8_t bytes[4];
    // The word arrives with its second bits cleared, so the check below tests date, hour and
    // minute with second 0; the call operator checks each record's second itself.
    datafile::PackedTime {minuteWord}.store(bytes);
    const TimeFields fields = packedTimeFields(bytes);
    m_nMinuteWord = minuteWord;
    m_bValid = datafile::isCalendarTime(fields);
    m_nMinuteSeconds = m_bValid ? secondsFromFields(fields) : 0;
    m_bKnown = true;
}

} // namespace vx::sampler
