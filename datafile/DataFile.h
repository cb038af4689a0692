// The binary data file shared by the monitor (writer), the viewer and the sampler:
// a 512-byte header followed by 64-byte records. Time word and floats are big-endian,
// the records' 16-bit status words low byte first.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vx::datafile {

inline constexpr std::size_t kHeaderSize = 512;
inline constexpr std::size_t kRecordSize = 64;
inline constexpr std::size_t kChannelBlockSize = 40;
inline constexpr int kChannels = 12;
inline constexpr std::string_view kSignature = "VX300 LOG DATA";

// Model codes as stored in header byte 16.
enum ModelCode : std::uint8_t { Model2Ch = 0, Model6Ch = 1, Model12Ch = 2, Model4Ch = 4 };

// Channel count shown for a model code: 2, 4, 6, and 12 for 2 and any other value.
int channelCountForModel(std::uint8_t modelCode);

// Calendar fields of a record time (local time of the writer).
struct DateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The 32-bit packed record time: second bits 0-5, minute 6-11, hour 12-16, day 17-21,
// month 22-25, year - 2000 in bits 26-30 (wraps at 32), bit 31 zero.
struct PackedTime {
    std::uint32_t word = 0;

    static PackedTime pack(const DateTime& t);
    // Fields as stored, bit 31 ignored; no validation.
    DateTime fields() const;
    // nullopt for a combination that is not a calendar time (month 13, 30 February, ...).
    std::optional<DateTime> toDateTime() const;

    void store(std::uint8_t* out4) const;           // most significant byte first
    static PackedTime load(const std::uint8_t* in4); // most significant byte first
    friend bool operator==(const PackedTime&, const PackedTime&) = default;
};

struct ChannelBlock {
    std::array<std::uint8_t, 2> reserved0 {}; // bytes 0-1
    std::array<char, 6> unit {};              // bytes 2-7, zero padded
    float scaleMax = 0;                       // bytes 8-11, big-endian single
    float scaleMin = 0;                       // bytes 12-15, big-endian single
    std::array<char, 10> name {};             // bytes 16-25, zero padded
    std::uint8_t decimalPoint = 0;            // byte 26
    std::array<std::uint8_t, 13> reserved27 {}; // bytes 27-39

    std::string_view unitText() const; // up to the first zero byte
    std::string_view nameText() const; // up to the first zero byte
    void setUnit(std::string_view bytes); // cut at 6, zero padded
    void setName(std::string_view bytes); // cut at 10, zero padded
    friend bool operator==(const ChannelBlock&, const ChannelBlock&) = default;
};

struct DataFileHeader {
    std::array<char, 14> signature {}; // bytes 0-13: "VX300 LOG DATA"
    std::array<std::uint8_t, 2> reserved14 {};
    std::uint8_t modelCode = 0;    // byte 16
    std::uint8_t modelSubCode = 0; // byte 17
    std::uint8_t versionMajor = 0; // byte 18
    std::uint8_t versionMinor = 0; // byte 19
    std::array<std::uint8_t, 12> reserved20 {};
    std::array<ChannelBlock, kChannels> channels {}; // from byte 32, 40 bytes each

    static DataFileHeader make(); // signature set, everything else zero
    bool hasSignature() const;
    friend bool operator==(const DataFileHeader&, const DataFileHeader&) = default;
};

struct DataRecord {
    PackedTime time;                              // bytes 0-3
    std::array<float, kChannels> values {};       // bytes 4-51, big-endian singles
    std::array<std::uint8_t, 12> status {};       // bytes 52-63 as stored
    friend bool operator==(const DataRecord&, const DataRecord&) = default;
};

// The recorder's status words as the monitor block gives them, packed into record bytes
// 52-63 the way recorder files do (bytes 53 and 54 share bits of two words).
struct StatusWords {
    std::uint32_t boStatus7to12 = 0;
    std::uint32_t boStatus1to6 = 0;
    std::uint32_t sdDiStatus = 0;
    std::uint32_t alarm1to4 = 0;
    std::uint32_t relay = 0;
    std::uint32_t alarm9to12 = 0;
    std::uint32_t alarm5to8 = 0;
};
std::array<std::uint8_t, 12> packStatus(const StatusWords& words);

void encodeHeader(const DataFileHeader& header, std::span<std::uint8_t, kHeaderSize> out);
DataFileHeader decodeHeader(std::span<const std::uint8_t, kHeaderSize> in);
void encodeChannelBlock(const ChannelBlock& block, std::span<std::uint8_t, kChannelBlockSize> out);
ChannelBlock decodeChannelBlock(std::span<const std::uint8_t, kChannelBlockSize> in);
void encodeRecord(const DataRecord& record, std::span<std::uint8_t, kRecordSize> out);
DataRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> in);

// Big-endian single precision, as in records and channel blocks.
void storeFloatBE(float value, std::uint8_t* out4);
float loadFloatBE(const std::uint8_t* in4);

// Decoding is inline: the viewer runs it over tens of millions of records.
inline DateTime PackedTime::fields() const
{
    DateTime t;
    t.second = static_cast<int>(word & 0x3F);
    t.minute = static_cast<int>(word >> 6 & 0x3F);
    t.hour = static_cast<int>(word >> 12 & 0x1F);
    t.day = static_cast<int>(word >> 17 & 0x1F);
    t.month = static_cast<int>(word >> 22 & 0x0F);
    t.year = 2000 + static_cast<int>(word >> 26 & 0x1F);
    return t;
}

inline PackedTime PackedTime::load(const std::uint8_t* in4)
{
    // Compilers turn this into one load and a byte swap.
    return PackedTime {static_cast<std::uint32_t>(in4[0]) << 24 | static_cast<std::uint32_t>(in4[1]) << 16
                       | static_cast<std::uint32_t>(in4[2]) << 8 | static_cast<std::uint32_t>(in4[3])};
}

inline float loadFloatBE(const std::uint8_t* in4)
{
    return std::bit_cast<float>(PackedTime::load(in4).word);
}

// Whole records in a file of the given size (0 when it has no complete header).
std::uint64_t recordCount(std::uint64_t fileSize);
// File offset of record n (from 0).
constexpr std::uint64_t recordOffset(std::uint64_t n) { return kHeaderSize + kRecordSize * n; }
// True when the size is a header plus whole records.
bool isWholeRecords(std::uint64_t fileSize);

} // namespace vx::datafile
