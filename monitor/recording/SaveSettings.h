// The recording settings: CFG/SaveData.INI in the program folder, eight lines, and the
// globals they are read into at start-up (gDSaveEnable ... gDayMM).
//
// The file is read with CRLF or LF line ends and written with CRLF. Lines 4 and 5 are a
// folder and a file-name part, so the file is written in UTF-8, the encoding of file names
// here; a file that is not valid UTF-8 (one made by an older installation) is read as code
// page 949.
#pragma once

#include "monitor/link/engine/Globals.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vx::monitor {

inline constexpr int kSaveDataLines = 8;

struct SaveSettings {
    QString enable = QStringLiteral("No");  // line 1: "Yes" records
    std::int32_t interval = 1;              // line 2
    QString unit = QStringLiteral("min");   // line 3: "min", anything else is seconds
    QString folder;                         // line 4: folder of the data files
    QString fileName = QStringLiteral("VX300"); // line 5: file name stem
    bool daySave = true;                    // line 6: "1" gives daily files
    std::int32_t dayHH = 0;                 // line 7: hour the day changes
    std::int32_t dayMM = 0;                 // line 8: minute the day changes
    bool operator==(const SaveSettings&) const = default;
};

// <folder>/CFG/SaveData.INI
QString saveDataPath(const QString& programFolder);

// Every default; the data folder is the program folder.
SaveSettings defaultSaveSettings(const QString& programFolder);

// The first eight lines as they stand; nullopt when the file is missing, unreadable or
// shorter than eight lines.
std::optional<QStringList> readSaveDataLines(const QString& programFolder);

// The settings of eight file lines: lines 2, 7 and 8 by their leading number rounded half
// to even, line 6 daily exactly when its number is 1, the rest as they stand.
SaveSettings saveSettingsFromLines(const QStringList& lines);

// Start-up reading (LoadSaveCfg of the main window): creates CFG when missing, then reads
// the file into the globals, or sets every default when it cannot be read. Never creates
// the file.
void LoadSaveCfg(Globals& g, const QString& programFolder);

// Writes the eight lines, each followed by CRLF (WriteSaveCfg of the recording dialog).
// The file is replaced only once all of it is written; false when it could not be.
bool WriteSaveCfg(const QString& programFolder, const QStringList& lines);

void setSaveGlobals(Globals& g, const SaveSettings& s);
SaveSettings saveSettingsOf(const Globals& g);

} // namespace vx::monitor
