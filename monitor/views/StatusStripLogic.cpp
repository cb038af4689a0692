/*
 * Works out what the status strip shows from one monitor row, without touching widgets. splitClock
 * breaks the clock cell into date and time, readStripInputs copies the five cells the strip reads
 * plus the alarm flag, and stripState turns those inputs into icon file names, lamp flags and
 * ratio texts for StatusStrip to apply.
 */
#include "monitor/views/StatusStripLogic.h"

#include "monitor/link/protocol/MainGrids.h"
#include "platform/grid/Grid.h"

namespace vx::monitor {

ClockParts splitClock(const QString& cellText)
{
    ClockParts parts;
    // A text of three characters or fewer returns with both parts unset.
    if (cellText.size() <= 3)
        return parts;
    const QStringList split = cellText.split(QLatin1Char(' '));
    parts.date = split.value(0);
    if (split.size() > 1)
        parts.time = split[1];
    return parts;
}

StripInputs readStripInputs(const vx::Grid& sprdMon, int row, bool alarmActive)
{
    StripInputs in;
    in.sdDiStatus = sprdMon.text(row, MonCol::SdDiStatus);
    in.recordStatus = sprdMon.text(row, MonCol::RecordStatus);
    in.sdcTotal = sprdMon.text(row, MonCol::SdcTotalSpace);
    in.sdcUsed = sprdMon.text(row, MonCol::SdcUsedSpace);
    in.intMemoryUsed = sprdMon.text(row, MonCol::IntMemoryUsed);
    in.alarmActive = alarmActive;
    return in;
}

StripState stripState(const StripInputs& in, int lampCount, StripRules rules)
{
    StripState s;
    s.soundFile = in.alarmActive ? QStringLiteral("SoundON.ico") : QStringLiteral("SoundOFF.ico");
    s.soundBack = in.alarmActive ? ViewBgr::Red : ViewBgr::Green;

    const std::int64_t w = statusWord(in.sdDiStatus);
    // Bit i of the status word lights lamp i, and the list stops at 16 entries whatever lampCount
    // asks.
    for (int i = 0; i < lampCount && i < 16; ++i)
        s.lamps.push_back(((w >> i) & 1) != 0);

    if ((w & 0x8000) != 0)
        s.cardFile = cellNumber(in.recordStatus) > 0 ? QStringLiteral("MEM02.ico") : QStringLiteral("MEM01.ico");
    else
        s.cardFile = QStringLiteral("MEM00.ico");

    // Single precision, as the recorder's figures are kept; 0/0 and x/0 fail.
    const float total = single(cellNumber(in.sdcTotal));
    const float used = single(cellNumber(in.sdcUsed));
    // A zero capacity leaves sdcRatio unset unless the trend rule asks for "000". For example,
    // total 2000 and used 500 give 25 and "025".
    if (total == 0.0f) {
        if (rules.zeroCapacityShowsZero)
            s.sdcRatio = QStringLiteral("000");
    } else {
        const float r = used / total * 100.0f;
        s.sdcRatio = format000(double(r));
    }

    if (const auto mem = checkedRound(cellNumber(in.intMemoryUsed)))
        s.memRatio = format000(double(*mem));
    return s;
}

} // namespace vx::monitor
