/*
 * Tests how mdlViewProcess opens one data file or merges a list of them, using files built byte by
 * byte with the crafted helpers in a temporary folder. The Loaded fixture can first open a good
 * 5-record file, so each failing open shows which of the earlier state it keeps or clears.
 * ShortReads overrides ReadFileBytes to end reads at a byte limit, standing in for a cut file or a
 * failing disk. The large-file test checks a load spread over threads against a reference summary
 * built record by record. The Merge fixture fills the multi-file list, record counts and filter
 * range that OpenMultiFiles reads.
 */
#include "viewer/engine/Messages.h"
#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <filesystem>
#include <sys/stat.h>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

// A file of n records, one second apart from 2011/03/07 08:05:00, channel c of record k
// holding base + k + c / 100.
crafted::Bytes recordsFile(int n, std::uint8_t model = 2, float base = 20.0f, int startSecond = 0)
{
    // Each record is 64 bytes after a 512-byte header, as the size check in ThreeRecordsLoad
    // confirms: a packed time word followed by the channel values.
    crafted::Bytes f = crafted::header(model);
    for (int k = 0; k < n; ++k) {
        std::vector<float> v(12);
        for (int c = 0; c < 12; ++c)
            v[c] = base + static_cast<float>(k) + static_cast<float>(c) / 100.0f;
        // The 5 * 60 puts record 0 at 08:05:00. Example: startSecond 100 and k = 0 give s = 400,
        // which is 08:06:40. The hour is 8 + s / 3600 and is never carried into the day.
        const int s = 5 * 60 + startSecond + k;
        crafted::addRecord(f, crafted::word(2011, 3, 7, 8 + s / 3600, s / 60 % 60, s % 60), v);
    }
    return f;
}

// gtest builds a new fixture for each test, so every test gets its own folder and an unopened
// view.
struct Loaded : ::testing::Test {
    crafted::TempDir dir;
    mdlViewProcess view;

    // Loads a good 5-record file first, as the state every failing open starts from.
    void loadPrevious()
    {
        // gtest's ASSERT inside this void helper returns only from the helper; the calling test
        // goes on after a failure here.
        crafted::write(dir / "prev.vxg", recordsFile(5));
        ASSERT_TRUE(view.OpenDataFile((dir / "prev.vxg").string()));
        ASSERT_EQ(view.RecordCount(), 5u);
    }
};

} // namespace

TEST_F(Loaded, ThreeRecordsLoad)
{
    crafted::Bytes f = crafted::header(2);
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 0), { 1.005f, -2.5f });
    crafted::addRecord(f, crafted::word(2016, 1, 2, 3, 4, 5), { 3.0f });
    crafted::addRecord(f, crafted::word(2031, 12, 31, 23, 59, 59), { 4.0f });
    // 512 header bytes plus 3 records of 64 bytes make 704, the size m_nFileSize must report
    // below.
    ASSERT_EQ(f.size(), 512u + 64 * 3);
    crafted::write(dir / "three.vxg", f);

    ASSERT_TRUE(view.OpenDataFile((dir / "three.vxg").string()));
    EXPECT_EQ(view.m_nErrorCode, 0);
    EXPECT_TRUE(view.m_bFileLoaded);
    EXPECT_TRUE(view.m_bOwnsFileBuffer);
    EXPECT_EQ(view.m_nTimeFilterMode, 0);
    EXPECT_EQ(view.m_nFileSize, 704u);
    ASSERT_EQ(view.RecordCount(), 3u);
    EXPECT_EQ(view.m_dViewStart, view.m_records.time(0));
    EXPECT_EQ(view.m_dViewEnd, view.m_records.time(2));
    // 29100 seconds is 8 * 3600 + 5 * 60, so the view start is the first record's 08:05:00
    // expressed as a fraction of a day.
    EXPECT_DOUBLE_EQ(view.m_dViewStart, 40609.0 + 29100.0 / 86400.0);
    EXPECT_EQ(view.GetRecordTimeText(0), "08:05:00 2011/03/07");
    EXPECT_EQ(view.GetRecordTimeText(1), "03:04:05 2016/01/02");
    EXPECT_EQ(view.GetRecordTimeText(2), "23:59:59 2031/12/31");
    EXPECT_EQ(view.GetRecordTimeText(3), ""); // past the end: nothing, no crash

    const RecordEntry e = view.GetRecordEntry(0);
    EXPECT_STREQ(e.szYear, "2011");
    EXPECT_STREQ(e.szMonth, "03");
    EXPECT_STREQ(e.szDay, "07");
    EXPECT_STREQ(e.szHour, "08");
    EXPECT_STREQ(e.szMinute, "05");
    EXPECT_STREQ(e.szSecond, "00");
    // The float 1.005f widens to 1.00499999523..., so the entry keeps the float's exact value and
    // not the two-decimal text.
    EXPECT_EQ(e.dValue[0], static_cast<double>(1.005f)); // widened, not rounded
    EXPECT_NEAR(e.dValue[0], 1.00499999523, 1e-11);
    EXPECT_EQ(e.dValue[1], -2.5);
    EXPECT_EQ(e.dValue[11], 0.0);
    EXPECT_EQ(e.dElapsed, 0.0);
    // The channels that record 0 leaves out read 0.0, and -2.5 and 4.0 are the lowest and highest
    // of all stored values.
    EXPECT_EQ(view.m_dMinValue, -2.5);
    EXPECT_EQ(view.m_dMaxValue, 4.0);
}

