// Alarm states of the selected recorder. The monitor block carries three alarm status
// words (four alarms per channel, one bit each); the link turns them into the present
// states, remembers per alarm the state it last logged and the channel value at that
// moment, keeps the logged states in the hidden alarm grid and saves that grid per
// recorder so the live views can place their alarm marks after a restart.
#pragma once

#include <QString>

#include <cstdint>

namespace vx
{
class Grid;
}

namespace vx::monitor
{

struct Globals;

// "ALM." followed by the meter number as at least three digits ("ALM.005").
QString alarmStateFileName(std::int32_t meterNo);

// Decodes the status words of row `row` of the monitor grid into gAlarmNow, logs every
// alarm whose present state differs from its logged one (state and the channel's present
// value into gAlarmLogged/gAlarmValue and the alarm grid) and saves the alarm grid to
// `filePath` after each such change; sets the any-alarm flag. Row out of range reads as
// "no alarm".
void trackAlarms(Globals& g, const Grid& mon, int row, Grid& oldAlm, const QString& filePath);

// Restores the logged states of the selected recorder (channels 0 .. gChCount - 1) from
// its alarm state file. A recorder without a readable file starts with no logged alarm on
// any of the 12 channels: the grid's data and all 12 x 4 logged states and values are
// emptied rather than inherited from the recorder selected before.
// Returns whether a file was read.
bool loadAlarmState(Globals& g, Grid& oldAlm, const QString& filePath);

} // namespace vx::monitor
