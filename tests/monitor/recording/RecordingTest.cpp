// The recording timer's pass, file names, header and record bytes, the file writer and the
// settings file, on a set clock and a temporary folder.
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/SaveSettings.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace vx::monitor {
namespace {

namespace df = vx::datafile;
using vx::test::readFile;
using vx::test::writeFile;

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Copies record n out of a whole file image, starting at df::recordOffset(n) and taking
// kRecordSize bytes, then decodes it. No bound is checked here, so callers only ask for records
// that records() or the file size says are present.
df::DataRecord recordOf(const QByteArray& file, int n)
{
    std::array<std::uint8_t, df::kRecordSize> b {};
    std::memcpy(b.data(), file.constData() + df::recordOffset(std::uint64_t(n)), b.size());
    return df::decodeRecord(b);
}

// Two recorders (meters 1 and 12) answering, recording on, link in the monitoring cycle.
struct Line {
    // Serves as gDSaveFolder, so every file a pass writes lands here and is removed with the
    // fixture.
    QTemporaryDir dir;
    Globals g;
    MainGrids grids;
    std::int32_t lastTick = 100000;
    // The clock the timer reads through its last lambda; tests move it to step time. It starts on
    // 2014-03-07, which is why the daily names below carry 20140307.
    QDateTime now = at(2014, 3, 7, 9, 5, 0);
    // Read through the host's first lambda; false makes every pass write nothing, as the
    // port-closed case shows.
    bool portOpen = true;
    // Filled by the timer through the second lambda and read back through the third; empty means
    // no message is shown.
    QString panel4;
    // Declared last so that g, grids and lastTick are already constructed when the timer's
    // constructor receives them.
    RecordingTimer timer;

    // The lambdas capture this, so a Line must stay where it was built; a copy or move would leave
    // them pointing at the old object.
    Line()
        : timer(g, grids, lastTick,
                RecordingHost {[this] { return portOpen; }, [this](const QString& t) { panel4 = t; },
                               [this] { return panel4; }},
                [this] { return now; })
    {
        // Meters 1 and 12 become grid rows 1 and 2; gMeterLast is the last index into gMeterNo (0
        // in the single-meter tests).
        g.gMeterNo = {1, 12};
        g.gMeterLast = 1;
        grids.setMeterRows(g.gMeterNo);
        // Both rows read OK, so neither recorder is passed by as NG.
        for (int row : {1, 2})
            grids.sprdStatus.setText(row, StatusCol::Sts, QStringLiteral("OK"));
        // One monitor-read flag per meter; a false or missing flag makes the timer skip that
        // recorder.
        g.gMeterMonRead.assign(2, true);
        // Mode 11 is the monitoring cycle in which passes record; 12, 99 and 100 record nothing in
        // the tests below.
        g.gCommMode = 11;
        // Exactly "Yes": the lowercase "yes" in the off case records nothing.
        g.gDSaveEnable = QStringLiteral("Yes");
        g.gDSaveIntv = 1;
        g.gDSaveUnit = QStringLiteral("sec");
        g.gDSaveFolder = dir.path();
        // With two-digit meter numbers this gives DATA_01.VXG and DATA_12.VXG.
        g.gDSaveFName = QStringLiteral("DATA");
        g.gDaySave = false;
    }
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    qint64 size(const QString& name) const { return QFileInfo(file(name)).size(); }
    // Turns the byte size into whole records; a file that does not exist has size 0 and counts as
    // zero records, which the NG and unread cases rely on.
    int records(const QString& name) const { return int(df::recordCount(std::uint64_t(size(name)))); }
};

// ---- When a record is due ------------------------------------------------------------------

// Passes every 50 ms over a stretch of clock; returns the clock times of the records.
std::vector<QDateTime> runPasses(Line& line, const QDateTime& from, qint64 ms, int stepMs)
{
    // The pass's return value is the number of records it wrote: 2 with both meters, 1 with one, 0
    // when nothing was due or allowed.
    std::vector<QDateTime> written;
    // The end is exclusive: 3000 ms at 50 ms steps gives 60 passes covering seconds 0, 1 and 2.
    for (qint64 t = 0; t < ms; t += stepMs) {
        line.now = from.addMSecs(t);
        if (line.timer.tmrDSave_Timer() > 0)
            written.push_back(line.now);
    }
    return written;
}

// Starting at 09:04:59.990 with 50 ms steps, the passes fall at .990, then 09:05:00.040,
// 09:05:00.090 and so on; the 62 s span ends before 09:06:01.990, so second 0 of 09:06 is
// included, making 13 due seconds.
TEST(RecordingTick, FiveSecondsRecordsOnTheFifthSecondsOnceEach)
{
    Line line;
    line.g.gDSaveIntv = 5;
    const auto times = runPasses(line, at(2014, 3, 7, 9, 4, 59, 990), 62'000, 50);
    std::vector<int> seconds;
    for (const auto& t : times)
        seconds.push_back(t.time().second());
    // About twenty passes fall in each due second, yet each second appears only once.
    EXPECT_EQ(seconds, (std::vector<int> {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 0}));
    // The first pass inside the due second writes.
    EXPECT_EQ(times[0].time().msec(), 40);
    // Each writing pass adds one record to each meter's file, so both files hold 13.
    EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 13);
    EXPECT_EQ(line.records(QStringLiteral("DATA_12.VXG")), 13);
    // The file holds the time of each record once.
    const QByteArray f = readFile(line.file(QStringLiteral("DATA_01.VXG")));
    // Thirteen distinct time words mean no second was written twice.
    std::set<std::uint32_t> words;
    for (int n = 0; n < 13; ++n)
        words.insert(recordOf(f, n).time.word);
    EXPECT_EQ(words.size(), 13u);
}

// The count restarts at each hour: after minute 56 the next record is at minute 0 of the next
// hour, not at minute 3. Two hours from 09:00:00, with 11:00:00 excluded, give 9 records per hour,
// 18 in all.
TEST(RecordingTick, SevenMinutesRecordsAtMultiplesOfSevenEveryHour)
{
    Line line;
    line.g.gDSaveIntv = 7;
    line.g.gDSaveUnit = QStringLiteral("min");
    const auto times = runPasses(line, at(2014, 3, 7, 9, 0, 0), 2 * 3600 * 1000, 1000);
    std::vector<int> minutes;
    for (const auto& t : times)
        minutes.push_back(t.time().minute());
    const std::vector<int> hour {0, 7, 14, 21, 28, 35, 42, 49, 56};
    std::vector<int> twoHours = hour;
    twoHours.insert(twoHours.end(), hour.begin(), hour.end());
    EXPECT_EQ(minutes, twoHours);
    // A due minute is written at its second 0, by the first one-second pass that reaches it.
    for (const auto& t : times)
        EXPECT_EQ(t.time().second(), 0);
}

// 60 seconds records once a minute at second 0, and 60 minutes once an hour at minute 0.
TEST(RecordingTick, SixtySecondsAndSixtyMinutesRecordOncePerMinuteAndHour)
{
    // Each case is one unit with its span, step and the whole-second times expected.
    struct Case {
        const char* unit;
        qint64 spanMs;
        int stepMs;
        std::vector<QTime> expected;
    } cases[] = {
        {"sec", 3 * 60'000 + 500, 50, {QTime(9, 6, 0), QTime(9, 7, 0), QTime(9, 8, 0)}},
        {"min", 3 * 3'600'000, 1000, {QTime(10, 0, 0), QTime(11, 0, 0), QTime(12, 0, 0)}},
    };
    // Starting at 09:05:01 skips 09:05:00. The seconds span ends at 09:08:01.5, giving 09:06,
    // 09:07 and 09:08; the minutes span ends at 12:05:01, giving 10:00, 11:00 and 12:00.
    for (const Case& c : cases) {
        Line line;
        line.g.gDSaveIntv = 60;
        line.g.gDSaveUnit = QString::fromLatin1(c.unit);
        const auto times = runPasses(line, at(2014, 3, 7, 9, 5, 1), c.spanMs, c.stepMs);
        std::vector<QTime> got;
        for (const auto& t : times)
            got.push_back(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        EXPECT_EQ(got, c.expected) << c.unit;
        EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 3) << c.unit;
    }
}

TEST(RecordingTick, IntervalBelowOneCountsAsOne)
{
    // Both 0 and a negative interval behave as one second: three seconds of passes give three
    // records.
    for (int intv : {0, -5}) {
        Line line;
        line.g.gDSaveIntv = intv;
        EXPECT_EQ(intervalSeconds(line.g), 1);
        EXPECT_EQ(runPasses(line, at(2014, 3, 7, 9, 5, 0), 3000, 50).size(), 3u) << intv;
    }
}

TEST(RecordingTick, NothingWhileOffOrNotMonitoring)
{
    struct Case {
        const char* what;
        std::function<void(Line&)> set;
    };
    // The lowercase "yes" counts as off; modes 100 and 12 stand for parameter reading and the
    // second monitoring request.
    const std::vector<Case> cases {
        {"recording off", [](Line& l) { l.g.gDSaveEnable = QStringLiteral("yes"); }},
        {"parameter read", [](Line& l) { l.g.gCommMode = 100; }},
        {"monitoring, second request", [](Line& l) { l.g.gCommMode = 12; }},
        {"port closed", [](Line& l) { l.portOpen = false; }},
    };
    for (const auto& c : cases) {
        Line line;
        c.set(line);
        EXPECT_TRUE(runPasses(line, at(2014, 3, 7, 9, 5, 0), 3000, 50).empty()) << c.what;
        // Not even an empty file is created when recording is not allowed.
        EXPECT_FALSE(QFileInfo::exists(line.file(QStringLiteral("DATA_01.VXG")))) << c.what;
    }
}

// A mode-12 pass at .010 writes nothing, yet a mode-11 pass at .060 in the same second still
// writes both meters: only a pass in mode 11 marks the second as taken.
TEST(RecordingTick, ModeOtherThanElevenDoesNotUseUpTheSecond)
{
    Line line;
    line.g.gCommMode = 12;
    line.now = at(2014, 3, 7, 9, 5, 0, 10);
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 0);
    line.g.gCommMode = 11;
    line.now = at(2014, 3, 7, 9, 5, 0, 60);
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 2);
}

// While the port is closed the timer rests. A pass then writes nothing but still takes note
// of the tick; the timer, resumed when the port opens, takes that note first, so the records
// after Port Open fall exactly where they would with passes all along.
TEST(RecordingTick, AResumedTimerRecordsAsOneThatNeverRested)
{
    struct Case {
        const char* what;
        int interval;
        const char* unit;
        // The three cases differ in unit and interval, and in whether the link had reached
        // monitoring before the port closed.
        int closedMode; // gCommMode while the port was closed
    };
    const Case cases[] = {
        {"minutes, the port closed in the minute before it opened", 5, "min", 11},
        {"seconds", 1, "sec", 11},
        {"never monitored before", 5, "min", 0},
    };
    // The port is closed for 20 s that straddle 10:05:00, a multiple of five minutes, so a due
    // tick falls inside the closed stretch.
    const QDateTime closed = at(2014, 3, 7, 10, 4, 50);
    const QDateTime opened = at(2014, 3, 7, 10, 5, 10);
    for (const Case& c : cases) {
        auto setUp = [&](Line& l) {
            l.g.gDSaveIntv = c.interval;
            l.g.gDSaveUnit = QString::fromLatin1(c.unit);
            l.g.gCommMode = c.closedMode;
            l.portOpen = false;
        };
        // Passes all along, then the port opens and the link reaches monitoring 2 s later.
        Line always;
        // The reference line gets passes through the whole closed stretch, which write nothing
        // with the port closed, then 2 s of mode 99, then six minutes of monitoring; the recorded
        // times of that last run are the expectation.
        setUp(always);
        runPasses(always, closed, closed.msecsTo(opened), 50);
        always.portOpen = true;
        always.g.gCommMode = 99;
        runPasses(always, opened, 2000, 50);
        always.g.gCommMode = 11;
        const auto expected = runPasses(always, opened.addSecs(2), 360000, 50);

        // The timer rests from the port's closing to its opening.
        Line rested;
        setUp(rested);
        // A 50 ms span is a single pass, taken at the closing time; after it the clock jumps
        // straight to the opening.
        runPasses(rested, closed, 50, 50);
        rested.now = opened;
        // Called with the clock already at the opening time and before the port reads open, as the
        // timer would resume.
        rested.timer.resumeAfterPortClosed();
        rested.portOpen = true;
        rested.g.gCommMode = 99;
        runPasses(rested, opened, 2000, 50);
        rested.g.gCommMode = 11;
        EXPECT_EQ(runPasses(rested, opened.addSecs(2), 360000, 50), expected) << c.what;
        // Guards against two empty lists passing as equal.
        EXPECT_FALSE(expected.empty()) << c.what;
    }
}

// Meter 1 gets 2 records in 9:05:00–01 and 2 in 02–03. At 04 meter 12 is NG, and at 05 it is OK
// again, so meter 1 has 2+2+1+1 = 6 and meter 12 has 2+1 = 3, all appended to the same two files.
TEST(RecordingTick, NgRecorderSkippedAndContinuesInTheSameFile)
{
    Line line;
    line.grids.sprdStatus.setText(2, StatusCol::Sts, QStringLiteral("NG"));
    runPasses(line, at(2014, 3, 7, 9, 5, 0), 2000, 50);
    EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 2);
    EXPECT_FALSE(QFileInfo::exists(line.file(QStringLiteral("DATA_12.VXG"))));
    line.grids.sprdStatus.setText(2, StatusCol::Sts, QStringLiteral("OK"));
    runPasses(line, at(2014, 3, 7, 9, 5, 2), 2000, 50);
    line.grids.sprdStatus.setText(2, StatusCol::Sts, QStringLiteral("NG"));
    runPasses(line, at(2014, 3, 7, 9, 5, 4), 1000, 50);
    line.grids.sprdStatus.setText(2, StatusCol::Sts, QStringLiteral("OK"));
    runPasses(line, at(2014, 3, 7, 9, 5, 5), 1000, 50);
    EXPECT_EQ(line.records(QStringLiteral("DATA_12.VXG")), 3);
    EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 6);
}