TEST_F(Loaded, HeaderAndChannelTable)
{
    std::vector<crafted::Channel> ch(12);
    ch[0] = { "TEMP", "DegC", 1.005f, -50.0f };
    ch[1] = { "ABCDEFGHIJ", "mV1234", 200.0f, 0.0f };
    crafted::Bytes f = crafted::header(4, ch);
    // Byte 17 holds the sub code and bytes 18 and 19 the version. The channel table starts at byte
    // 32 with 40 bytes per channel, so 32 + 40 * 11 + 39 is channel 12's last byte.
    f[17] = 9;
    f[18] = 1;
    f[19] = 8;
    f[32 + 26] = 3;                // decimal point of channel 1
    f[32 + 40 * 11 + 39] = 0x7E;   // last reserved byte of channel 12
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 0), {});
    crafted::write(dir / "h.vxg", f);

    ASSERT_TRUE(view.OpenDataFile((dir / "h.vxg").string()));
    EXPECT_STREQ(view.m_szHeaderText, "VX300 LOG DATA");
    EXPECT_EQ(view.m_byModelCode, 4);
    EXPECT_EQ(view.m_byModelSubCode, 9);
    EXPECT_EQ(view.m_byVersion[0], 1);
    EXPECT_EQ(view.m_byVersion[1], 8);
    EXPECT_STREQ(view.m_channels[0].szName, "TEMP");
    EXPECT_STREQ(view.m_channels[0].szUnit, "DegC");
    EXPECT_STREQ(view.m_channels[1].szName, "ABCDEFGHIJ");
    EXPECT_STREQ(view.m_channels[1].szUnit, "mV1234");
    EXPECT_EQ(view.m_channels[0].szDecimalPoint[0], 3);
    EXPECT_EQ(view.m_channels[11].szReserved3[12], 0x7E);
    EXPECT_STREQ(view.m_channels[0].szScaleMax, ""); // filled later by the channel table
    // Scale texts have two decimals: 1.005f is really 1.00499999..., so it rounds down to 1.00.
    EXPECT_EQ(view.m_strScaleMax[0], "1.00");
    EXPECT_EQ(view.m_strScaleMin[0], "-50.00");
    EXPECT_EQ(view.m_strScaleMax[1], "200.00");
    // Index 12 is one slot past the twelve channels the header fills, and it stays empty.
    EXPECT_EQ(view.m_strScaleMax[12], "");
    // Empty names read CH03 .. CH12.
    EXPECT_STREQ(view.m_channels[2].szName, "CH03");
    EXPECT_STREQ(view.m_channels[11].szName, "CH12");
}

