// How a printed graph is cut into pages, and the texts and box edges of one printed page.
// Times are OLE dates (days). No drawing here: the view's print loop and the page printer
// use these numbers.
#pragma once

#include <string>

namespace vx::viewer {

struct PrintPaging {
    int pageCount = 1;
    int currentPage = 1;
    double fraction = 0; // length of the short first page in days, 0 when pages line up
};

// The current display window [dispStart, dispEnd] is one page; the others are laid as a
// grid of the same span from the data start, the first and last possibly short. A display
// window shorter than one second is one page (there is nothing to divide by); a window that
// ends after the data end counts no pages after it.
PrintPaging printPaging(double dataStart, double dataEnd, double dispStart, double dispEnd);

// The piece of time that page k (1-based) covers.
struct PageSpan {
    double start = 0, end = 0;
};
PageSpan printPageSpan(const PrintPaging& paging, double dataStart, double dataEnd, double dispStart,
                       double dispEnd, int page);

// "Print Time : 2010/03/05 08:04:09"
std::string printTimeText(int year, int month, int day, int hour, int minute, int second);

// Edges of the title and tail boxes, centred near 5.3 inches of a landscape page: w is the
// text length in bytes divided by `divisor` (10 for the title, 20 for the tail); both
// edges are rounded to one decimal as the printed layout has always done.
struct BoxEdges {
    double left = 0, right = 0;
};
BoxEdges centredBoxEdges(std::size_t lengthBytes, int divisor);

// Rounds a single-precision value to one decimal the way "%0.1f" and reading back does.
double roundOneDecimal(float value);

} // namespace vx::viewer