// A recorder that has answered the scan but not yet a monitor read has nothing measured in
// its row: it is passed by like one that reads "NG", and its first record holds the values
// of its first monitor block.
TEST(RecordingTick, RecorderWithoutAMonitorBlockYetIsSkipped)
{
    // Each case gives the monitor-read flags and the record counts expected for meter 1 and meter
    // 12 after two seconds.
    struct Case {
        const char* what;
        std::vector<bool> read;
        int records01, records12;
    } cases[] = {
        {"second not read yet", {true, false}, 2, 0},
        {"neither read yet", {false, false}, 0, 0},
        {"flags not sized yet", {}, 0, 0},
    };
    for (const Case& c : cases) {
        Line line;
        // An empty flag vector is treated like unread flags: no recorder writes.
        line.g.gMeterMonRead = c.read;
        runPasses(line, at(2014, 3, 7, 9, 5, 0), 2000, 50);
        EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), c.records01) << c.what;
        EXPECT_EQ(line.records(QStringLiteral("DATA_12.VXG")), c.records12) << c.what;
    }

    // Meter 12's first monitor block arrives before 09:05:01; its PV is set in the grid before its
    // flag turns true, and its first record must carry that value.
    Line line;
    line.g.gMeterMonRead = {true, false};
    runPasses(line, at(2014, 3, 7, 9, 5, 0), 1000, 50);
    line.grids.sprdMon.setText(2, MonCol::pv(1), QStringLiteral("12.5"));
    line.g.gMeterMonRead[1] = true;
    runPasses(line, at(2014, 3, 7, 9, 5, 1), 1000, 50);
    EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 2);
    ASSERT_EQ(line.records(QStringLiteral("DATA_12.VXG")), 1);
    EXPECT_EQ(recordOf(readFile(line.file(QStringLiteral("DATA_12.VXG"))), 0).values[0], 12.5f);
}

