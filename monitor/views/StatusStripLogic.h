// What the status strip of the single-recorder live views shows, worked out from the
// selected recorder's monitor row without widgets. The strip widget (StatusStrip.h) applies
// the results; the bar, digital and trend views share both.
//
// Use in a refresh:
//   strip.dispSysDateTime(grids.sprdMon.text(row, MonCol::DateTime));
//   strip.dispSysStatus(readStripInputs(grids.sprdMon, row, g.gAlarmActive));
//
// The two flavours differ only in a card capacity of 0: the bar and digital views keep the
// card ratio they showed (the division fails), the trend views show "000"
// (StripRules::zeroCapacityShowsZero).
#pragma once

#include "monitor/views/ViewConventions.h"

#include <QString>
#include <optional>
#include <vector>

namespace vx {
class Grid;
}

namespace vx::monitor {

// Date and time parts of the recorder's clock text. A text of three characters or fewer
// gives neither; otherwise the text is split at every blank: part 0 is the date, part 1
// (when there is one) the time. Shown exactly as held, never parsed.
struct ClockParts {
    std::optional<QString> date;
    std::optional<QString> time;
};
ClockParts splitClock(const QString& cellText);

// Cell texts of the monitor row that the strip reads, and the alarm flag.
struct StripInputs {
    QString sdDiStatus;    // column 11: bits 0-5 digital inputs, bit 15 card present
    QString recordStatus;  // column 5: recording when > 0
    QString sdcTotal;      // column 26
    QString sdcUsed;       // column 27
    QString intMemoryUsed; // column 28: a percentage, shown as it is
    bool alarmActive = false;
};
StripInputs readStripInputs(const vx::Grid& sprdMon, int row, bool alarmActive);

struct StripRules {
    bool zeroCapacityShowsZero = false;
};

struct StripState {
    QString soundFile;         // "SoundON.ico" / "SoundOFF.ico"
    Bgr soundBack = ViewBgr::Green;
    std::vector<bool> lamps;   // lamp i lit: input i + 1 on
    QString cardFile;          // "MEM00.ico" / "MEM01.ico" / "MEM02.ico"
    std::optional<QString> sdcRatio; // nothing: keep the caption shown
    std::optional<QString> memRatio; // nothing: keep the caption shown
};
StripState stripState(const StripInputs& in, int lampCount, StripRules rules = {});

// Lamp colours, on and off: (left, right).
inline constexpr Bgr kLampOnLeft = ViewBgr::Red;
inline constexpr Bgr kLampOnRight = ViewBgr::LightRed;
inline constexpr Bgr kLampOffLeft = ViewBgr::Green;
inline constexpr Bgr kLampOffRight = ViewBgr::LightGreen;

} // namespace vx::monitor
