// Recording against the recorder simulator: the link polls two simulated recorders (and a
// meter that never answers) over a pseudo-terminal, the recording timer runs on the real
// clock at one record per second, and the files are read back.
#include "SerialLine.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/monitor/link/engine/SimLinkRig.h"

#include "datafile/DataFile.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/engine/RecorderLink.h"
#include "monitor/recording/DataRecorder.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

namespace vx::monitor {
namespace {

namespace df = vx::datafile;

// What a row of the monitor grid held when a record was written.
struct Snapshot {
    QDateTime time;
    std::array<QString, 12> pv;
};

TEST(RecordingOnTheLine, OneFilePerAnsweringRecorderWithTheSimulatorsValues)
{
    vx::test::SimulatedLine line({QStringLiteral("1:6:2.11"), QStringLiteral("2:12:1.08")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    test::NullHost host;
    test::SimLinkRig rig(host, {50, 400, 100});
    Globals& g = rig.g;
    MainGrids& grids = rig.grids;
    QtSerialPort& port = rig.port;
    rig.setMeters({1, 2, 3}); // meter 3 is not on the line
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.gCommMode == 11 || g.gCommMode == 12; }, 30000))
        << "the link never reached the monitoring cycle";
    // Both monitor blocks have arrived (before that a record holds zeros and the time).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grids.sprdMon.text(1, MonCol::pv(1)).isEmpty()
                                             && !grids.sprdMon.text(2, MonCol::pv(1)).isEmpty(); }, 10000));
    ASSERT_EQ(grids.sprdStatus.text(1, StatusCol::Sts), QStringLiteral("OK"));
    ASSERT_EQ(grids.sprdStatus.text(2, StatusCol::Sts), QStringLiteral("OK"));

    const QString folder = rig.dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(folder));
    g.gDSaveEnable = QStringLiteral("Yes");
    g.gDSaveIntv = 1;
    g.gDSaveUnit = QStringLiteral("sec");
    g.gDSaveFolder = folder;
    g.gDSaveFName = QStringLiteral("SIM");
    g.gDaySave = false;

    QDateTime passTime;
    std::int32_t lastTick = 100000;
    RecordingHost rh;
    rh.portOpen = [&] { return port.isOpen(); };
    RecordingTimer recorder(g, grids, lastTick, rh, [&] { return passTime = QDateTime::currentDateTime(); });
    std::map<int, std::vector<Snapshot>> written; // by row
    QTimer tmrDSave;
    tmrDSave.setInterval(50);
    QObject::connect(&tmrDSave, &QTimer::timeout, [&] {
        if (recorder.tmrDSave_Timer() == 0)
            return;
        for (int row : {1, 2}) {
            Snapshot s {passTime, {}};
            for (int k = 1; k <= 12; ++k)
                s.pv[std::size_t(k - 1)] = grids.sprdMon.text(row, MonCol::pv(k));
            written[row].push_back(s);
        }
    });
    tmrDSave.start();
    // Three records of each recorder, one a second: a busy machine can hold the timer and
    // the link back for a while, so the test waits for the records, not a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return written[1].size() >= 3 && written[2].size() >= 3; }, 30000))
        << written[1].size() << " " << written[2].size();
    tmrDSave.stop();
    rig.link.stop();
    port.close();

    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/SIM_03.VXG")));
    struct Expect {
        int row;
        const char* file;
        int channels;
        std::uint8_t model;
        std::uint8_t revMinor;
        QByteArray name1;
    };
    const Expect expects[] = {
        {1, "SIM_01.VXG", 6, 1, 8, QByteArray::fromHex("bfc2b5b52031")}, // "온도 1", firmware 2.11
        {2, "SIM_02.VXG", 12, 2, 6, QByteArray("CH01")},                 // firmware 1.08
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.file);
        QFile f(folder + QLatin1Char('/') + QLatin1String(e.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const auto& snaps = written[e.row];
        ASSERT_GE(snaps.size(), 2u);
        ASSERT_EQ(std::uint64_t(data.size()), df::recordOffset(snaps.size()));

        std::array<std::uint8_t, df::kHeaderSize> hb {};
        std::memcpy(hb.data(), data.constData(), hb.size());
        const df::DataFileHeader h = df::decodeHeader(hb);
        EXPECT_TRUE(h.hasSignature());
        EXPECT_EQ(h.modelCode, e.model);
        EXPECT_EQ(h.versionMajor, 1);
        EXPECT_EQ(h.versionMinor, e.revMinor);
        EXPECT_EQ(QByteArray(h.channels[0].nameText().data(), qsizetype(h.channels[0].nameText().size())), e.name1);
        EXPECT_EQ(std::string(h.channels[1].nameText()), "CH02");
        EXPECT_EQ(std::string(h.channels[1].unitText()), "V");
        EXPECT_EQ(h.channels[1].decimalPoint, 1);

        df::PackedTime previous;
        for (std::size_t n = 0; n < snaps.size(); ++n) {
            std::array<std::uint8_t, df::kRecordSize> rb {};
            std::memcpy(rb.data(), data.constData() + df::recordOffset(n), rb.size());
            const df::DataRecord r = df::decodeRecord(rb);
            const QDateTime& t = snaps[n].time;
            EXPECT_EQ(r.time.toDateTime(), (df::DateTime {t.date().year(), t.date().month(), t.date().day(),
                                                           t.time().hour(), t.time().minute(), t.time().second()}));
            if (n > 0) {
                EXPECT_NE(r.time, previous) << "two records in one second";
            }
            previous = r.time;
            for (int k = 1; k <= 12; ++k) {
                const float v = r.values[std::size_t(k - 1)];
                EXPECT_EQ(v, static_cast<float>(leadingNumber(snaps[n].pv[std::size_t(k - 1)]))) << n << " ch" << k;
                if (k <= e.channels) {
                    // The simulator's wave: 50 +- 45 with one decimal place.
                    EXPECT_GE(v, 5.0f) << k;
                    EXPECT_LE(v, 95.0f) << k;
                    EXPECT_NEAR(v * 10.0f, std::round(v * 10.0f), 1e-3) << k;
                } else {
                    EXPECT_EQ(v, 0.0f) << k;
                }
            }
        }
    }
}