// ---- File names ----------------------------------------------------------------------------

TEST(RecordingFiles, NamesPerMeterAndPerDay)
{
    // A single pass at 09:05:00 creates one file per meter, named as stem, underscore and the
    // meter number padded to two digits.
    Line line;
    line.timer.tmrDSave_Timer();
    EXPECT_TRUE(QFileInfo::exists(line.file(QStringLiteral("DATA_01.VXG"))));
    EXPECT_TRUE(QFileInfo::exists(line.file(QStringLiteral("DATA_12.VXG"))));

    // Daily saving appends _YYYYMMDD to the name; the clock is moved one second on so that this
    // pass falls in a new due second and writes again.
    line.g.gDaySave = true;
    line.now = line.now.addSecs(1);
    line.timer.tmrDSave_Timer();
    EXPECT_TRUE(QFileInfo::exists(line.file(QStringLiteral("DATA_01_20140307.VXG"))));
    EXPECT_TRUE(QFileInfo::exists(line.file(QStringLiteral("DATA_12_20140307.VXG"))));

    // A folder that ends with a slash gets no second slash, and meter 99 keeps its two digits.
    Globals g;
    g.gDSaveFolder = QStringLiteral("/data/");
    g.gDSaveFName = QStringLiteral("VX300");
    g.gDaySave = false;
    EXPECT_EQ(dataFilePath(g, 99, line.now), QStringLiteral("/data/VX300_99.VXG"));
}

