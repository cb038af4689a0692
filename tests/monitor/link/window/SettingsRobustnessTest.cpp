// Seeded random contents of the monitor's settings files (Comm.CFG, CFG/SetEnv.INI) and of
// the alarm state file: no crash or sanitizer report, the defaults or the file's lines as
// documented, and nothing outside the alarm grid's data cells changed.
#include "monitor/link/engine/AlarmState.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/window/MonitorSettings.h"
#include "platform/grid/Grid.h"
#include "platform/serial/SerialPort.h"

#include "tests/support/SettingsLines.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace vx::monitor;

TEST(SettingsRobustness, CommCfgOfRandomLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixed seed gives the same files on every run, so a failing i can be replayed.
    vx::test::Mutator m(0xc0f001);
    for (int i = 0; i < 400; ++i) {
        const vx::test::LinesFile f = vx::test::randomLinesFile(m, 7);
        ASSERT_TRUE(vx::test::writeFile(commCfgPath(dir.path()), f.bytes));
        const auto read = readCommCfg(dir.path());
        // The read gives a value exactly when the file has at least seven lines.
        ASSERT_EQ(read.has_value(), f.lines >= 7) << i;
        const PortSettings s = loadCommCfg(dir.path());
        if (!read) {
            EXPECT_EQ(s, PortSettings {});
            continue;
        }
        // With a value present, the load returns the same fields as the read.
        EXPECT_EQ(s, *read);
        for (const QString* field : {&s.portName, &s.baud, &s.parity, &s.dataBits, &s.stopBits, &s.protocol, &s.rts})
            EXPECT_FALSE(field->contains(QLatin1Char('\n')));
        // As the port takes them: a device path only under /dev/, line settings or a refusal.
        (void)portNumberOf(s.portName);
        // The port name must map to an empty path or to one under /dev/. The parse result below is
        // ignored, because only a crash or a sanitizer report matters there.
        const QString device = vx::SerialPort::devicePathFor(s.portName);
        EXPECT_TRUE(device.isEmpty() || device.startsWith(QStringLiteral("/dev/"))) << device.toStdString();
        vx::SerialSettings line;
        (void)vx::SerialSettings::parse(s.lineSettings(), &line);
    }
}

TEST(SettingsRobustness, MeterListOfRandomLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vx::test::Mutator m(0xc0f002);
    for (int i = 0; i < 300; ++i) {
        // The files have either 99 lines or 5 lines.
        const vx::test::LinesFile f = vx::test::randomLinesFile(m, m.chance(50) ? 99 : 5);
        ASSERT_TRUE(vx::test::writeFile(setEnvPath(dir.path()), f.bytes));
        const std::vector<std::int32_t> meters = loadMeterList(dir.path());
        for (std::size_t k = 0; k < meters.size(); ++k) {
            EXPECT_GE(meters[k], 1);
            // The bound uses max(f.lines, 1) because a file with no line still gives meter 1, and
            // it never goes beyond kMeterCount.
            EXPECT_LE(meters[k], std::min(kMeterCount, std::max(f.lines, 1)));
            if (k > 0) {
                // The meter numbers must be strictly ascending, so none repeats.
                EXPECT_LT(meters[k - 1], meters[k]);
            }
        }
        const MeterListRows rows = readMeterCfg(dir.path());
        // A tab always ends the flag, so no description may contain one.
        for (const MeterListRow& row : rows)
            EXPECT_FALSE(row.description.contains(QLatin1Char('\t')));
        for (const std::int32_t n : enabledMeters(rows))
            EXPECT_EQ(rows[std::size_t(n - 1)].use, QStringLiteral("O"));
        Globals g;
        setMeterGlobals(g, meters);
        (void)keepCurMeter(g);
        // gMeterLast always follows the list size, even after keepCurMeter has run.
        EXPECT_EQ(g.gMeterLast, std::int32_t(meters.size()) - 1);
    }
}