TEST_F(Loaded, EmptyNamesReadCh01ToCh12)
{
    crafted::write(dir / "n.vxg", recordsFile(1));
    ASSERT_TRUE(view.OpenDataFile((dir / "n.vxg").string()));
    for (int c = 0; c < 12; ++c) {
        char want[8];
        std::snprintf(want, sizeof want, "CH%02d", c + 1);
        EXPECT_STREQ(view.m_channels[c].szName, want);
    }
}

TEST_F(Loaded, ExtremesStartAtZero)
{
    // All values lie between 20 and 30, yet the minimum must come out as 0, so the extremes begin
    // at zero before any record is read.
    crafted::Bytes f = crafted::header(0);
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 0), std::vector<float>(12, 20.0f));
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 1), std::vector<float>(12, 30.0f));
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 2), std::vector<float>(12, 25.0f));
    crafted::write(dir / "x.vxg", f);
    ASSERT_TRUE(view.OpenDataFile((dir / "x.vxg").string()));
    EXPECT_EQ(view.m_dMinValue, 0.0);
    EXPECT_EQ(view.m_dMaxValue, 30.0);
}

// What each failing size leaves behind, from a loaded file.
TEST_F(Loaded, SizeRulesAndWhatStaysLoaded)
{
    // Below 512 bytes the file is refused before anything is cleared and the earlier file stays. A
    // file with a whole header but no whole record, or with a partial record at the end, clears
    // the earlier load.
    struct Case {
        const char* what;
        std::size_t size;
        int code;
        bool previousStays;
    } cases[] = {
        { "511 bytes", 511, kOpenTooSmall, true },
        { "0 bytes", 0, kOpenTooSmall, true },
        { "512 bytes", 512, kOpenAbnormal, false },
        { "3 records and 10 bytes", 512 + 64 * 3 + 10, kOpenAbnormal, false },
    };
    for (const Case& c : cases) {
        loadPrevious();
        crafted::Bytes f = recordsFile(4);
        f.resize(c.size);
        crafted::write(dir / "bad.vxg", f);
        // Resetting the code first means a case passes only if this open sets the expected code.
        view.m_nErrorCode = 0;
        EXPECT_FALSE(view.OpenDataFile((dir / "bad.vxg").string())) << c.what;
        EXPECT_EQ(view.m_nErrorCode, c.code) << c.what;
        EXPECT_EQ(view.m_bFileLoaded, c.previousStays) << c.what;
        EXPECT_EQ(view.RecordCount(), c.previousStays ? 5u : 0u) << c.what;
        if (c.previousStays) {
            // A refused file also leaves the earlier path in place, not just its records.
            EXPECT_EQ(view.m_szFilePath, (dir / "prev.vxg").string()) << c.what;
        }
    }
    EXPECT_EQ(openErrorMessage(kOpenTooSmall), "Selected file confirm, retry!!");
    EXPECT_EQ(openErrorMessage(kOpenAbnormal), "Failed to read file, Abnormal file type!!");
}

TEST_F(Loaded, MissingFileAndFolderAreAbnormal)
{
    // dir.path is the folder itself. A missing file and a folder both clear the earlier load,
    // unlike the too-small sizes above.
    for (const fs::path& p : { dir / "missing.vxg", dir.path }) {
        loadPrevious();
        EXPECT_FALSE(view.OpenDataFile(p.string()));
        EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal);
        EXPECT_FALSE(view.m_bFileLoaded);
        EXPECT_EQ(view.RecordCount(), 0u);
    }
}

TEST_F(Loaded, TooBigForMemoryIsCode3)
{
    loadPrevious();
    crafted::write(dir / "big.vxg", recordsFile(1000));
    // 1000 records at kBytesPerRecord each fill the whole limit, leaving no room for the read
    // block as well.
    view.m_nMemoryLimit = 1000 * RecordStore::kBytesPerRecord; // less than the records and a read block
    EXPECT_FALSE(view.OpenDataFile((dir / "big.vxg").string()));
    EXPECT_EQ(view.m_nErrorCode, kOpenTooBig);
    EXPECT_FALSE(view.m_bFileLoaded);
    EXPECT_EQ(view.RecordCount(), 0u);
    EXPECT_STREQ(view.m_channels[0].szName, "CH01"); // the header was taken before the records
    EXPECT_EQ(openErrorMessage(kOpenTooBig),
              "Due to big size, can not open it.\n Please use it again after file separation by VX300 data sampler.");

    // Once the limit is lifted, the same view opens the file, so the refused open leaves nothing
    // that blocks a retry.
    view.m_nMemoryLimit = 0; // the machine's own memory holds it easily
    EXPECT_TRUE(view.OpenDataFile((dir / "big.vxg").string()));
    EXPECT_EQ(view.RecordCount(), 1000u);
}

