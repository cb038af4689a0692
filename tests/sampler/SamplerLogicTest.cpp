/*
 * Tests the sampler's non-window parts against files laid out by the fixture: packed time decoding
 * and conversion, the file panel's helpers, the range check, and RecordCopier in each mode. A
 * RecordCopier is started with a path and RunSettings, then driven by step() one tick at a time or
 * by runFor() in time slices until it reports the end. Its outputs land next to the input under a
 * suffixed name and are compared with keep() of the records each mode should pick. Failure tests
 * put folders, links, a file-size limit or a full device in the output's way and check the lost,
 * written, failed and refused counts.
 */
#include "sampler/RecordCopier.h"
#include "sampler/SamplingFile.h"
#include "sampler/SamplingTime.h"
#include "DataFileFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::sampler;
using fixture::Time;

namespace {

// Packs the time with the fixture, then decodes it with the sampler, so each test can state times
// as fields.
QString decoded(const Time& t)
{
    const QByteArray b = fixture::timeBytes(t);
    return formatPackedTime(reinterpret_cast<const std::uint8_t*>(b.constData()));
}

Seconds secondsOf(const Time& t)
{
    const QByteArray b = fixture::timeBytes(t);
    return packedTimeToSeconds(reinterpret_cast<const std::uint8_t*>(b.constData()));
}

// Each test's files live in a fresh temporary folder; the default input name LOG_A.VXG makes the
// outputs LOG_A_ plus a suffix plus .VXG.
class CopierTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString input(const fixture::File& file, const QString& name = QStringLiteral("LOG_A.VXG"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(fixture::writeFile(path, file.bytes()));
        return path;
    }
    QString out(const QString& name) const { return dir.filePath(name); }
    // Sorted names of the folder's files except the default input, so any output, wanted or not,
    // shows up; other inputs a test writes are listed too.
    QStringList outputs() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        names.removeAll(QStringLiteral("LOG_A.VXG"));
        return names;
    }
    // Runs to completion, one tick at a time; returns the number of ticks.
    static int runAll(RecordCopier& copier)
    {
        // Starting at 1 counts the last step() call, the one returning false: N true steps give N
        // + 1.
        int ticks = 1;
        while (copier.step())
            ++ticks;
        return ticks;
    }
};

} // namespace

// Each packed time gives a text without leading zeros and a number laid out as year, month, day,
// hour, minute, second: 2010-3-7 9:5:0 gives 20100307090500.
TEST(SamplingTime, DecodesStoredFieldsWithoutLeadingZeros)
{
    struct Case { Time t; const char* text; std::int64_t number; };
    const Case cases[] = {
        {{2010, 3, 7, 9, 5, 0}, "2010-3-7 9:5:0", 20100307090500},
        {{2012, 1, 1, 0, 1, 30}, "2012-1-1 0:1:30", 20120101000130},
        {{2016, 12, 31, 23, 59, 59}, "2016-12-31 23:59:59", 20161231235959},
        {{2031, 6, 15, 12, 0, 0}, "2031-6-15 12:0:0", 20310615120000},
    };
    for (const Case& c : cases) {
        const QByteArray b = fixture::timeBytes(c.t);
        EXPECT_EQ(decoded(c.t), QLatin1String(c.text));
        EXPECT_EQ(packedTimeToNumber(reinterpret_cast<const std::uint8_t*>(b.constData())), c.number);
    }
}

TEST(SamplingTime, SecondsAreExactAndInvalidTimesCountAsZero)
{
    // Across a year's end the difference is exactly one second.
    EXPECT_EQ(secondsOf({2016, 1, 1, 0, 0, 0}) - secondsOf({2015, 12, 31, 23, 59, 59}), 1);
    // 2000 is a leap year, so 28 February to 1 March spans two days.
    EXPECT_EQ(secondsOf({2000, 3, 1, 0, 0, 0}) - secondsOf({2000, 2, 28, 0, 0, 0}), 2 * 86400);
    // 1 January 2000 is OLE day 36526.
    EXPECT_DOUBLE_EQ(secondsToOleDate(secondsOf({2000, 1, 1, 12, 0, 0})), 36526.5);
    // Times that are no calendar time (month 0, 30 February, hour 24) give zero seconds.
    EXPECT_EQ(secondsOf({2010, 0, 1, 0, 0, 0}), 0);
    EXPECT_EQ(secondsOf({2010, 2, 30, 0, 0, 0}), 0);
    EXPECT_EQ(secondsOf({2010, 1, 1, 24, 0, 0}), 0);
    // 2024 is a leap year; 29 February goes to seconds and back to the same fields.
    const TimeFields back = fieldsFromSeconds(secondsOf({2024, 2, 29, 23, 58, 7}));
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 58);
    EXPECT_EQ(back.second, 7);
}

