/*
 * Encodes and decodes the data file's fixed byte layout. It has a 512-byte header of fixed fields
 * followed by twelve 40-byte channel blocks from byte 32, then 64-byte records, each holding a
 * packed time, twelve floats and twelve status bytes. Each encode function and its decode twin use
 * the same offsets, so an offset changed in one must change in the other. Multi-byte numbers go
 * through PackedTime::store/load, most significant byte first, and floats reuse that path through
 * their bit pattern. The size helpers turn a file length into a record count by setting the header
 * aside.
 */
#include "datafile/DataFile.h"
#include "datafile/OleDate.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vx::datafile {

namespace {

// First channel block's byte in the header; block k starts at 32 + 40 * k, so the twelfth ends at
// byte 512, exactly kHeaderSize.
constexpr std::size_t kChannelsOffset = 32;

template <std::size_t N>
void copyOut(const std::array<char, N>& field, std::uint8_t* out)
{
    // The whole field is copied, zero padding included, so exactly N bytes are written whatever
    // text it holds.
    std::memcpy(out, field.data(), N);
}

template <std::size_t N>
void copyOut(const std::array<std::uint8_t, N>& field, std::uint8_t* out)
{
    std::memcpy(out, field.data(), N);
}

template <typename T, std::size_t N>
void copyIn(std::array<T, N>& field, const std::uint8_t* in)
{
    // Byte-sized elements keep N elements equal to N bytes, the length memcpy copies.
    static_assert(sizeof(T) == 1);
    std::memcpy(field.data(), in, N);
}

template <std::size_t N>
std::string_view textUpToZero(const std::array<char, N>& field)
{
    // A field with no zero byte is returned whole, as a name filling all 10 bytes carries no
    // terminator.
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string_view(field.data(), static_cast<std::size_t>(end - field.begin()));
}

template <std::size_t N>
void setPadded(std::array<char, N>& field, std::string_view bytes)
{
    // Clearing first zero-pads a short value; one of N or more bytes is cut to N and then has no
    // terminating zero.
    field.fill('\0');
    std::memcpy(field.data(), bytes.data(), std::min(N, bytes.size()));
}

} // namespace

int channelCountForModel(std::uint8_t modelCode)
{
    // Model12Ch (code 2) is not listed: it falls to the default of 12 like any unknown code.
    switch (modelCode) {
    case Model2Ch:
        return 2;
    case Model4Ch:
        return 4;
    case Model6Ch:
        return 6;
    default:
        return 12;
    }
}

// ---- PackedTime -----------------------------------------------------------------------

PackedTime PackedTime::pack(const DateTime& t)
{
    // Each field keeps only its own low bits; the year wraps every 32 years.
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // Example: 2024-03-05 14:07:09 stores year field 24; a year before 2000 goes negative and is
    // masked, so 1999 becomes 0x1F and reads back as 2031.
    const std::uint32_t w = (u(t.second) & 0x3F) | (u(t.minute) & 0x3F) << 6 | (u(t.hour) & 0x1F) << 12
        | (u(t.day) & 0x1F) << 17 | (u(t.month) & 0x0F) << 22 | (u(t.year - 2000) & 0x1F) << 26;
    return PackedTime {w};
}

std::optional<DateTime> PackedTime::toDateTime() const
{
    const DateTime t = fields();
    // Every year the five bits give (2000 to 2031) passes the range test, so only a month of 0 or
    // 13 to 15, a day 0 or past the month's end, an hour 24 to 31, or a minute or second 60 to 63
    // yields nullopt.
    if (!isCalendarTime(t))
        return std::nullopt;
    return t;
}

void PackedTime::store(std::uint8_t* out4) const
{
    // Example: word 0x12345678 is written as the bytes 12 34 56 78.
    out4[0] = static_cast<std::uint8_t>(word >> 24);
    out4[1] = static_cast<std::uint8_t>(word >> 16);
    out4[2] = static_cast<std::uint8_t>(word >> 8);
    out4[3] = static_cast<std::uint8_t>(word);
}

// ---- floats ---------------------------------------------------------------------------

void storeFloatBE(float value, std::uint8_t* out4)
{
    // The float's bits are taken as a 32-bit word and written through the time word's byte order;
    // loadFloatBE reverses this.
    PackedTime {std::bit_cast<std::uint32_t>(value)}.store(out4);
}

// ---- ChannelBlock / header ------------------------------------------------------------

std::string_view ChannelBlock::unitText() const { return textUpToZero(unit); }
std::string_view ChannelBlock::nameText() const { return textUpToZero(name); }
void ChannelBlock::setUnit(std::string_view bytes) { setPadded(unit, bytes); }
void ChannelBlock::setName(std::string_view bytes) { setPadded(name, bytes); }

DataFileHeader DataFileHeader::make()
{
    DataFileHeader h;
    // Only the 14 signature bytes are set; all other fields keep their zero defaults.
    std::memcpy(h.signature.data(), kSignature.data(), h.signature.size());
    return h;
}

bool DataFileHeader::hasSignature() const
{
    // All 14 bytes must match the text exactly.
    return std::string_view(signature.data(), signature.size()) == kSignature;
}

