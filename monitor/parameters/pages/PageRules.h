// What the parameter pages decide, without widgets: steppers, clamps of committed entries,
// the display-group words of 12-channel sets, the window-number cycle of the display page,
// the alarm page's panels and pictures. The pages call these and only move texts between
// their controls and the editor's cells.
#pragma once

#include <QString>

#include <cstdint>

namespace vx::monitor::params {

// Whole value of a text as the pages read numbers: the leading number, rounded half to even,
// saturated to the 32-bit range.
int wholeOf(const QString& text);
// The unrounded leading number (clamps compare this).
double valueOf(const QString& text);

// n + delta, wrapping: a step up that passes hi continues at lo, a step down that passes lo
// at hi. Only the side of the step is checked: a number already outside the bounds moves by
// one towards them (20 down in 0..15 gives 19). `n` is a whole value (32-bit range).
int stepWrap(std::int64_t n, int delta, int lo, int hi);

// A committed entry against its bounds: below lo the text becomes loText, above hi hiText,
// anything in between stays exactly as typed.
QString clampEntry(const QString& text, double lo, const QString& loText, double hi, const QString& hiText);

// Relay boxes: the box shows "--" for no relay. A committed value of 0 or less becomes "--",
// above 6 "6"; the cell gets "0" for "--", else the box text. The refresh shows "--" for a
// cell whose value is 0 or less.
inline constexpr const char* kNoRelay = "--";
QString relayEntry(const QString& boxText);
QString relayCellText(const QString& boxText);
QString relayBoxText(const QString& cellText);

// ---- Display page ------------------------------------------------------------------------
inline constexpr int kScrollSpeedMin = 1;
inline constexpr int kScrollSpeedMax = 120;
// Whether the text view offers 9 and 12 windows: a set of version 2.0 or later, or a selected
// recorder whose firmware text is empty.
bool largeWindowsOffered(double paramVersion, const QString& recorderFirmware);
// Next window number up or down in 1, 2, 3, 4, 6 [, 9, 12]; a number outside the cycle starts
// at 1 going up and at the last going down.
int windowNumberStep(std::int64_t n, bool up, bool largeOffered);

// ---- 12-channel record and display page --------------------------------------------------
inline constexpr const char* kGroup1 = "GROUP 1";
inline constexpr const char* kGroup2 = "GROUP 2";
inline constexpr const char* kGroupAll = "ALL";
inline constexpr int kGroupCapacity = 6;

// The displayed group after the up or down button; a text outside the three words and the
// empty text stays as it is, except that the empty text goes to "GROUP 1" up and "ALL" down.
QString groupStep(const QString& shown, bool up);

enum class Paint { Chosen, Face, Unchanged };
// Colour of a channel button whose cell holds `cell` while `shown` is displayed, at the
// page's refresh and after a group step.
Paint refreshPaint(const QString& cell, const QString& shown);
Paint groupStepPaint(const QString& cell, const QString& shown);
// Which groups a channel cell counts into at the refresh.
bool countsInGroup1(const QString& cell);
bool countsInGroup2(const QString& cell);

// A channel click while group g (1 or 2) is shown.
struct GroupEdit {
    QString cell;        // the cell's new text
    int countDelta = 0;  // change of the group's counter
    Paint paint = Paint::Unchanged;
};
// `green`: the button shows the channel in the group; `count`: the group's counter.
GroupEdit groupClick(int group, const QString& cell, bool green, int count);

// ---- Alarm and digital-input page --------------------------------------------------------
inline constexpr int kAlarmTypeMax = 15;
inline constexpr int kDigitalInputs = 6;
inline constexpr int kRelayMax = 6;

// The panel over the base value boxes for an alarm type.
enum class AlarmPanel { None = -1, Range = 0, Deviation = 1, Rate = 2, Burnout = 3 };
AlarmPanel alarmPanel(std::int64_t type);
// "UP RATE" for types 7 and 9, "DOWN RATE" for 8 and 10, "" for other types (caption unchanged).
QString rateCaption(std::int64_t type);
// Index of a time-unit text ("HOUR" 0, "MIN." 1, "SEC." 2; anything else 0) and of a record
// text ("STOP" 0, "START" 1, anything else 2 = BYPASS).
int timeUnitIndex(const QString& text);
int recordIndex(const QString& text);

// The picture of an alarm type: <programFolder>/Image/ARMnn.BMP, folder and file names
// matched without regard to case. Empty when the type is outside 0..15 or no file is there.
QString alarmPicturePath(const QString& programFolder, std::int64_t type);

// A file below a folder, each part of `relative` ("Image/ARM07.BMP") matched exactly first
// and then without regard to case. Empty when there is none.
QString findFileNoCase(const QString& folder, const QString& relative);

} // namespace vx::monitor::params
