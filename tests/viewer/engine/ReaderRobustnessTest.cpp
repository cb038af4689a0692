// Seeded damaged data files through the single open, the merge, the statistics and the
// text export: no crash or sanitizer report, a clear result, and the record count the
// file's size gives.
#include "viewer/engine/Messages.h"
#include "viewer/engine/TextExport.h"
#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"
#include "tests/support/Mutate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace vx::viewer;

namespace {

// Seven float values that a reader must survive: NaN, both infinities, both largest finite values,
// the smallest subnormal and negative zero; randomFile draws them by index with m.below(7).
constexpr float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -0.0f};

// Random time words: good ones, invalid dates (month 0 or 13, 31 April, 30 February),
// hours and minutes out of range, all ones; values now and then not-a-number, infinite
// or at the limits.
std::uint32_t randomWord(vx::test::Mutator& m)
{
    // Five cases with equal chances. Cases 1 to 4 build a word from fields, and case 2 is always
    // the invalid 30 February.
    switch (m.below(5)) {
    case 0: return m.next();
    // Month 0 to 15, day 0 to 31, hour 0 to 31, and minute and second 0 to 63, so many words are
    // not calendar times.
    case 1: return crafted::word(2000 + static_cast<int>(m.below(32)), static_cast<int>(m.below(16)),
                                 static_cast<int>(m.below(32)), static_cast<int>(m.below(32)),
                                 static_cast<int>(m.below(64)), static_cast<int>(m.below(64)));
    case 2: return crafted::word(2011, 2, 30, 8, 0, 0);
    // All ones: every field holds its largest value.
    case 3: return 0xFFFFFFFFu;
    // A valid date and hour, with random minutes and seconds.
    default: return crafted::word(2011, 3, 7, 8, static_cast<int>(m.below(60)), static_cast<int>(m.below(60)));
    }
}

crafted::Bytes randomFile(vx::test::Mutator& m)
{
    // With 30% chance the file is 512 random bytes and has no records. Otherwise it starts from a
    // crafted header whose model code is 0 to 5.
    crafted::Bytes f = m.chance(30) ? m.randomBytes(512) : crafted::header(static_cast<std::uint8_t>(m.below(6)));
    // With 20% chance, two 32-bit words in each of twelve 40-byte slots from byte 32 get special
    // float bits. The last write ends at byte 488, so it stays inside a 512-byte start.
    if (m.chance(20))
        for (int k = 0; k < 12; ++k)
            for (int off : {8, 12})
                crafted::putBE32(f.data() + 32 + 40 * k + off, std::bit_cast<std::uint32_t>(kSpecial[m.below(7)]));
    // Zero to 39 records, each with twelve values.
    const std::size_t n = m.below(40);
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<float> v(12);
        for (auto& x : v)
            x = m.chance(10) ? kSpecial[m.below(7)] : std::bit_cast<float>(m.next() & 0xBFFFFFFFu);
        crafted::addRecord(f, randomWord(m), v);
    }
    // Half of the files are then damaged by the mutator, which can change their size and break the
    // size rule checked by the caller.
    if (m.chance(50))
        m.mutate(f);
    return f;
}

