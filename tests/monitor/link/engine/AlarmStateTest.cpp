// Alarm status words to alarm states, the logged states and the alarm state file.
#include "monitor/link/engine/AlarmState.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::monitor;

namespace
{

// Gives each test its own globals, a grid with one meter row (meter 5) and a temporary directory;
// file() puts the alarm state file name inside that directory, so tests never touch each other's
// files.
struct AlarmRig {
    Globals g;
    MainGrids grids;
    QTemporaryDir dir;
    AlarmRig() { grids.setMeterRows({ 5 }); }
    QString file(int meter) const { return dir.filePath(alarmStateFileName(meter)); }
    // Writes the three alarm status words as text into row 1 of sprdMon: column 8 for channels
    // 9-12, 9 for 5-8 and 10 for 1-4.
    void words(const QString& w9_12, const QString& w5_8, const QString& w1_4)
    {
        grids.sprdMon.setText(1, 8, w9_12);
        grids.sprdMon.setText(1, 9, w5_8);
        grids.sprdMon.setText(1, 10, w1_4);
    }
    // Counts every state that is on, over all channels and alarms, so a test can tell that no bit
    // beyond the expected ones was decoded.
    int onCount() const
    {
        int n = 0;
        for (const auto& ch : g.gAlarmNow)
            for (bool a : ch)
                n += a ? 1 : 0;
        return n;
    }
};

// One decode case: the three words as text and the full list of states expected on.
struct BitCase {
    const char* w9_12;
    const char* w5_8;
    const char* w1_4;
    std::vector<std::pair<int, int>> on; // (channel 0-11, alarm 0-3)
};

class AlarmBits : public ::testing::TestWithParam<BitCase>
{
};

} // namespace

// The meter number is zero-padded to three digits after "ALM.".
TEST(AlarmState, FileNameHasThreeDigits)
{
    EXPECT_EQ(alarmStateFileName(5), "ALM.005");
    EXPECT_EQ(alarmStateFileName(42), "ALM.042");
    EXPECT_EQ(alarmStateFileName(99), "ALM.099");
}

// Only recorder row 1 is decoded; gAlarmActive is expected to be true exactly when at least one
// state is on.
TEST_P(AlarmBits, DecodeIntoPresentStates)
{
    const BitCase c = GetParam();
    AlarmRig rig;
    rig.words(c.w9_12, c.w5_8, c.w1_4);
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, rig.file(5));
    EXPECT_EQ(rig.onCount(), int(c.on.size()));
    for (auto [ch, a] : c.on)
        EXPECT_TRUE(rig.g.gAlarmNow[std::size_t(ch)][std::size_t(a)]) << ch << "/" << a;
    EXPECT_EQ(rig.g.gAlarmActive, !c.on.empty());
}

// Each channel takes four bits of its word, lowest channel first. Example: "18" is binary 10010,
// so bit 1 gives channel 0 alarm 1 and bit 4 gives channel 1 alarm 0. "32768" sets bit 15, giving
// channel 11 alarm 3. Empty, "--" and "x" give no alarms.
INSTANTIATE_TEST_SUITE_P(AlarmState, AlarmBits,
    ::testing::Values(BitCase { "0", "0", "0", {} }, BitCase { "", "--", "x", {} },
        BitCase { "0", "0", "18", { { 0, 1 }, { 1, 0 } } }, BitCase { "32768", "0", "0", { { 11, 3 } } },
        BitCase { "0", "4096", "0", { { 7, 0 } } },
        BitCase { "1", "1", "1", { { 0, 0 }, { 4, 0 }, { 8, 0 } } }));

// The alarm grid keeps state in row 1 and value in row 2, at column 4 * channel + alarm + 1. For
// channel index 8 and alarm index 1 that is column 34.
TEST(AlarmState, ChangeLogsTheChannelValueAndSavesTheFile)
{
    AlarmRig rig;
    // The value of channel index c sits in column 13 + c, so channel 9 is in column 21.
    rig.grids.sprdMon.setText(1, 21, "123.25"); // PV09
    rig.words("2", "0", "0"); // alarm 2 of channel 9
    const QString path = rig.file(5);
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, path);
    EXPECT_TRUE(rig.g.gAlarmLogged[8][1]);
    EXPECT_FLOAT_EQ(rig.g.gAlarmValue[8][1], 123.25f);
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 34), "1");
    EXPECT_EQ(rig.grids.sprdOldALM.text(2, 34), "123.25");
    ASSERT_TRUE(QFile::exists(path));

    // No change: the file is not written again.
    QFile::remove(path);
    // The file was removed and nothing changed, so its absence afterwards shows it is written only
    // on a change.
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, path);
    EXPECT_FALSE(QFile::exists(path));

    // Going off logs the value at that moment.
    rig.grids.sprdMon.setText(1, 21, "99");
    rig.words("0", "0", "0");
    // Going off stores the value read at that moment (99), not the value read when the alarm went
    // on.
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, path);
    EXPECT_FALSE(rig.g.gAlarmLogged[8][1]);
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 34), "0");
    EXPECT_EQ(rig.grids.sprdOldALM.text(2, 34), "99");
    EXPECT_TRUE(QFile::exists(path));
}