TEST_F(Loaded, SizesAreSixtyFourBit)
{
    // A sparse file of 4 GiB + 512 + 3 records: its low 32 bits would read as 3 records.
    crafted::write(dir / "huge.vxg", recordsFile(3));
    // resize_file grows the file sparsely to 2^32 + 704 bytes. Cut to 32 bits, that is 704 bytes,
    // which would pass as a valid 3-record file.
    fs::resize_file(dir / "huge.vxg", (std::uint64_t { 1 } << 32) + 512 + 64 * 3);
    // With a 1 GiB limit the true 64-bit size must be refused as too big, and m_nFileSize must
    // keep all 64 bits.
    view.m_nMemoryLimit = std::uint64_t { 1 } << 30;
    EXPECT_FALSE(view.OpenDataFile((dir / "huge.vxg").string()));
    EXPECT_EQ(view.m_nErrorCode, kOpenTooBig);
    EXPECT_EQ(view.m_nFileSize, (std::uint64_t { 1 } << 32) + 512 + 64 * 3);
}

TEST_F(Loaded, PipeIsRefusedWithoutHanging)
{
    loadPrevious();
    const fs::path fifo = dir / "pipe.vxg";
    // Under POSIX, opening a FIFO for reading blocks until a writer appears. No writer ever comes,
    // so the open has to refuse it without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(view.OpenDataFile(fifo.string()));
    EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal);
}

TEST(AvailableMemory, IsPlausible)
{
    const std::uint64_t m = mdlViewProcess::AvailableMemory();
    // 16u << 20 is 16 MiB, a floor that any machine running the tests clears.
    EXPECT_GT(m, 16u << 20);
}

namespace {

// Reads stop short after `limit` bytes of the file, as when a file is cut or a disk fails
// while it is read.
struct ShortReads : mdlViewProcess {
    std::uint64_t limit = 0;
    std::size_t ReadFileBytes(int fd, std::uint8_t* buffer, std::size_t n, std::uint64_t offset) override
    {
        // When a read starts at or past the limit, it returns 0 bytes, as at end of file.
        if (offset >= limit)
            return 0;
        // The request is cut so it ends at the limit. Example: limit 100 and a read of 512 bytes
        // at offset 0 give 100 bytes.
        const std::size_t allowed = static_cast<std::size_t>(std::min<std::uint64_t>(n, limit - offset));
        return mdlViewProcess::ReadFileBytes(fd, buffer, allowed, offset);
    }
};

} // namespace

TEST(ShortRead, IsCode2AndNothingIsParsed)
{
    crafted::TempDir dir;
    crafted::write(dir / "f.vxg", recordsFile(100, 2, 20.0f));
    // The limits are: nothing at all, a cut inside the header, the header alone, a cut 3 bytes
    // into record 50, and a cut just before the last record.
    for (std::uint64_t limit : { 0ull, 100ull, 512ull, 512ull + 64 * 50 + 3, 512ull + 64 * 99 }) {
        ShortReads view;
        // A first open with a 1 GiB limit succeeds and fills the header and names, so the checks
        // below show that the failing open clears them.
        view.limit = 1u << 30;
        ASSERT_TRUE(view.OpenDataFile((dir / "f.vxg").string()));
        view.limit = limit;
        EXPECT_FALSE(view.OpenDataFile((dir / "f.vxg").string())) << limit;
        EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal) << limit;
        EXPECT_FALSE(view.m_bFileLoaded);
        EXPECT_EQ(view.RecordCount(), 0u);
        // The header text is empty after the failing open, so nothing is parsed until the whole
        // file has been read.
        EXPECT_STREQ(view.m_szHeaderText, "") << limit;
        EXPECT_STREQ(view.m_channels[0].szName, "") << limit;
    }
}