// A slow line: every answer takes 300 ms, so the link reaches the monitoring cycle long
// before each recorder's first monitor block is in. No record is written for a recorder
// until a monitor block of this connection has arrived from it: no record of zeros after
// the first Port Open, and none of the values left in the grid after Port Close and Port
// Open. Each file starts with real values.
TEST(RecordingOnTheLine, RecordsStartWithEachRecordersFirstMonitorBlockOfTheConnection)
{
    vx::test::SimulatedLine line({QStringLiteral("1:2:2.11"), QStringLiteral("2:2:1.08")},
                                 {QStringLiteral("--reply-delay"), QStringLiteral("300")});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();

    test::NullHost host;
    test::SimLinkRig rig(host, {50, 1000, 100});
    Globals& g = rig.g;
    MainGrids& grids = rig.grids;
    rig.setMeters({1, 2});

    const QString folder = rig.dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(folder));
    g.gDSaveEnable = QStringLiteral("Yes");
    g.gDSaveIntv = 1;
    g.gDSaveUnit = QStringLiteral("sec");
    g.gDSaveFolder = folder;
    g.gDSaveFName = QStringLiteral("SLOW");
    g.gDaySave = false;
    const auto file = [&](int i) { return folder + QStringLiteral("/SLOW_%1.VXG").arg(i + 1, 2, 10, QLatin1Char('0')); };

    // Which recorders have answered a monitor block read since the last Port Open, as the
    // line shows it: the answer moves the cycle on to mode 11.
    std::array<bool, 2> blockIn {};
    int lastMode = 0;
    int lastIdx = -1;
    QObject::connect(&rig.link, &RecorderLink::requestSent, &rig.link, [&](int mode, int idx, const QByteArray&) {
        lastMode = mode;
        lastIdx = idx;
    });
    QObject::connect(&rig.link, &RecorderLink::exchangeDone, &rig.link, [&] {
        if (lastMode == CommMode::MonitorBlock && g.gCommMode == CommMode::MonitorParams && (lastIdx == 0 || lastIdx == 1))
            blockIn[std::size_t(lastIdx)] = true;
    });

    QDateTime passTime;
    std::int32_t lastTick = 100000;
    RecordingHost rh;
    rh.portOpen = [&] { return rig.port.isOpen(); };
    RecordingTimer recorder(g, grids, lastTick, rh, [&] { return passTime = QDateTime::currentDateTime(); });
    std::array<std::vector<Snapshot>, 2> written;
    std::array<int, 2> early {}; // records written before the recorder's monitor block
    QTimer tmrDSave;
    tmrDSave.setInterval(50);
    QObject::connect(&tmrDSave, &QTimer::timeout, [&] {
        if (recorder.tmrDSave_Timer() == 0)
            return;
        for (int i : {0, 1}) {
            auto& w = written[std::size_t(i)];
            if (df::recordCount(std::uint64_t(QFileInfo(file(i)).size())) == w.size())
                continue;
            if (!blockIn[std::size_t(i)])
                ++early[std::size_t(i)];
            Snapshot s {passTime, {}};
            for (int k = 1; k <= 12; ++k)
                s.pv[std::size_t(k - 1)] = grids.sprdMon.text(i + 1, MonCol::pv(k));
            w.push_back(s);
        }
    });
    tmrDSave.start();

    std::array<std::size_t, 2> firstOfConnection {};
    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        blockIn = {};
        for (int i : {0, 1})
            firstOfConnection[std::size_t(i)] = written[std::size_t(i)].size();
        ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return blockIn[0] && blockIn[1] && written[0].size() >= firstOfConnection[0] + 2
                && written[1].size() >= firstOfConnection[1] + 2;
        }, 60000)) << written[0].size() << " " << written[1].size();
        EXPECT_EQ(early, (std::array<int, 2> {})) << "records before the first monitor block";
        rig.link.stop();
        rig.port.close();
        if (connection == 1) {
            // The grid keeps the values of this connection into the next one.
            ASSERT_FALSE(grids.sprdMon.text(1, MonCol::pv(1)).isEmpty());
            ASSERT_FALSE(grids.sprdMon.text(2, MonCol::pv(1)).isEmpty());
        }
    }
    tmrDSave.stop();

    for (int i : {0, 1}) {
        SCOPED_TRACE(i + 1);
        QFile f(file(i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const auto& snaps = written[std::size_t(i)];
        ASSERT_EQ(std::uint64_t(data.size()), df::recordOffset(snaps.size()));
        for (std::size_t n = 0; n < snaps.size(); ++n) {
            std::array<std::uint8_t, df::kRecordSize> rb {};
            std::memcpy(rb.data(), data.constData() + df::recordOffset(n), rb.size());
            const df::DataRecord r = df::decodeRecord(rb);
            for (int k = 1; k <= 12; ++k) {
                const float v = r.values[std::size_t(k - 1)];
                EXPECT_EQ(v, static_cast<float>(leadingNumber(snaps[n].pv[std::size_t(k - 1)]))) << n << " ch" << k;
                if (k <= 2) {
                    // The simulator's wave, never zero.
                    EXPECT_GE(v, 5.0f) << n << " ch" << k;
                    EXPECT_LE(v, 95.0f) << n << " ch" << k;
                }
            }
        }
    }
}

} // namespace
} // namespace vx::monitor
