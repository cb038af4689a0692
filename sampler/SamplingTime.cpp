#include "sampler/SamplingTime.h"

#include "datafile/DataFile.h"
#include "platform/text/NumberText.h"

namespace vx::sampler {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

const std::int64_t kOriginDays = daysFromCivil(1899, 12, 30);

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

} // namespace

TimeFields packedTimeFields(const std::uint8_t* bytes4)
{
    const datafile::DateTime t = datafile::PackedTime::load(bytes4).fields();
    return TimeFields {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

Seconds secondsFromFields(const TimeFields& f)
{
    if (f.year < 100 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1
        || f.day > daysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0
        || f.minute > 59 || f.second < 0 || f.second > 59)
        return 0;
    const std::int64_t days = daysFromCivil(f.year, static_cast<unsigned>(f.month),
                                            static_cast<unsigned>(f.day)) - kOriginDays;
    return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

Seconds packedTimeToSeconds(const std::uint8_t* bytes4)
{
    return secondsFromFields(packedTimeFields(bytes4));
}

TimeFields fieldsFromSeconds(Seconds seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    TimeFields f;
    civilFromDays(days + kOriginDays, f.year, f.month, f.day);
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

} // namespace vx::sampler
