// The parameter set being edited, as the editor holds it: display texts in four grids, plus
// the set's channel count and version. No widgets: the editor window shows these grids
// through vx::GridView, the parameter pages read and write single cells, the upload
// conversion and the decoder fill them, and the encoder reads them back into the image.
//
// How pages read and write cells
//   Common grid sprdP:   text(row, CommonCol::Value), e.g.
//       sheet.sprdP.text(CommonRow::BEEP_ONOFF, CommonCol::Value)
//   Channel grid sprdP_CH: channel k (1..gParamChCount) is column channelColumn(k), e.g.
//       sheet.sprdP_CH.setText(ChannelRow::CH_NAME, channelColumn(k), QStringLiteral("TEMP"))
//     Alarm a (1-4) rows: ChannelRow::alarm(a, ChannelRow::ALARM01_TYPE) and so on;
//     digital input d (1-6) rows: CommonRow::di(d, CommonRow::DI01_RCD) and so on.
//   Formula grids: sprdFormual_Mem.text(m, 1) is M-area m, sprdFormual_CH.text(k, 1) is
//     channel k's formula (1..gParamChCount).
//   Rows can also be found by their key: commonRow("BEEP_ONOFF"), channelRow("COLOR")
//   (0 when the key is unknown); the key also stands in the hidden column 2 of both grids.
//   Cells hold the display texts of the value lists (ParamLists.h: "ON", "OFF", "START",
//   "9600" ...) or decimal texts in the C locale. Write a cell with Grid::setText; a page
//   writes every change at once and nothing is rolled back. Never address a channel column
//   beyond gParamChCount (channelColumnValid): those columns do not exist.
//   The label column (CommonCol::Label / ChannelCol::Label) is read by the editor's click
//   routing (common row 14 reads "DISPLAY GROUP" on sets of more than 6 channels).
//
// Layout
//   ParamSheet() builds the design state: 69 common rows, 14 channel columns (12 channels),
//   12 formula rows, design labels and colours, every row shown, value cells empty.
//   applyUploadLayout(n, V, ...) lays the grids out for a set of n channels and version V as
//   the upload conversion does (channel columns, formula rows, rows shown and hidden,
//   labels of rows 12-16 and common row 14, common row count 68/69). The decoder of a
//   parameter file applies its own variant (ParamCodec.h).
#pragma once

#include "platform/grid/Grid.h"

#include <QString>
#include <QStringView>

