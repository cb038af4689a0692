/*
 * Turns the print preview dialog's typed texts into the grid's header and footer codes, margin
 * twips and zoom percentages. Each function stands alone and shares no state.
 */
#include "viewer/engine/PrintPreviewSettings.h"

#include <algorithm>
#include <climits>

namespace vx::viewer {

std::string previewHeaderCode(std::string_view text)
{
    if (text.empty())
        return {};
    return std::string(kPrintFont20) + "/f1/c" + std::string(text);
}

std::string previewFooterCode(std::string_view text)
{
    if (text.empty())
        return std::string(kPrintFont10) + "/f1/r /p / /pc    ";
    // A non-empty footer puts its text in the centre before the page numbers at the right.
    return std::string(kPrintFont10) + std::string(kPrintFont10) + "/f1/c" + std::string(text) + "/r/f2 /p / /pc    ";
}

int leadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Clamping stops a long run of digits from overflowing, so "-99999999999" gives -INT_MAX.
        if (v > INT_MAX)
            v = INT_MAX; // a long run of digits stays at the largest margin, never wraps
    }
    return static_cast<int>(negative ? -v : v);
}

int marginTwipsOfMillimetres(std::string_view text)
{
    const long long mm = leadingInt(text);
    // 15 mm gives 8505 / 10 = 850. Division cuts toward zero, so -15 mm gives -850.
    const long long twips = mm * 567 / 10; // 56.7 per millimetre, cut toward zero
    return static_cast<int>(std::max<long long>(std::min<long long>(twips, INT_MAX), INT_MIN));
}

int zoomPercentOfItem(int item)
{
    return item >= 0 && item < static_cast<int>(kZoomPercents.size()) ? kZoomPercents[static_cast<std::size_t>(item)] : 0;
}

} // namespace vx::viewer
