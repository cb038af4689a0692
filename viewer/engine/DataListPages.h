// The data list's paging, headings and search without its window. A page shows up to
// 86,400 records; its cells are worked out from the record array when they are shown.
#pragma once

#include "viewer/engine/RecordModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::viewer {

class mdlViewProcess;

inline constexpr int kRowsPerPage = 86400;
inline constexpr std::string_view kMsgPageTooLarge = "Unable to set larger than the whole page.";
inline constexpr std::string_view kMsgNoAccordingData = "No according data.";
inline constexpr std::string_view kCaptionDataList = "Data List";
inline constexpr std::string_view kCaptionProcessing = "Data Processing.!!";

// Pages of a record count: one more for a remainder; 0 for no records.
int dataListPageCount(std::size_t records);

// Records of page p (from 1): the first record's index and how many. nullopt when p is
// below 1 or above the page count.
struct ListPage {
    std::size_t first = 0;
    std::size_t count = 0;
};
std::optional<ListPage> dataListPage(std::size_t records, int page);

// Columns the upper "Value" heading spans: 2, 4, 6 or 12 by model code.
int valueHeadingSpan(std::uint8_t modelCode);
// Whether channel column c (2..13) can exist for the model: code 0 has channels 1-2, code 4
// channels 1-4, code 1 channels 1-6, any other all 12.
bool channelColumnShownForModel(std::uint8_t modelCode, int column);

// Lower heading of a channel column: name, "[", unit, "]" ("CH01[V]").
std::string channelHeadingText(const ChannelEntry& channel);

// "2011/03/07 08:00:00 ~ 2011/03/08 07:59:59"; a part that cannot be converted reads -1.
std::string dataListRangeText(double start, double end);

// The search key of the pickers' texts: time, a blank, the date with every "-" among its
// first 20 characters made "/" ("08:05:00 2011/03/07").
std::string dataListSearchKey(std::string dateText, const std::string& timeText);

// Row (from 1) of the page whose time text equals the key byte for byte; 0 when none.
int findRowOnPage(const mdlViewProcess& view, const ListPage& page, std::string_view key);

// The text of a cell of the shown page: column 0 the row number, column 1 the record's time
// text, columns 2-13 the values of channels 1-12 as "%.2f". Empty outside the page.
std::string dataListCellText(const mdlViewProcess& view, const ListPage& page, int row, int column);

} // namespace vx::viewer
