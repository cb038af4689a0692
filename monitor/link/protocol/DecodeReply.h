// Reply decoding: a good reply to a read request becomes text in the main window's grids.
// Together with the request table this is the recorder's register map as the program knows
// it: monitor block 30001-30047, common parameters from 40001, channel k's parameters from
// 40001 + 100k, M-area formulas from 47001 and channel formulas from 50101.
#pragma once

#include "monitor/link/protocol/RecorderRules.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vx::monitor {

struct Globals;
struct MainGrids;

// Type of a monitor-block register: "U16", "U32", "FLOAT", or "" for the second half of a
// two-register value (and for registers outside 30001-30047).
QString GetRegType(std::int32_t reg);

// Stores a function-3 reply (address, 3, byte count, data, CRC; the CRC is not checked here)
// to the request of the given mode. Rows: gPollIdx + 1 of sprdMon / sprdStatus. Writes
// gChCount (model code of the selected recorder) and gFwVer (scan reply of the selected
// recorder). Fields are taken only from the data area (the byte count, bounded by the
// frame); a number not wholly inside it keeps its cell, a text takes the bytes that are.
void DecodeReply(std::int32_t mode, const QByteArray& reply, MainGrids& grids, Globals& g);

// The date-time text form: "2014-03-07 09:05:00" (every part after the year two digits).
QString dateTimeText(int year, int month, int day, int hour, int minute, int second);

} // namespace vx::monitor