// The daily file switches at 06:30. A record at 06:29:59 on March 8 still goes to the March 7
// file; the one at 06:30:00 opens the March 8 file with a fresh header.
TEST(RecordingFiles, DayChangesAtTheChangeTime)
{
    Line line;
    line.g.gDaySave = true;
    line.g.gDayHH = 6;
    line.g.gDayMM = 30;
    line.g.gMeterNo = {1};
    line.g.gMeterLast = 0;
    line.now = at(2014, 3, 8, 6, 29, 59);
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 1);
    line.now = at(2014, 3, 8, 6, 30, 0);
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 1);

    const QByteArray old = readFile(line.file(QStringLiteral("DATA_01_20140307.VXG")));
    const QByteArray fresh = readFile(line.file(QStringLiteral("DATA_01_20140308.VXG")));
    // Each file holds a 512-byte header and one 64-byte record.
    ASSERT_EQ(old.size(), 512 + 64);
    ASSERT_EQ(fresh.size(), 512 + 64);
    EXPECT_TRUE(fresh.startsWith("VX300 LOG DATA"));
    EXPECT_EQ(recordOf(old, 0).time.toDateTime(), (df::DateTime {2014, 3, 8, 6, 29, 59}));
    EXPECT_EQ(recordOf(fresh, 0).time.toDateTime(), (df::DateTime {2014, 3, 8, 6, 30, 0}));

    // Change time 00:00: always today; 23:59 keeps nearly the whole day in yesterday's file.
    EXPECT_EQ(dailyFileDate(at(2014, 3, 1, 0, 0, 0), 0, 0), QStringLiteral("20140301"));
    // With a 23:59 change time, 23:58:59 on March 1 still belongs to February 28's file, and
    // 23:59:00 starts March 1.
    EXPECT_EQ(dailyFileDate(at(2014, 3, 1, 23, 58, 59), 23, 59), QStringLiteral("20140228"));
    EXPECT_EQ(dailyFileDate(at(2014, 3, 1, 23, 59, 0), 23, 59), QStringLiteral("20140301"));
}