// The per-minute decoding used for long runs gives what the one-record decoding gives, for
// calendar times and for words that are none.
TEST(SamplingTime, RunDecodingEqualsSingleDecoding)
{
    // Words come from a fixed-seed linear congruential generator, so every run checks the same
    // words.
    std::vector<std::uint32_t> words;
    std::uint32_t x = 0x2468ACE1u;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        words.push_back(x);                                   // anything
        // Keeps the high bits of x and sets minute and second to i % 64, which reaches 60 to 63,
        // no valid value.
        words.push_back((x & 0xFFFFF000u) | (i % 64) << 6 | (i % 64)); // seconds and minutes up to 63
    }
    // Calendar edges: a leap day, a 29 February in a non-leap year and the end of 2031, each also
    // with the top bit set, which lies in the year field.
    for (const Time& t : {Time {2016, 2, 29, 23, 59, 59}, Time {2017, 2, 29, 0, 0, 0}, Time {2031, 12, 31, 23, 59, 59}}) {
        const QByteArray b = fixture::timeBytes(t);
        words.push_back(packedTimeWord(reinterpret_cast<const std::uint8_t*>(b.constData())));
        words.push_back(words.back() | 0x80000000u);
    }
    // run keeps state from word to word and is fed the words in order; each result must match the
    // stateless decoding of the same bytes.
    PackedSeconds run;
    std::uint8_t previous[4] = {};
    for (std::uint32_t w : words) {
        const std::uint8_t b[4] = {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
        // Bytes are most significant first, so packedTimeWord must give w back.
        ASSERT_EQ(packedTimeWord(b), w);
        ASSERT_EQ(run(b), packedTimeToSeconds(b)) << std::hex << w;
        // Date bits tell days apart exactly as the day key does.
        ASSERT_EQ((w & kPackedDateBits) == (packedTimeWord(previous) & kPackedDateBits),
                  packedDayKey(b) == packedDayKey(previous)) << std::hex << w;
        std::copy(b, b + 4, previous);
    }
}

TEST(SamplingFile, GroupsSizesInThrees)
{
    // Groups from the right in threes with commas: 64000512 gives 64,000,512; numbers below 1000
    // stay as they are.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {576, "576"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {64000512, "64,000,512"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(groupThousands(value), QLatin1String(text)) << value;
}

TEST(SamplingFile, SignatureIsTheWholeFirstLine)
{
    // The header's signature ends at the NUL the fixture writes after it; a CR LF end is accepted
    // too.
    EXPECT_TRUE(isSignatureLine(firstLineOf(fixture::header())));
    EXPECT_TRUE(isSignatureLine(firstLineOf(QByteArrayLiteral("VX300 LOG DATA\r\nmore"))));
    // A longer line, another case or a prefix of the signature is refused: only the exact line
    // passes.
    EXPECT_FALSE(isSignatureLine(firstLineOf(fixture::header("VX300 LOG DATA2"))));
    EXPECT_FALSE(isSignatureLine(firstLineOf(fixture::header("vx300 log data"))));
    EXPECT_FALSE(isSignatureLine(firstLineOf(fixture::header("VX300 LOG"))));
    EXPECT_FALSE(isSignatureLine(QByteArray()));
}

