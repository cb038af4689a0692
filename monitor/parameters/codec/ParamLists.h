// The value lists of the parameter grids: the words a cell shows for a stored code, and the
// code a word stands for. The upload conversion and the decoder write these words, the pages
// compare and write them, the encoder turns them back into codes. Texts are exact and
// case-sensitive ("ON", not "on" or "ON ").
#pragma once

#include "monitor/link/protocol/RecorderRules.h" // kVersionFormulas, hasFormulas
#include "platform/grid/Grid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace vx::monitor::params {

enum class ValueList {
    OnOff,         // 0 "OFF", 1 "ON"; a writer gives "ON" for every code above 0
    DisplayMode,   // common row 2, by version (see displayModeVersion)
    Group,         // "" 0, "GROUP 1" 1, "GROUP 2" 2, "ALL" 3; a writer gives "" for other codes
    Baud,          // "9600" 0, "19200" 1, "38400" 2, "57600" 3
    Parity,        // "NONE" 0, "ODD" 1, "EVEN" 2
    Record,        // "STOP" 0, "START" 1, "BYPASS" 127; a writer gives "BYPASS" for other codes
    ReadMethod,    // "DIRECT" 0, "MAX" 1, "MIN" 2, "AVG" 3
    TimeUnit,      // "HOUR" 0, "MIN." 1, "SEC." 2
    Rjc,           // "IN.SENSOR" 0, "DIRECT INPUT" 1, "CH01".."CH12" 2..13
    Level,         // "LOW" 0, "HIGH" 1 (above 0)
    Direction,     // "HORIZON" 0, "VERTICAL" 1 (above 0)
    ReadFrom,      // "MEMORY" 0, "SD CARD" 1 (above 0)
    Background,    // "BLACK" 0, "WHITE" 1 (above 0)
    Language,      // "KOREAN" 0, "ENGLISH" 1 (above 0)
    BetaSelect,    // "CHANNEL" 0, "CONSTANT" 1 (above 0)
};

// Display-mode codes changed with version 1.16: from then on 1, 3, 5, 7, 0x81 (and the
// even neighbours 2, 4, 6, 8 read as the same words), before 1, 3, 5, 6, 0x11.
inline constexpr double kVersionNewDisplayModes = 1.16;
inline constexpr double kVersionRjc = 1.5;        // channel rows 12-13 hold the RJC settings
inline constexpr double kVersionFilePrefix = 1.1; // common row 69 and row 17

// The word a writer puts into a cell for a code (nullopt: the list has no word for it).
// `version` matters only for DisplayMode.
std::optional<QString> listText(ValueList list, std::int64_t code, double version = 0);

// The code of a cell word as the encoder stores it (nullopt: not a word of the list).
// Group accepts the empty text as 0; Rjc accepts "" as 0, a whole decimal number ("57",
// "-1", "100") as that number and any other text "..nn" as nn + 1 ("CH07" -> 8).
std::optional<int> listCode(ValueList list, const QString& text, double version = 0);

// The words of a list in code order (for choice buttons).
QStringList listTexts(ValueList list, double version = 0);

// The code of a cell text: its leading number rounded half to even (0 when none).
std::int64_t codeOf(const QString& text);

// "Modbus-RTU" as the upload conversion shows the protocol rows, "Modbus RTU" as the decoder
// does; the encoder stores 0 whatever they hold.
inline constexpr const char* kProtocolUpload = "Modbus-RTU";
inline constexpr const char* kProtocolFile = "Modbus RTU";
// The SD file prefix shown for a recorder that has none.
inline constexpr const char* kDefaultFilePrefix = "VELLUM";

// Channel colours: index 0..11 -> 16-bit colour word (5-6-5) as the image stores it.
inline constexpr std::array<std::uint16_t, 12> ColorWordTable = {
    0x001F, 0x07E0, 0x07FF, 0xF800, 0xF81F, 0xFDA0, 0x000F, 0x03E0, 0x03EF, 0x7800, 0xE01C, 0x7BE0};
// Index of a colour word, nullopt when the word is not in the table.
std::optional<int> colorIndexOfWord(std::uint16_t word);

// The back colour (0x00BBGGRR) that shows colour index i: from firmware 1.1 the live views'
// pen order, below 1.1 the older order; white for an index outside 0..11.
vx::Grid::Color colorOfIndex(std::int64_t index, bool firmwareFrom11);

} // namespace vx::monitor::params