TEST(RecordingFiles, StemThatLeavesTheFolderIsRefused)
{
    // The three stems name a parent, a subfolder and an absolute path; each is refused, the pass
    // writes nothing, a message appears and no x_01.VXG shows up beside the folder.
    for (const char* stem : {"../x", "sub/x", "/etc/x"}) {
        Line line;
        line.g.gDSaveFName = QString::fromLatin1(stem);
        EXPECT_FALSE(isSafeFileStem(line.g.gDSaveFName)) << stem;
        EXPECT_EQ(line.timer.tmrDSave_Timer(), 0) << stem;
        EXPECT_FALSE(line.panel4.isEmpty()) << stem;
        QDir parent(line.dir.path());
        parent.cdUp();
        EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral("x_01.VXG"))));
    }
    // An embedded zero character is refused too, while spaces and hyphens pass.
    EXPECT_FALSE(isSafeFileStem(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
    EXPECT_TRUE(isSafeFileStem(QStringLiteral("Line-3 data")));
}

// Without a slash a stem stays a plain name in the folder, dots and all; an empty stem
// (a hand-edited settings file) still records, into _NN.VXG.
TEST(RecordingFiles, StemsWithoutASlashRecordInTheFolder)
{
    // Without a slash every stem is joined to the folder as it stands, so ".." yields the file
    // ".._01.VXG" inside the folder rather than a parent path.
    const std::vector<std::pair<const char*, const char*>> cases {
        {"", "_01.VXG"}, {"..", ".._01.VXG"}, {"a..b", "a..b_01.VXG"}, {"VX..300", "VX..300_01.VXG"}};
    for (const auto& [stem, file] : cases) {
        Line line;
        line.g.gDSaveFName = QString::fromLatin1(stem);
        EXPECT_TRUE(isSafeFileStem(line.g.gDSaveFName)) << stem;
        EXPECT_EQ(line.timer.tmrDSave_Timer(), 2) << stem;
        // An accepted stem leaves the message panel empty.
        EXPECT_TRUE(line.panel4.isEmpty()) << stem;
        EXPECT_EQ(line.records(QString::fromLatin1(file)), 1) << stem;
    }
}

// ---- Header and record bytes ---------------------------------------------------------------

// Row values of one recorder, as texts the link would have written.
struct RowValues {
    // Defaults describe model code 10 with firmware 1.16, and twelve channels with unit mode 0,
    // one decimal place and a 0..100 display range.
    int model10 = 10;
    QString fw = QStringLiteral("1.16");
    struct Ch {
        QByteArray name, unitName;
        int unitMode = 0, dp = 1;
        QString max = QStringLiteral("100"), min = QStringLiteral("0");
    };
    std::array<Ch, 12> ch;
    std::array<QString, 12> pv;
    // Status words are kept as numbers and written to the grid as decimal text.
    std::uint32_t bo712 = 0, bo16 = 0, sdDi = 0, a14 = 0, relay = 0, a912 = 0, a58 = 0;
};

// Row is the 1-based grid row, so row 1 is the first meter. Model and firmware go to both the
// status and the monitor grid, and channel k takes ch[k-1].
void fillRow(MainGrids& grids, int row, const RowValues& v)
{
    auto& mon = grids.sprdMon;
    grids.sprdStatus.setText(row, StatusCol::ModelCode, QString::number(v.model10));
    grids.sprdStatus.setText(row, StatusCol::FwVersion, v.fw);
    mon.setText(row, MonCol::ModelCode, QString::number(v.model10));
    mon.setText(row, MonCol::FwVer, v.fw);
    for (int k = 1; k <= 12; ++k) {
        const auto& c = v.ch[std::size_t(k - 1)];
        // fromLatin1 maps each byte to one character of the same value, so raw code-page bytes in
        // names reach the grid unchanged.
        mon.setText(row, MonCol::chName(k), QString::fromLatin1(c.name));
        mon.setText(row, MonCol::unitName(k), QString::fromLatin1(c.unitName));
        mon.setText(row, MonCol::unitMode(k), QString::number(c.unitMode));
        mon.setText(row, MonCol::fpLocate(k), QString::number(c.dp));
        mon.setText(row, MonCol::dispMax(k), c.max);
        mon.setText(row, MonCol::dispMin(k), c.min);
        mon.setText(row, MonCol::pv(k), v.pv[std::size_t(k - 1)]);
    }
    mon.setText(row, MonCol::BoStatus7_12, QString::number(v.bo712));
    mon.setText(row, MonCol::BoStatus1_6, QString::number(v.bo16));
    mon.setText(row, MonCol::SdDiStatus, QString::number(v.sdDi));
    mon.setText(row, MonCol::AlarmStatus1_4, QString::number(v.a14));
    mon.setText(row, MonCol::RelayStatus, QString::number(v.relay));
    mon.setText(row, MonCol::AlarmStatus9_12, QString::number(v.a912));
    mon.setText(row, MonCol::AlarmStatus5_8, QString::number(v.a58));
}

// Builds one record as the checker expects it: time as six numbers, PVs as texts with an empty PV
// given as "0", and the seven status words.
QJsonObject recordJson(const QDateTime& t, const RowValues& v)
{
    QJsonArray pv;
    for (const auto& p : v.pv)
        pv.append(p.isEmpty() ? QStringLiteral("0") : p);
    QJsonObject s {{"bo7_12", qint64(v.bo712)}, {"bo1_6", qint64(v.bo16)},     {"sd_di", qint64(v.sdDi)},
                   {"alarm1_4", qint64(v.a14)}, {"relay", qint64(v.relay)},    {"alarm9_12", qint64(v.a912)},
                   {"alarm5_8", qint64(v.a58)}};
    return {{"time", QJsonArray {t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                 t.time().minute(), t.time().second()}},
            {"pv", pv},
            {"status", s}};
}

// Names and unit names go as hex so that their raw bytes survive the JSON file.
QJsonObject headerJson(const RowValues& v)
{
    QJsonArray chs;
    for (const auto& c : v.ch)
        chs.append(QJsonObject {{"name_hex", QString::fromLatin1(c.name.toHex())},
                                {"unit_name_hex", QString::fromLatin1(c.unitName.toHex())},
                                {"unit_mode", c.unitMode},
                                {"dp", c.dp},
                                {"max", c.max},
                                {"min", c.min}});
    return {{"model10", v.model10}, {"fw", v.fw}, {"channels", chs}};
}

// Runs the struct-only peer on a file; empty result when every field matches.
QString pythonCheck(const QString& file, const QJsonObject& expect, const QString& tmp)
{
    // The expectation is written to expect.json in the test's temporary folder, and the checker
    // gets the data file and that JSON path as arguments.
    const QString json = tmp + QStringLiteral("/expect.json");
    QFile out(json);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + json;
    out.write(QJsonDocument(expect).toJson());
    out.close();
    QProcess p;
    // Merged channels make the returned text on failure include the checker's error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("VX_PYTHON", QStringLiteral("/usr/bin/python3")),
            {qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/tests/monitor/recording/check_recording.py"), file,
             json});
    // Waits up to 60 s; any crash or non-zero exit code turns the checker's output into the error
    // text.
    if (!p.waitForFinished(60000))
        return QStringLiteral("python did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAll());
    return {};
}

TEST(RecordingBytes, HeaderAndRecordsMatchAnIndependentReader)
{
    Line line;
    // A single meter keeps one file, DATA_01.VXG, for the checker.
    line.g.gMeterNo = {1};
    line.g.gMeterLast = 0;
    line.g.gChCount = 12; // the selected recorder is another one: the file keeps its own code
    line.g.gParamMapRev = 1.08;

    RowValues v;
    // Channel 7 uses unit mode 9; dp runs 0..4 by k % 5. Channel 3 (k = 2), for example, gets dp
    // 2, max 300, min -4.5 and PV 2.6.
    const std::array<int, 12> modes {0, 1, 2, 3, 4, 5, 9, 0, 0, 0, 0, 0};
    for (int k = 0; k < 12; ++k) {
        auto& c = v.ch[std::size_t(k)];
        c.name = QByteArray("Chan") + QByteArray::number(k + 1);
        c.unitName = "kg/h";
        c.unitMode = modes[std::size_t(k)];
        c.dp = k % 5;
        c.max = QString::number(100.0 * (k + 1));
        c.min = QString::number(-1.5 * (k + 1));
        v.pv[std::size_t(k)] = QString::number(k * 1.25 + 0.1);
    }
    v.ch[0].name = QByteArray::fromHex("bfc2b5b5203031"); // "온도 01" in code page 949
    v.ch[5].unitName = "ABCDEFGH";                         // cut at six
    v.ch[9].name = "ABCDEFGHIJKL";                         // cut at ten, no zero byte
    v.ch[10].dp = 300;                                     // does not fit: zero
    v.ch[11].unitName = QByteArray::fromHex("c6c4bdba");  // "파스" as the user's unit
    v.ch[11].unitMode = 5;
    v.pv[11] = QStringLiteral("-1000");
    v.bo712 = 0x03FF; // byte 53 sum above 255
    v.bo16 = 0x0107;
    v.sdDi = 0x1A5;   // byte 55 keeps its low 8 bits
    v.a14 = 0x1111;
    v.relay = 0x0F0F;
    v.a912 = 0x2222;
    v.a58 = 0xABCD;
    fillRow(line.grids, 1, v);

    QJsonArray recs;
    // The last time lies far ahead in 2031 on 23:59:59, the upper end of each date and time field.
    const QDateTime times[] = {at(2014, 3, 7, 9, 5, 30), at(2014, 3, 7, 9, 5, 31), at(2031, 12, 31, 23, 59, 59)};
    for (int n = 0; n < 3; ++n) {
        // Before the second record, channel 1's PV and the first alarm word change in both the
        // grid and v, so the second and third records must carry the new values.
        if (n == 1) {
            v.pv[0] = QStringLiteral("3.25");
            v.a14 = 0x0001;
            fillRow(line.grids, 1, v);
            // Later changes of names reach no header that is written already.
            line.grids.sprdMon.setText(1, MonCol::chName(2), QStringLiteral("Changed"));
        }
        line.now = times[n];
        // With one meter each pass writes exactly one record.
        ASSERT_EQ(line.timer.tmrDSave_Timer(), 1);
        recs.append(recordJson(times[n], v));
    }
    // v still holds the original name of channel 2, so the checker expects the header as written
    // with the first record.
    QJsonObject expect = headerJson(v);
    expect["records"] = recs;
    const QString err = pythonCheck(line.file(QStringLiteral("DATA_01.VXG")), expect, line.dir.path());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    // 2014-03-07 09:05:30 is the time word 0x38CE915E, straight from the file.
    const QByteArray f = readFile(line.file(QStringLiteral("DATA_01.VXG")));
    EXPECT_EQ(f.mid(512, 4).toHex(), QByteArray("38ce915e"));
}

TEST(RecordingBytes, ModelCodeOfAnEmptyRowFallsBackToTheSelectedRecorder)
{
    MainGrids grids;
    grids.setMeterRows({1});
    Globals g;
    // With an empty row the model code byte comes from gChCount: 2 gives 0, 4 gives 4, 6 gives 1
    // and 12 gives 2.
    for (auto [chCount, model] : std::vector<std::pair<int, int>> {{2, 0}, {4, 4}, {6, 1}, {12, 2}}) {
        g.gChCount = chCount;
        EXPECT_EQ(BuildHeader(grids, 1, g)[16], model) << chCount;
    }
    const HeaderBytes h = BuildHeader(grids, 1, g);
    // Bytes 18 and 19 hold the map revision's parts, here 1 and 8.
    EXPECT_EQ(h[18], 1);
    EXPECT_EQ(h[19], 8); // no firmware text: 1.08

    // A zero PV row records zeros.
    const RecordBytes r = BuildRecord(grids, 1, at(2014, 3, 7, 9, 5, 30));
    // Past the four time bytes every byte of the record is zero.
    for (std::size_t i = 4; i < r.size(); ++i)
        EXPECT_EQ(r[i], 0) << i;
}

TEST(RecordingBytes, MapRevisionFromFirmware)
{
    // Across the points shown, an empty text or firmware 2.10 gives 1.08, firmware from 1.16
    // through 2.09 gives 1.07, and 1.15 gives 1.06.
    EXPECT_DOUBLE_EQ(paramMapRevisionOf(QString()), 1.08);
    EXPECT_DOUBLE_EQ(paramMapRevisionOf(QStringLiteral("2.10")), 1.08);
    EXPECT_DOUBLE_EQ(paramMapRevisionOf(QStringLiteral("2.09")), 1.07);
    EXPECT_DOUBLE_EQ(paramMapRevisionOf(QStringLiteral("1.16")), 1.07);
    EXPECT_DOUBLE_EQ(paramMapRevisionOf(QStringLiteral("1.15")), 1.06);
}

// ---- Writing -------------------------------------------------------------------------------

TEST(RecordingWrite, EmptyExistingFileGetsItsHeader)
{
    Line line;
    // Opening for writing creates a zero-length file, and the temporary QFile closes at the end of
    // the statement.
    QFile(line.file(QStringLiteral("DATA_01.VXG"))).open(QIODevice::WriteOnly);
    line.timer.tmrDSave_Timer();
    const QByteArray f = readFile(line.file(QStringLiteral("DATA_01.VXG")));
    ASSERT_EQ(f.size(), 512 + 64);
    EXPECT_TRUE(f.startsWith("VX300 LOG DATA"));
}

TEST(RecordingWrite, TornTailIsOverwrittenAtTheLastWholeRecord)
{
    Line line;
    runPasses(line, at(2014, 3, 7, 9, 5, 0), 3000, 50);
    const QString path = line.file(QStringLiteral("DATA_01.VXG"));
    ASSERT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 3);
    const QByteArray before = readFile(path);
    // 512 + 128 + 20 leaves two whole records and 20 bytes of the third (index 2).
    ASSERT_TRUE(QFile::resize(path, 512 + 64 * 2 + 20)); // a crash in the middle of record 2

    line.now = at(2014, 3, 7, 9, 6, 0);
    // The pass at 09:06:00 writes both meters; meter 1's new record lands at index 2, over the
    // torn bytes.
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 2);
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), 512 + 64 * 3);
    // The header and the two whole records are unchanged byte for byte.
    EXPECT_EQ(after.left(512 + 128), before.left(512 + 128));
    EXPECT_EQ(recordOf(after, 2).time.toDateTime(), (df::DateTime {2014, 3, 7, 9, 6, 0}));
    EXPECT_TRUE(line.panel4.isEmpty());
}