// Loading fills the grid from the whole file but sets the arrays only for the first gChCount
// channels. Entries beyond that count keep what they held, and gAlarmNow is not set by a load.
TEST(AlarmState, FileReadBackRestoresTheSelectedRecordersChannelsOnly)
{
    AlarmRig rig;
    rig.grids.sprdMon.setText(1, 13, "1.5");
    rig.grids.sprdMon.setText(1, 18, "6.5");
    // "17" is binary 10001 in the word for channels 5-8, so bits 0 and 4 give channels 5 and 6
    // alarm 1.
    rig.words("0", "17", "1"); // ch1 alm1, ch5 alm1, ch6 alm1
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, rig.file(5));

    Globals other;
    other.gChCount = 4;
    other.gAlarmLogged[5][0] = true; // channel 6 of the recorder selected before
    other.gAlarmValue[5][0] = 42.0f;
    MainGrids grids;
    ASSERT_TRUE(loadAlarmState(other, grids.sprdOldALM, rig.file(5)));
    EXPECT_TRUE(other.gAlarmLogged[0][0]);
    EXPECT_FLOAT_EQ(other.gAlarmValue[0][0], 1.5f);
    EXPECT_FALSE(other.gAlarmLogged[4][0]); // channel 5: beyond the 4 channels, untouched
    EXPECT_TRUE(other.gAlarmLogged[5][0]);
    EXPECT_FLOAT_EQ(other.gAlarmValue[5][0], 42.0f);
    // Column 21 is 4 * 5 + 0 + 1, channel 6 alarm 1, which lies beyond the 4 channels yet is still
    // in the grid.
    EXPECT_EQ(grids.sprdOldALM.text(2, 21), "6.5"); // the grid holds the whole file
    EXPECT_FALSE(other.gAlarmNow[0][0]);
}

// A missing file makes the load return false and clears what the previous recorder logged. The
// grid keeps 2 rows and 48 columns, 12 channels by 4 alarms.
TEST(AlarmState, RecorderWithoutAFileStartsWithNothingLogged)
{
    AlarmRig rig;
    rig.grids.sprdMon.setText(1, 13, "7");
    rig.words("0", "0", "1");
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, rig.file(5));
    ASSERT_TRUE(rig.g.gAlarmLogged[0][0]);

    rig.g.gChCount = 12;
    EXPECT_FALSE(loadAlarmState(rig.g, rig.grids.sprdOldALM, rig.file(6)));
    EXPECT_FALSE(rig.g.gAlarmLogged[0][0]);
    EXPECT_FLOAT_EQ(rig.g.gAlarmValue[0][0], 0.0f);
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 1), "");
    EXPECT_EQ(rig.grids.sprdOldALM.rowCount(), 2);
    EXPECT_EQ(rig.grids.sprdOldALM.columnCount(), 48);
}

// A 2-channel recorder selected without a file clears every logged state, also those of
// channels 3 to 12 that a 12-channel recorder logged before: the arrays and the alarm grid
// agree for every channel.
TEST(AlarmState, RecorderWithoutAFileClearsEveryLoggedStateOfAllTwelveChannels)
{
    AlarmRig rig;
    for (int c = 0; c < 12; ++c)
        rig.grids.sprdMon.setText(1, 13 + c, QString::number(c + 1));
    // 65535 sets all 16 bits of each word, so all 48 states go on.
    rig.words("65535", "65535", "65535");
    rig.g.gChCount = 12;
    trackAlarms(rig.g, rig.grids.sprdMon, 1, rig.grids.sprdOldALM, rig.file(5));
    ASSERT_TRUE(rig.g.gAlarmLogged[11][3]);

    rig.g.gChCount = 2;
    EXPECT_FALSE(loadAlarmState(rig.g, rig.grids.sprdOldALM, rig.file(6)));
    for (int c = 0; c < 12; ++c)
        for (int a = 0; a < 4; ++a) {
            EXPECT_FALSE(rig.g.gAlarmLogged[c][a]) << c << "/" << a;
            EXPECT_FLOAT_EQ(rig.g.gAlarmValue[c][a], 0.0f) << c << "/" << a;
            EXPECT_EQ(rig.grids.sprdOldALM.text(1, 4 * c + a + 1), "");
        }
}

// A file that is not a grid file is treated like a missing one. Row 1 is cleared while the 48
// columns stay.
TEST(AlarmState, DamagedFileCountsAsNoFileAndKeepsTheGridLayout)
{
    AlarmRig rig;
    const QString path = rig.file(9);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a grid file");
    f.close();
    rig.grids.sprdOldALM.setText(1, 1, "1");
    EXPECT_FALSE(loadAlarmState(rig.g, rig.grids.sprdOldALM, path));
    EXPECT_EQ(rig.grids.sprdOldALM.text(1, 1), "");
    EXPECT_EQ(rig.grids.sprdOldALM.columnCount(), 48);
}
