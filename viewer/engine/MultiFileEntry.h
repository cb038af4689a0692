// One file of the multi-file open list: filled by the multi-file dialog, read by the merge.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vx::viewer {

// Entries the list holds: 20 files and the working entry after the last listed one.
inline constexpr int kMultiFileSlots = 21;
inline constexpr int kMultiFileMax = 20;

struct MultiFileEntry {
    int nReserved = 0;
    std::string szPath;        // full path of the file
    std::string szSize;        // size text as shown, with thousands commas
    std::string szStartTime;   // first record time, "2011/03/07 08:05:00"
    std::string szEndTime;     // last record time, same form
    std::array<int, 6> nStartParts {}; // year, month, day, hour, minute, second of the first record
    std::array<int, 6> nEndParts {};   // the same of the last record
    std::int64_t nInRange = 0;     // row index after Add; records inside the chosen range after Select
    std::int64_t nRecordCount = 0; // (file size - 512) / 64 when the file was listed
};

} // namespace vx::viewer
