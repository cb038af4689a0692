// The print preview dialog's settings without its window: the header and footer codes it
// gives the grid, millimetres to the grid's twips, and the settings file's columns.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vx::viewer {

// Font prefixes of the printout's header (20 points) and footer (10 points), bold.
inline constexpr std::string_view kPrintFont20 = "/fn\"굴림체\"/fz\"20\"/fb1 /fi0 /fu0 /fk0 /fs1";
inline constexpr std::string_view kPrintFont10 = "/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1";

// Header code for a header text: P20 "/f1/c" text; the empty text for none.
std::string previewHeaderCode(std::string_view text);
// Footer code: the text centred and "page / pages" at the right; only the page numbers for
// an empty text.
std::string previewFooterCode(std::string_view text);

// Millimetres typed into a margin edit (read as a whole number by its leading digits) to
// the grid's margin in twips: times 56.7, cut toward zero (15 mm -> 850).
int marginTwipsOfMillimetres(std::string_view text);

// Leading-digits conversion of a settings text ("12ab" -> 12, "" -> 0, "-3" -> -3).
int leadingInt(std::string_view text);

// Columns 1-11 of the settings grid's row 1.
enum PreviewSettingColumn : int {
    kColHeader = 1, kColTail, kColTopMargin, kColBottomMargin, kColLeftMargin, kColRightMargin,
    kColDirection, kColPageView, kColPercentage, kColMultiAcross, kColMultiDown,
};
inline constexpr int kPreviewSettingColumns = 11;
inline constexpr std::array<std::string_view, kPreviewSettingColumns> kPreviewSettingHeadings = {
    "Header", "Tail", "Top Margin", "Bottom Margin", "Left Margin", "Right Margin",
    "Direction", "PageView", "Percentage", "Multi 가로", "Multi 세로",
};

inline constexpr std::array<std::string_view, 6> kZoomModeItems = {
    "Whole Page", "Normal Size", "Percentage", "Page Width", "Page Height", "Multiple Pages",
};
inline constexpr std::array<int, 9> kZoomPercents = { 25, 50, 75, 100, 125, 150, 200, 300, 400 };
inline constexpr int kZoomModeMultiplePages = 5;
inline constexpr int kZoomModePercentage = 2;

// The percentage of list item i, or 0 for any other item.
int zoomPercentOfItem(int item);

// Print orientation of the grid: "Horizontal" 1 (a landscape page), "Vertical" 2 (portrait).
inline constexpr int kOrientationHorizontal = 1;
inline constexpr int kOrientationVertical = 2;

} // namespace vx::viewer