TEST(SamplingFile, OutputNamesKeepTheLastFourCharacters)
{
    // The suffix goes before the last four characters, so A_01.VXG becomes A_01_D001.VXG; date
    // numbers have three digits, interval suffixes carry the unit letter and the number.
    const OutputName name = splitOutputName(QStringLiteral("/log/A_01.VXG"));
    EXPECT_EQ(name.withSuffix(dateSuffix(1)), QStringLiteral("/log/A_01_D001.VXG"));
    EXPECT_EQ(name.withSuffix(dateSuffix(12)), QStringLiteral("/log/A_01_D012.VXG"));
    EXPECT_EQ(name.withSuffix(rangeSuffix()), QStringLiteral("/log/A_01_R0.VXG"));
    EXPECT_EQ(name.withSuffix(intervalSuffix(10, IntervalUnit::Seconds)), QStringLiteral("/log/A_01_SS10.VXG"));
    EXPECT_EQ(name.withSuffix(intervalSuffix(5, IntervalUnit::Minutes)), QStringLiteral("/log/A_01_SM5.VXG"));
    // Only the last four characters move, even with two dots: X.DAT.bak gives X.DAT_R0.bak.
    EXPECT_EQ(splitOutputName(QStringLiteral("/x/X.DAT.bak")).withSuffix(rangeSuffix()),
              QStringLiteral("/x/X.DAT_R0.bak"));
}

TEST_F(CopierTest, FileInfoReadsSizeCountAndEndTimes)
{
    fixture::File one;
    one.add({2012, 5, 1, 0, 1, 30});
    const FileInfo a = readFileInfo(input(one, QStringLiteral("one.VXG")));
    EXPECT_TRUE(a.opened);
    // 576 = the 512-byte header plus one 64-byte record; with one record, first and last times are
    // the same.
    EXPECT_EQ(a.size, 576);
    EXPECT_EQ(a.recordCount, 1);
    ASSERT_TRUE(a.hasRecords);
    EXPECT_EQ(formatPackedTime(a.firstTime.data()), QStringLiteral("2012-5-1 0:1:30"));
    EXPECT_EQ(a.firstTime, a.lastTime);

    ASSERT_TRUE(fixture::writeFile(out(QStringLiteral("odd.VXG")), QByteArray(1000, 'x')));
    const FileInfo b = readFileInfo(out(QStringLiteral("odd.VXG")));
    EXPECT_TRUE(b.opened);
    // 1000 bytes leave 488 past the header, no whole number of records.
    EXPECT_FALSE(b.wholeRecords);
    EXPECT_FALSE(b.hasRecords);

    ASSERT_TRUE(fixture::writeFile(out(QStringLiteral("short.VXG")), QByteArray(128, 'x')));
    const FileInfo c = readFileInfo(out(QStringLiteral("short.VXG")));
    // A file shorter than the header counts as whole, with zero records.
    EXPECT_TRUE(c.wholeRecords);
    EXPECT_EQ(c.recordCount, 0);
    EXPECT_FALSE(c.hasRecords);

    // A folder and a missing path both fail to open.
    EXPECT_FALSE(readFileInfo(dir.path()).opened);
    EXPECT_FALSE(readFileInfo(out(QStringLiteral("missing.VXG"))).opened);
}

TEST_F(CopierTest, DateSamplingSplitsAtEveryChangeOfDate)
{
    // Records 0 and 1 on 31 December, 2 and 3 on 1 January, 4 on 11 January, 5 on 1 November, 6
    // back on 11 January: five dates in turn, five files.
    fixture::File f;
    f.add({2015, 12, 31, 23, 59, 58});
    f.add({2015, 12, 31, 23, 59, 59});
    f.add({2016, 1, 1, 0, 0, 0});
    f.add({2016, 1, 1, 0, 0, 1});
    f.add({2016, 1, 11, 8, 0, 0});
    f.add({2016, 11, 1, 8, 0, 0}); // a later date...
    f.add({2016, 1, 11, 8, 0, 1}); // ...and back: a further file, not the earlier one
    const QString path = input(f);
    RecordCopier copier;
    // Date Sampling needs no other settings.
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    EXPECT_EQ(copier.recordCount(), 7);
    EXPECT_EQ(runAll(copier), 7 + 2); // one tick per record, one past the end, the completing one
    EXPECT_FALSE(copier.running());
    EXPECT_EQ(outputs(), (QStringList {"LOG_A_D001.VXG", "LOG_A_D002.VXG", "LOG_A_D003.VXG",
                                       "LOG_A_D004.VXG", "LOG_A_D005.VXG"}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D001.VXG")), f.keep({0, 1}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D002.VXG")), f.keep({2, 3}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D003.VXG")), f.keep({4}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D004.VXG")), f.keep({5}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D005.VXG")), f.keep({6}));
    EXPECT_EQ(fixture::readFile(path), f.bytes()); // the input is never touched
}

