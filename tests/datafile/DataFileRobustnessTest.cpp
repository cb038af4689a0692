// Decoding never fails on any bytes, and every time word is either a calendar time or
// refused: random headers and records, and the time words of interest taken whole. Whole
// buffers reach the file however the system splits the writes.
#include "datafile/DataFile.h"
#include "datafile/FileWrite.h"

#include "tests/support/Mutate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace vx::datafile;

namespace {

// The calendar check of the standard library, as an independent peer.
bool calendarDay(int year, int month, int day)
{
    return std::chrono::year_month_day {std::chrono::year {year}, std::chrono::month {static_cast<unsigned>(month)},
                                        std::chrono::day {static_cast<unsigned>(day)}}
        .ok();
}

void checkWord(std::uint32_t word)
{
    const PackedTime t {word};
    const DateTime f = t.fields();
    const bool calendar = f.month >= 1 && f.month <= 12 && f.day >= 1 && calendarDay(f.year, f.month, f.day)
        && f.hour <= 23 && f.minute <= 59 && f.second <= 59;
    const auto dt = t.toDateTime();
    ASSERT_EQ(dt.has_value(), calendar) << std::hex << word;
    if (dt) {
        EXPECT_EQ(*dt, f);
        EXPECT_EQ(PackedTime::pack(*dt).word, word & 0x7FFFFFFFu) << std::hex << word;
    }
}

} // namespace

TEST(DataFileRobustness, EveryDateOfTheWordAndTheTimeFieldsAtTheirEdges)
{
    // All 2^14 date parts (day, month, year) with bit 31 off and on, and times from
    // 00:00:00 and 23:59:59 to all ones (31:63:63).
    static constexpr std::uint32_t kTimes[] = {0, (23u << 12) | (59u << 6) | 59u, (24u << 12), (23u << 12) | (60u << 6),
                                               (23u << 12) | (59u << 6) | 60u, 0x1FFFFu};
    for (std::uint32_t date = 0; date < 0x4000; ++date)
        for (const std::uint32_t time : kTimes)
            for (const std::uint32_t top : {0u, 0x80000000u})
                checkWord(top | date << 17 | time);
    vx::test::Mutator m(0x5eed01);
    for (int i = 0; i < 20000; ++i)
        checkWord(m.next());
}

TEST(DataFileRobustness, RandomHeadersAndRecordsDecodeAndEncodeBackUnchanged)
{
    vx::test::Mutator m(0x5eed02);
    for (int i = 0; i < 2000; ++i) {
        const vx::test::Bytes h = m.randomBytes(kHeaderSize);
        const DataFileHeader header = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(h.data(), kHeaderSize));
        for (const ChannelBlock& c : header.channels) {
            EXPECT_LE(c.unitText().size(), 6u);
            EXPECT_LE(c.nameText().size(), 10u);
        }
        (void)channelCountForModel(header.modelCode);
        std::uint8_t back[kHeaderSize];
        encodeHeader(header, std::span<std::uint8_t, kHeaderSize>(back));
        ASSERT_EQ(std::memcmp(back, h.data(), kHeaderSize), 0) << i;

        const vx::test::Bytes r = m.randomBytes(kRecordSize);
        const DataRecord record = decodeRecord(std::span<const std::uint8_t, kRecordSize>(r.data(), kRecordSize));
        (void)record.time.toDateTime();
        std::uint8_t rb[kRecordSize];
        encodeRecord(record, std::span<std::uint8_t, kRecordSize>(rb));
        ASSERT_EQ(std::memcmp(rb, r.data(), kRecordSize), 0) << i; // NaN payloads and signs kept
    }
}

TEST(DataFileRobustness, SizesAtAndAroundTheLimits)
{
    for (const std::uint64_t size : {0ull, 1ull, 511ull, 512ull, 513ull, 575ull, 576ull, 577ull, ~0ull, ~0ull - 63})
        EXPECT_LE(recordOffset(recordCount(size)), std::max<std::uint64_t>(size, kHeaderSize)) << size;
    EXPECT_EQ(recordCount(~0ull), (~0ull - kHeaderSize) / kRecordSize);
    EXPECT_FALSE(isWholeRecords(511));
    EXPECT_TRUE(isWholeRecords(512));
}

// ---------------------------------------------------------------------------------------
// Whole-buffer writes

TEST(FileWrite, WholeBuffersAtOffsetsAndAtThePositionAndAFullDevice)
{
    char name[] = "/tmp/vx-filewrite-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::unlink(name);
    // A pipe-sized buffer and more: the system may take it in parts.
    std::string big(1 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(vx::datafile::writeFully(fd, "head", 4));
    ASSERT_TRUE(vx::datafile::writeFullyAt(fd, big.data(), big.size(), 10));
    ASSERT_TRUE(vx::datafile::writeFullyAt(fd, "AB", 2, 4));
    std::string back(10 + big.size(), '\0');
    ASSERT_EQ(::pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(back.size()));
    EXPECT_EQ(back.substr(0, 6), std::string("headAB"));
    EXPECT_EQ(back.substr(10), big);
    EXPECT_FALSE(vx::datafile::writeFullyAt(fd, "x", 1, -1));
    ::close(fd);

    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        errno = 0;
        EXPECT_FALSE(vx::datafile::writeFully(full, big.data(), big.size()));
        EXPECT_EQ(errno, ENOSPC);
        ::close(full);
    }
    EXPECT_FALSE(vx::datafile::writeFully(-1, "x", 1));
}
