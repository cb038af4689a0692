// The monitoring program's settings files in its program folder: the port settings
// (Comm.CFG, seven lines) and the meter list (CFG/SetEnv.INI, one line per meter number).
// Files are read with CRLF or LF line ends and written with CRLF, in code page 949.
// A file that is missing, short or unreadable gives fixed defaults; nothing here creates
// a settings file except the two writers, which the dialogs call on OK.
#pragma once

#include "monitor/link/engine/Globals.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::monitor {

// ---- Files ---------------------------------------------------------------------------------

QString commCfgPath(const QString& programFolder);   // <folder>/Comm.CFG
QString cfgFolderPath(const QString& programFolder); // <folder>/CFG
QString setEnvPath(const QString& programFolder);    // <folder>/CFG/SetEnv.INI

// Creates <folder>/CFG when it is missing; false when it cannot be made.
bool ensureCfgFolder(const QString& programFolder);

// The lines of a text file without their line ends (CRLF or LF; a last line without an
// end counts). nullopt when the file cannot be opened or read.
std::optional<QStringList> readTextLines(const QString& path);
// Writes each line followed by CRLF, replacing the file only once all of it is written.
bool writeTextLines(const QString& path, const QStringList& lines);

// ---- Port settings (Comm.CFG) --------------------------------------------------------------

struct PortSettings {
    QString portName = QStringLiteral("COM1");
    QString baud = QStringLiteral("38400");
    QString parity = QStringLiteral("N");
    QString dataBits = QStringLiteral("8");
    QString stopBits = QStringLiteral("1");
    QString protocol = QStringLiteral("Modbus RTU");
    QString rts = QStringLiteral("OFF");

    // "baud,parity,data,stop", e.g. "38400,N,8,1": the serial settings string and the
    // text of status bar panel 2.
    QString lineSettings() const;
    bool operator==(const PortSettings&) const = default;
};

// The seven lines as they stand; nullopt when the file is missing, unreadable or has fewer
// than seven lines (lines after the seventh are not looked at).
std::optional<PortSettings> readCommCfg(const QString& programFolder);
// readCommCfg, or every default when it fails.
PortSettings loadCommCfg(const QString& programFolder);
bool writeCommCfg(const QString& programFolder, const PortSettings& settings);

PortSettings portSettingsOf(const Globals& g);
void setPortGlobals(Globals& g, const PortSettings& settings);

// The port number of a port text: the number after its first three characters, rounded
// half to even ("COM7" gives 7, "COM12" 12, "COM" 0).
int portNumberOf(const QString& portText);

// ---- Meter list (CFG/SetEnv.INI) -----------------------------------------------------------

inline constexpr int kMeterCount = 99; // meter numbers 1..99, one file line each

// The meters enabled at start: meter n is enabled when the text of line n before its first
// tab is exactly "O". Creates the CFG folder when missing. A missing or unreadable file,
// or an empty line among the first 99, gives meter 1 alone. Lines after the 99th are
// not looked at (no meter number beyond 99 exists).
std::vector<std::int32_t> loadMeterList(const QString& programFolder);

// One row of the meter-list dialog: the use flag ("O" / "X" or whatever was typed) and
// the description.
struct MeterListRow {
    QString use = QStringLiteral("X");
    QString description;
    bool operator==(const MeterListRow&) const = default;
};
using MeterListRows = std::array<MeterListRow, kMeterCount>;

// The dialog's view of the file: row n takes line n's first field as its flag and the
// second as its description; reading stops at the first line lacking a field (the fields
// before the missing one are kept). Rows the file does not reach stay "X" with no
// description. Creates the CFG folder when missing.
MeterListRows readMeterCfg(const QString& programFolder);
// 99 lines "flag<TAB>description".
bool writeMeterCfg(const QString& programFolder, const MeterListRows& rows);

// The meter numbers of the rows flagged exactly "O", ascending.
std::vector<std::int32_t> enabledMeters(const MeterListRows& rows);

// gMeterNo = meters, gMeterCommOK and gMeterMonRead all false, gMeterLast = size - 1.
void setMeterGlobals(Globals& g, const std::vector<std::int32_t>& meters);

// After the meter list changed: the selected meter number stays when it is still enabled,
// otherwise (also when none was selected) it becomes the first enabled meter; the
// selected index then follows the number, so that row gCurMeter + 1 is the selected
// recorder's again. Returns whether gCurMeterNo changed. An empty list changes nothing.
bool keepCurMeter(Globals& g);

} // namespace vx::monitor
