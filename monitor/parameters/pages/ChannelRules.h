// What the channel page and the formula dialogs decide, without widgets: the input codes
// (group, name, range texts, defaults, the steppers' skips), number formats by decimal
// point, the math types, the reference-junction source cycle, the checks of names and
// formulas. The page and the dialogs only move texts between their controls and the cells.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vx::monitor::params {

// ---- Input codes (channel row 4) -------------------------------------------------------
enum class InputGroup { None, Thermocouple, Rtd, Vdc };
// Group of a code: 1-13 T/C (9 included), 14-16 RTD (15 included), 17-19 VDC.
InputGroup inputGroup(std::int64_t code);
// Button of the group on the page: 0 VDC, 1 RTD, 2 T/C; -1 for no group.
int inputButton(InputGroup group);

struct InputRange {
    const char* low;
    const char* high;
    int decimals;
};
// Type name ("TYPE K", "Pt100(DIN)", "±30.00V"); "" for codes without one (9, 15, others).
QString inputName(std::int64_t code);
// Range texts and decimals; nullopt for codes without a range.
std::optional<InputRange> inputRange(std::int64_t code);

// The code that the refresh shows for a cell's code: a code outside 1..19 is replaced by 1
// (and the cell rewritten); `decimals` formats the user range.
struct InputShown {
    int code = 1;          // the code shown (1 when replaced)
    bool replaced = false; // the cell gets "1"
    int button = 2;        // 0 VDC, 1 RTD, 2 T/C
    int decimals = 1;
    bool nameChanges = true; // false for 9 and 15: the type name keeps its text
};
InputShown inputShown(std::int64_t code);

// Steppers within the code's group (T/C skips 9; RTD toggles 14/16; VDC wraps 17..19);
// nullopt for a code outside 1..19 and for 15: nothing is written.
std::optional<int> inputStep(std::int64_t code, bool up);

// The code a click on a group button writes: 0 VDC -> 19, 1 RTD -> 14, 2 T/C -> 1.
int inputCodeOfButton(int button);

// Defaults of a new input code: unit code (row 7) and decimal point (row 6). T/C and RTD
// take degrees C and one decimal; 17 (range texts in millivolts) mV and 2; 18 V and 3;
// every other code V and 2.
struct InputDefaults {
    int unit;
    int decimalPoint;
};
InputDefaults inputDefaults(std::int64_t code);

// Captions of the unit buttons 0..5 (V, mV, %, degrees C, degrees F, USER).
QString unitCaption(int unit);
inline constexpr int kUnitUser = 5;

// Whether the RJC panel shows for a code on a set of `version`: thermocouples from 1.5.
inline constexpr double kRjcVersion = 1.5;
bool rjcPanelShown(std::int64_t code, double version);

// ---- Number formats ---------------------------------------------------------------------
// "0", "0.0", "0.00" ... for d decimals (d outside 0..4 counts as 0 for the point format).
QString pointFormat(int decimals);
// The numeric value of a text (0 when it starts with no number) with `decimals` decimals,
// in the C locale.
QString formatValue(const QString& text, int decimals);
QString formatNumber(double value, int decimals);
// Decimal point of a cell: 0..4, anything else 0 (no button chosen).
int pointOfCell(const QString& cell);
// The display-range limits for a decimal point: -99999 / 10^d and 99999 / 10^d.
QString displayLimitLow(int decimals);
QString displayLimitHigh(int decimals);

// How many decimal-point buttons stay visible: all five with math on; with math off two
// (T/C, RTD), three (VDC) and four for the ±10.000V input whose default needs 3 places.
int visiblePointButtons(bool mathOn, bool vdc, std::int64_t code);

// ---- Read method -------------------------------------------------------------------------
// Button of a read-method text: "DIRECT" 0 .. "AVG" 3; -1 for any other text.
int readModeIndex(const QString& text);
QString readModeText(int index);

// ---- Math ---------------------------------------------------------------------------------
inline constexpr int kMathTypeMax = 14;
// Operator text of a math type 1..14 ("α+β" ...); "" for any other code.
QString mathTypeName(std::int64_t code);

// ---- Reference-junction source (row 12 from version 1.5) ---------------------------------
inline constexpr const char* kRjcInSensor = "IN.SENSOR";
inline constexpr const char* kRjcDirect = "DIRECT INPUT";
// The next source after `shown` for the page's `channel` in a set of `setChannels`:
// IN.SENSOR -> DIRECT INPUT -> CH01 (CH02 on channel 1) -> ... -> the set's last channel,
// never the page's own, -> IN.SENSOR.
QString rjcNext(const QString& shown, int channel, int setChannels);
// Whether a manual RJC entry is taken: its value within -50..50.
bool rjcManualAccepted(const QString& text);

// ---- Steppers of numbers shown on the page -------------------------------------------------
// Channel number 1..count, wrapping.
int channelStep(const QString& shown, bool up, int count);
// M-area number 1..6, up only: 7 or more -> 1.
int memNoUp(const QString& shown);
inline constexpr int kMemAreas = 6;

// ---- Texts checked character by character --------------------------------------------------
// A channel name: at least one character, each one of A-Z a-z 0-9 and
// , . + - * / ( ) [ ] < > ~ & | = # ! ? ' ^ \ : ; $ % @ ".
bool IsValidChName(const QString& name);
// A formula: each character one of A-D F-I L-X 0-9, the space and ( ) + - * / ^ % , : .
// The empty text passes.
bool isFormulaChar(QChar c);
bool isValidFormula(const QString& text);
inline constexpr int kMemFormulaLength = 26;
inline constexpr int kChannelFormulaLength = 100;
inline constexpr int kChNameLength = 10;
inline constexpr int kUnitNameLength = 6;

inline constexpr const char* kDisableCharacter = "Disable Character.";

} // namespace vx::monitor::params