TEST_F(CopierTest, TimeSlicedRunWritesWhatSingleTicksWrite)
{
    fixture::File f;
    // 3000 records, 1000 per day on days 1 to 3, minute and second taken from the index: i = 1234
    // is 2 January 1:3:34.
    for (int i = 0; i < 3000; ++i)
        f.add({2016, 1, 1 + i / 1000, 1, i % 1000 / 60, i % 60});
    const QString path = input(f);
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    // runFor returns true once the run is done; slices of 50 microseconds end in the middle of
    // files, and the outputs must still be whole days.
    while (!copier.runFor(std::chrono::microseconds(50))) {
    }
    std::vector<int> day1, day3;
    for (int i = 0; i < 1000; ++i) {
        day1.push_back(i);
        day3.push_back(2000 + i);
    }
    EXPECT_EQ(fixture::readFile(out("LOG_A_D001.VXG")), f.keep(day1));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D003.VXG")), f.keep(day3));
    EXPECT_EQ(copier.lostRecords(), 0);
}

// Runs longer than one read block, with a return to an earlier day, times that are no
// calendar time and a time range inside: ticks and time slices write the same files, each
// the records that the mode's rule picks.
TEST_F(CopierTest, LongRunsAcrossReadBlocksKeepEveryRecordInPlace)
{
    // 150000 records two seconds apart span about 3.5 days.
    constexpr int kRecords = 150000;
    fixture::File f;
    std::vector<Time> times;
    for (int k = 0; k < kRecords; ++k) {
        int s = k * 2;
        // Record 69999 is at 139998 s on day 2, record 70000 at 53600 s on day 1, record 70100 at
        // 140200 s again on day 2, so the Date reference opens two extra files.
        if (k >= 70000 && k < 70100)
            s -= 86400; // back to the day before
        Time t {2016, 1, 1 + s / 86400, s / 3600 % 24, s / 60 % 60, s % 60};
        // Every 997th record from 500 gets month 13, a stored date that is no calendar date; it
        // differs from both neighbours, so in Date Sampling it gets a file of its own and the next
        // record starts another.
        if (k % 997 == 500)
            t.month = 13; // no calendar time
        times.push_back(t);
        f.add(t);
    }
    // Date Sampling: a new file at every change of the stored date.
    std::vector<std::vector<int>> days;
    // Reference for Date Sampling: a new group whenever year, month or day differs from the
    // previous record's stored fields.
    for (int k = 0; k < kRecords; ++k) {
        const Time& t = times[static_cast<std::size_t>(k)];
        const Time* p = k ? &times[static_cast<std::size_t>(k - 1)] : nullptr;
        if (!p || p->year != t.year || p->month != t.month || p->day != t.day)
            days.emplace_back();
        days.back().push_back(k);
    }
    // Select Interval Sampling over 40000 s from the 30000th second.
    const Seconds from = secondsOf(times[0]) + 30000;
    const Seconds to = from + 40000;
    std::vector<int> range;
    for (int k = 0; k < kRecords; ++k) {
        const Seconds t = secondsOf(times[static_cast<std::size_t>(k)]);
        if (t > to)
            break;
        if (t >= from)
            range.push_back(k);
    }
    // Equal Interval Sampling every 7 s.
    std::vector<int> every;
    // Reference for Equal Interval: the threshold starts at the first record's time and moves by 7
    // s only when a record is kept; with records 2 s apart it keeps times 0, 8, 14, 22, 28 s and
    // so on.
    Seconds threshold = secondsOf(times[0]);
    for (int k = 0; k < kRecords; ++k) {
        if (secondsOf(times[static_cast<std::size_t>(k)]) >= threshold) {
            every.push_back(k);
            threshold += 7;
        }
    }
    const QString path = input(f);
    RunSettings date {Mode::Date};
    RunSettings select {Mode::SelectInterval, from, to};
    RunSettings equal {Mode::EqualInterval, 0, 0, 7, IntervalUnit::Seconds};
    // Each mode runs once by ticks and once in 1 ms slices; the previous run's outputs are removed
    // first, so each run is judged alone.
    for (bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "time slices" : "ticks");
        for (const RunSettings& settings : {date, select, equal}) {
            for (const QString& name : outputs())
                QFile::remove(out(name));
            RecordCopier copier;
            ASSERT_EQ(copier.start(path, settings), RecordCopier::StartResult::Started);
            if (sliced)
                while (!copier.runFor(std::chrono::milliseconds(1))) {
                }
            else
                runAll(copier);
            EXPECT_EQ(copier.lostRecords(), 0);
            if (settings.mode == Mode::Date) {
                ASSERT_EQ(outputs().size(), static_cast<qsizetype>(days.size()));
                for (std::size_t d = 0; d < days.size(); ++d)
                    EXPECT_EQ(fixture::readFile(out(QStringLiteral("LOG_A_D%1.VXG").arg(d + 1, 3, 10, QLatin1Char('0')))),
                              f.keep(days[d])) << d;
                // Every record goes to some date file; none is dropped.
                EXPECT_EQ(copier.writtenRecords(), kRecords);
            } else if (settings.mode == Mode::SelectInterval) {
                EXPECT_EQ(fixture::readFile(out(QStringLiteral("LOG_A_R0.VXG"))), f.keep(range));
                // The counter shows the records up to the last one in the range, not the file's
                // whole count.
                EXPECT_EQ(copier.counterText(), QStringLiteral("%1/%2").arg(range.back() + 1).arg(kRecords));
            } else {
                EXPECT_EQ(fixture::readFile(out(QStringLiteral("LOG_A_SS7.VXG"))), f.keep(every));
                // Equal Interval reads the whole file, so the counter reaches the total.
                EXPECT_EQ(copier.counterText(), QStringLiteral("%1/%1").arg(kRecords));
            }
        }
    }
}