namespace {

// NaN never equals itself, so two NaNs count as the same value here.
bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

TEST(LargeFile, ReadByStretchesLoadsAsRecordByRecord)
{
    // Large enough for the load to share the file among threads: every value, the extremes,
    // the summary and the step-backs must be what a record-by-record load gives, also
    // around the stretch boundaries (multiples of 2^18 records) and in the ragged last block.
    constexpr std::size_t n = (std::size_t { 1 } << 19) + 77;
    crafted::TempDir dir;
    crafted::Bytes f = crafted::header(2);
    f.resize(512 + n * 64);
    std::vector<std::uint32_t> words(n);
    std::vector<float> values(n * 12);
    std::mt19937 rng(9);
    for (std::size_t k = 0; k < n; ++k) {
        // These records are set 10 seconds back, so their time falls below the record before them.
        // They sit on and beside the stretch boundaries and at the last record.
        const bool back = k == 1 || k == 262142 || k == 262144 || k == 393217 || k == n - 1;
        const long long t = static_cast<long long>(k) - (back ? 10 : 0);
        // The run starts at 01:00:00 on 2011/03/07, and s / 86400 carries into the day.
        const long long s = 3600 + t;
        // Record 300000 gets month 13. The expected step-backs below include it.
        words[k] = k == 300000 ? crafted::word(2011, 13, 7, 0, 0, 0)
                               : crafted::word(2011, 3, 7 + static_cast<int>(s / 86400), static_cast<int>(s / 3600 % 24),
                                               static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
        for (int c = 0; c < 12; ++c) {
            // Values run from -1000.00 to 1000.00 in steps of 0.01. Roughly 1 in 50000 becomes NaN
            // and about as many become plus or minus infinity.
            float v = static_cast<float>(static_cast<int>(rng() % 200001) - 100000) / 100.0f;
            if (rng() % 50000 == 0)
                v = std::nanf("");
            else if (rng() % 50000 == 0)
                v = (rng() & 1) ? INFINITY : -INFINITY;
            values[k * 12 + c] = v;
        }
        std::uint8_t* rec = f.data() + 512 + k * 64;
        // The records are written straight into the buffer in big-endian order, time word at
        // offset 0 and channel c at 4 + 4c, which is faster than addRecord for half a million
        // records.
        crafted::putBE32(rec, words[k]);
        for (int c = 0; c < 12; ++c)
            crafted::putBE32(rec + 4 + 4 * c, std::bit_cast<std::uint32_t>(values[k * 12 + c]));
    }
    crafted::write(dir / "large.vxg", f);

    mdlViewProcess g;
    ASSERT_TRUE(g.OpenDataFile((dir / "large.vxg").string()));
    ASSERT_EQ(g.RecordCount(), n);
    std::size_t wrong = 0;
    // mn and mx start at 0 to match the view's rule that extremes start at zero. Any comparison
    // with NaN is false, so NaNs never move them.
    double mn = 0, mx = 0;
    for (std::size_t k = 0; k < n; ++k) {
        wrong += g.m_records.packedTime(k) != words[k];
        for (int c = 0; c < 12; ++c) {
            const float v = values[k * 12 + c];
            // Bit patterns are compared so that NaNs and signed zeros must match exactly.
            wrong += std::bit_cast<std::uint32_t>(g.m_records.single(k, c)) != std::bit_cast<std::uint32_t>(v);
            mn = v < mn ? v : mn;
            mx = v > mx ? v : mx;
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(g.m_dMinValue, mn);
    EXPECT_EQ(g.m_dMaxValue, mx);

    // byRecord extends over the loaded records one by one and serves as the reference for the
    // summary built during the load.
    ChannelSummary byRecord;
    byRecord.extend(g.m_records);
    ASSERT_EQ(g.m_summary.size(), n);
    EXPECT_EQ(g.m_summary.stepBacks(), byRecord.stepBacks());
    EXPECT_EQ(g.m_summary.stepBacks(), (std::vector<std::size_t> { 1, 262142, 262144, 300000, 393217, n - 1 }));
    // The ranges are half-open [a, b). They cover the whole file, one or both ends trimmed, a
    // window around the first boundary, each side of it, the tail, and 200 random ranges.
    std::vector<std::pair<std::size_t, std::size_t>> ranges { { 0, n }, { 1, n - 1 }, { 262100, 262200 },
                                                              { 0, 262144 }, { 262144, n }, { n - 77, n } };
    for (int q = 0; q < 200; ++q) {
        std::size_t a = rng() % n, b = rng() % n;
        ranges.push_back({ std::min(a, b), std::max(a, b) + 1 });
    }
    for (const auto& [a, b] : ranges) {
        std::array<ChannelRange, kChannelSlots> bulk, one;
        g.m_summary.range(a, b, bulk);
        byRecord.range(a, b, one);
        for (int c = 0; c < 12; ++c) {
            EXPECT_TRUE(sameValue(bulk[c].min, one[c].min) && sameValue(bulk[c].max, one[c].max)
                        && sameValue(bulk[c].sum, one[c].sum))
                << a << ".." << b << " ch " << c;
        }
    }

    // A read cut short anywhere, in the first stretch or a later one, refuses the file whole.
    for (std::uint64_t limit : { 512ull + 64 * 1000, 512ull + 64 * 400000 + 5, 512ull + 64 * (n - 1) }) {
        ShortReads view;
        // Without the first successful open, the cut has to show up inside the multi-threaded load
        // itself.
        view.limit = limit;
        EXPECT_FALSE(view.OpenDataFile((dir / "large.vxg").string())) << limit;
        EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal) << limit;
        EXPECT_EQ(view.RecordCount(), 0u);
        // The summary is cleared too, not just the records.
        EXPECT_EQ(view.m_summary.size(), 0u);
    }
}

// ---------------------------------------------------------------------------------------
// Merge

namespace {

struct Merge : ::testing::Test {
    crafted::TempDir dir;
    mdlViewProcess view;

    // Every kMultiFileSlots entry is reset before the list is filled, so entries from an earlier
    // call can't survive. The counts are the per-file and total record counts OpenMultiFiles is
    // told to expect, and may differ from the files on disk.
    void list(const std::vector<std::pair<std::string, std::int64_t>>& files, double from, double to,
              std::int64_t expectedTotal)
    {
        view.m_pMultiFileList.assign(kMultiFileSlots, MultiFileEntry {});
        for (std::size_t i = 0; i < files.size(); ++i) {
            view.m_pMultiFileList[i].szPath = (dir / files[i].first).string();
            view.m_pMultiFileList[i].nRecordCount = files[i].second;
        }
        view.m_nMultiFileCount = static_cast<int>(files.size());
        view.m_nMultiRecordCount = expectedTotal;
        view.m_nTimeFilterMode = 1;
        view.m_dViewStart = from;
        view.m_dViewEnd = to;
        // These start parts, 08:00:00, are the origin that dElapsed is measured from.
        view.m_nFilterStartParts = { 2011, 3, 7, 8, 0, 0 };
    }
};

double at(int secondOf0805) // OLE date of 2011/03/07 08:05:00 plus seconds
{
    // Example: at(14) is 40609 + 29114 / 86400, which is 08:05:14.
    return 40609.0 + (29100 + secondOf0805) / 86400.0;
}

} // namespace

TEST_F(Merge, OverlappingFilesKeepListOrder)
{
    crafted::write(dir / "a.vxg", recordsFile(10, 2, 100.0f, 0));  // 08:05:00 .. 08:05:09
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 200.0f, 5));  // 08:05:05 .. 08:05:14
    list({ { "a.vxg", 10 }, { "b.vxg", 10 } }, at(0), at(14), 20);

    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_TRUE(view.m_bFileLoaded);
    EXPECT_EQ(view.m_nDrawRequest, 0);
    ASSERT_EQ(view.RecordCount(), 20u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(view.m_records.value(i, 0), 100.0 + static_cast<double>(i));
    for (std::size_t i = 10; i < 20; ++i)
        EXPECT_EQ(view.m_records.value(i, 0), 200.0 + static_cast<double>(i - 10));
    // a's record 9 is 08:05:09 and b's record 0 is 08:05:05. Records stay in list order, with each
    // file appended whole.
    EXPECT_GT(view.m_records.time(9), view.m_records.time(10)); // not re-sorted
    EXPECT_EQ(view.GetRecordTimeText(10), "08:05:05 2011/03/07");
    // dElapsed: minutes since the first listed file's start parts (08:00:00).
    EXPECT_NEAR(view.GetRecordEntry(0).dElapsed, 5.0, 1e-6);
    // Record 19 is b's last one at 08:05:14, which is 5 minutes and 14 seconds after 08:00:00.
    EXPECT_NEAR(view.GetRecordEntry(19).dElapsed, 5.0 + 14.0 / 60.0, 1e-6);
    EXPECT_EQ(view.m_dMinValue, 0.0);
    // The top value is b's last record in channel 11: 200 + 9 + 0.11 in float arithmetic. The
    // minimum is 0 because extremes start at zero.
    EXPECT_EQ(view.m_dMaxValue, static_cast<double>(200.0f + 9.0f + 11.0f / 100.0f));
}

TEST_F(Merge, OnlyRecordsInsideTheRange)
{
    crafted::write(dir / "a.vxg", recordsFile(10, 2, 100.0f, 0));   // 08:05:00 .. 08:05:09
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 200.0f, 100)); // 08:06:40 .. 08:06:49
    // at(3) through at(6) takes a's records at 3, 4, 5 and 6 seconds. b starts at 08:06:40, past
    // the end of the range.
    list({ { "a.vxg", 10 }, { "b.vxg", 10 } }, at(3), at(6), 4); // both ends included
    ASSERT_TRUE(view.OpenMultiFiles());
    ASSERT_EQ(view.RecordCount(), 4u);
    EXPECT_EQ(view.GetRecordTimeText(0), "08:05:03 2011/03/07");
    EXPECT_EQ(view.GetRecordTimeText(3), "08:05:06 2011/03/07");
    EXPECT_EQ(view.m_records.value(0, 0), 103.0);
}