// Statistics and export over what is loaded; the export has three heading lines and one
// line per record.
void useLoaded(const mdlViewProcess& view, vx::test::Mutator& m, const crafted::TempDir& dir, int i)
{
    // Both cursors run to n + 2, so indexes past the last record are used. Channels run from -1 to
    // 12, so both out-of-range sides are tried.
    const std::size_t n = view.RecordCount();
    for (int q = 0; q < 4; ++q) {
        const std::size_t a = m.below(n + 3), b = m.below(n + 3);
        const int c = static_cast<int>(m.below(14)) - 1;
        (void)view.GetRangeStartTimeText(c, a, b);
        (void)view.GetRangeEndTimeText(c, a, b);
        (void)view.GetRangeMaxText(c, a, b);
        (void)view.GetRangeMinText(c, a, b);
        (void)view.GetRangeAverageText(c, a, b);
        (void)view.GetRangeSpanText(c, a, b);
        (void)view.GetRecordEntry(a);
        // A record time text is 19 characters, as in "08:05:00 2011/03/07". For an index past the
        // end it is empty.
        EXPECT_EQ(view.GetRecordTimeText(a).size(), a < n ? 19u : 0u);
    }
    // Only every eighth round exports, to keep the test short.
    if (i % 8 != 0)
        return;
    // The export name has no extension, and SaveAsTextFile adds ".txt". The file is unlinked after
    // each check, so a later export with the same name is not refused.
    const std::string base = (dir / ("export" + std::to_string(i))).string();
    const ExportResult r = view.SaveAsTextFile(base);
    ASSERT_TRUE(r.ok()) << r.message;
    const std::string text = crafted::readAll(r.path);
    // Names and units are copied as the file has them (line ends included), so the records
    // are counted after the rule.
    const std::size_t rule = text.find(std::string(134, '-') + "\r\n");
    ASSERT_NE(rule, std::string::npos);
    // Counting from the rule, the rule's own line end plus one line end per record gives n + 1.
    // For example, three records give 4.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(rule), text.end(), '\n')), n + 1);
    ::unlink(r.path.c_str());
}

} // namespace

TEST(ViewerReaderRobustness, SingleOpenOfDamagedFiles)
{
    crafted::TempDir dir;
    vx::test::Mutator m(0x71e001);
    mdlViewProcess view;
    // The memory limit is 64 MiB (64 << 20 = 67108864 bytes).
    view.m_nMemoryLimit = 64u << 20;
    const std::string path = (dir / "f.vxg").string();
    for (int i = 0; i < 600; ++i) {
        const crafted::Bytes f = randomFile(m);
        crafted::write(path, f);
        const bool ok = view.OpenDataFile(path);
        // A file opens only if it has the 512 header bytes plus a whole number of 64-byte records.
        // For example, 704 bytes hold 3 records, while 700 or exactly 512 bytes fail.
        const bool whole = f.size() > 512 && f.size() % 64 == 0;
        ASSERT_EQ(ok, whole) << i << " size " << f.size();
        if (ok) {
            EXPECT_EQ(view.m_nErrorCode, 0);
            EXPECT_EQ(view.RecordCount(), (f.size() - 512) / 64);
            EXPECT_TRUE(view.m_bFileLoaded);
            // The first 16 header bytes must be kept exactly as they are in the file.
            EXPECT_EQ(std::memcmp(view.m_szHeaderText, f.data(), 16), 0);
            for (const ChannelEntry& ch : view.m_channels) {
                // Names and units must be terminated inside their fields, whatever the header
                // bytes held.
                EXPECT_LT(std::strlen(ch.szName), sizeof ch.szName);
                EXPECT_LT(std::strlen(ch.szUnit), sizeof ch.szUnit);
            }
        } else {
            EXPECT_TRUE(view.m_nErrorCode == kOpenTooSmall || view.m_nErrorCode == kOpenAbnormal) << view.m_nErrorCode;
            // The record count is checked only for files of at least 512 bytes.
            if (f.size() >= 512) {
                EXPECT_EQ(view.RecordCount(), 0u);
            }
        }
        // The error code is cleared so the next round's success check sees only that round's code.
        // The view is reused across all 600 rounds.
        view.m_nErrorCode = 0;
        // The statistics run after a failure too, over whatever the view then holds.
        useLoaded(view, m, dir, i);
    }
}