TEST(SettingsRobustness, AlarmStateFileDamagedOrRandom)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(alarmStateFileName(7));
    // A real alarm state file: two data rows of 48 alarm columns.
    vx::Grid saved(2, 48);
    for (int c = 1; c <= 48; ++c) {
        // Row 1 holds 0/1 flags and row 2 holds values such as 1.5, 3 and 4.5.
        saved.setText(1, c, c % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        saved.setText(2, c, QString::number(c * 1.5));
    }
    ASSERT_TRUE(saved.saveToFile(path));
    const QByteArray good = vx::test::readFile(path);
    // The texts include out-of-range numbers, floats that overflow, nan, inf, a pair of high bytes
    // and an empty text.
    static const char* const kTexts[] = {"1", "0", "256", "-1", "1e400", "-1e400", "nan", "inf", "3.4e39", "\xB1\xE2", ""};

    vx::test::Mutator m(0xc0f003);
    for (int i = 0; i < 1500; ++i) {
        QByteArray bytes;
        // Case 0 is random bytes, case 1 is a well-formed grid of odd shape and texts, and cases 2
        // and 3 (the default) are the good file with a few mutations.
        switch (m.below(4)) {
        case 0: { const vx::test::Bytes b = m.randomBytes(m.below(2000)); bytes = QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); break; }
        case 1: { // odd texts in a well-formed file
            vx::Grid g(2 + int(m.below(3)), 40 + int(m.below(20)));
            for (int k = 0; k < 20; ++k)
                g.setText(1 + int(m.below(3)), 1 + int(m.below(60)), QString::fromLatin1(kTexts[m.below(11)]));
            ASSERT_TRUE(g.saveToFile(path));
            bytes = vx::test::readFile(path);
            break;
        }
        default: {
            vx::test::Bytes b(good.begin(), good.end());
            m.mutate(b, 3);
            bytes = QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        }
        }
        ASSERT_TRUE(vx::test::writeFile(path, bytes));

        Globals g;
        // The channel counts include a negative value, zero and values beyond the channel array.
        static constexpr std::int32_t kCounts[] = {-1, 0, 2, 4, 6, 12, 13, 1000};
        g.gChCount = kCounts[m.below(8)];
        // This marker shows whether the load wrote into a channel beyond the recorder's count.
        g.gAlarmLogged[11][3] = true;
        g.gAlarmValue[11][3] = 9.0f;
        // One cell is filled beforehand, so a failed load must be seen clearing it.
        vx::Grid oldAlm(2, 48);
        oldAlm.setText(1, 1, QStringLiteral("1"));
        const bool loaded = loadAlarmState(g, oldAlm, path);
        // Whatever the file holds, the old alarm grid keeps its 2 by 48 shape.
        EXPECT_EQ(oldAlm.rowCount(), 2);
        EXPECT_EQ(oldAlm.columnCount(), 48);
        if (!loaded) {
            for (int r = 1; r <= 2; ++r)
                for (int c = 1; c <= 48; ++c)
                    ASSERT_EQ(oldAlm.text(r, c), QString()) << i;
        }
        // From a file the channels beyond the recorder's are untouched; without one every
        // channel starts with nothing logged.
        const int channels = loaded ? std::clamp(g.gChCount, 0, kMaxChannels) : kMaxChannels;
        if (channels < kMaxChannels) {
            EXPECT_TRUE(g.gAlarmLogged[11][3]);
            EXPECT_EQ(g.gAlarmValue[11][3], 9.0f);
        }
        // When nothing was loaded, every channel up to kMaxChannels must read as nothing logged
        // with value 0.
        for (int c = 0; c < channels && !loaded; ++c) {
            for (int a = 0; a < kAlarmsPerChannel; ++a) {
                EXPECT_FALSE(g.gAlarmLogged[std::size_t(c)][std::size_t(a)]);
                EXPECT_EQ(g.gAlarmValue[std::size_t(c)][std::size_t(a)], 0.0f);
            }
        }
    }
}
