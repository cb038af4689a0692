// The main window's data grids: the one store of device data and link state of the
// monitoring program. The recorder link writes what the recorders report into them; the
// views, the recording timer and the parameter windows read it back. Every cell holds text
// (numbers as their text); a reader parses it again.
//
// The struct holds no widgets: the main window shows sprdStatus, sprdCommState and sprdComm
// through grid views, the other six are storage only. It lives as long as the program.
#pragma once

#include "platform/grid/Grid.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace vx::monitor {

// sprdMon columns (row = meter index + 1).
namespace MonCol {
inline constexpr int LinkState = 1;      // "OK" / "NG"
inline constexpr int ModelCode = 2;      // model code x 10
inline constexpr int FwVer = 3;          // version text
inline constexpr int DateTime = 4;       // "YYYY-MM-DD hh:mm:ss"
inline constexpr int RecordStatus = 5;
inline constexpr int BoStatus7_12 = 6;
inline constexpr int BoStatus1_6 = 7;
inline constexpr int AlarmStatus9_12 = 8;
inline constexpr int AlarmStatus5_8 = 9;
inline constexpr int AlarmStatus1_4 = 10;
inline constexpr int SdDiStatus = 11;
inline constexpr int RelayStatus = 12;
inline constexpr int Pv01 = 13;          // PV01 .. PV12 in 13 .. 24
inline constexpr int PvRjc = 25;
inline constexpr int SdcTotalSpace = 26;
inline constexpr int SdcUsedSpace = 27;
inline constexpr int IntMemoryUsed = 28;
inline constexpr int Used = 100;         // columns in use; the grid has 513
inline constexpr int Count = 513;

// Channel k (1-12) display data block.
constexpr int pv(int k) { return Pv01 + k - 1; }
constexpr int chBlock(int k) { return 29 + 6 * (k - 1); }
constexpr int chName(int k) { return chBlock(k); }
constexpr int unitName(int k) { return chBlock(k) + 1; }
constexpr int fpLocate(int k) { return chBlock(k) + 2; }
constexpr int unitMode(int k) { return chBlock(k) + 3; }
constexpr int dispMax(int k) { return chBlock(k) + 4; }
constexpr int dispMin(int k) { return chBlock(k) + 5; }
} // namespace MonCol

// sprdStatus columns.
namespace StatusCol {
inline constexpr int Meter = 1;
inline constexpr int Sts = 2;        // "OK" on green / "NG" on black
inline constexpr int ModelCode = 3;
inline constexpr int FwVersion = 4;
inline constexpr int Count = 4;
} // namespace StatusCol

// sprdCommState columns.
namespace CommStateCol {
inline constexpr int Ok = 1;
inline constexpr int TimeOver = 2;
inline constexpr int CrcError = 3;
inline constexpr int Count = 3;
} // namespace CommStateCol

// Back colours the link uses (0x00BBGGRR).
inline constexpr vx::Grid::Color kColorGreen = 0x00FF00;      // 65280: answering
inline constexpr vx::Grid::Color kColorBlack = 0x000000;      // not answering
inline constexpr vx::Grid::Color kColorLightGreen = 0xC0FFC0; // received frames, counter rows
inline constexpr vx::Grid::Color kColorRed = 0x0000FF;        // 255: frame that failed its CRC

inline constexpr int kFrameLogColumns = 512;
inline constexpr int kFrameLogMaxRows = 1000;

inline constexpr int kPChRows = 61;
inline constexpr int kPCommonRows = 69;

// Row keys of sprdP_CH (rows 1-61) and sprdP_Common (rows 1-69); index 0 is row 1.
extern const std::array<const char*, kPChRows> kPChKeys;
extern const std::array<const char*, kPCommonRows> kPCommonKeys;

// Row of a key (1-based), 0 when the key is unknown.
int pChRow(const QString& key);
int pCommonRow(const QString& key);

struct MainGrids {
    vx::Grid sprdMon;         // monitor values and status, one row per meter (hidden)
    vx::Grid sprdStatus;      // meter, "OK"/"NG", model code, firmware version (shown)
    vx::Grid sprdCommState;   // link counters: "OK", "Time Over", "CRC Error" (on demand)
    vx::Grid sprdComm;        // frame log, one row per frame (on demand)
    vx::Grid sprdP_Common;    // raw common parameters, column 1, 69 rows (hidden)
    vx::Grid sprdP_CH;        // raw channel parameters, column k = channel k, 61 rows (hidden)
    vx::Grid sprdFormual_Mem; // M-area formula texts, rows 1-12 (hidden)
    vx::Grid sprdFormual_CH;  // channel formula texts, rows 1-12 (hidden)
    vx::Grid sprdOldALM;      // alarm state last logged, 2 rows x 48 columns (hidden)

    // Builds all nine with their sizes, header texts, row keys and widths; the three
    // meter-row grids start without data rows.
    MainGrids();

    MainGrids(const MainGrids&) = delete;
    MainGrids& operator=(const MainGrids&) = delete;

    // Rebuilds the meter rows of sprdMon, sprdStatus and sprdCommState from the enabled
    // meter numbers in list order: every cell of those rows starts empty again, the meter
    // number goes into column 0 of sprdMon and sprdCommState and column 1 of sprdStatus.
    void setMeterRows(const std::vector<std::int32_t>& meterNos);
};

} // namespace vx::monitor