TEST_F(CopierTest, RangeCheckRefusesSwapsAndNarrows)
{
    // Five records at t0 + 0, 10, 20, 30 and 40 s.
    fixture::File f;
    for (int s : {0, 10, 20, 30, 40})
        f.add(fixture::plusSeconds({2016, 4, 1, 8, 0, 0}, s));
    const QString path = input(f);
    const Seconds t0 = secondsOf({2016, 4, 1, 8, 0, 0});
    // from and to are the range the check hands back, compared only when the range is not refused.
    struct Case { Seconds start, end; RangeCheck check; Seconds from, to; };
    const Case cases[] = {
        {t0 - 1, t0 + 20, RangeCheck::OutsideFile, 0, 0},      // starts before the first record
        {t0 + 10, t0 + 41, RangeCheck::OutsideFile, 0, 0},     // ends after the last
        {t0, t0 + 40, RangeCheck::Good, t0, t0 + 40},          // limits inclusive
        {t0 + 35, t0 + 5, RangeCheck::Good, t0 + 10, t0 + 30}, // reversed: swapped
        {t0 + 12, t0 + 18, RangeCheck::Good, t0 + 10, t0 + 20}, // nothing inside: the neighbours
        {t0 + 18, t0 + 22, RangeCheck::SingleTime, t0 + 20, t0 + 20},
    };
    for (const Case& c : cases) {
        // The file's own first and last time are passed as the limits the range must lie within.
        const RangeResult r = validateTimeRange(path, c.start, c.end, t0, t0 + 40);
        EXPECT_EQ(r.check, c.check) << c.start - t0 << ".." << c.end - t0;
        if (c.check != RangeCheck::OutsideFile) {
            EXPECT_EQ(r.start - t0, c.from - t0);
            EXPECT_EQ(r.end - t0, c.to - t0);
        }
    }
    // A missing file has no record to check against.
    EXPECT_EQ(validateTimeRange(out("gone.VXG"), t0, t0 + 40, t0, t0 + 40).check, RangeCheck::NoRecord);
}