TEST_F(Merge, StaleCountsNeverReadOrWritePastWhatIsThere)
{
    crafted::write(dir / "a.vxg", recordsFile(10, 2, 100.0f, 0));
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 200.0f, 10));
    list({ { "a.vxg", 10 }, { "b.vxg", 10 } }, at(0), at(100), 20);
    // b shrank to 4 records (and a torn half record) after it was listed.
    crafted::Bytes shorter = recordsFile(4, 2, 200.0f, 10);
    // 30 extra 0xEE bytes form less than one record, so only b's 4 whole records count: 10 + 4 =
    // 14, and the last value is 200 + 3.
    shorter.resize(shorter.size() + 30, 0xEE);
    crafted::write(dir / "b.vxg", shorter);
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 14u); // what was really placed
    EXPECT_EQ(view.m_records.value(13, 0), 203.0);

    // a grew after it was listed: only the listed records are read.
    crafted::write(dir / "a.vxg", recordsFile(30, 2, 100.0f, 0));
    // a now holds 30 records but is listed with 10, so 10 + 10 = 20 records are read.
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 200.0f, 10));
    view.ReleaseLoadedData();
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 20u);

    // The dialog's total is smaller than what is in range now: the array is never overrun.
    view.ReleaseLoadedData();
    // 7 caps the total even though 20 records fall in range.
    view.m_nMultiRecordCount = 7;
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 7u);

    // A listed file that is gone adds nothing.
    fs::remove(dir / "b.vxg");
    view.ReleaseLoadedData();
    view.m_nMultiRecordCount = 20;
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.RecordCount(), 10u);
}