// The write-call count of this process (all its threads), from /proc.
static long long writeCalls()
{
    // Reads the syscw counter from /proc/self/io; returns -1 when the file cannot be opened or has
    // no such line. The count covers every thread in the process.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A new file's header and first record go out in one write: a program ended between two
// writes would leave a file shorter than a header, which blocks its recorder for good.
TEST(RecordingWrite, NewFileGetsHeaderAndFirstRecordInOneWrite)
{
    if (writeCalls() < 0)
        GTEST_SKIP() << "no write count in /proc";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NEW_01.VXG"));
    // The header is filled with 0x11 and the record with 0x22, so the two parts can be told apart
    // in the file.
    HeaderBytes header {};
    header.fill(0x11);
    RecordBytes record {};
    record.fill(0x22);
    const long long before = writeCalls();
    ASSERT_TRUE(appendDataRecord(path, [&] { return header; }, record).ok());
    // Exactly one write call was made between the two readings of the counter.
    EXPECT_EQ(writeCalls() - before, 1);
    const QByteArray f = readFile(path);
    // 576 is the 512-byte header plus one 64-byte record.
    ASSERT_EQ(f.size(), 576);
    EXPECT_EQ(f.left(512), QByteArray(512, char(0x11)));
    EXPECT_EQ(f.mid(512), QByteArray(64, char(0x22)));
}

TEST(RecordingWrite, FileShorterThanAHeaderIsLeftAlone)
{
    Line line;
    const QString path = line.file(QStringLiteral("DATA_01.VXG"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
    }
    // The 100-byte file is shorter than a header: it is left untouched and reported, while meter
    // 12's file still gets its record.
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 1); // meter 12 still records
    EXPECT_EQ(readFile(path), QByteArray(100, 'x'));
    EXPECT_EQ(line.panel4, QStringLiteral("Data Save Error ==> DATA_01.VXG"));
}

TEST(RecordingWrite, MissingFolderIsReportedAndTriedAgain)
{
    Line line;
    // The folder does not exist, so neither meter writes and the message names DATA_01.VXG.
    line.g.gDSaveFolder = line.dir.path() + QStringLiteral("/gone");
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 0);
    EXPECT_EQ(line.panel4, QStringLiteral("Data Save Error ==> DATA_01.VXG"));

    // Once the folder exists, the next second writes both meters and clears the timer's own
    // message.
    ASSERT_TRUE(QDir().mkpath(line.g.gDSaveFolder));
    line.now = line.now.addSecs(1);
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 2);
    EXPECT_TRUE(line.panel4.isEmpty());

    // A message the link wrote meanwhile is not ours to clear.
    line.g.gDSaveFolder = line.dir.path() + QStringLiteral("/gone2");
    line.now = line.now.addSecs(1);
    line.timer.tmrDSave_Timer();
    line.panel4 = QStringLiteral("Meter [3] ==> COMM. Error");
    line.g.gDSaveFolder = line.dir.path();
    line.now = line.now.addSecs(1);
    line.timer.tmrDSave_Timer();
    EXPECT_EQ(line.panel4, QStringLiteral("Meter [3] ==> COMM. Error"));
}

