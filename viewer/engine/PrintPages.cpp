#include "viewer/engine/PrintPages.h"

#include "platform/drawing/Surface.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vx::viewer {

namespace {

// Whole seconds of a span in days, cut toward zero and taken as an unsigned 32-bit number.
// A day fraction is rarely exact in binary (40 s is 39.99999... s), so a microsecond is
// allowed before cutting. NaN and negative spans give 0, huge ones the largest number.
std::uint32_t wholeSeconds(double days) { return drawing::truncateInto<std::uint32_t>(days * 86400.0 + 1e-6); }

} // namespace

PrintPaging printPaging(double dataStart, double dataEnd, double dispStart, double dispEnd) {
    PrintPaging p;
    const double before = dispStart - dataStart;
    const double span = dispEnd - dispStart;
    const double after = dataEnd - dispEnd;
    const std::uint32_t b = wholeSeconds(before);
    const std::uint32_t s = wholeSeconds(span);
    const std::uint32_t a = wholeSeconds(after);
    if (s == 0)
        return p; // one page, page 1, no fraction
    if (b % s == 0) {
        p.fraction = 0;
        p.currentPage = static_cast<int>(b / s + 1);
    } else {
        p.fraction = std::fmod(before, span);
        p.currentPage = static_cast<int>(b / s + 2);
    }
    const std::uint64_t count = std::uint64_t(b / s) + (b % s != 0 ? 1 : 0) + 1 + a / s + (a % s != 0 ? 1 : 0);
    p.pageCount = count > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(count);
    return p;
}

PageSpan printPageSpan(const PrintPaging& paging, double dataStart, double dataEnd, double dispStart,
                       double dispEnd, int page) {
    const double span = dispEnd - dispStart;
    if (paging.pageCount <= 1 || !(span > 0))
        return {dataStart, dataEnd};
    PageSpan r;
    if (paging.fraction == 0) {
        r.start = dataStart + (page - 1) * span;
    } else if (page <= 1) {
        return {dataStart, std::min(dataEnd, dataStart + paging.fraction)};
    } else {
        r.start = dataStart + paging.fraction + (page - 2) * span;
    }
    r.end = r.start + span;
    if (page >= paging.pageCount || r.end > dataEnd)
        r.end = dataEnd;
    return r;
}

std::string printTimeText(int year, int month, int day, int hour, int minute, int second) {
    return "Print Time : " + vx::cFormat("%d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

double roundOneDecimal(float value) {
    return std::strtod(vx::cFormat("%0.1f", static_cast<double>(value)).c_str(), nullptr);
}

BoxEdges centredBoxEdges(std::size_t lengthBytes, int divisor) {
    const float w = static_cast<float>(lengthBytes) / static_cast<float>(divisor);
    const float l = 5.7f - w - 0.4f;
    const float r = w - 0.4f + 5.7f;
    return {roundOneDecimal(l), roundOneDecimal(r)};
}

} // namespace vx::viewer
