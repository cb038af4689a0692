// The X-scale dialog's decision without its window: is a chosen time range inside the
// loaded data, and which records does it hold.
#pragma once

#include <string>
#include <string_view>

namespace vx::viewer {

class mdlViewProcess;

inline constexpr std::string_view kMsgXScaleNoData = "Data do not Exist.\r\nRetry.";

struct XScaleCheck {
    enum Status {
        Accepted,     // first..last is the new displayed range
        OutOfSpan,    // start or end outside the data span: the pickers go back to it
        NoData,       // no record inside the range
        OneTimeOnly,  // the records inside it all have one time
    };
    Status status = OutOfSpan;
    double first = 0, last = 0; // earliest and latest record time inside the range
    std::string_view message() const;
};

// "Setup Enable Range: 2010-04-02 10:21:31 ~ 2010-04-03 09:00:00" for the data span.
std::string xScaleSpanText(double dataStart, double dataEnd);

// Checks start..end (exchanged when start is later) against the data span
// (m_dtDataStart..m_dtDataEnd, both included, to the second) and scans the loaded records,
// merged ones included, for the earliest and latest time inside it. Changes nothing.
XScaleCheck CheckXScaleRange(const mdlViewProcess& view, double start, double end);

// Writes an accepted range into the displayed range; a refused one changes nothing.
bool ApplyXScaleRange(mdlViewProcess& view, const XScaleCheck& check);

} // namespace vx::viewer
