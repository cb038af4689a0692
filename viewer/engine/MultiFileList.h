// The multi-file open list without its window: what a file selected in the tree holds, the
// list of up to 20 files of one channel label, the chosen range and the records inside it.
// The dialog shows what these operations decide; the graph window keeps the result.
#pragma once

#include "viewer/engine/MultiFileEntry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::viewer {

class mdlViewProcess;

inline constexpr std::string_view kMsgTooManyFiles = "Possible to add the files up to 20 files.\n";
inline constexpr std::string_view kMsgChannelMismatch
    = "The number of channel and the files in the file lists do not match.\nPlease select other files.";
inline constexpr std::string_view kMsgSameFile = "Same File Choice.";
inline constexpr std::string_view kMsgTimeSetupError = "Time Setup Error.\r\nRetry.";
inline constexpr std::string_view kMsgMultiNoData = "Data do not exist.\r\nRetry.";
inline constexpr std::string_view kTitleWarning = "Warning Message Box";
inline constexpr std::string_view kTitleError = "Error Message Box";

using TimeParts = std::array<int, 6>; // year, month, day, hour, minute, second

// YYYYMMDDhhmmss as one number, the order in which two times are compared.
std::int64_t timeKeyOf(const TimeParts& parts);
std::int64_t PackedTimeKey(std::uint32_t word);
TimeParts partsOfPackedTime(std::uint32_t word);
// OLE date of the parts; 0.0 when they name no calendar time.
double oleDateOfParts(const TimeParts& parts);

// Decimal digits with a comma every three digits from the right: 1234567 -> "1,234,567".
std::string thousandsText(std::uint64_t value);
// "12" for model code 2, "6" for every other code: 2-, 4- and 6-channel files go together.
std::string channelLabelOfModel(std::uint8_t modelCode);

// A file selected in the tree.
struct FileProbe {
    enum Status {
        NotAFile,   // a folder, or a file that cannot be opened: only the path is shown
        Abnormal,   // the size is not a multiple of 64
        NoRecords,  // 512 bytes or shorter: size and count shown, nothing else known
        DataFile,   // a header and at least one record
    };
    Status status = NotAFile;
    std::uint64_t size = 0;
    std::string sizeText;
    std::int64_t recordCount = 0;
    std::string channelLabel;
    std::string startText, endText; // "2011/03/07 08:05:00"
    TimeParts startParts {}, endParts {};

    // Only a file that passed the size checks and holds records may be listed.
    bool canBeListed() const { return status == DataFile; }
};

// Reads what the dialog shows of a file: its size, record count, label and first and last
// record times (the earlier of records 0 and 1 is the start, the last record the end).
FileProbe probeDataFile(const std::string& path);

// The list of files being built, as the dialog's rows show it.
class MultiFileList {
public:
    enum class AddResult { Added, TooMany, ChannelMismatch, Duplicate, NotListable };

    int count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<MultiFileEntry>& entries() const { return m_entries; }
    // Channel label of the listed files; empty while the list is empty.
    const std::string& channelLabel() const { return m_label; }

    // Lists a probed file, sorted by start then end time.
    AddResult add(const std::string& path, const FileProbe& probe);
    // Removes a row (from 0); the others keep their order. Out of range: nothing.
    void remove(int row);

    // The list of an earlier opening, keeping the files that still hold more than the header
    // and share the first such file's label.
    void restore(const std::vector<MultiFileEntry>& previous, int previousCount);

    // The list's earliest start and latest end (zero parts when empty).
    TimeParts earliestStart() const;
    TimeParts latestEnd() const;

    struct Selection {
        enum Status { Accepted, TimeSetupError, NoData, OneTimeOnly };
        Status status = TimeSetupError;
        double first = 0, last = 0;      // record times found inside the range
        std::int64_t total = 0;          // records inside the range over all files
        std::string_view message() const;
    };
    // Checks the chosen range against the list's span, counts the records of every file
    // inside it (each count bounded by what the file really holds now; a file that cannot
    // be read counts none) and, when accepted, orders the list by start time.
    Selection select(double start, double end);

    // Hands an accepted selection to the graph window for the merge.
    void storeInto(mdlViewProcess& view, const Selection& selection) const;

private:
    std::vector<MultiFileEntry> m_entries;
    std::string m_label;
};

// Counts the records of one file from the header on whose time lies in start..end (both
// included), over at most maxRecords records and never more than the file holds; the
// earliest and latest such times update first/last (seen tells whether any was found).
std::int64_t countRecordsInRange(const std::string& path, std::int64_t maxRecords, double start, double end,
                                 double& first, double& last, bool& seen);

} // namespace vx::viewer