TEST_F(Merge, FilesThatNoLongerHoldARecordInRangeLoadNothing)
{
    crafted::write(dir / "a.vxg", recordsFile(10, 2, 100.0f, 0));
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 200.0f, 10));
    list({ { "a.vxg", 10 }, { "b.vxg", 10 } }, at(0), at(19), 20);
    // Both were rewritten after they were listed: a with later records, b cut to its header.
    crafted::write(dir / "a.vxg", recordsFile(10, 2, 100.0f, 1000));
    crafted::write(dir / "b.vxg", crafted::header(2));
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal);
    EXPECT_FALSE(view.m_bFileLoaded);
    EXPECT_EQ(view.RecordCount(), 0u);
    EXPECT_EQ(mergeErrorMessage(view.m_nErrorCode), "Failed to read file, Abnormal file type!!");
}

TEST_F(Merge, Failures)
{
    crafted::write(dir / "a.vxg", recordsFile(10));
    crafted::write(dir / "b.vxg", recordsFile(10, 2, 20.0f, 10));
    crafted::Bytes odd = recordsFile(3);
    odd.resize(odd.size() + 1);
    crafted::write(dir / "odd.vxg", odd);
    crafted::write(dir / "header.vxg", crafted::header(2));

    // The first listed file is missing, and the merge reports too small, not abnormal.
    list({ { "missing.vxg", 10 }, { "b.vxg", 10 } }, at(0), at(100), 20);
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenTooSmall);

    list({ { "header.vxg", 0 }, { "b.vxg", 10 } }, at(0), at(100), 10);
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenTooSmall);
    // For a merge, the too-small code shows the same text as abnormal.
    EXPECT_EQ(mergeErrorMessage(kOpenTooSmall), "Failed to read file, Abnormal file type!!");

    // One stray byte after 3 whole records makes the file abnormal.
    list({ { "odd.vxg", 3 }, { "b.vxg", 10 } }, at(0), at(100), 13);
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenAbnormal);
    EXPECT_FALSE(view.m_bFileLoaded);

    list({ { "a.vxg", 10 }, { "b.vxg", 10 } }, at(0), at(100), 20);
    // list() leaves m_nMemoryLimit alone, so the 100-byte limit also applies to the one-file case
    // below. With one file the code is kOpenTooBig, with two it is kOpenTooBigMerge.
    view.m_nMemoryLimit = 100;
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenTooBigMerge);
    EXPECT_EQ(mergeErrorMessage(kOpenTooBigMerge), "Selected file is too big to open.\n Please select it again.");

    list({ { "a.vxg", 10 } }, at(0), at(100), 10);
    EXPECT_FALSE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nErrorCode, kOpenTooBig);
    EXPECT_EQ(view.RecordCount(), 0u);
}

