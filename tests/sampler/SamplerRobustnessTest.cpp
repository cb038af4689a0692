// Seeded damaged data files through the information panel's reading, the range check and
// the three sampling modes: no crash or sanitizer report, every output the input's header
// followed by whole records taken from the input, and the counts the sizes give.
#include "sampler/RecordCopier.h"
#include "sampler/SamplingFile.h"
#include "sampler/SamplingTime.h"

#include "tests/support/Mutate.h"
#include "tests/support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace vx::sampler;

namespace {

// Writes w into b[at..at+3] with the most significant byte first, so b must already hold at least
// at + 4 bytes.
void putWord(vx::test::Bytes& b, std::size_t at, std::uint32_t w)
{
    b[at] = static_cast<std::uint8_t>(w >> 24);
    b[at + 1] = static_cast<std::uint8_t>(w >> 16);
    b[at + 2] = static_cast<std::uint8_t>(w >> 8);
    b[at + 3] = static_cast<std::uint8_t>(w);
}

// Packs a time into one word: second in bits 0-5, minute 6-11, hour 12-16, day 17-21, month 22-25
// and year minus 2000 from bit 26 up. Fields are not masked, so hour 24, minute 60, second 63 and
// month 13 all still fit their widths. For example, word(2011, 3, 7, 0, 0, 0) is 11<<26 | 3<<22 |
// 7<<17.
std::uint32_t word(int y, int mo, int d, int h, int mi, int s)
{
    return static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26);
}

// A signed header and up to 60 records whose times mostly rise a few seconds at a time
// across midnight, with backward jumps, invalid dates (31 April, 30 February, month 0 or
// 13), fields out of range and random words mixed in; then, half the time, damaged bytes.
vx::test::Bytes randomFile(vx::test::Mutator& m)
{
    // The 512 random bytes become the header; the signature and its NUL then overwrite its first
    // 15 bytes.
    vx::test::Bytes f = m.randomBytes(512);
    const char sig[] = "VX300 LOG DATA";
    std::copy(sig, sig + sizeof sig, f.begin()); // with its NUL
    // One file in ten gets no records; the rest get 0 to 59.
    const std::size_t n = m.chance(10) ? 0 : m.below(60);
    // t counts seconds from the start of day 7, so 86370 to 86429 lands between 23:59:30 on the
    // 7th and 00:00:29 on the 8th.
    int t = 86400 - 30 + static_cast<int>(m.below(60)); // near midnight 2011/03/07
    for (std::size_t k = 0; k < n; ++k) {
        vx::test::Bytes r = m.randomBytes(64);
        std::uint32_t w = 0;
        switch (m.below(10)) {
        case 0: w = m.next(); break;
        case 1: w = word(2011, 4, 31, 8, 0, 0); break;
        case 2: w = word(2012 + static_cast<int>(m.below(3)), 2, 29 + static_cast<int>(m.below(3)), 0, 0, 0); break;
        case 3: w = word(2011, static_cast<int>(m.below(2)) * 13, 5, 24, 60, 63); break;
        // A backward jump of up to 199 seconds, followed by the usual forward step of 0 to 6.
        case 4: t -= static_cast<int>(m.below(200)); [[fallthrough]];
        default:
            t += static_cast<int>(m.below(7));
            // With t = 86405, day is 8 and s is 5, giving 00:00:05 on the 8th. Because integer
            // division truncates, a negative t keeps day at 7, while s wraps into 0..86399.
            const int day = 7 + t / 86400;
            const int s = ((t % 86400) + 86400) % 86400;
            w = word(2011, 3, day, s / 3600, s / 60 % 60, s % 60);
        }
        // Only the first four bytes of a record carry the time; its other 60 bytes stay random.
        putWord(r, 0, w);
        f.insert(f.end(), r.begin(), r.end());
    }
    if (m.chance(50))
        m.mutate(f, 3);
    return f;
}

QByteArray bytesOf(const vx::test::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Every file the run wrote: the input's 512 header bytes and then whole records, each one
// a record of the input. Returns the records written over all outputs.
std::int64_t checkOutputs(const QString& folder, const QString& input, const QByteArray& in,
                          const std::function<void(const QByteArray&)>& eachRecord)
{
    // Only whole 64-byte records after the header count; a trailing partial record is left out.
    QSet<QByteArray> records;
    for (qsizetype at = 512; at + 64 <= in.size(); at += 64)
        records.insert(in.mid(at, 64));
    std::int64_t total = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        // Outputs share the folder with the input, which is skipped by name.
        if (name == QFileInfo(input).fileName())
            continue;
        const QByteArray out = vx::test::readFile(QDir(folder).filePath(name));
        EXPECT_GE(out.size(), 512 + 64) << name.toStdString();
        EXPECT_EQ((out.size() - 512) % 64, 0) << name.toStdString();
        // The expected header is the input's first 512 bytes, padded with NULs when the input is
        // shorter. A 300-byte input gives its 300 bytes followed by 212 NULs.
        EXPECT_EQ(out.left(512), in.left(512).leftJustified(512, '\0', true)) << name.toStdString();
        for (qsizetype at = 512; at + 64 <= out.size(); at += 64) {
            const QByteArray r = out.mid(at, 64);
            EXPECT_TRUE(records.contains(r)) << name.toStdString();
            eachRecord(r);
            ++total;
        }
    }
    return total;
}

// Decodes the packed time at the start of a record.
Seconds timeOf(const QByteArray& r) { return packedTimeToSeconds(reinterpret_cast<const std::uint8_t*>(r.constData())); }

} // namespace