// A file size limit stands in for a full disk: the write stops part-way.
TEST(RecordingWrite, FullDiskLeavesAReadableFileAndAMessage)
{
    Line line;
    line.g.gMeterNo = {1};
    line.g.gMeterLast = 0;
    runPasses(line, at(2014, 3, 7, 9, 5, 0), 2000, 50);
    const QString path = line.file(QStringLiteral("DATA_01.VXG"));
    const QByteArray before = readFile(path);
    // Two records: 512 + 128 bytes.
    ASSERT_EQ(before.size(), 512 + 128);

    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that passing the size limit makes the write fail instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    // 670 bytes allow only 30 of the next record's 64.
    lim.rlim_cur = rlim_t(before.size() + 30); // room for half a record
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    line.now = at(2014, 3, 7, 9, 5, 2);
    const int written = line.timer.tmrDSave_Timer();
    // The limit and the handler are restored right after the pass, before any assertion can leave
    // the test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written, 0);
    // No partial record is left in the file.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(line.panel4, QStringLiteral("Data Save Error ==> DATA_01.VXG"));

    line.now = at(2014, 3, 7, 9, 5, 3);
    // The next second writes normally; the file then holds three records and the message is
    // cleared.
    EXPECT_EQ(line.timer.tmrDSave_Timer(), 1);
    EXPECT_EQ(line.records(QStringLiteral("DATA_01.VXG")), 3);
    EXPECT_TRUE(line.panel4.isEmpty());
}

