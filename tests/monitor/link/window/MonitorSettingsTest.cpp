// The settings files of the monitoring program against hand-made file contents.
#include "monitor/link/window/MonitorSettings.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx::monitor;
using vx::test::readFile;
using vx::test::writeFile;

namespace {

// "O" on the given lines (1-based), "X" elsewhere, `count` lines with CRLF.
QByteArray meterFile(std::initializer_list<int> enabled, int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) {
        const bool on = std::find(enabled.begin(), enabled.end(), n) != enabled.end();
        bytes += on ? "O\t" : "X\t";
        // Each line holds only the flag and a tab, with no description.
        bytes += "\r\n";
    }
    return bytes;
}

// Each test gets a fresh temporary folder, which is removed when the test ends.
class SettingsFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
};

} // namespace

TEST_F(SettingsFiles, TextLinesAcceptCrLfAndLf)
{
    ASSERT_TRUE(writeFile(folder() + "/t.txt", "a\r\nb\nc\r\n\r\nlast"));
    const auto lines = readTextLines(folder() + "/t.txt");
    ASSERT_TRUE(lines);
    // The empty fourth line is kept, and a last line without a line end still counts.
    EXPECT_EQ(*lines, QStringList({"a", "b", "c", "", "last"}));
    // A missing file gives an empty optional rather than an empty list.
    EXPECT_FALSE(readTextLines(folder() + "/missing.txt"));
}

TEST_F(SettingsFiles, CommCfgMissingOrShortGivesEveryDefault)
{
    // Without Comm.CFG the read gives no value and the load falls back to a default-constructed
    // PortSettings.
    EXPECT_FALSE(readCommCfg(folder()));
    EXPECT_EQ(loadCommCfg(folder()), PortSettings {});
    EXPECT_FALSE(QFile::exists(commCfgPath(folder()))) << "reading never creates the file";

    // Six lines are one short of the seven that are read, so nothing is taken from the file. COM3
    // falls back to COM1 and the line settings to 38400,N,8,1, and the protocol equals the default
    // either way.
    ASSERT_TRUE(writeFile(commCfgPath(folder()), "COM3\r\n9600\r\nE\r\n7\r\n2\r\nModbus RTU\r\n"));
    const PortSettings s = loadCommCfg(folder());
    EXPECT_EQ(s.portName, "COM1");
    EXPECT_EQ(s.baud, "38400");
    EXPECT_EQ(s.lineSettings(), "38400,N,8,1");
    EXPECT_EQ(s.protocol, "Modbus RTU");
    EXPECT_EQ(s.rts, "OFF");
}

TEST_F(SettingsFiles, CommCfgLinesAreTakenAsTheyStand)
{
    // LF line ends, a typed baud rate, a port path, an eighth line that is not looked at.
    ASSERT_TRUE(writeFile(commCfgPath(folder()), "/dev/ttyUSB0\n4800\nO\n7\n2\nModbus RTU\nON\nextra\n"));
    const auto s = readCommCfg(folder());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->portName, "/dev/ttyUSB0");
    // Values are not checked against known ones. lineSettings() joins baud, parity, data bits and
    // stop bits with commas.
    EXPECT_EQ(s->lineSettings(), "4800,O,7,2");
    EXPECT_EQ(s->rts, "ON");
}

TEST_F(SettingsFiles, CommCfgWriteIsSevenCrLfLines)
{
    // Unset fields keep their defaults, which is why 8, 1 and Modbus RTU appear in the written
    // file.
    PortSettings s;
    s.portName = "COM17";
    s.baud = "57600";
    s.parity = "E";
    s.rts = "ON";
    ASSERT_TRUE(writeCommCfg(folder(), s));
    // Every field is on its own line with CRLF, the last line included.
    EXPECT_EQ(readFile(commCfgPath(folder())), QByteArray("COM17\r\n57600\r\nE\r\n8\r\n1\r\nModbus RTU\r\nON\r\n"));
}

TEST(PortNumber, NumberAfterTheFirstThreeCharacters)
{
    // The first three characters are skipped whatever they are (XYZ9 gives 9), and nothing left
    // gives 0. A fraction is rounded with halves going to the even number: COM2.5 gives 2 and
    // COM3.5 gives 4.
    const std::pair<const char*, int> cases[] = {
        {"COM1", 1}, {"COM7", 7}, {"COM12", 12}, {"COM", 0}, {"CO", 0}, {"", 0}, {"COM2.5", 2}, {"COM3.5", 4}, {"XYZ9", 9},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(portNumberOf(QString::fromLatin1(text)), number) << text;
}

TEST_F(SettingsFiles, MeterListAtStart)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        std::vector<std::int32_t> meters;
    };
    // The text before the tab, or the whole line when it has no tab, must be exactly O. An empty
    // line within the first 99 drops the whole list back to meter 1, while a line after the 99th
    // is never looked at.
    const Case cases[] = {
        {"missing file: meter 1 alone", std::nullopt, {1}},
        {"only the third line is O", QByteArray("X\tfirst\r\nX\t\r\nO\t\r\n"), {3}},
        {"lower-case o does not count", QByteArray("o\t\r\nO\t\r\n"), {2}},
        {"O on lines 2 and 5 of 40", meterFile({2, 5}, 40), {2, 5}},
        {"a flag without a tab", QByteArray("X\nO\n"), {2}},
        {"blanks around the flag do not count", QByteArray("O \t\r\n O\t\r\nO\t\r\n"), {3}},
        {"an empty line: meter 1 alone", QByteArray("X\t\r\nO\t\r\n\r\nO\t\r\n"), {1}},
        {"no line enabled", meterFile({}, 99), {}},
        {"lines past 99 are ignored", meterFile({4, 100, 120}, 130), {4}},
        {"an empty line past 99 is ignored", meterFile({99}, 99) + "\r\n\r\n", {99}},
    };
    for (const Case& c : cases) {
        // The file is removed first, so a missing-file case sees no leftover from the case before.
        QFile::remove(setEnvPath(folder()));
        if (c.file) {
            ASSERT_TRUE(writeFile(setEnvPath(folder()), *c.file));
        }
        EXPECT_EQ(loadMeterList(folder()), c.meters) << c.name;
    }
}

