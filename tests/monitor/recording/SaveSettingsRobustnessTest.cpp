// Seeded random contents of CFG/SaveData.INI: random bytes, NULs, invalid UTF-8 and code
// page 949, very long lines, missing lines. The reader never fails: it gives the file's
// eight lines or, below eight lines, every default.
#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/SaveSettings.h"

#include "tests/support/SettingsLines.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx::monitor;

TEST(SaveSettingsRobustness, RandomLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vx::test::Mutator m(0x5ada01);
    for (int i = 0; i < 400; ++i) {
        const vx::test::LinesFile f = vx::test::randomLinesFile(m, kSaveDataLines);
        ASSERT_TRUE(vx::test::writeFile(saveDataPath(dir.path()), f.bytes));
        const auto lines = readSaveDataLines(dir.path());
        ASSERT_EQ(lines.has_value(), f.lines >= kSaveDataLines) << i;
        Globals g;
        LoadSaveCfg(g, dir.path());
        const SaveSettings s = saveSettingsOf(g);
        // What the recorder does with them: an interval of at least a second, a file name
        // inside the folder or none.
        EXPECT_GE(intervalSeconds(g), 1);
        std::int32_t lastTick = -1;
        (void)tickDue(g, QDateTime(QDate(2014, 3, 1), QTime(23, 59, 0)), lastTick);
        if (const auto path = dataFilePath(g, 1, QDateTime(QDate(2014, 3, 1), QTime(0, 0, 0)))) {
            EXPECT_TRUE(path->startsWith(g.gDSaveFolder));
            QString name = path->mid(g.gDSaveFolder.size());
            if (name.startsWith(QLatin1Char('/')))
                name.remove(0, 1);
            EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0'))) << name.toStdString();
        }
        if (!lines) {
            EXPECT_EQ(s, defaultSaveSettings(dir.path()));
            continue;
        }
        ASSERT_EQ(lines->size(), kSaveDataLines);
        EXPECT_EQ(s.enable, lines->at(0));
        EXPECT_EQ(s.folder, lines->at(3));
        EXPECT_EQ(s.fileName, lines->at(4));
        // Written back and read again: the same settings, line for line.
        QStringList out {s.enable, QString::number(s.interval), s.unit, s.folder, s.fileName,
                         s.daySave ? QStringLiteral("1") : QStringLiteral("0"), QString::number(s.dayHH),
                         QString::number(s.dayMM)};
        if (std::any_of(out.begin(), out.end(), [](const QString& l) { return l.contains(QLatin1Char('\r')); }))
            continue; // a CR in a line cannot be written back as the same line
        ASSERT_TRUE(WriteSaveCfg(dir.path(), out));
        Globals again;
        LoadSaveCfg(again, dir.path());
        EXPECT_EQ(saveSettingsOf(again), s) << i;
    }
}