// ---- Settings file -------------------------------------------------------------------------

TEST(RecordingSettings, MissingOrShortFileGivesDefaultsAndCreatesCfg)
{
    QTemporaryDir dir;
    Globals g;
    // Set beforehand to show that loading overwrites it with the default "No".
    g.gDSaveEnable = QStringLiteral("Yes");
    LoadSaveCfg(g, dir.path());
    EXPECT_EQ(saveSettingsOf(g), defaultSaveSettings(dir.path()));
    EXPECT_EQ(g.gDSaveEnable, QStringLiteral("No"));
    EXPECT_EQ(g.gDSaveIntv, 1);
    EXPECT_EQ(g.gDSaveUnit, QStringLiteral("min"));
    EXPECT_EQ(g.gDSaveFName, QStringLiteral("VX300"));
    EXPECT_TRUE(g.gDaySave);
    // The CFG folder is created, but the settings file is not written.
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/CFG")).isDir());
    EXPECT_FALSE(QFileInfo::exists(saveDataPath(dir.path())));

    // A file of seven lines counts as too short, and all defaults apply.
    ASSERT_TRUE(writeFile(saveDataPath(dir.path()), "Yes\r\n5\r\nsec\r\n/tmp\r\nD\r\n0\r\n6\r\n")); // seven lines
    LoadSaveCfg(g, dir.path());
    EXPECT_EQ(saveSettingsOf(g), defaultSaveSettings(dir.path()));
}

TEST(RecordingSettings, LinesAreReadWithEitherLineEnd)
{
    struct Case {
        QByteArray file;
        SaveSettings want;
    };
    // The fields are, in order: enable, interval, unit, folder, stem, daily flag, change hour and
    // minute. In the second case 2.5 reads as 2, daily flag 2 as off, 7.5 as 8 and x as 0; "abc"
    // reads as 0; a missing final line end is accepted; "1.0" turns the daily flag on; and the
    // folder line is read as UTF-8.
    const std::vector<Case> cases {
        {"Yes\r\n5\r\nsec\r\n/data\r\nDATA\r\n1\r\n6\r\n30\r\n", {"Yes", 5, "sec", "/data", "DATA", true, 6, 30}},
        {"Yes\n2.5\nmin\n/data\nDATA\n2\n7.5\nx\n", {"Yes", 2, "min", "/data", "DATA", false, 8, 0}},
        {"No\nabc\nmin\n/d\nD\n0\n0\n0", {"No", 0, "min", "/d", "D", false, 0, 0}},
        {"No\n1\nmin\n/d\nD\n1.0\n0\n0\n", {"No", 1, "min", "/d", "D", true, 0, 0}},
        {"No\n1\nmin\n/daten/\xc3\xa4\nD\n1\n0\n0\n", {"No", 1, "min", QStringLiteral("/daten/ä"), "D", true, 0, 0}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFile(saveDataPath(dir.path()), c.file));
        Globals g;
        LoadSaveCfg(g, dir.path());
        EXPECT_EQ(saveSettingsOf(g), c.want) << c.file.toStdString();
    }
}

TEST(RecordingSettings, WrittenWithCrLf)
{
    QTemporaryDir dir;
    // The CFG folder is created here before the settings are written.
    QDir().mkpath(dir.path() + QStringLiteral("/CFG"));
    // The eight texts are written in order, each followed by CRLF including the last, with the
    // folder encoded as UTF-8.
    ASSERT_TRUE(WriteSaveCfg(dir.path(), {"Yes", "10", "sec", "/data/온도", "DATA", "1", "6", "30"}));
    EXPECT_EQ(readFile(saveDataPath(dir.path())),
              QByteArray("Yes\r\n10\r\nsec\r\n/data/\xec\x98\xa8\xeb\x8f\x84\r\nDATA\r\n1\r\n6\r\n30\r\n"));
}

} // namespace
} // namespace vx::monitor
