/*
 * Checks the data-file format piece by piece against fixed numbers: the bit layout and calendar
 * check of packed times, big-endian floats, channel name and unit texts, model codes, status byte
 * packing, and the size and offset arithmetic. Headers and records must survive decode and encode
 * byte for byte. A hand-made hex fixture must decode to known fields, and the encoder must
 * reproduce it exactly. OLE day numbers are checked in both directions, and a forked child shows
 * that a write over the file-size limit fails with EFBIG instead of ending the process.
 */
#include "datafile/DataFile.h"
#include "datafile/FileSizeLimit.h"
#include "datafile/OleDate.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace vx::datafile;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encodeTime(const DateTime& t)
{
    Bytes b(4);
    // The packed word is stored most significant byte first, as the known-bytes test shows.
    PackedTime::pack(t).store(b.data());
    return b;
}

Bytes encodeFloat(float v)
{
    Bytes b(4);
    storeFloatBE(v, b.data());
    return b;
}

// ---- PackedTime -------------------------------------------------------------------------

TEST(PackedTime, KnownTimePacksToKnownBytes)
{
    const DateTime t {2014, 3, 7, 9, 5, 30};
    // Trace: 14 << 26 = 0x38000000, month 3 << 22 adds 0xC00000, day 7 << 17 adds 0xE0000, hour 9
    // << 12 adds 0x9000, minute 5 << 6 adds 0x140 and second 30 adds 0x1E, giving 0x38CE915E.
    EXPECT_EQ(PackedTime::pack(t).word, 0x38CE915Eu);
    EXPECT_EQ(encodeTime(t), (Bytes {0x38, 0xCE, 0x91, 0x5E}));
    const std::uint8_t in[4] = {0x38, 0xCE, 0x91, 0x5E};
    EXPECT_EQ(PackedTime::load(in).toDateTime(), t);
}

TEST(PackedTime, YearFieldWrapsAtThirtyTwo)
{
    // The year is stored as year - 2000 in five bits, so 2032 stores 32 as 0 and packs like 2000.
    EXPECT_EQ(PackedTime::pack({2032, 5, 6, 7, 8, 9}), PackedTime::pack({2000, 5, 6, 7, 8, 9}));
    EXPECT_NE(PackedTime::pack({2031, 5, 6, 7, 8, 9}), PackedTime::pack({2000, 5, 6, 7, 8, 9}));
    // The largest storable time: 31 << 26, 12 << 22, 31 << 17, 23 << 12, 59 << 6 and 59 sum to
    // 0x7F3F7EFB.
    EXPECT_EQ(PackedTime::pack({2031, 12, 31, 23, 59, 59}).word, 0x7F3F7EFBu);
    // Bit 31 is never set by the writer.
    EXPECT_EQ(PackedTime::pack({2063, 15, 31, 31, 63, 63}).word & 0x80000000u, 0u);
}

TEST(PackedTime, FieldsKeepOnlyTheirOwnBits)
{
    // A too large second must not spill into the minute.
    EXPECT_EQ(PackedTime::pack({2000, 1, 1, 0, 0, 64}).word, PackedTime::pack({2000, 1, 1, 0, 0, 0}).word);
    // 1999 stores -1, which keeps only its five low bits, 31, and reads back as 2031.
    EXPECT_EQ(PackedTime::pack({1999, 1, 1, 0, 0, 0}).fields().year, 2031);
}

// A raw time word and whether toDateTime must accept it.
struct TimeCase {
    std::uint32_t word;
    bool valid;
};

// Builds a word in the same layout as pack but without masking, so each field must fit its width
// (six bits for second and minute, five for hour, day and year offset, four for month); a larger
// value would run into the next field.
constexpr std::uint32_t W(int y, int mo, int d, int h, int mi, int s)
{
    return static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26);
}