namespace vx::monitor::params {

// Columns of the common grid sprdP.
namespace CommonCol {
inline constexpr int Label = 1;
inline constexpr int Key = 2;   // hidden
inline constexpr int Value = 3;
inline constexpr int Count = 3;
} // namespace CommonCol

// Columns of the channel grid sprdP_CH: channel k is column k + 2.
namespace ChannelCol {
inline constexpr int Label = 1;
inline constexpr int Key = 2;   // hidden
inline constexpr int FirstChannel = 3;
} // namespace ChannelCol
constexpr int channelColumn(int channel) { return channel + 2; }

// Rows of the common grid sprdP (1-69).
namespace CommonRow {
inline constexpr int RECORD_ONOFF = 1;
inline constexpr int SCREEN_DISPLAY_MODE = 2;
inline constexpr int RULER_ONOFF = 3;
inline constexpr int TEXTBAR_ONOFF = 4;
inline constexpr int ALARM_MARK_ONOFF = 5;
inline constexpr int SCROLL_SPEED_TIME = 6;
inline constexpr int TEXTVIEW_WINDOW_NUMBER = 7;
inline constexpr int HISTVIEW_SCROLL_DIRECTION = 8;
inline constexpr int HISTVIEW_READFROM = 9;
inline constexpr int SAVE_PERIOD_TIME = 10;
inline constexpr int BLOCKOUT_RESUME_ONOFF = 11;
inline constexpr int BEEP_ONOFF = 12;
inline constexpr int SCREEN_SAVER_TIME = 13;
inline constexpr int RECORD_WITH_BUFFER = 14; // "DISPLAY GROUP" on sets of more than 6 channels
inline constexpr int BACKGROUND_COLOR = 15;
inline constexpr int DISPLAY_LANGUAGE = 16;
inline constexpr int CH_SETUP_PWD = 17;
inline constexpr int RESERVE_RUN_ONOFF = 18;
inline constexpr int RESERVE_RUN_YEAR = 19;
inline constexpr int RESERVE_RUN_MONTH = 20;
inline constexpr int RESERVE_RUN_DAY = 21;
inline constexpr int RESERVE_RUN_HOUR = 22;
inline constexpr int RESERVE_RUN_MINUTE = 23;
inline constexpr int RESERVE_RUN_SECOND = 24;
inline constexpr int SYSTEM_DATE_YEAR = 25;
inline constexpr int SYSTEM_DATE_MONTH = 26;
inline constexpr int SYSTEM_DATE_DAY = 27;
inline constexpr int SYSTEM_DATE_HOUR = 28;
inline constexpr int SYSTEM_DATE_MINUTE = 29;
inline constexpr int SYSTEM_DATE_SECOND = 30;
inline constexpr int RS232_MAC_NUMBER = 31;
inline constexpr int RS232_PROTOCOL_CODE = 32;
inline constexpr int RS232_BAUDRATE_CODE = 33;
inline constexpr int RS232_PARITY_BIT = 34;
inline constexpr int RS232_DATA_LENGTH = 35;
inline constexpr int RS232_STOP_BIT = 36;
inline constexpr int RS232_DELAY_TIME = 37;
inline constexpr int RS485_MAC_NUMBER = 38;
inline constexpr int RS485_PROTOCOL_CODE = 39;
inline constexpr int RS485_BAUDRATE_CODE = 40;
inline constexpr int RS485_PARITY_BIT = 41;
inline constexpr int RS485_DATA_LENGTH = 42;
inline constexpr int RS485_STOP_BIT = 43;
inline constexpr int RS485_DELAY_TIME = 44;
inline constexpr int DI01_LEVEL = 45;
inline constexpr int DI01_RCD = 46;
inline constexpr int DI01_RYO = 47;
inline constexpr int DI01_RYT = 48;
inline constexpr int FILE_PREFIX = 69;        // present only while the grid has 69 rows
inline constexpr int Count = 69;
inline constexpr int CountBelow11 = 68;
inline constexpr int DiCount = 6;
// Row of digital input d (1-6) for a DI01_* row (DI01_LEVEL .. DI01_RYT).
constexpr int di(int d, int di01Row) { return di01Row + 4 * (d - 1); }
} // namespace CommonRow

// Rows of the channel grid sprdP_CH (1-61).
namespace ChannelRow {
inline constexpr int CH_NAME = 1;
inline constexpr int UNIT_NAME = 2;
inline constexpr int DISP_ONOFF = 3;
inline constexpr int RANGE_CODE = 4;
inline constexpr int SCALE_ONOFF = 5;
inline constexpr int FP_LOCATE = 6;
inline constexpr int UNIT_MODE = 7;
inline constexpr int READ_MODE = 8;
inline constexpr int READ_TIME = 9;
inline constexpr int COLOR = 10;
inline constexpr int MATH_ONOFF = 11;
inline constexpr int MATH_FTYPE = 12;     // RJC type on sets of version 1.5 and later
inline constexpr int MATH_A_CH = 13;      // RJC direct input on sets of version 1.5 and later
inline constexpr int MATH_B_SELECT = 14;
inline constexpr int MATH_B_CH = 15;
inline constexpr int MATH_B_CONST = 16;
inline constexpr int USER_RANGE_MAX = 17;
inline constexpr int USER_RANGE_MIN = 18;
inline constexpr int SCALE_RANGE_MAX = 19;
inline constexpr int SCALE_RANGE_MIN = 20;
inline constexpr int DISP_RANGE_MAX = 21;
inline constexpr int DISP_RANGE_MIN = 22;
inline constexpr int OFFSET_ERROR = 23;
inline constexpr int HIGHPOINT_ERROR = 24;
inline constexpr int LOWPOINT_ERROR = 25;
inline constexpr int ALARM01_SV = 26;
inline constexpr int ALARM01_HYS = 27;
inline constexpr int ALARM01_RATE = 28;
inline constexpr int ALARM01_TYPE = 29;
inline constexpr int ALARM01_CCH = 30;
inline constexpr int ALARM01_TUNIT = 31;
inline constexpr int ALARM01_RCD = 32;
inline constexpr int ALARM01_RYO = 33;
inline constexpr int ALARM01_RYT = 34;
inline constexpr int Count = 61;
inline constexpr int AlarmCount = 4;
// Row of alarm a (1-4) for an ALARM01_* row (ALARM01_SV .. ALARM01_RYT).
constexpr int alarm(int a, int alarm01Row) { return alarm01Row + 9 * (a - 1); }
} // namespace ChannelRow

inline constexpr int kMaxSetChannels = 12;

// Row of a key ("BEEP_ONOFF", "ALARM03_TYPE"), 0 when unknown.
int commonRow(QStringView key);
int channelRow(QStringView key);
// Key and design label of a row ("" outside 1..Count).
QString commonKey(int row);
QString commonLabel(int row);
QString channelKey(int row);
QString channelLabel(int row);

// Design colours (0x00BBGGRR).
inline constexpr vx::Grid::Color kColorRecordDisplay = 0xDDDDFF; // common row 1
inline constexpr vx::Grid::Color kColorDisplay = 0xFFFFD2;       // common rows 2-7
inline constexpr vx::Grid::Color kColorUnused = 0xC0C0C0;        // common rows 8-9
inline constexpr vx::Grid::Color kColorSystem = 0xFFCAFF;        // common rows 10-44, 69
inline constexpr vx::Grid::Color kColorDigitalInput = 0xD9FFD9;  // common rows 45-68, channel 26-61
inline constexpr vx::Grid::Color kColorDispOnOff = 0xDFDFFF;     // channel row 3
inline constexpr vx::Grid::Color kColorEvenRow = 0xC0FFC0;       // channel grid even rows

// Texts shown in the labels that the layout changes.
inline constexpr const char* kLabelDisplayGroup = "DISPLAY GROUP";
inline constexpr const char* kLabelRecWithBuffer = "REC. WITH BUFFER";

struct ParamSheet {
    vx::Grid sprdP;            // common parameters: label, key, value; 69 or 68 rows
    vx::Grid sprdP_CH;         // channel parameters: label, key, CH.01 .. CH.nn; 61 rows
    vx::Grid sprdFormual_Mem;  // M-area formulas, 1 column, gParamChCount rows (26 chars)
    vx::Grid sprdFormual_CH;   // channel formulas, 1 column, gParamChCount rows (100 chars)