TEST(ViewerReaderRobustness, MergeOfDamagedFilesWithStaleCounts)
{
    crafted::TempDir dir;
    vx::test::Mutator m(0x71e002);
    for (int i = 0; i < 300; ++i) {
        // Each round uses a fresh view, so no earlier merge's state remains.
        mdlViewProcess view;
        view.m_nMemoryLimit = 64u << 20;
        // Every slot starts empty, and only the first `files` slots get paths.
        view.m_pMultiFileList.assign(kMultiFileSlots, MultiFileEntry {});
        const int files = 1 + static_cast<int>(m.below(4));
        std::uint64_t inFiles = 0;
        for (int k = 0; k < files; ++k) {
            const crafted::Bytes f = randomFile(m);
            MultiFileEntry& e = view.m_pMultiFileList[static_cast<std::size_t>(k)];
            e.szPath = (dir / ("m" + std::to_string(k) + ".vxg")).string();
            // With 5% chance the file is removed instead of written, so the merge meets a missing
            // file. This also removes one left by an earlier round.
            if (!m.chance(5))
                crafted::write(e.szPath, f);
            else
                std::filesystem::remove(e.szPath);
            // This is the count of whole records the data holds, 0 for anything shorter than a
            // header. For example, 600 bytes give (600 - 512) / 64 = 1.
            const std::int64_t real = f.size() < 512 ? 0 : static_cast<std::int64_t>((f.size() - 512) / 64);
            static constexpr std::int64_t kStale[] = {-1, 0, 1, 1000000, std::numeric_limits<std::int64_t>::max()};
            // The stored count is right with 60% chance. Otherwise it is one of the stale
            // extremes, or a random value from 0 to 49.
            e.nRecordCount = m.chance(60) ? real : m.chance(50) ? kStale[m.below(5)] : static_cast<std::int64_t>(m.below(50));
            // Each file adds the smaller of its claimed and real counts, floored at 0. The sum
            // bounds from above what the merge may load.
            inFiles += static_cast<std::uint64_t>(std::max<std::int64_t>(std::min(e.nRecordCount, real), 0));
        }
        // The file count is wrong with 10% chance, ranging from -5 to 24.
        view.m_nMultiFileCount = m.chance(90) ? files : static_cast<int>(m.below(30)) - 5;
        static constexpr std::int64_t kTotals[] = {-5, 0, 3, 100, 1LL << 40, std::numeric_limits<std::int64_t>::max()};
        // The total record count is also stale 40% of the time, including negative values and the
        // int64 maximum.
        view.m_nMultiRecordCount = m.chance(60) ? static_cast<std::int64_t>(inFiles) : kTotals[m.below(6)];
        view.m_nTimeFilterMode = m.chance(90) ? 1 : 0;
        // 40609.0 is 2011/03/07 as an OLE date. The other choice is any 64-bit pattern, which can
        // be NaN, infinite or huge.
        const double from = m.chance(50) ? 40609.0 : std::bit_cast<double>(std::uint64_t {m.next()} << 32 | m.next());
        // The window's end is either the next day or up to 2999 days after its start.
        const double to = m.chance(50) ? 40610.0 : from + static_cast<double>(m.below(3000));
        view.m_dViewStart = from;
        view.m_dViewEnd = to;
        // The filter start parts get random values from 0 to 2999, whatever range each part
        // normally has.
        for (int& p : view.m_nFilterStartParts)
            p = static_cast<int>(m.next() % 3000);

        const bool ok = view.OpenMultiFiles();
        // With time filtering on, a successful merge holds at least one record, no more than the
        // files and the stated total allow, and only records inside the window.
        if (ok && view.m_nTimeFilterMode == 1) {
            EXPECT_TRUE(view.m_bFileLoaded);
            EXPECT_GE(view.RecordCount(), 1u);
            EXPECT_LE(view.RecordCount(), inFiles);
            EXPECT_LE(static_cast<std::int64_t>(view.RecordCount()), view.m_nMultiRecordCount);
            for (std::size_t r = 0; r < view.RecordCount(); ++r) {
                const double t = view.m_records.time(r);
                // A NaN window bound fails both comparisons, so any record kept with a NaN bound
                // fails here.
                ASSERT_TRUE(t >= from && t <= to) << i << " record " << r;
            }
        } else if (!ok) {
            // A failed merge must give a reason and leave nothing marked as loaded.
            EXPECT_NE(view.m_nErrorCode, 0);
            EXPECT_FALSE(view.m_bFileLoaded);
        }
        useLoaded(view, m, dir, i);
    }
}