// Each invalid case breaks exactly one field just past its range, so a check that skips any field
// makes one case fail.
const TimeCase kTimeCases[] = {
    {W(2014, 3, 7, 9, 5, 30), true},
    {W(2000, 2, 29, 0, 0, 0), true},  // 2000 is a leap year
    {W(2004, 2, 29, 12, 0, 0), true},
    {W(2001, 2, 29, 0, 0, 0), false},
    {W(2014, 2, 30, 0, 0, 0), false},
    {W(2014, 4, 31, 0, 0, 0), false},
    {W(2014, 13, 1, 0, 0, 0), false},
    {W(2014, 0, 1, 0, 0, 0), false},
    {W(2014, 1, 0, 0, 0, 0), false},
    {W(2014, 1, 1, 24, 0, 0), false},
    {W(2014, 1, 1, 0, 60, 0), false},
    {W(2014, 1, 1, 0, 0, 63), false},
    {0u, false}, // an all-zero word: day and month 0
    {W(2031, 12, 31, 23, 59, 59), true},
    {W(2014, 3, 7, 9, 5, 30) | 0x80000000u, true}, // bit 31 ignored
};

class PackedTimeValidity : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PackedTimeValidity, InvalidCombinationIsNoTime)
{
    // An accepted word must yield exactly its raw fields, so validation never rewrites a field.
    const PackedTime p {GetParam().word};
    EXPECT_EQ(p.toDateTime().has_value(), GetParam().valid) << std::hex << GetParam().word;
    if (GetParam().valid) {
        EXPECT_EQ(*p.toDateTime(), p.fields());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PackedTimeValidity, ::testing::ValuesIn(kTimeCases));

TEST(PackedTime, FieldsAreAsStored)
{
    // fields() returns each bit field as stored, even month 15 and hour 31, and bit 31 plays no
    // part in them.
    const PackedTime p {W(2014, 15, 31, 31, 63, 63) | 0x80000000u};
    EXPECT_EQ(p.fields(), (DateTime {2014, 15, 31, 31, 63, 63}));
}

// ---- floats, texts, model codes ---------------------------------------------------------

TEST(Floats, BigEndianSingles)
{
    // IEEE single bits, most significant byte first: 1.0 is 0x3F800000, -1000 is 0xC47A0000 and
    // -0.0 is only the sign bit.
    EXPECT_EQ(encodeFloat(1.0f), (Bytes {0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(encodeFloat(-1000.0f), (Bytes {0xC4, 0x7A, 0x00, 0x00}));
    EXPECT_EQ(encodeFloat(-0.0f), (Bytes {0x80, 0x00, 0x00, 0x00}));
    const std::uint8_t minus1000[4] = {0xC4, 0x7A, 0x00, 0x00};
    EXPECT_EQ(loadFloatBE(minus1000), -1000.0f);
    // Any bit pattern, a NaN payload included, comes back unchanged.
    const std::uint8_t nan[4] = {0x7F, 0xC0, 0x12, 0x34};
    std::uint8_t back[4] {};
    // 0x7FC01234 is a quiet NaN with a payload, so the round trip must not turn it into some other
    // NaN.
    storeFloatBE(loadFloatBE(nan), back);
    EXPECT_EQ(Bytes(back, back + 4), Bytes(nan, nan + 4));
    EXPECT_TRUE(std::isnan(loadFloatBE(nan)));
}

TEST(ChannelBlockText, NameAndUnitAreCutAndZeroPadded)
{
    ChannelBlock b;
    // A full ten-byte name is stored with no terminator, at bytes 16 to 25 of the channel block.
    b.setName("ABCDEFGHIJ");
    EXPECT_EQ(b.nameText(), "ABCDEFGHIJ");
    std::array<std::uint8_t, kChannelBlockSize> raw {};
    encodeChannelBlock(b, raw);
    EXPECT_EQ(Bytes(raw.begin() + 16, raw.begin() + 26), Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
    EXPECT_EQ(raw[26], 0); // the decimal point byte, not a terminator

    // Longer names are cut to ten bytes, and a shorter name is zero-padded to the full width, so
    // no bytes of the previous name remain.
    b.setName("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(b.nameText(), "ABCDEFGHIJ");
    b.setName("T1");
    EXPECT_EQ(b.nameText(), "T1");
    encodeChannelBlock(b, raw);
    EXPECT_EQ(Bytes(raw.begin() + 16, raw.begin() + 26), Bytes({'T', '1', 0, 0, 0, 0, 0, 0, 0, 0}));

    b.setUnit("`C");
    EXPECT_EQ(b.unitText(), "`C");
    // Units keep at most six bytes.
    b.setUnit("abcdefgh");
    EXPECT_EQ(b.unitText(), "abcdef");
    b.setUnit(std::string_view("a\0b", 3)); // a zero byte ends the text
    EXPECT_EQ(b.unitText(), "a");
}

TEST(ModelCodes, ChannelCountShown)
{
    EXPECT_EQ(channelCountForModel(Model2Ch), 2);
    EXPECT_EQ(channelCountForModel(Model4Ch), 4);
    EXPECT_EQ(channelCountForModel(Model6Ch), 6);
    EXPECT_EQ(channelCountForModel(Model12Ch), 12);
    // Codes other than the four known models count as twelve channels.
    EXPECT_EQ(channelCountForModel(3), 12);
    EXPECT_EQ(channelCountForModel(255), 12);
}

// ---- status bytes -------------------------------------------------------------------------

struct StatusCase {
    StatusWords words;
    // The twelve status bytes the words must pack to.
    std::array<std::uint8_t, 12> bytes;
};

// Trace of the second case: byte 0 is 0x34, byte 1 is 0x02 + 4 × (3 mod 4) = 0x0E and byte 2 is 3
// div 4 = 0. The last case shows that only the low 16 bits of an alarm word are kept.
const StatusCase kStatusCases[] = {
    {{}, {}},
    // BO(7-12) low byte, then its high byte plus 4 x (BO(1-6) mod 4), then BO(1-6) div 4.
    {{0x0234, 0x0003, 0, 0, 0, 0, 0}, {0x34, 0x0E, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{0x0000, 0x03FF, 0, 0, 0, 0, 0}, {0x00, 0x0C, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{0x0000, 0x0FFF, 0, 0, 0, 0, 0}, {0x00, 0x0C, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // 0x3FF cut to 0xFF
    {{0xFF00, 0x0003, 0, 0, 0, 0, 0}, {0x00, 0x0B, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // 255 + 12 keeps its low 8 bits
    // SD_DI mod 4096, low 8 bits.
    {{0, 0, 0x1FF, 0, 0, 0, 0}, {0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 300, 0, 0, 0, 0}, {0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 0, 4096 + 7, 0, 0, 0, 0}, {0, 0, 0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Alarm(1-4) 56-57, relay 58-59, alarm(9-12) 60-61, alarm(5-8) 62-63, low byte first.
    {{0, 0, 0, 0x1234, 0x5678, 0x9ABC, 0xDEF0},
     {0, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE}},
    {{0, 0, 0, 0x12345, 0, 0, 0}, {0, 0, 0, 0, 0x45, 0x23, 0, 0, 0, 0, 0, 0}},
};

class PackStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PackStatus, BytesAsRecorderFilesHoldThem)
{
    EXPECT_EQ(packStatus(GetParam().words), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, PackStatus, ::testing::ValuesIn(kStatusCases));

// ---- sizes ----------------------------------------------------------------------------------

TEST(Sizes, RecordCountAndWholeRecords)
{
    struct Case {
        std::uint64_t size;
        std::uint64_t count;
        bool whole;
    };
    // 512 + 64 × 2^33 exceeds 32 bits, so any 32-bit step in the size arithmetic would fail these
    // cases.
    const std::uint64_t big = 512 + 64ull * (1ull << 33); // beyond 32-bit sizes
    // Sizes below the 512-byte header count no records and are not whole; 576 is the header plus
    // one record, and 641 still counts 2 but is not whole.
    const Case cases[] = {
        {0, 0, false},     {511, 0, false},   {512, 0, true},   {513, 0, false},
        {575, 0, false},   {576, 1, true},    {640, 2, true},   {641, 2, false},
        {big, 1ull << 33, true}, {big + 63, 1ull << 33, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordCount(c.size), c.count) << c.size;
        EXPECT_EQ(isWholeRecords(c.size), c.whole) << c.size;
    }
    // recordOffset(n) is 512 + 64 × n.
    EXPECT_EQ(recordOffset(0), 512u);
    EXPECT_EQ(recordOffset(1), 576u);
    EXPECT_EQ(recordOffset(1ull << 33), big);
}

// ---- header and records ---------------------------------------------------------------------

TEST(Header, FreshHeaderIsSignatureAndZeros)
{
    const DataFileHeader h = DataFileHeader::make();
    EXPECT_TRUE(h.hasSignature());
    std::array<std::uint8_t, kHeaderSize> raw;
    // Filling with 0xAA first exposes any byte the encoder leaves unwritten, since every byte
    // after the signature must come out 0.
    raw.fill(0xAA);
    encodeHeader(h, raw);
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 14), "VX300 LOG DATA");
    for (std::size_t i = 14; i < kHeaderSize; ++i)
        ASSERT_EQ(raw[i], 0) << i;

    DataFileHeader other = h;
    // Changing one byte of the 14-byte signature must fail the check, and so must a default
    // header, which has no signature.
    other.signature[13] = 'a';
    EXPECT_FALSE(other.hasSignature());
    EXPECT_FALSE(DataFileHeader {}.hasSignature());
}

TEST(Record, EveryByteSurvivesDecodeAndEncode)
{
    std::array<std::uint8_t, kRecordSize> raw;
    // i × 37 + 11 gives neighbouring bytes different values, so a field read from the wrong offset
    // or normalized on the way shows up as a difference.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::array<std::uint8_t, kRecordSize> back {};
    encodeRecord(decodeRecord(raw), back);
    EXPECT_EQ(back, raw);

    std::array<std::uint8_t, kHeaderSize> header;
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<std::uint8_t>(i * 13 + 5);
    std::array<std::uint8_t, kHeaderSize> headerBack {};
    encodeHeader(decodeHeader(header), headerBack);
    EXPECT_EQ(headerBack, header);
}

// ---- the hand-made fixture ------------------------------------------------------------------

Bytes readHexFixture(const std::string& name)
{
    // VX_SOURCE_DIR points at the source tree; without it, the path is relative to the current
    // directory.
    const char* root = std::getenv("VX_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/tests/datafile/fixtures/" + name;
    std::ifstream in(path);
    // Only EXPECT: a missing file returns no bytes, and the callers' size assertion then stops the
    // test.
    EXPECT_TRUE(in.good()) << path;
    Bytes out;
    std::string line;
    while (std::getline(in, line)) {
        // Text after '#' is a comment; each remaining whitespace-separated word is one byte in
        // hex.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            out.push_back(static_cast<std::uint8_t>(std::stoul(w, nullptr, 16)));
    }
    return out;
}

DataFileHeader fixtureHeader()
{
    // The header the fixture holds; both fixture tests compare against it.
    DataFileHeader h = DataFileHeader::make();
    h.modelCode = Model6Ch;
    h.versionMajor = 1;
    h.versionMinor = 8;
    h.channels[0].setUnit("`C");
    h.channels[0].scaleMax = 1370.0f;
    h.channels[0].scaleMin = -200.0f;
    h.channels[0].setName("TEMP-IN");
    h.channels[0].decimalPoint = 1;
    h.channels[1].setUnit("mV");
    h.channels[1].scaleMax = 100.0f;
    h.channels[1].setName("ABCDEFGHIJ");
    h.channels[1].decimalPoint = 2;
    return h;
}

TEST(Fixture, HandMadeFileDecodes)
{
    const Bytes file = readHexFixture("two_records.hex");
    // 640 is the 512-byte header and two 64-byte records.
    ASSERT_EQ(file.size(), 640u);
    ASSERT_TRUE(isWholeRecords(file.size()));
    ASSERT_EQ(recordCount(file.size()), 2u);

    const DataFileHeader h = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(file.data(), kHeaderSize));
    EXPECT_TRUE(h.hasSignature());
    EXPECT_EQ(channelCountForModel(h.modelCode), 6);
    EXPECT_EQ(h.versionMajor, 1);
    EXPECT_EQ(h.versionMinor, 8);
    EXPECT_EQ(h.channels[0].unitText(), "`C");
    EXPECT_EQ(h.channels[0].scaleMax, 1370.0f);
    EXPECT_EQ(h.channels[0].scaleMin, -200.0f);
    EXPECT_EQ(h.channels[0].nameText(), "TEMP-IN");
    EXPECT_EQ(h.channels[0].decimalPoint, 1);
    EXPECT_EQ(h.channels[1].unitText(), "mV");
    EXPECT_EQ(h.channels[1].nameText(), "ABCDEFGHIJ");
    EXPECT_EQ(h.channels[1].decimalPoint, 2);
    for (int k = 2; k < kChannels; ++k)
        EXPECT_EQ(h.channels[static_cast<std::size_t>(k)], ChannelBlock {}) << k;
    EXPECT_EQ(h, fixtureHeader());

    // Record 0 starts at byte 512, and record 1 at byte 576.
    const DataRecord r0 = decodeRecord(std::span<const std::uint8_t, kRecordSize>(file.data() + recordOffset(0), kRecordSize));
    EXPECT_EQ(r0.time.toDateTime(), (DateTime {2014, 3, 7, 9, 5, 30}));
    EXPECT_EQ(r0.values[0], 1.0f);
    EXPECT_EQ(r0.values[1], -1000.0f);
    EXPECT_EQ(r0.values[2], 0.5f);
    for (int k = 3; k < kChannels; ++k)
        EXPECT_EQ(r0.values[static_cast<std::size_t>(k)], 0.0f);
    // Status bytes are kept exactly as stored, 1 to 12 in order.
    EXPECT_EQ(r0.status, (std::array<std::uint8_t, 12> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    const DataRecord r1 = decodeRecord(std::span<const std::uint8_t, kRecordSize>(file.data() + recordOffset(1), kRecordSize));
    // Record 1 holds the largest storable time and all-ones status bytes.
    EXPECT_EQ(r1.time.toDateTime(), (DateTime {2031, 12, 31, 23, 59, 59}));
    EXPECT_EQ(r1.values[11], 1.0f);
    EXPECT_EQ(r1.values[10], 0.0f);
    std::array<std::uint8_t, 12> ff;
    ff.fill(0xFF);
    EXPECT_EQ(r1.status, ff);
}

TEST(Fixture, EncoderWritesTheHandMadeBytes)
{
    const Bytes expected = readHexFixture("two_records.hex");
    ASSERT_EQ(expected.size(), 640u);
    // The header and the two records together write all 640 bytes; record fields left unset keep
    // DataRecord's defaults, which must match the fixture.
    Bytes file(640);
    encodeHeader(fixtureHeader(), std::span<std::uint8_t, kHeaderSize>(file.data(), kHeaderSize));

    DataRecord r0;
    r0.time = PackedTime::pack({2014, 3, 7, 9, 5, 30});
    r0.values[0] = 1.0f;
    r0.values[1] = -1000.0f;
    r0.values[2] = 0.5f;
    r0.status = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    encodeRecord(r0, std::span<std::uint8_t, kRecordSize>(file.data() + recordOffset(0), kRecordSize));

    DataRecord r1;
    r1.time = PackedTime::pack({2031, 12, 31, 23, 59, 59});
    r1.values[11] = 1.0f;
    r1.status.fill(0xFF);
    encodeRecord(r1, std::span<std::uint8_t, kRecordSize>(file.data() + recordOffset(1), kRecordSize));

    // Compared byte by byte, so a failure names the first differing offset.
    for (std::size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(file[i], expected[i]) << "byte " << i;
}

} // namespace

TEST(OleDate, DayNumbersOfKnownDates)
{
    // Day 0 is 1899-12-30 and earlier dates are negative; 1900-01-01 is day 2 and 2000-01-01 day
    // 36526, and each case is checked in both directions.
    const struct {
        DateTime date;
        std::int64_t day;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0},      {{1899, 12, 29, 0, 0, 0}, -1},
        {{1900, 1, 1, 0, 0, 0}, 2},        {{2000, 1, 1, 0, 0, 0}, 36526},
        {{2000, 3, 1, 0, 0, 0}, 36586},    {{9999, 12, 31, 0, 0, 0}, 2958465},
        {{100, 1, 1, 0, 0, 0}, -657434},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oleDayNumber(c.date.year, c.date.month, c.date.day), c.day) << c.day;
        EXPECT_EQ(oleDayDate(c.day), c.date) << c.day;
    }
}

TEST(OleDate, CalendarTimes)
{
    // Accepted years run from 100 to 9999; 1900 has no February 29, because a century year is a
    // leap year only when it is divisible by 400.
    EXPECT_TRUE(isCalendarTime(2024, 2, 29, 23, 59, 59));
    EXPECT_TRUE(isCalendarTime(2000, 2, 29, 0, 0, 0));
    EXPECT_TRUE(isCalendarTime(100, 1, 1, 0, 0, 0));
    EXPECT_TRUE(isCalendarTime(9999, 12, 31, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(1900, 2, 29, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(99, 12, 31, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(10000, 1, 1, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(2010, 0, 1, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(2010, 4, 31, 0, 0, 0));
    EXPECT_FALSE(isCalendarTime(2010, 1, 1, 24, 0, 0));
    EXPECT_FALSE(isCalendarTime(2010, 1, 1, 0, -1, 0));
    EXPECT_FALSE(isCalendarTime(2010, 1, 1, 0, 0, 60));
}

// Over the file-size limit a write fails (EFBIG) and the program goes on, instead of
// being ended by SIGXFSZ. Run in a child so that the limit stays there.
TEST(FileSizeLimit, WriteOverTheLimitFailsInsteadOfEndingTheProgram)
{
    char name[] = "/tmp/vx_fsize_XXXXXX";
    // mkstemp only creates the file; the child reopens it by name with O_TRUNC.
    const int tmp = ::mkstemp(name);
    ASSERT_GE(tmp, 0);
    ::close(tmp);
    // The limit is set in the child only, so the test process keeps writing without it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This is called before the limit is set, so the second write returns an error instead of
        // raising SIGXFSZ, whose default action ends the process.
        vx::datafile::ignoreFileSizeLimitSignal();
        rlimit lim {};
        // Soft and hard limits are both 100 bytes.
        lim.rlim_cur = lim.rlim_max = 100;
        setrlimit(RLIMIT_FSIZE, &lim);
        const int fd = ::open(name, O_WRONLY | O_TRUNC);
        // _exit ends the child without running the test framework's exit handlers; exit code 3
        // means the file could not be opened.
        if (fd < 0)
            _exit(3);
        char bytes[200] = {};
        // A 200-byte write at offset 0 is cut to the 100 bytes below the limit, so it returns 100.
        const ssize_t first = ::write(fd, bytes, sizeof bytes); // up to the limit
        // The file is now at the limit, so this write returns -1 with errno set to EFBIG.
        const ssize_t second = ::write(fd, bytes, sizeof bytes); // nothing more fits
        const bool failed = second < 0 && errno == EFBIG;
        ::close(fd);
        // The exit code is 0 only when both writes behaved as expected, and 4 otherwise.
        _exit(first == 100 && failed ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // When a signal ended the child, its number is printed.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::unlink(name);
}