    int gParamChCount = 12;    // channel count of the set: 2, 4, 6 or 12
    double gParamVersion = 0;  // version of the set (firmware it came from): 1.08, 1.16, 2.00 ...

    ParamSheet();              // the design state (see above)
    ParamSheet(const ParamSheet&) = delete;
    ParamSheet& operator=(const ParamSheet&) = delete;

    // Back to the design state, as when the editor opens.
    void resetToDesign();

    // Whether channel k has a column in this set (1 <= k <= gParamChCount).
    bool channelColumnValid(int channel) const;

    // Convenience accessors (out of range: "" / nothing written).
    QString common(int row) const { return sprdP.text(row, CommonCol::Value); }
    void setCommon(int row, const QString& text) { sprdP.setText(row, CommonCol::Value, text); }
    QString channel(int row, int channel) const;
    void setChannel(int row, int channel, const QString& text);
    QString memFormula(int m) const { return sprdFormual_Mem.text(m, 1); }
    void setMemFormula(int m, const QString& text) { sprdFormual_Mem.setText(m, 1, text); }
    QString chFormula(int k) const { return sprdFormual_CH.text(k, 1); }
    void setChFormula(int k, const QString& text) { sprdFormual_CH.setText(k, 1, text); }

    // Channel count of the set: channel grid columns n + 2, formula grids n rows.
    // n outside 1..12 is clamped.
    void setChannelCount(int n);
};

// The layout that the upload conversion applies for a set of n channels and version V:
// channel count, common rows 14 and 17 (shown/hidden, row 14's label and colour), channel
// rows 12-16 (shown/hidden and labels), common rows 53-68 hidden for n = 2 (never shown
// again here), and the common row count: 69 when V >= 1.1 or `selectedFwText` (the
// firmware text of the recorder selected in the main window) is empty, 68 otherwise.
// Sets gParamChCount = n and gParamVersion = V.
void applyUploadLayout(ParamSheet& sheet, int n, double version, const QString& selectedFwText);

// Labels of channel rows 12-13 (RJC) or 12-16 (math).
void setRjcLabels(ParamSheet& sheet);
void setMathLabels(ParamSheet& sheet);

} // namespace vx::monitor::params