TEST_F(SettingsFiles, MeterListCreatesTheCfgFolderButNoFile)
{
    EXPECT_FALSE(QDir(cfgFolderPath(folder())).exists());
    EXPECT_EQ(loadMeterList(folder()), std::vector<std::int32_t> {1});
    // Loading the list creates the CFG folder but writes no SetEnv.INI.
    EXPECT_TRUE(QDir(cfgFolderPath(folder())).exists());
    EXPECT_FALSE(QFile::exists(setEnvPath(folder())));
}

TEST_F(SettingsFiles, DialogViewOfTheMeterFile)
{
    // Line 1 full, line 2 flag only (reading stops after its flag), line 3 never read.
    ASSERT_TRUE(writeFile(setEnvPath(folder()), "O\tboiler\r\nO\r\nO\tnot read\r\n"));
    // rows[0] is meter 1. Rows after the line where reading stops keep the default "X" with an
    // empty description.
    MeterListRows rows = readMeterCfg(folder());
    EXPECT_EQ(rows[0], (MeterListRow {"O", "boiler"}));
    EXPECT_EQ(rows[1], (MeterListRow {"O", ""}));
    EXPECT_EQ(rows[2], (MeterListRow {"X", ""}));

    ASSERT_TRUE(writeFile(setEnvPath(folder()), meterFile({2, 5}, 40)));
    rows = readMeterCfg(folder());
    EXPECT_EQ(rows[1].use, "O");
    EXPECT_EQ(rows[4].use, "O");
    // Meters beyond the file's 40 lines, up to 99, stay "X".
    for (int n = 41; n <= 99; ++n)
        EXPECT_EQ(rows[std::size_t(n - 1)].use, "X") << n;
    // enabledMeters gives the 1-based numbers of the rows whose use is O, in ascending order.
    EXPECT_EQ(enabledMeters(rows), (std::vector<std::int32_t> {2, 5}));
}

TEST_F(SettingsFiles, MeterFileWriteIs99CrLfLinesInCodePage949)
{
    // A default-constructed set of rows is all "X" with empty descriptions, so only rows 3 and 7
    // end up on.
    MeterListRows rows;
    rows[6] = {"O", "line 7"};
    rows[2] = {"O", QString::fromUtf8("\xED\x95\x9C")}; // a Korean syllable
    ASSERT_TRUE(writeMeterCfg(folder(), rows));
    // The expected file has 99 lines, each made of the flag, a tab, the description and CRLF.
    QByteArray expected;
    for (int n = 1; n <= 99; ++n) {
        if (n == 3)
            expected += "O\t\xC7\xD1\r\n";
        else if (n == 7)
            expected += "O\tline 7\r\n";
        else
            expected += "X\t\r\n";
    }
    EXPECT_EQ(readFile(setEnvPath(folder())), expected);
    // ... and it reads back the same.
    EXPECT_EQ(readMeterCfg(folder()), rows);
    EXPECT_EQ(loadMeterList(folder()), (std::vector<std::int32_t> {3, 7}));
}

TEST(MeterGlobals, KeepCurMeterFollowsTheNumber)
{
    Globals g;
    setMeterGlobals(g, {2, 5});
    // For two meters the last index is 1, and every meter starts with its communication flag off.
    EXPECT_EQ(g.gMeterLast, 1);
    EXPECT_EQ(g.gMeterCommOK, (std::vector<bool> {false, false}));

    // Nothing selected yet: the first enabled meter becomes the selected number.
    EXPECT_TRUE(keepCurMeter(g));
    EXPECT_EQ(g.gCurMeterNo, 2);
    EXPECT_EQ(g.gCurMeter, 0);

    g.gCurMeterNo = 5;
    g.gCurMeter = 1;
    // The rows change meters: what a row held was measured for another one.
    g.gMeterMonRead = {true, true};
    // A new list clears every monitor-read flag and resizes it to the new count.
    setMeterGlobals(g, {1, 3, 5, 9});
    EXPECT_EQ(g.gMeterMonRead, (std::vector<bool> {false, false, false, false}));
    // In these cases keepCurMeter returns true only when the selected number had to be replaced.
    EXPECT_FALSE(keepCurMeter(g));
    EXPECT_EQ(g.gCurMeterNo, 5);
    EXPECT_EQ(g.gCurMeter, 2) << "the index follows the kept number";

    setMeterGlobals(g, {7});
    EXPECT_TRUE(keepCurMeter(g));
    EXPECT_EQ(g.gCurMeterNo, 7);
    // Meter 5 is not in {7}, so the only meter is taken and the index resets to 0.
    EXPECT_EQ(g.gCurMeter, 0) << "never an index beyond the list";

    setMeterGlobals(g, {});
    EXPECT_FALSE(keepCurMeter(g));
    // An empty list leaves no last index (-1) and nothing to select.
    EXPECT_EQ(g.gMeterLast, -1);
}
