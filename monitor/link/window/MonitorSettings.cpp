/*
 * Reads and writes the monitor's two settings files as lists of text lines, each line converted
 * between code page 949 bytes and QString on its own. Port settings map seven lines by position
 * onto PortSettings, which portSettingsOf and setPortGlobals copy to and from the port fields of
 * Globals. The meter list maps up to 99 tab-separated lines either to enabled meter numbers
 * (loadMeterList) or to dialog rows (readMeterCfg, writeMeterCfg, enabledMeters). After a list
 * change, setMeterGlobals resets the per-meter state in Globals and keepCurMeter then realigns the
 * selected meter with the new list.
 */
#include "monitor/link/window/MonitorSettings.h"

#include "platform/text/ByteText.h"
#include "platform/text/LineFile.h"
#include "platform/text/NumberText.h"

#include <QDir>

namespace vx::monitor {

namespace {

// A line as text: code page 949 when it converts, otherwise byte for byte so that
// nothing is dropped.
QString decodeLine(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (auto text = fromCp949(view))
        return *text;
    return textFromBytes(view);
}

QByteArray encodeLine(const QString& text)
{
    // The whole line is converted first; the per-character loop below runs only when that fails,
    // e.g. a ten-character line with one unconvertible character ends as nine converted characters
    // and one "?".
    if (auto bytes = toCp949(text))
        return QByteArray(bytes->data(), qsizetype(bytes->size()));
    // Characters with no form in the code page become "?", one at a time, so that the
    // rest of the line survives.
    QByteArray out;
    for (const QChar c : text) {
        if (auto one = toCp949(QString(c)))
            out.append(one->data(), qsizetype(one->size()));
        else
            out.append('?');
    }
    return out;
}

} // namespace

// Paths are joined with "/" on every platform, which Qt's file classes accept everywhere.
QString commCfgPath(const QString& programFolder) { return programFolder + QStringLiteral("/Comm.CFG"); }
QString cfgFolderPath(const QString& programFolder) { return programFolder + QStringLiteral("/CFG"); }
QString setEnvPath(const QString& programFolder) { return cfgFolderPath(programFolder) + QStringLiteral("/SetEnv.INI"); }

bool ensureCfgFolder(const QString& programFolder)
{
    // mkpath also creates missing parent folders and returns true when the folder already exists.
    return QDir().mkpath(cfgFolderPath(programFolder));
}

std::optional<QStringList> readTextLines(const QString& path)
{
    // Each raw line is decoded separately, so one line that is not valid code page 949 does not
    // change how the others are read.
    const auto raw = readLineFile(path);
    if (!raw)
        return std::nullopt;
    QStringList lines;
    for (const QByteArray& line : *raw)
        lines.push_back(decodeLine(line));
    return lines;
}

bool writeTextLines(const QString& path, const QStringList& lines)
{
    QList<QByteArray> bytes;
    for (const QString& line : lines)
        bytes.push_back(encodeLine(line));
    return writeLineFile(path, bytes);
}

// ---- Port settings ---------------------------------------------------------------------------

QString PortSettings::lineSettings() const
{
    // Plain joining: an empty field still keeps its comma, e.g. an empty parity gives
    // "38400,,8,1".
    return baud + QLatin1Char(',') + parity + QLatin1Char(',') + dataBits + QLatin1Char(',') + stopBits;
}

std::optional<PortSettings> readCommCfg(const QString& programFolder)
{
    const auto lines = readTextLines(commCfgPath(programFolder));
    if (!lines || lines->size() < 7)
        return std::nullopt;
    const QStringList& l = *lines;
    return PortSettings {l[0], l[1], l[2], l[3], l[4], l[5], l[6]};
}

PortSettings loadCommCfg(const QString& programFolder)
{
    return readCommCfg(programFolder).value_or(PortSettings {});
}

bool writeCommCfg(const QString& programFolder, const PortSettings& s)
{
    // Same line order as readCommCfg reads.
    return writeTextLines(commCfgPath(programFolder),
                          {s.portName, s.baud, s.parity, s.dataBits, s.stopBits, s.protocol, s.rts});
}

PortSettings portSettingsOf(const Globals& g)
{
    return PortSettings {g.gPortName, g.gBaud, g.gParity, g.gDataBits, g.gStopBits, g.gProtocol, g.gRTS};
}

void setPortGlobals(Globals& g, const PortSettings& s)
{
    g.gPortName = s.portName;
    g.gBaud = s.baud;
    g.gParity = s.parity;
    g.gDataBits = s.dataBits;
    g.gStopBits = s.stopBits;
    g.gProtocol = s.protocol;
    g.gRTS = s.rts;
}

int portNumberOf(const QString& portText)
{
    // mid(3) drops the first three characters whatever they are, e.g. "COM12" leaves "12" and
    // gives 12.
    return roundToInt32(leadingNumber(portText.mid(3)));
}

// ---- Meter list ------------------------------------------------------------------------------

std::vector<std::int32_t> loadMeterList(const QString& programFolder)
{
    ensureCfgFolder(programFolder);
    const auto lines = readTextLines(setEnvPath(programFolder));
    if (!lines)
        return {1};
    std::vector<std::int32_t> meters;
    // At most 99 lines count; a readable file with no lines gives an empty list, not meter 1, and
    // so does a file with no "O" line.
    const int count = std::min<int>(int(lines->size()), kMeterCount);
    for (int n = 0; n < count; ++n) {
        const QString& line = lines->at(n);
        // An empty line has no first field: the file is taken as unreadable.
        if (line.isEmpty())
            return {1};
        // section(..., 0, 0) is the whole line when it has no tab, so a line "O" enables its meter
        // just as "O<TAB>Pump" does.
        if (line.section(QLatin1Char('\t'), 0, 0) == QLatin1String("O"))
            meters.push_back(n + 1);
    }
    return meters;
}

MeterListRows readMeterCfg(const QString& programFolder)
{
    ensureCfgFolder(programFolder);
    MeterListRows rows;
    const auto lines = readTextLines(setEnvPath(programFolder));
    if (!lines)
        return rows;
    const int count = std::min<int>(int(lines->size()), kMeterCount);
    for (int n = 0; n < count; ++n) {
        const QString& line = lines->at(n);
        if (line.isEmpty())
            break;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Splitting a non-empty line gives at least one field, so fields[0] exists.
        rows[std::size_t(n)].use = fields[0];
        // A line without a tab sets the row's flag and then ends the reading, leaving later rows
        // at "X".
        if (fields.size() < 2)
            break;
        rows[std::size_t(n)].description = fields[1];
    }
    return rows;
}

bool writeMeterCfg(const QString& programFolder, const MeterListRows& rows)
{
    ensureCfgFolder(programFolder);
    QStringList lines;
    for (const MeterListRow& row : rows)
        lines.push_back(row.use + QLatin1Char('\t') + row.description);
    return writeTextLines(setEnvPath(programFolder), lines);
}

std::vector<std::int32_t> enabledMeters(const MeterListRows& rows)
{
    std::vector<std::int32_t> meters;
    for (int n = 0; n < kMeterCount; ++n)
        if (rows[std::size_t(n)].use == QLatin1String("O"))
            meters.push_back(n + 1);
    return meters;
}

void setMeterGlobals(Globals& g, const std::vector<std::int32_t>& meters)
{
    g.gMeterNo = meters;
    // The per-meter flags are rebuilt, not kept, so their indices line up with the new gMeterNo.
    g.gMeterCommOK.assign(meters.size(), false);
    g.gMeterMonRead.assign(meters.size(), false);
    // An empty list gives -1.
    g.gMeterLast = std::int32_t(meters.size()) - 1;
}

bool keepCurMeter(Globals& g)
{
    if (g.gMeterNo.empty())
        return false;
    const std::int32_t before = g.gCurMeterNo;
    // With gMeterNo {2, 5, 9}: gCurMeterNo 5 stays, gCurMeter becomes 1 and false is returned;
    // gCurMeterNo 4 becomes 2, gCurMeter 0 and true is returned.
    auto it = std::find(g.gMeterNo.begin(), g.gMeterNo.end(), g.gCurMeterNo);
    if (it == g.gMeterNo.end()) {
        g.gCurMeterNo = g.gMeterNo.front();
        it = g.gMeterNo.begin();
    }
    g.gCurMeter = std::int32_t(it - g.gMeterNo.begin());
    return g.gCurMeterNo != before;
}

} // namespace vx::monitor