TEST_F(Merge, ScaleTextsOfTheFirstFile)
{
    std::vector<crafted::Channel> ch(12);
    ch[0] = { "", "", 1.005f, -12.345f };
    crafted::Bytes f = crafted::header(1, ch);
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 0), { 1.0f });
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 1), { 2.0f });
    crafted::write(dir / "s.vxg", f);
    list({ { "s.vxg", 2 } }, at(0), at(1), 2);
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_strScaleMax[0], "1.00");
    // -12.345f is really -12.3450002..., so it rounds to -12.35. The scale texts and model code
    // come from the first listed file's header.
    EXPECT_EQ(view.m_strScaleMin[0], "-12.35");
    EXPECT_EQ(view.m_byModelCode, 1);
    EXPECT_EQ(view.RecordCount(), 2u);
}

TEST_F(Merge, SingleOpenAfterMergeClearsTheFilterMode)
{
    crafted::write(dir / "a.vxg", recordsFile(10));
    list({ { "a.vxg", 10 } }, at(0), at(100), 10);
    ASSERT_TRUE(view.OpenMultiFiles());
    EXPECT_EQ(view.m_nTimeFilterMode, 1);
    // 100 zero bytes are under 512, so the open fails as too small. That failure clears the filter
    // mode but leaves the merged records loaded.
    crafted::write(dir / "small.vxg", crafted::Bytes(100));
    EXPECT_FALSE(view.OpenDataFile((dir / "small.vxg").string()));
    EXPECT_EQ(view.m_nTimeFilterMode, 0);
    EXPECT_EQ(view.RecordCount(), 10u); // code 1 leaves the merge on screen
}