TEST_F(CopierTest, SelectIntervalCopiesTheRangeAndStopsAfterIt)
{
    fixture::File f;
    for (int s : {0, 10, 20, 30, 40})
        f.add(fixture::plusSeconds({2016, 4, 1, 8, 0, 0}, s));
    const QString path = input(f);
    const Seconds t0 = secondsOf({2016, 4, 1, 8, 0, 0});

    // A range between two records copies exactly the record before it and the one after.
    RangeResult r = validateTimeRange(path, t0 + 12, t0 + 18, t0, t0 + 40);
    // The check turned 12..18 into 10..20, which holds records 1 and 2.
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::SelectInterval, r.start, r.end}),
              RecordCopier::StartResult::Started);
    EXPECT_EQ(runAll(copier), 4 + 1); // record 3 lies past the range and ends the run
    EXPECT_EQ(outputs(), QStringList {"LOG_A_R0.VXG"});
    EXPECT_EQ(fixture::readFile(out("LOG_A_R0.VXG")), f.keep({1, 2}));

    // A second run replaces the first one's output.
    r = validateTimeRange(path, t0 + 40, t0 + 20, t0, t0 + 40);
    // 40..20 becomes 20..40, records 2, 3 and 4; the same copier is started again and its R0
    // output is written over.
    ASSERT_EQ(copier.start(path, RunSettings {Mode::SelectInterval, r.start, r.end}),
              RecordCopier::StartResult::Started);
    runAll(copier);
    EXPECT_EQ(fixture::readFile(out("LOG_A_R0.VXG")), f.keep({2, 3, 4}));
}

TEST_F(CopierTest, EqualIntervalKeepsExactMultiplesAndCatchesUpAfterAGap)
{
    // 36 records one second apart from 23:59:00; every 10 s keeps 0, 10, 20 and 30.
    fixture::File f;
    for (int s = 0; s <= 35; ++s)
        f.add(fixture::plusSeconds({2016, 2, 29, 23, 59, 0}, s)); // runs into 1 March
    const QString path = input(f);
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::EqualInterval, 0, 0, 10, IntervalUnit::Seconds}),
              RecordCopier::StartResult::Started);
    runAll(copier);
    EXPECT_EQ(outputs(), QStringList {"LOG_A_SS10.VXG"});
    EXPECT_EQ(fixture::readFile(out("LOG_A_SS10.VXG")), f.keep({0, 10, 20, 30}));

    fixture::File gap;
    for (int s : {0, 1, 2, 25, 26, 27, 28, 29, 30, 31, 39, 40, 41})
        gap.add(fixture::plusSeconds({2016, 3, 1, 10, 0, 0}, s));
    const QString gapPath = input(gap, QStringLiteral("GAP.DAT"));
    // GAP.DAT gives GAP_SS10.DAT: the suffix goes before the last four characters of any name.
    ASSERT_EQ(copier.start(gapPath, RunSettings {Mode::EqualInterval, 0, 0, 10, IntervalUnit::Seconds}),
              RecordCopier::StartResult::Started);
    runAll(copier);
    // Thresholds 0, 10, 20, 30, 40 s after the first record: 25 and 26 both pass after the gap.
    EXPECT_EQ(fixture::readFile(out("GAP_SS10.DAT")), gap.keep({0, 3, 4, 8, 11}));
}

TEST_F(CopierTest, EqualIntervalInMinutes)
{
    fixture::File f;
    // Eight records every 20 s (0 to 140 s); one minute is 60 s, so thresholds 0, 60 and 120 keep
    // records 0, 3 and 6, and the suffix is SM1.
    for (int s = 0; s <= 150; s += 20)
        f.add(fixture::plusSeconds({2016, 5, 5, 5, 0, 0}, s));
    const QString path = input(f);
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::EqualInterval, 0, 0, 1, IntervalUnit::Minutes}),
              RecordCopier::StartResult::Started);
    runAll(copier);
    EXPECT_EQ(outputs(), QStringList {"LOG_A_SM1.VXG"});
    EXPECT_EQ(fixture::readFile(out("LOG_A_SM1.VXG")), f.keep({0, 3, 6}));
}