// Offsets follow the block's field sizes, 2 + 6 + 4 + 4 + 10 + 1 + 13 = 40 bytes, filling the
// span.
void encodeChannelBlock(const ChannelBlock& block, std::span<std::uint8_t, kChannelBlockSize> out)
{
    std::uint8_t* p = out.data();
    copyOut(block.reserved0, p + 0);
    copyOut(block.unit, p + 2);
    storeFloatBE(block.scaleMax, p + 8);
    storeFloatBE(block.scaleMin, p + 12);
    copyOut(block.name, p + 16);
    p[26] = block.decimalPoint;
    copyOut(block.reserved27, p + 27);
}

ChannelBlock decodeChannelBlock(std::span<const std::uint8_t, kChannelBlockSize> in)
{
    const std::uint8_t* p = in.data();
    ChannelBlock b;
    copyIn(b.reserved0, p + 0);
    copyIn(b.unit, p + 2);
    b.scaleMax = loadFloatBE(p + 8);
    b.scaleMin = loadFloatBE(p + 12);
    copyIn(b.name, p + 16);
    b.decimalPoint = p[26];
    copyIn(b.reserved27, p + 27);
    return b;
}

void encodeHeader(const DataFileHeader& header, std::span<std::uint8_t, kHeaderSize> out)
{
    std::uint8_t* p = out.data();
    copyOut(header.signature, p + 0);
    copyOut(header.reserved14, p + 14);
    p[16] = header.modelCode;
    p[17] = header.modelSubCode;
    p[18] = header.versionMajor;
    p[19] = header.versionMinor;
    copyOut(header.reserved20, p + 20);
    // Each channel gets its own fixed 40-byte window of the output, so one block cannot spill into
    // the next.
    for (int k = 0; k < kChannels; ++k)
        encodeChannelBlock(header.channels[static_cast<std::size_t>(k)],
                           out.subspan(kChannelsOffset + kChannelBlockSize * static_cast<std::size_t>(k))
                               .first<kChannelBlockSize>());
}

DataFileHeader decodeHeader(std::span<const std::uint8_t, kHeaderSize> in)
{
    const std::uint8_t* p = in.data();
    DataFileHeader h;
    copyIn(h.signature, p + 0);
    copyIn(h.reserved14, p + 14);
    h.modelCode = p[16];
    h.modelSubCode = p[17];
    h.versionMajor = p[18];
    h.versionMinor = p[19];
    copyIn(h.reserved20, p + 20);
    for (int k = 0; k < kChannels; ++k)
        h.channels[static_cast<std::size_t>(k)] = decodeChannelBlock(
            in.subspan(kChannelsOffset + kChannelBlockSize * static_cast<std::size_t>(k)).first<kChannelBlockSize>());
    return h;
}

// ---- records --------------------------------------------------------------------------

std::array<std::uint8_t, 12> packStatus(const StatusWords& w)
{
    // Bytes 53 and 54 overlap: the low two bits of BO_STATUS(1-6) ride on top of the high
    // byte of BO_STATUS(7-12) (times four), the rest of it follows in byte 54. Whatever does
    // not fit a byte is cut to its low 8 bits.
    const auto b = [](std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    std::array<std::uint8_t, 12> s {};
    s[0] = b(w.boStatus7to12);
    // Example: boStatus7to12 0x0123 and boStatus1to6 45 give s[0] 0x23, s[1] 0x01 + 4 * (45 & 3) =
    // 0x05 and s[2] 45 >> 2 = 0x0B.
    s[1] = b((w.boStatus7to12 >> 8) + 4 * (w.boStatus1to6 & 3));
    s[2] = b(w.boStatus1to6 >> 2);
    s[3] = b(w.sdDiStatus % 4096);
    // Each remaining 16-bit word is stored low byte first.
    s[4] = b(w.alarm1to4);
    s[5] = b(w.alarm1to4 >> 8);
    s[6] = b(w.relay);
    s[7] = b(w.relay >> 8);
    s[8] = b(w.alarm9to12);
    s[9] = b(w.alarm9to12 >> 8);
    s[10] = b(w.alarm5to8);
    s[11] = b(w.alarm5to8 >> 8);
    return s;
}

void encodeRecord(const DataRecord& record, std::span<std::uint8_t, kRecordSize> out)
{
    std::uint8_t* p = out.data();
    record.time.store(p);
    // Twelve floats at bytes 4, 8, ..., 48, ending at byte 52 where the status bytes begin.
    for (std::size_t k = 0; k < record.values.size(); ++k)
        storeFloatBE(record.values[k], p + 4 + 4 * k);
    // Status bytes are copied as stored; packStatus produces them in this order.
    copyOut(record.status, p + 52);
}

DataRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> in)
{
    const std::uint8_t* p = in.data();
    DataRecord r;
    r.time = PackedTime::load(p);
    for (std::size_t k = 0; k < r.values.size(); ++k)
        r.values[k] = loadFloatBE(p + 4 + 4 * k);
    copyIn(r.status, p + 52);
    return r;
}

// ---- sizes ----------------------------------------------------------------------------

std::uint64_t recordCount(std::uint64_t fileSize)
{
    // Example: a 714-byte file holds (714 - 512) / 64 = 3 records and its 10 trailing bytes are
    // ignored; a file shorter than the header yields 0 instead of an unsigned wrap.
    return fileSize < kHeaderSize ? 0 : (fileSize - kHeaderSize) / kRecordSize;
}

bool isWholeRecords(std::uint64_t fileSize)
{
    // The same 714-byte file is false here, while exactly 512 bytes, a header with no records, is
    // true.
    return fileSize >= kHeaderSize && (fileSize - kHeaderSize) % kRecordSize == 0;
}

} // namespace vx::datafile
