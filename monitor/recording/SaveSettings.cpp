/*
 * Reads and writes CFG/SaveData.INI and moves its eight values into and out of the globals.
 * Reading goes through readSaveDataLines and decodeLine, then saveSettingsFromLines, then
 * setSaveGlobals, and a missing or short file falls back to defaultSaveSettings. Writing encodes
 * each line as UTF-8 and passes all of them to writeLineFile together.
 */
#include "monitor/recording/SaveSettings.h"

#include "platform/text/ByteText.h"
#include "platform/text/LineFile.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QStringDecoder>

namespace vx::monitor {

namespace {

QString cfgFolder(const QString& programFolder) { return programFolder + QStringLiteral("/CFG"); }

QString decodeLine(const QByteArray& bytes)
{
    // The decoder is stateless, so each line is decoded on its own. Invalid UTF-8 sets hasError,
    // which leads to code page 949 and, when that also fails, to the byte fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (auto cp949 = fromCp949(view))
        return *cp949;
    return textFromBytes(view);
}

std::int32_t wholeOf(const QString& text) { return roundToInt32(leadingNumber(text)); }

} // namespace

QString saveDataPath(const QString& programFolder) { return cfgFolder(programFolder) + QStringLiteral("/SaveData.INI"); }

SaveSettings defaultSaveSettings(const QString& programFolder)
{
    SaveSettings s;
    // The program folder becomes the data folder because dataFilePath refuses to build a path when
    // the folder is empty.
    s.folder = programFolder;
    return s;
}

std::optional<QStringList> readSaveDataLines(const QString& programFolder)
{
    const auto raw = readLineFile(saveDataPath(programFolder));
    // Lines past the eighth are ignored.
    if (!raw || raw->size() < kSaveDataLines)
        return std::nullopt;
    QStringList lines;
    for (qsizetype n = 0; n < kSaveDataLines; ++n)
        lines.push_back(decodeLine(raw->at(n)));
    return lines;
}

SaveSettings saveSettingsFromLines(const QStringList& l)
{
    SaveSettings s;
    s.enable = l.value(0);
    // Half-even rounding turns "2.5" into 2 and "3.5" into 4.
    s.interval = wholeOf(l.value(1));
    s.unit = l.value(2);
    s.folder = l.value(3);
    s.fileName = l.value(4);
    // Any line whose leading number is exactly 1 counts as daily, so "2" gives one file per meter.
    s.daySave = leadingNumber(l.value(5)) == 1.0;
    s.dayHH = wholeOf(l.value(6));
    s.dayMM = wholeOf(l.value(7));
    return s;
}

void LoadSaveCfg(Globals& g, const QString& programFolder)
{
    // CFG is created first so that the recording dialog can later write the file there; mkpath
    // does nothing when the folder already exists.
    QDir().mkpath(cfgFolder(programFolder));
    const auto lines = readSaveDataLines(programFolder);
    setSaveGlobals(g, lines ? saveSettingsFromLines(*lines) : defaultSaveSettings(programFolder));
}

bool WriteSaveCfg(const QString& programFolder, const QStringList& lines)
{
    QList<QByteArray> bytes;
    for (const QString& line : lines)
        bytes.push_back(line.toUtf8());
    return writeLineFile(saveDataPath(programFolder), bytes);
}

void setSaveGlobals(Globals& g, const SaveSettings& s)
{
    g.gDSaveEnable = s.enable;
    g.gDSaveIntv = s.interval;
    g.gDSaveUnit = s.unit;
    g.gDSaveFolder = s.folder;
    g.gDSaveFName = s.fileName;
    g.gDaySave = s.daySave;
    g.gDayHH = s.dayHH;
    g.gDayMM = s.dayMM;
}

SaveSettings saveSettingsOf(const Globals& g)
{
    // The values are listed in the order of SaveSettings' fields, because this initialization is
    // positional.
    return SaveSettings {g.gDSaveEnable, g.gDSaveIntv, g.gDSaveUnit, g.gDSaveFolder,
                         g.gDSaveFName,  g.gDaySave,   g.gDayHH,     g.gDayMM};
}

} // namespace vx::monitor
