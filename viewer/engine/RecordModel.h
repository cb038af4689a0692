// The viewer's in-memory form of a data file: the channel table and the records.
//
// A year of 1-second records is tens of millions of records, so the records are kept
// compact: per record its packed time word and the 12 values as the file's singles. Its
// time as an OLE date, its date and time texts and the doubles of a `RecordEntry` are
// worked out when asked; they are exactly what a record kept in that wider form would hold.
#pragma once

#include "datafile/DataFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vx::viewer {

inline constexpr int kChannelSlots = 12;

// One channel of the loaded file, copied from the header's channel block with a NUL behind
// each piece.
struct ChannelEntry {
    char szReserved1[2] {};    // block byte 0
    char szReserved2[2] {};    // block byte 1
    char szUnit[7] {};         // block bytes 2-7
    char szScaleMax[16] {};    // Y-scale top as text: left empty by the parsers
    char szScaleMin[16] {};    // Y-scale bottom as text: left empty by the parsers
    char szName[11] {};        // block bytes 16-25, "CH01".."CH12" when the block's name is empty
    char szDecimalPoint[2] {}; // block byte 26
    char szReserved3[14] {};   // block bytes 27-39
};

// One record in the wide form: date and time texts ("%02d", four-digit year), the time as
// an OLE date, the 12 values widened from the file's singles, and, for merged files, the
// minutes since the start of the first listed file.
struct RecordEntry {
    char szYear[5] {};
    char szMonth[3] {};
    char szDay[3] {};
    char szHour[3] {};
    char szMinute[3] {};
    char szSecond[3] {};
    double dTime = 0;
    std::array<double, kChannelSlots> dValue {};
    double dElapsed = 0;
};

// Calendar fields, as a record time stores them.
using TimeFields = datafile::DateTime;

// Fields of a packed record time as stored (bit 31 ignored, nothing validated).
inline TimeFields timeFieldsOf(std::uint32_t word)
{
    return datafile::PackedTime { word }.fields();
}

// OLE date (days since 1899-12-30 00:00) of calendar fields; nullopt for a combination
// that is not a calendar time (month 13, 30 February, hour 24, ...).
std::optional<double> oleDateFromFields(int year, int month, int day, int hour, int minute, int second);

// The OLE date of four packed-time bytes (most significant first). A word whose fields are
// not a calendar time gives 0.0, as a failed calendar conversion leaves it.
double DecodePackedTime(const std::uint8_t* time);
double oleDateOfPackedTime(std::uint32_t word);

// OLE date of midnight for each value of a packed time's date bits (17-30: day, month,
// year), -1 where they name no calendar day. Built once; lets a record's time be worked
// out in a few operations.
const double* packedTimeDayTable();

// The same value as oleDateOfPackedTime(word), bit for bit, through that table.
inline double oleDateOfPackedTime(std::uint32_t word, const double* dayTable)
{
    const double midnight = dayTable[(word >> 17) & 0x3FFF];
    const std::uint32_t hour = (word >> 12) & 31, minute = (word >> 6) & 63, second = word & 63;
    if (midnight < 0.0 || hour > 23 || minute > 59 || second > 59)
        return 0.0;
    return midnight + static_cast<int>((hour * 60 + minute) * 60 + second) / 86400.0;
}

// Calendar fields of an OLE date, rounded to the nearest second; every part -1 when the
// date cannot be converted (before 1899-12-30 or after 9999-12-31, or not a number).
TimeFields fieldsFromOleDate(double date);

// Time texts of a packed word, fields as stored, each "%02d" and the year four digits:
// record form "08:05:00 2011/03/07" (time first), file-list form "2011/03/07 08:05:00".
std::string recordTimeText(std::uint32_t word);
std::string fileTimeText(std::uint32_t word);
// The same 19 characters written to out (no NUL).
void writeRecordTimeText(std::uint32_t word, char* out);

// Time-axis texts of an OLE date: time of day "13:05:09", date "2010/01/11", and the
// elapsed time from one date to another as hours (of the part of a day), minutes and
// seconds, rounded to the nearest second ("01:00:00" for 25 hours).
std::string timeOfDayText(double date);
std::string dateText(double date);
std::string elapsedText(double from, double to);

// "%.2f" in the C locale, whatever the user's locale; writes at most kFixed2Max characters
// and returns the end.
inline constexpr std::size_t kFixed2Max = 330; // enough for any double
char* writeFixed2(double value, char* out);
std::string fixed2Text(double value);
// The same for a value held as a single (the same text as writeFixed2 of it widened), faster.
char* writeFixed2Single(float value, char* out);

// The records of the loaded data, in load order. Storage is allocated once at its final
// size; append never allocates.
class RecordStore {
public:
    // Bytes the store takes per record.
    static constexpr std::size_t kBytesPerRecord = sizeof(std::uint32_t) + kChannelSlots * sizeof(float);

    RecordStore() = default;
    ~RecordStore() { release(); }
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Room for `capacity` records; false when the memory cannot be had (the store is then empty).
    bool allocate(std::size_t capacity) noexcept;
    void release() noexcept;

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }

    // Appends one record; the caller keeps size below capacity.
    void append(std::uint32_t word, const float* values12)
    {
        m_words[m_size] = word;
        float* v = m_values + m_size * kChannelSlots;
        for (int c = 0; c < kChannelSlots; ++c)
            v[c] = values12[c];
        ++m_size;
    }

    // Record i written in place (i below capacity), for loads that fill the store out of
    // order; setSize then counts records 0 .. n - 1 in, all of them written.
    void setPackedTime(std::size_t i, std::uint32_t word) { m_words[i] = word; }
    float* writableRow(std::size_t i) { return m_values + i * kChannelSlots; }
    void setSize(std::size_t n) { m_size = n; }

    // The record time as an OLE date (0.0 when the word is no calendar time).
    double time(std::size_t i) const { return oleDateOfPackedTime(m_words[i], m_dayTable); }
    std::uint32_t packedTime(std::size_t i) const { return m_words[i]; }
    float single(std::size_t i, int channel) const { return m_values[i * kChannelSlots + channel]; }
    double value(std::size_t i, int channel) const { return m_values[i * kChannelSlots + channel]; }
    // The 12 singles of record i.
    const float* row(std::size_t i) const { return m_values + i * kChannelSlots; }

    // The record in its wide form; elapsedBase is the OLE date dElapsed counts from
    // (nullopt: dElapsed 0, as for single-file loads).
    RecordEntry entry(std::size_t i, std::optional<double> elapsedBase = std::nullopt) const;

private:
    // One anonymous mapping holds the two arrays.
    void* m_base = nullptr;
    std::size_t m_mapped = 0;
    const double* m_dayTable = packedTimeDayTable();
    std::uint32_t* m_words = nullptr;
    float* m_values = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Channel count shown for a model code: 0 -> 2, 4 -> 4, 1 -> 6, 2 and any other -> 12.
int channelCountOfModel(std::uint8_t modelCode);
// Channel columns of the text export: 0 -> 2, 1 and 4 -> 6, 2 and any other -> 12.
int exportChannelCountOfModel(std::uint8_t modelCode);

} // namespace vx::viewer
