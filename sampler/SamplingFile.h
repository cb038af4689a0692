// What the sampling tool reads of a data file before a run: the file information panel,
// the signature line, the output names and the check of a chosen time range.
#pragma once

#include "sampler/SamplingTime.h"

#include <QString>
#include <array>
#include <cstdint>

namespace vx::sampler {

enum class Mode { Date = 0, SelectInterval = 1, EqualInterval = 2 };
enum class IntervalUnit { Seconds = 0, Minutes = 1 };

// The information panel's view of a file.
struct FileInfo {
    bool opened = false;        // a regular file that could be opened for reading
    std::int64_t size = 0;
    bool wholeRecords = false;  // size is a multiple of 64
    std::int64_t recordCount = 0; // (size - 512) / 64, 0 below 512 bytes
    bool hasRecords = false;    // opened, whole records and at least one record read
    std::array<std::uint8_t, 4> firstTime {};
    std::array<std::uint8_t, 4> lastTime {};
};

// Reads only what the panel shows: the size and the time words of the first and last record.
FileInfo readFileInfo(const QString& path);

// A size in decimal with its digits grouped in threes by "," (1234567 -> "1,234,567").
QString groupThousands(std::int64_t value);

// The file's first text line: up to 255 bytes from the start, ending at the first NUL, CR or
// LF; empty when the file cannot be read.
QByteArray readFirstLine(const QString& path);
QByteArray firstLineOf(const QByteArray& bytes);
bool isSignatureLine(const QByteArray& line);

// Output names: the input's full path without its last four characters, a suffix, and
// those four characters.
struct OutputName {
    QString stem;
    QString extension;
    QString withSuffix(const QString& suffix) const { return stem + suffix + extension; }
};
OutputName splitOutputName(const QString& inputPath);
QString dateSuffix(int dayNumber);                  // "_D%03d"
QString rangeSuffix();                              // "_R0"
QString intervalSuffix(int n, IntervalUnit unit);   // "_SS%d" / "_SM%d"
Seconds intervalStep(int n, IntervalUnit unit);     // n seconds or n minutes in seconds

// Result of checking a time range for Select Interval Sampling.
enum class RangeCheck { OutsideFile = 0, NoRecord = 1, SingleTime = 2, Good = 3 };
struct RangeResult {
    RangeCheck check = RangeCheck::OutsideFile;
    Seconds start = 0; // on Good: the range of record times to copy
    Seconds end = 0;
};

// Checks the picked range against the file's first and last record times (both limits
// inclusive), swaps a reversed range and narrows it to the records found.
RangeResult validateTimeRange(const QString& path, Seconds pickedStart, Seconds pickedEnd,
                              Seconds dataStart, Seconds dataEnd);

// Narrows [start, end] to the first and last record inside it or, when none lies inside, to
// the last record before and the first record after it. Both become 0 when nothing is found
// or the file cannot be read.
void findRangeRecords(const QString& path, Seconds& start, Seconds& end);

} // namespace vx::sampler
