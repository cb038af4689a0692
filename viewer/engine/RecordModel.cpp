#include "viewer/engine/RecordModel.h"

#include "datafile/DataFile.h"
#include "datafile/OleDate.h"
#include "platform/drawing/Surface.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sys/mman.h>

namespace vx::viewer {

namespace {

constexpr std::int64_t kOleLastDay = datafile::oleDayNumber(9999, 12, 31);

inline void put2(char* out, int v)
{
    // Every field of a packed time is below 100; "%02d" of a negative part keeps its sign.
    if (v >= 0 && v < 100) {
        out[0] = static_cast<char>('0' + v / 10);
        out[1] = static_cast<char>('0' + v % 10);
    }
}

std::string twoDigits(int v)
{
    char buf[16];
    if (v >= 0 && v < 10) {
        buf[0] = '0';
        buf[1] = static_cast<char>('0' + v);
        return std::string(buf, 2);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string fourDigits(int v)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // "%04d": zeros go after a minus sign, which counts in the width (-1 gives -001).
    if (s.size() < 4)
        s.insert(v < 0 ? 1 : 0, 4 - s.size(), '0');
    return s;
}

} // namespace

std::optional<double> oleDateFromFields(int year, int month, int day, int hour, int minute, int second)
{
    if (!datafile::isCalendarTime(year, month, day, hour, minute, second))
        return std::nullopt;
    const std::int64_t days = datafile::oleDayNumber(year, month, day);
    const int seconds = (hour * 60 + minute) * 60 + second;
    if (days >= 0)
        return static_cast<double>(days) + seconds / 86400.0;
    // Before the epoch the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
    return static_cast<double>(days) - seconds / 86400.0;
}

double oleDateOfPackedTime(std::uint32_t word)
{
    const TimeFields f = timeFieldsOf(word);
    return oleDateFromFields(f.year, f.month, f.day, f.hour, f.minute, f.second).value_or(0.0);
}

const double* packedTimeDayTable()
{
    static const auto table = [] {
        auto t = std::make_unique<double[]>(0x4000);
        for (std::uint32_t key = 0; key < 0x4000; ++key) {
            const int day = static_cast<int>(key & 31), month = static_cast<int>(key >> 5 & 15);
            const int year = 2000 + static_cast<int>(key >> 9 & 31);
            t[key] = datafile::isCalendarTime(year, month, day, 0, 0, 0)
                ? static_cast<double>(datafile::oleDayNumber(year, month, day))
                : -1.0;
        }
        return t;
    }();
    return table.get();
}

double DecodePackedTime(const std::uint8_t* time)
{
    return oleDateOfPackedTime(datafile::PackedTime::load(time).word);
}

TimeFields fieldsFromOleDate(double date)
{
    TimeFields f { -1, -1, -1, -1, -1, -1 };
    if (!(date >= 0.0) || date >= static_cast<double>(kOleLastDay + 1))
        return f;
    const std::int64_t total = drawing::truncateInto<std::int64_t>(std::round(date * 86400.0));
    const std::int64_t days = total / 86400;
    const int secs = static_cast<int>(total % 86400);
    if (days > kOleLastDay)
        return f;
    const datafile::DateTime calendar = datafile::oleDayDate(days);
    f.year = calendar.year;
    f.month = calendar.month;
    f.day = calendar.day;
    f.hour = secs / 3600;
    f.minute = secs / 60 % 60;
    f.second = secs % 60;
    return f;
}

void writeRecordTimeText(std::uint32_t word, char* out)
{
    const TimeFields f = timeFieldsOf(word);
    put2(out + 0, f.hour);
    out[2] = ':';
    put2(out + 3, f.minute);
    out[5] = ':';
    put2(out + 6, f.second);
    out[8] = ' ';
    put2(out + 9, f.year / 100);
    put2(out + 11, f.year % 100);
    out[13] = '/';
    put2(out + 14, f.month);
    out[16] = '/';
    put2(out + 17, f.day);
}

std::string recordTimeText(std::uint32_t word)
{
    std::string s(19, ' ');
    writeRecordTimeText(word, s.data());
    return s;
}

std::string fileTimeText(std::uint32_t word)
{
    const std::string r = recordTimeText(word);
    return r.substr(9) + ' ' + r.substr(0, 8);
}

std::string timeOfDayText(double date)
{
    const TimeFields f = fieldsFromOleDate(date);
    return twoDigits(f.hour) + ':' + twoDigits(f.minute) + ':' + twoDigits(f.second);
}

std::string dateText(double date)
{
    const TimeFields f = fieldsFromOleDate(date);
    return fourDigits(f.year) + '/' + twoDigits(f.month) + '/' + twoDigits(f.day);
}

std::string elapsedText(double from, double to)
{
    const std::int64_t total = drawing::truncateInto<std::int64_t>(std::round((to - from) * 86400.0));
    const int hours = static_cast<int>(total / 3600 % 24);
    const int minutes = static_cast<int>(total / 60 % 60);
    const int seconds = static_cast<int>(total % 60);
    return twoDigits(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(seconds);
}

char* writeFixed2(double value, char* out)
{
    // to_chars with a precision rounds the exact binary value as printf does in the C
    // locale, without looking at the user's locale.
    const auto r = std::to_chars(out, out + kFixed2Max, value, std::chars_format::fixed, 2);
    return r.ptr;
}

char* writeFixed2Single(float value, char* out)
{
    const double v = value;
    if (!(std::fabs(v) < 9.0e15))
        return writeFixed2(v, out); // infinities, not-a-numbers and the very large
    // A single times 100 is exact in a double (24-bit by 5-bit significands), so rounding
    // that product to a whole number in the current mode (nearest, ties to even) gives the
    // digits printf gives for the exact value.
    const double scaled = std::nearbyint(v * 100.0);
    const auto cents = drawing::truncateInto<std::uint64_t>(std::fabs(scaled));
    if (std::signbit(v))
        *out++ = '-';
    out = std::to_chars(out, out + 24, cents / 100).ptr;
    const auto frac = static_cast<unsigned>(cents % 100);
    out[0] = '.';
    out[1] = static_cast<char>('0' + frac / 10);
    out[2] = static_cast<char>('0' + frac % 10);
    return out + 3;
}

std::string fixed2Text(double value)
{
    char buf[kFixed2Max];
    return std::string(buf, writeFixed2(value, buf));
}

bool RecordStore::allocate(std::size_t capacity) noexcept
{
    release();
    // One entry more than asked, so that a capacity of 0 still has a valid mapping.
    const std::size_t n = capacity + 1;
    if (n > (SIZE_MAX / 2) / kBytesPerRecord)
        return false;
    const std::size_t words = (n * sizeof(std::uint32_t) + 63) & ~std::size_t { 63 };
    const std::size_t bytes = words + n * kChannelSlots * sizeof(float);
    // Anonymous memory straight from the system: nothing is zero-filled twice, and large
    // pages spare the page faults of tens of millions of records.
    void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return false;
    ::madvise(base, bytes, MADV_HUGEPAGE);
    m_base = base;
    m_mapped = bytes;
    auto* p = static_cast<unsigned char*>(base);
    m_words = reinterpret_cast<std::uint32_t*>(p);
    m_values = reinterpret_cast<float*>(p + words);
    m_capacity = capacity;
    return true;
}

void RecordStore::release() noexcept
{
    if (m_base)
        ::munmap(m_base, m_mapped);
    m_base = nullptr;
    m_mapped = 0;
    m_words = nullptr;
    m_values = nullptr;
    m_size = 0;
    m_capacity = 0;
}

RecordEntry RecordStore::entry(std::size_t i, std::optional<double> elapsedBase) const
{
    RecordEntry e;
    const std::uint32_t w = m_words[i];
    const TimeFields f = timeFieldsOf(w);
    put2(e.szYear, f.year / 100);
    put2(e.szYear + 2, f.year % 100);
    put2(e.szMonth, f.month);
    put2(e.szDay, f.day);
    put2(e.szHour, f.hour);
    put2(e.szMinute, f.minute);
    put2(e.szSecond, f.second);
    e.dTime = time(i);
    for (int c = 0; c < kChannelSlots; ++c)
        e.dValue[c] = value(i, c);
    if (elapsedBase)
        e.dElapsed = (e.dTime - *elapsedBase) * 1440.0;
    return e;
}

int channelCountOfModel(std::uint8_t modelCode)
{
    return datafile::channelCountForModel(modelCode);
}

int exportChannelCountOfModel(std::uint8_t modelCode)
{
    switch (modelCode) {
    case 0: return 2;
    case 1:
    case 4: return 6;
    default: return 12;
    }
}

} // namespace vx::viewer