TEST_F(CopierTest, HeaderOnlyFileCountsZeroOfZeroAndWritesNothing)
{
    // A File with no add() calls: the header alone.
    const QString path = input(fixture::File {});
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    // The first tick finds no record and still returns true; the counter then reads 0/0.
    EXPECT_TRUE(copier.step());
    EXPECT_EQ(copier.counterText(), QStringLiteral("0/0"));
    EXPECT_FALSE(copier.step()); // the second tick completes the run
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(CopierTest, FileWithoutSignatureStartsNothing)
{
    fixture::File f;
    // Same length as the real signature, one letter different.
    f.head = fixture::header("VX300 LOG DATX");
    f.add({2016, 1, 1, 0, 0, 0});
    const QString path = input(f);
    RecordCopier copier;
    EXPECT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::NotDataFile);
    EXPECT_FALSE(copier.running());
    EXPECT_FALSE(copier.step());
    EXPECT_TRUE(outputs().isEmpty());
    // A missing path is told apart from a wrong signature.
    EXPECT_EQ(copier.start(out("missing.VXG"), RunSettings {}), RecordCopier::StartResult::CannotOpen);
}

TEST_F(CopierTest, AnOutputThatCannotBeCreatedLosesRecordsButNeverItsHeader)
{
    fixture::File f;
    // Four records on 1 January at 0, 10, 20 and 30 s, and one on 2 January.
    for (int s = 0; s < 4; ++s)
        f.add(fixture::plusSeconds({2016, 1, 1, 0, 0, 0}, s * 10));
    f.add({2016, 1, 2, 0, 0, 0});
    const QString path = input(f);
    // A folder in the way of the first day's file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("LOG_A_D001.VXG")));
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    EXPECT_TRUE(copier.step()); // record 0 lost
    EXPECT_EQ(copier.lostRecords(), 1);
    // Once the way is free, the next record of the same day starts the file with its header.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("LOG_A_D001.VXG")));
    runAll(copier);
    // The day file holds the header once and records 1 to 3; the lost record is never written
    // later.
    EXPECT_EQ(fixture::readFile(out("LOG_A_D001.VXG")), f.keep({1, 2, 3}));
    EXPECT_EQ(fixture::readFile(out("LOG_A_D002.VXG")), f.keep({4}));
    EXPECT_EQ(copier.lostRecords(), 1);
    // The output is listed once as failed, though it was created later.
    EXPECT_EQ(copier.failedOutputs(), QStringList {out("LOG_A_D001.VXG")});
}

// A file-size limit (the signal ignored, as the programs do) cuts a write off in the middle
// of a record: the output is cut back to its header and whole records, and every record not
// on disk counts as lost. Run in a child so that the limit stays there.
TEST_F(CopierTest, SizeLimitLeavesWholeRecordsAndCountsEveryMissingOne)
{
    fixture::File f;
    for (int i = 0; i < 1000; ++i)
        f.add(fixture::plusSeconds({2016, 1, 1, 0, 0, 0}, i));
    const QString path = input(f);
    const QByteArray result = QFile::encodeName(dir.filePath(QStringLiteral("result.txt")));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With the signal ignored, the process is not killed at the limit; the write fails instead
        // and the copier sees the error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim {};
        // The write of the 101st record stops after 30 bytes, and the copier must cut the file
        // back to 512 + 6400 = 6912 bytes.
        lim.rlim_cur = lim.rlim_max = 512 + 100 * 64 + 30; // 100 records and part of one
        setrlimit(RLIMIT_FSIZE, &lim);
        RecordCopier copier;
        if (copier.start(path, RunSettings {Mode::Date}) != RecordCopier::StartResult::Started)
            _exit(2);
        while (copier.step()) {
        }
        // Counts go through a file, since the child's test results never reach the parent.
        std::FILE* out = std::fopen(result.constData(), "w");
        if (!out)
            _exit(3);
        std::fprintf(out, "%lld %lld %lld", static_cast<long long>(copier.lostRecords()),
                     static_cast<long long>(copier.writtenRecords()),
                     static_cast<long long>(copier.failedOutputs().size()));
        std::fclose(out);
        // _exit leaves without running the test program's exit handlers in the child; the result
        // file is already closed.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of a signal";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // All 1000 records share one date, so one output: 900 lost, 100 written, one failed output.
    EXPECT_EQ(fixture::readFile(dir.filePath(QStringLiteral("result.txt"))), QByteArray("900 100 1"));
    std::vector<int> first100;
    for (int i = 0; i < 100; ++i)
        first100.push_back(i);
    EXPECT_EQ(fixture::readFile(out("LOG_A_D001.VXG")), f.keep(first100));
}