TEST(SamplerRobustness, InformationPanelOfDamagedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("in.vxg"));
    vx::test::Mutator m(0x5a3001);
    for (int i = 0; i < 1000; ++i) {
        const vx::test::Bytes f = randomFile(m);
        ASSERT_TRUE(vx::test::writeFile(path, bytesOf(f)));
        const FileInfo info = readFileInfo(path);
        ASSERT_TRUE(info.opened);
        const auto size = static_cast<std::int64_t>(f.size());
        EXPECT_EQ(info.size, size);
        // 512 is a multiple of 64, so size % 64 == 0 also means the bytes after the header split
        // into whole records. A 714-byte file has recordCount 3, with wholeRecords and hasRecords
        // both false.
        EXPECT_EQ(info.wholeRecords, size % 64 == 0);
        EXPECT_EQ(info.recordCount, size < 512 ? 0 : (size - 512) / 64);
        EXPECT_EQ(info.hasRecords, size % 64 == 0 && size > 512);
        if (!info.hasRecords)
            continue;
        // firstTime comes from the first record at offset 512, and lastTime from the start of the
        // last record.
        EXPECT_TRUE(std::equal(info.firstTime.begin(), info.firstTime.end(), f.begin() + 512));
        EXPECT_TRUE(std::equal(info.lastTime.begin(), info.lastTime.end(), f.end() - 64));
        // What the panel shows and the pickers are set to.
        for (const auto* t : {info.firstTime.data(), info.lastTime.data()}) {
            EXPECT_FALSE(formatPackedTime(t).isEmpty());
            const Seconds s = packedTimeToSeconds(t);
            const TimeFields back = fieldsFromSeconds(s);
            EXPECT_TRUE(QDate(back.year, back.month, back.day).isValid()) << s;
            EXPECT_TRUE(QTime(back.hour, back.minute, back.second).isValid()) << s;
            EXPECT_EQ(secondsFromFields(back), s);
        }
    }
}

TEST(SamplerRobustness, ThreeModesOnDamagedFiles)
{
    vx::test::Mutator m(0x5a3002);
    for (int i = 0; i < 450; ++i) {
        // Each run gets a fresh folder, so checkOutputs sees only the files this run wrote.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("in.vxg"));
        const vx::test::Bytes f = randomFile(m);
        const QByteArray in = bytesOf(f);
        ASSERT_TRUE(vx::test::writeFile(path, in));
        const std::int64_t records = f.size() < 512 ? 0 : static_cast<std::int64_t>((f.size() - 512) / 64);

        RunSettings s;
        s.mode = static_cast<Mode>(i % 3);
        if (s.mode == Mode::SelectInterval) {
            const FileInfo info = readFileInfo(path);
            const Seconds first = packedTimeToSeconds(info.firstTime.data());
            const Seconds last = packedTimeToSeconds(info.lastTime.data());
            // Picks at the file's edges, one second past them, and inside.
            const Seconds picks[] = {first, last, first - 1, last + 1, first + static_cast<Seconds>(m.below(100)),
                                     last - static_cast<Seconds>(m.below(100))};
            // The two picks are drawn independently, so they may be equal, reversed or outside the
            // file. A run goes ahead only when the check reports Good.
            const RangeResult r = validateTimeRange(path, picks[m.below(6)], picks[m.below(6)], first, last);
            if (r.check != RangeCheck::Good)
                continue;
            EXPECT_LT(r.start, r.end);
            s.rangeStart = r.start;
            s.rangeEnd = r.end;
        } else if (s.mode == Mode::EqualInterval) {
            // Both extremes, 1 and INT_MAX, are among the intervals, in either unit.
            static constexpr int kN[] = {1, 2, 7, 3600, INT_MAX};
            s.interval = kN[m.below(5)];
            s.unit = m.chance(50) ? IntervalUnit::Seconds : IntervalUnit::Minutes;
        }

        RecordCopier copier;
        const auto started = copier.start(path, s);
        // A file counts as signed when the signature ends the file or is followed by NUL, CR or
        // LF. Damage may remove it.
        const bool signed_ = in.startsWith("VX300 LOG DATA")
            && (in.size() == 14 || in[14] == '\0' || in[14] == '\r' || in[14] == '\n');
        // Start must succeed exactly for signed files, whatever their size.
        ASSERT_EQ(started == RecordCopier::StartResult::Started, signed_) << i;
        if (!signed_)
            continue;
        EXPECT_EQ(copier.recordCount(), records);
        int ticks = 0;
        // The bound of records + 3 steps turns a run that never ends into a failure rather than a
        // hang.
        while (copier.step())
            ASSERT_LT(++ticks, records + 3) << "run does not end";
        EXPECT_FALSE(copier.running());
        EXPECT_EQ(copier.lostRecords(), 0);
        EXPECT_FALSE(copier.inputReadError());

        std::int64_t inRange = 0;
        const std::int64_t written = checkOutputs(dir.path(), path, in, [&](const QByteArray& r) {
            const Seconds t = timeOf(r);
            if (s.mode == Mode::SelectInterval && s.rangeStart <= t && t <= s.rangeEnd)
                ++inRange;
        });
        EXPECT_EQ(written, copier.writtenRecords());
        if (s.mode == Mode::Date) {
            // Date mode copies every record. Equal-interval mode writes at least one record
            // whenever there are any.
            EXPECT_EQ(written, records);
        } else if (s.mode == Mode::EqualInterval) {
            EXPECT_EQ(written > 0, records > 0);
        } else {
            // inRange counts only written records inside the range, so equality means every
            // written record lay within it.
            EXPECT_EQ(inRange, written);
        }
    }
}
