/*
 * Reads what the sampling dialog shows and checks about a data file: its size, whether it holds
 * whole records, its record count and the raw timestamps of its first and last records. Also
 * formats sizes and builds the pieces of output file names and their mode suffixes. For Select
 * Interval Sampling, findRangeRecords scans every record to find the record times inside the
 * picked span, and validateTimeRange classifies the result as good, a single time, empty or
 * outside the file.
 */
#include "sampler/SamplingFile.h"

#include "datafile/DataFile.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace vx::sampler {

using datafile::kHeaderSize;
using datafile::kRecordSize;

FileInfo readFileInfo(const QString& path)
{
    FileInfo info;
    const QFileInfo fi(path);
    // Only a regular file with a non-empty path is examined; anything else returns with opened
    // false.
    if (path.isEmpty() || !fi.isFile())
        return info; // folders, devices and pipes are not data files
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    info.opened = true;
    info.size = file.size();
    // A size that is not a multiple of the record size marks the file abnormal.
    info.wholeRecords = info.size % static_cast<std::int64_t>(kRecordSize) == 0;
    info.recordCount = static_cast<std::int64_t>(datafile::recordCount(static_cast<std::uint64_t>(info.size)));
    // hasRecords stays false when nothing follows the header.
    if (!info.wholeRecords || info.size <= static_cast<std::int64_t>(kHeaderSize))
        return info;
    auto readAt = [&file](std::int64_t offset, std::array<std::uint8_t, 4>& out) {
        return file.seek(offset)
            && file.read(reinterpret_cast<char*>(out.data()), 4) == 4;
    };
    // Each timestamp is the first 4 bytes of a record: the first record starts just after the
    // header and the last one ends at the end of the file.
    info.hasRecords = readAt(static_cast<std::int64_t>(kHeaderSize), info.firstTime)
        && readAt(info.size - static_cast<std::int64_t>(kRecordSize), info.lastTime);
    return info;
}

QString groupThousands(std::int64_t value)
{
    const bool negative = value < 0;
    QString digits = QString::number(value);
    if (negative)
        digits.remove(0, 1);
    // For -1234567 the sign is removed, commas go in at positions 4 and then 1 giving 1,234,567,
    // and the sign is put back.
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QByteArray firstLineOf(const QByteArray& bytes)
{
    // Looks at no more than 255 bytes and stops at the first NUL, CR or LF.
    const QByteArray head = bytes.left(255);
    qsizetype end = 0;
    while (end < head.size() && head[end] != '\0' && head[end] != '\r' && head[end] != '\n')
        ++end;
    return head.left(end);
}

QByteArray readFirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return firstLineOf(file.read(255));
}

bool isSignatureLine(const QByteArray& line)
{
    return line == QByteArray(datafile::kSignature.data(), static_cast<qsizetype>(datafile::kSignature.size()));
}

OutputName splitOutputName(const QString& inputPath)
{
    OutputName name;
    // The last four characters are taken as the extension: "a/b.dat" gives the stem "a/b" and the
    // extension ".dat".
    name.stem = inputPath.left(inputPath.size() - 4);
    name.extension = inputPath.right(4);
    return name;
}

QString dateSuffix(int dayNumber)
{
    // For example, day 7 gives "_D007".
    return QString::fromStdString(vx::cFormat("_D%03d", dayNumber));
}

QString rangeSuffix()
{
    return QStringLiteral("_R0");
}

QString intervalSuffix(int n, IntervalUnit unit)
{
    // For example, 5 seconds give "_SS5" and 5 minutes give "_SM5".
    return QString::fromStdString(vx::cFormat(unit == IntervalUnit::Seconds ? "_SS%d" : "_SM%d", n));
}

Seconds intervalStep(int n, IntervalUnit unit)
{
    // For example, 5 minutes give a step of 300 seconds.
    return static_cast<Seconds>(n) * (unit == IntervalUnit::Seconds ? 1 : 60);
}

// rangeStart and rangeEnd are both input and output; a file that cannot be opened or read to its
// end returns 0 for both.
void findRangeRecords(const QString& path, Seconds& rangeStart, Seconds& rangeEnd)
{
    Seconds first = 0;
    Seconds last = 0;
    int c = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > static_cast<qint64>(kHeaderSize)
        && file.seek(static_cast<qint64>(kHeaderSize))) {
        // Streamed in blocks rather than read whole: the same visit in file order.
        constexpr std::int64_t kBlockRecords = 1 << 16;
        std::int64_t remaining = datafile::recordCount(static_cast<std::uint64_t>(file.size()));
        std::vector<char> block(kRecordSize * static_cast<std::size_t>(std::min(remaining, kBlockRecords)));
        PackedSeconds seconds;
        while (remaining > 0) {
            const std::int64_t want = std::min<std::int64_t>(remaining, kBlockRecords);
            const qint64 got = file.read(block.data(), want * static_cast<qint64>(kRecordSize));
            if (got < want * static_cast<qint64>(kRecordSize)) {
                first = last = 0; // unreadable: reported as nothing found
                c = 0;
                break;
            }
            for (std::int64_t i = 0; i < want; ++i) {
                const auto* rec = reinterpret_cast<const std::uint8_t*>(block.data()) + i * kRecordSize;
                const Seconds t = seconds(rec);
                // c counts the records that fall inside the range. With times 10, 20, 30 and 40
                // and a range of 15 to 35, the result is 20 and 30.
                if (t < rangeStart && c == 0) {
                    first = t;
                } else if (t > rangeEnd && c == 0) {
                    last = t;
                    c = 1;
                }
                if (rangeStart <= t && t <= rangeEnd) {
                    if (c == 0) {
                        first = t;
                        last = t;
                    }
                    if (t <= first)
                        first = t;
                    else if (t >= last)
                        last = t;
                    ++c;
                }
            }
            remaining -= want;
        }
    }
    rangeStart = first;
    rangeEnd = last;
}

RangeResult validateTimeRange(const QString& path, Seconds pickedStart, Seconds pickedEnd,
                              Seconds dataStart, Seconds dataEnd)
{
    RangeResult result;
    auto outside = [&](Seconds t) { return t < dataStart || t > dataEnd; };
    // Both picked times must lie within the file's first and last record times.
    if (outside(pickedStart) || outside(pickedEnd)) {
        result.check = RangeCheck::OutsideFile;
        return result;
    }
    Seconds start = pickedStart;
    Seconds end = pickedEnd;
    // A reversed pair is swapped, so the end may be picked before the start.
    if (end < start)
        std::swap(start, end);
    findRangeRecords(path, start, end);
    result.start = start;
    result.end = end;
    // 0 and 0 means no record was found; equal non-zero times mean only one time matched.
    if (start == 0 && end == 0)
        result.check = RangeCheck::NoRecord;
    else if (end - start > 0)
        result.check = RangeCheck::Good;
    else
        result.check = RangeCheck::SingleTime;
    return result;
}

} // namespace vx::sampler
