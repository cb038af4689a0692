/*
 * Splits the records into numbered pages of kRowsPerPage rows and gives the data list its
 * headings, range text, search key, row lookup and cell texts. Pages and rows are numbered from 1.
 * Column 0 is the row number, column 1 the record time, and columns 2 to 13 the twelve channels.
 */
#include "viewer/engine/DataListPages.h"

#include "viewer/engine/ViewProcess.h"

#include <cstdio>
#include <cstring>

namespace vx::viewer {

int dataListPageCount(std::size_t records)
{
    // Rounds up, e.g. 2 * kRowsPerPage + 1 records make 3 pages; zero records make zero pages.
    return static_cast<int>(records / kRowsPerPage + (records % kRowsPerPage ? 1 : 0));
}

std::optional<ListPage> dataListPage(std::size_t records, int page)
{
    if (page < 1 || page > dataListPageCount(records))
        return std::nullopt;
    const std::size_t first = static_cast<std::size_t>(page - 1) * kRowsPerPage;
    // Only the last page can be short.
    return ListPage { first, std::min<std::size_t>(kRowsPerPage, records - first) };
}

int valueHeadingSpan(std::uint8_t modelCode)
{
    switch (modelCode) {
    case 0: return 2;
    case 4: return 4;
    case 1: return 6;
    // Unlisted model codes show all twelve channels.
    default: return 12;
    }
}

bool channelColumnShownForModel(std::uint8_t modelCode, int column)
{
    // With model 0 (span 2), only columns 2 and 3 are shown.
    return column >= 2 && column <= 13 && column - 1 <= valueHeadingSpan(modelCode);
}

std::string channelHeadingText(const ChannelEntry& channel)
{
    // strnlen stops at the field's size, so an unterminated name or unit is still cut off
    // correctly.
    return std::string(channel.szName, ::strnlen(channel.szName, sizeof channel.szName)) + "["
        + std::string(channel.szUnit, ::strnlen(channel.szUnit, sizeof channel.szUnit)) + "]";
}

std::string dataListRangeText(double start, double end)
{
    auto part = [](double d) {
        const TimeFields f = fieldsFromOleDate(d);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
        return std::string(buf);
    };
    return part(start) + " ~ " + part(end);
}

std::string dataListSearchKey(std::string dateText, const std::string& timeText)
{
    // Only the first 20 characters have '-' turned into '/'.
    for (std::size_t i = 0; i < dateText.size() && i < 20; ++i)
        if (dateText[i] == '-')
            dateText[i] = '/';
    return timeText + " " + dateText;
}

int findRowOnPage(const mdlViewProcess& view, const ListPage& page, std::string_view key)
{
    if (key.size() != 19)
        return 0; // a record time text is always 19 characters
    char text[19];
    // Also stops at the store's end, so a page past the loaded records reads nothing.
    const std::size_t end = std::min(page.first + page.count, view.m_records.size());
    for (std::size_t i = page.first; i < end; ++i) {
        writeRecordTimeText(view.m_records.packedTime(i), text);
        if (std::memcmp(text, key.data(), 19) == 0)
            return static_cast<int>(i - page.first + 1);
    }
    return 0;
}

std::string dataListCellText(const mdlViewProcess& view, const ListPage& page, int row, int column)
{
    if (row < 1 || static_cast<std::size_t>(row) > page.count)
        return {};
    const std::size_t index = page.first + static_cast<std::size_t>(row - 1);
    if (index >= view.m_records.size())
        return {};
    if (column == 0)
        return std::to_string(row);
    if (column == 1)
        return recordTimeText(view.m_records.packedTime(index));
    if (column >= 2 && column <= 13) {
        char buf[kFixed2Max];
        // Channel columns start at 2, so column 2 is channel 0.
        char* e = writeFixed2Single(view.m_records.single(index, column - 2), buf);
        return std::string(buf, e);
    }
    return {};
}

} // namespace vx::viewer