// An output that swallows nothing (a full device) loses every record handed to it, and the
// count says so.
TEST_F(CopierTest, FullDeviceCountsEveryRecordAsLost)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    fixture::File f;
    for (int i = 0; i < 40; ++i)
        f.add(fixture::plusSeconds({2016, 1, 1, 0, 0, 0}, i));
    f.add({2016, 1, 2, 0, 0, 0});
    const QString path = input(f);
    // Writes to /dev/full fail as on a full device; the link makes it the first day's output.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), out("LOG_A_D001.VXG")));
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    runAll(copier);
    // All 40 records of the first day are lost; the second day's record is written.
    EXPECT_EQ(copier.lostRecords(), 40);
    EXPECT_EQ(copier.writtenRecords(), 1);
    EXPECT_EQ(copier.failedOutputs(), QStringList {out("LOG_A_D001.VXG")});
    EXPECT_EQ(fixture::readFile(out("LOG_A_D002.VXG")), f.keep({40}));
}

// An output name that is a link to the input is refused: the input stays whole.
TEST_F(CopierTest, OutputThatIsTheInputIsRefused)
{
    fixture::File f;
    for (int i = 0; i < 5; ++i)
        f.add(fixture::plusSeconds({2016, 1, 1, 0, 0, 0}, i));
    f.add({2016, 1, 2, 0, 0, 0});
    const QString path = input(f);
    // The link makes the Date output of day one the input itself.
    ASSERT_TRUE(QFile::link(path, out("LOG_A_D001.VXG")));
    RecordCopier copier;
    ASSERT_EQ(copier.start(path, RunSettings {Mode::Date}), RecordCopier::StartResult::Started);
    runAll(copier);
    EXPECT_EQ(fixture::readFile(path), f.bytes());
    EXPECT_EQ(copier.refusedOutputs(), QStringList {out("LOG_A_D001.VXG")});
    // The five day-one records count as lost, and the name is listed as refused.
    EXPECT_EQ(copier.lostRecords(), 5);
    EXPECT_EQ(fixture::readFile(out("LOG_A_D002.VXG")), f.keep({5}));
}

// The fixture's time words against an independent packing in Python.
TEST(SamplingFixture, TimeWordsMatchAPythonPacking)
{
    // VX_PYTHON names another interpreter; otherwise /usr/bin/python3 runs.
    const QString python = qEnvironmentVariable("VX_PYTHON", QStringLiteral("/usr/bin/python3"));
    // Packs the same fields with the same shifts and writes each word as four big-endian bytes in
    // hex; struct's '>I' is an unsigned 32-bit big-endian integer.
    const char* script =
        "import struct,sys\n"
        "for y,mo,d,h,mi,s in [(2010,3,7,9,5,0),(2015,12,31,23,59,59),(2031,6,15,12,0,1)]:\n"
        "    w = s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26\n"
        "    sys.stdout.write(struct.pack('>I', w).hex())\n";
    QProcess proc;
    proc.start(python, {QStringLiteral("-c"), QLatin1String(script)});
    // A missing or stuck interpreter fails the test here within 20 s.
    ASSERT_TRUE(proc.waitForFinished(20000));
    const QByteArray expected = proc.readAllStandardOutput();
    const QByteArray ours = fixture::timeBytes({2010, 3, 7, 9, 5, 0}).toHex()
        + fixture::timeBytes({2015, 12, 31, 23, 59, 59}).toHex() + fixture::timeBytes({2031, 6, 15, 12, 0, 1}).toHex();
    // Hex of all three words, in the script's order.
    EXPECT_EQ(ours, expected);
    // The year 2031 puts 31 in the year field and still decodes to its fields.
    EXPECT_EQ(decoded({2031, 6, 15, 12, 0, 1}), QStringLiteral("2031-6-15 12:0:1"));
}
