// The recorder clock and reserved-start dialog: clamps, frames, refresh, and the whole way
// through the link to the recorder simulator and back.
#include "monitor/link/engine/RecorderLink.h"
#include "monitor/parameters/clock/DateReserveDialog.h"
#include "tests/monitor/link/engine/NullHost.h"
#include "tests/monitor/link/engine/SimLinkRig.h"
#include "tests/platform/serial/SerialLine.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vx::monitor;
using namespace vx::monitor::clock;
using vx::test::runUntil;

namespace {

std::string hex(const QByteArray& b) { return b.toHex(' ').toUpper().toStdString(); }

TEST(DateReserveLogic, DaysInMonth) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {2023, 2, 28}, {2024, 4, 30},
                          {2024, 12, 31}, {2024, 0, 29}, {2023, 13, 28}, {2024, -1, 29}, {1, 7, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
}

TEST(DateReserveLogic, ClampsOfEachField) {
    struct Case {
        Field field;
        const char* text;
        int year, month;
        const char* replaced; // nullptr: stays as typed
    };
    const Case cases[] = {
        {Field::Day, "31", 2024, 2, "29"},  {Field::Day, "31", 2100, 2, "28"}, {Field::Day, "31", 2000, 2, "29"},
        {Field::Day, "31", 2024, 4, "30"},  {Field::Day, "31", 2023, 0, "28"}, {Field::Day, "0", 2024, 1, "01"},
        {Field::Day, "7", 2024, 1, nullptr}, {Field::Month, "0", 0, 0, "01"},  {Field::Month, "13", 0, 0, "12"},
        {Field::Month, "7", 0, 0, nullptr}, {Field::Hour, "25", 0, 0, "23"},   {Field::Hour, "-1", 0, 0, "00"},
        {Field::Minute, "60", 0, 0, "59"},  {Field::Second, "75", 0, 0, "59"}, {Field::Year, "0", 0, 0, "0001"},
        {Field::Year, "2024", 0, 0, nullptr}, {Field::Year, "70000", 0, 0, "65535"},
        {Field::Second, "12.5", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = clampedText(c.field, QString::fromLatin1(c.text), c.year, c.month);
        if (c.replaced == nullptr)
            EXPECT_FALSE(r.has_value()) << c.text;
        else
            EXPECT_EQ(r.value_or(QStringLiteral("(none)")), QString::fromLatin1(c.replaced)) << c.text;
    }
    EXPECT_EQ(boxValue(QStringLiteral("12.5")), 12);
    EXPECT_EQ(boxValue(QStringLiteral("13.5")), 14);
    EXPECT_EQ(boxValue(QString()), 0);
}

TEST(DateReserveLogic, WorkedFrames) {
    EXPECT_EQ(hex(*singleWrite(1, kRegReserveSwitch, 1)), "01 10 9C 52 00 01 02 00 01 36 2B");
    EXPECT_EQ(hex(*singleWrite(1, kRegReserveSwitch, 0)), "01 10 9C 52 00 01 02 00 00 F7 EB");
    EXPECT_EQ(hex(*singleWrite(1, 40021, 29)), "01 10 9C 55 00 01 02 00 1D 36 55");
    EXPECT_EQ(hex(*clockWrite(1, {2024, 3, 15, 12, 30, 45})),
              "01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11");
    // Nothing outside a 16-bit register is ever framed.
    EXPECT_FALSE(singleWrite(1, 40019, 65536));
    EXPECT_FALSE(singleWrite(1, 40019, -1));
    EXPECT_FALSE(clockWrite(1, {2024, 3, 15, -5, 30, 45}));
    EXPECT_TRUE(singleWrite(1, 40019, 65535));
}

TEST(DateReserveLogic, RefreshTextsFromTheCommonGrid) {
    MainGrids grids;
    const char* values[] = {"2", "2024", "3", "15", "7", "0", "5", "", "1", "2", "3", "4", "5"};
    for (int i = 0; i < 13; ++i)
        grids.sprdP_Common.setText(18 + i, 1, QString::fromLatin1(values[i]));
    const RefreshTexts t = refreshTexts(grids.sprdP_Common);
    EXPECT_TRUE(t.reserveOn);
    EXPECT_EQ(t.reserve, (std::array<QString, 6>{"2024", "03", "15", "07", "00", "05"}));
    EXPECT_EQ(t.clock, (std::array<QString, 6>{"0000", "01", "02", "03", "04", "05"}));
    grids.sprdP_Common.setText(18, 1, QString());
    EXPECT_FALSE(refreshTexts(grids.sprdP_Common).reserveOn);
}

void typeAndCommit(vx::controls::MyText* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QString saveShot(QWidget& w, const QString& name) {
    const QString dir = QDir::currentPath() + "/screenshots";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name;
    w.grab().save(path);
    return path;
}

TEST(DateReserveDialog, InitialStateCommitsAndRefresh) {
    Globals g;
    g.gCurMeterNo = 1;
    MainGrids grids;
    frmVX_DateReserve dlg(g, grids, nullptr, [] { return QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45)); });
    // The design text stands until the first tick of the one-second clock timer: read before
    // the event loop runs, as a busy machine can hold showing the window up past that tick.
    EXPECT_EQ(dlg.lblDateTime->text(), "2007-08-10 18:33:51");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "DATE/TIME RESERVE SETUP");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg.txtSYS[i]->text(), i == 0 ? "2007" : "8");
        EXPECT_EQ(dlg.txtRSV[i]->text(), i == 0 ? "2007" : "8");
    }
    EXPECT_EQ(vx::controls::backColor(dlg.btnRSV[1]), 0x0000FF00u); // OFF green
    EXPECT_EQ(vx::controls::backColor(dlg.btnRSV[0]), vx::controls::kButtonFace);
    EXPECT_EQ(dlg.btnRSV[0]->text(), "ON");
    EXPECT_EQ(dlg.btnSYS_DTSet->text(), "SET");
    for (const char* name : {"lblSysCaption", "lblRsvCaption"}) {
        auto* caption = dlg.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(caption, nullptr);
        EXPECT_LE(caption->sizeHint().width(), caption->width()) << name; // shown whole
    }
    saveShot(dlg, "date_reserve_initial.png");

    // ON button: the worked frame and request 601; the dialog logs nothing itself.
    QTest::mouseClick(dlg.btnRSV[0], Qt::LeftButton);
    EXPECT_EQ(hex(g.gTxFrame), "01 10 9C 52 00 01 02 00 01 36 2B");
    EXPECT_EQ(g.gCommModeReq, 601);
    EXPECT_EQ(grids.sprdComm.rowCount(), 0);

    // Day 31 with February 2024 in the boxes becomes 29 and writes 29.
    typeAndCommit(dlg.txtRSV[0], QStringLiteral("2024"));
    typeAndCommit(dlg.txtRSV[1], QStringLiteral("2"));
    EXPECT_EQ(g.gTxFrame, *singleWrite(1, 40020, 2));
    typeAndCommit(dlg.txtRSV[2], QStringLiteral("31"));
    EXPECT_EQ(dlg.txtRSV[2]->text(), "29");
    EXPECT_EQ(hex(g.gTxFrame), "01 10 9C 55 00 01 02 00 1D 36 55");
    // 7 stays 7; 12.5 writes 12.
    typeAndCommit(dlg.txtRSV[3], QStringLiteral("7"));
    EXPECT_EQ(dlg.txtRSV[3]->text(), "7");
    EXPECT_EQ(g.gTxFrame, *singleWrite(1, 40022, 7));
    typeAndCommit(dlg.txtRSV[5], QStringLiteral("12.5"));
    EXPECT_EQ(g.gTxFrame, *singleWrite(1, 40024, 12));

    // A clock box clamps and sends nothing; SET sends the six boxes.
    g.gCommModeReq = 0;
    typeAndCommit(dlg.txtSYS[3], QStringLiteral("25"));
    EXPECT_EQ(dlg.txtSYS[3]->text(), "23");
    EXPECT_EQ(g.gCommModeReq, 0);
    QTest::mouseClick(dlg.btnSYS_DTSet, Qt::LeftButton);
    EXPECT_EQ(g.gTxFrame, *clockWrite(1, {2007, 8, 8, 23, 8, 8}));
    EXPECT_EQ(g.gCommModeReq, 601);

    // The PC clock copied into the clock boxes while the check box is on.
    dlg.chbSameDT->setChecked(true);
    dlg.tmrDT_Timer();
    EXPECT_EQ(dlg.lblDateTime->text(), "2024-03-15 12:30:45");
    EXPECT_EQ(dlg.txtSYS[0]->text(), "2024");
    EXPECT_EQ(dlg.txtSYS[5]->text(), "45");
    QTest::mouseClick(dlg.btnSYS_DTSet, Qt::LeftButton);
    EXPECT_EQ(hex(g.gTxFrame), "01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11");

    // The refresh waits for the parameter read, then fills the fields and clears the flag.
    const char* values[] = {"1", "2025", "12", "31", "23", "59", "58", "2026", "1", "2", "3", "4", "5"};
    for (int i = 0; i < 13; ++i)
        grids.sprdP_Common.setText(18 + i, 1, QString::fromLatin1(values[i]));
    QTest::qWait(120);
    EXPECT_EQ(dlg.txtRSV[0]->text(), "2024"); // no read ended yet
    g.gParamReadDone = true;
    // The refresh clears the flag once it has filled the fields.
    ASSERT_TRUE(runUntil([&] { return !g.gParamReadDone; }, 10000));
    EXPECT_EQ(dlg.txtRSV[0]->text(), "2025");
    EXPECT_EQ(dlg.txtRSV[5]->text(), "58");
    EXPECT_EQ(dlg.txtSYS[1]->text(), "01");
    EXPECT_EQ(vx::controls::backColor(dlg.btnRSV[0]), 0x0000FF00u);
    EXPECT_EQ(vx::controls::backColor(dlg.btnRSV[1]), vx::controls::kButtonFace);
    // Refreshed texts raise no commit: nothing new was posted.
    EXPECT_EQ(hex(g.gTxFrame), "01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11");
    saveShot(dlg, "date_reserve_refreshed.png");

    // Closing posts the return to monitoring.
    dlg.btnClose->click();
    EXPECT_EQ(g.gCommModeReq, 11);
}

// Frames of the frame log's SEND rows, as the link really sent them.
QList<QByteArray> sentWrites(const MainGrids& grids) {
    QList<QByteArray> out;
    for (int r = 1; r <= grids.sprdComm.rowCount(); ++r) {
        if (grids.sprdComm.text(r, 0) != "SEND" || grids.sprdComm.text(r, 2) != "10")
            continue;
        QByteArray f;
        for (int c = 1; c <= grids.sprdComm.columnCount() && !grids.sprdComm.text(r, c).isEmpty(); ++c)
            f.append(static_cast<char>(grids.sprdComm.text(r, c).toInt(nullptr, 16)));
        out << f;
    }
    return out;
}

TEST(DateReserveDialog, WritesReachTheSimulatorAndComeBack) {
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    vx::test::SimulatedLine line({"1:6:2.11"});
    ASSERT_TRUE(line.ok()) << line.error().toStdString();
    vx::monitor::test::NullHost host;
    vx::monitor::test::SimLinkRig rig(host, {20, 500, 50});
    Globals& g = rig.g;
    MainGrids& grids = rig.grids;
    rig.setMeters({1});
    ASSERT_NO_FATAL_FAILURE(rig.open(line.pcDevice()));
    ASSERT_TRUE(runUntil([&] { return g.gParamReadDone; }, 30000));

    frmVX_DateReserve dlg(g, grids);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The refresh shows the recorder's reservation (off, 2024-01-01 00:00:00 in the simulator).
    ASSERT_TRUE(runUntil([&] { return !g.gParamReadDone; }, 10000));
    EXPECT_EQ(dlg.txtRSV[0]->text(), "2024");
    EXPECT_EQ(vx::controls::backColor(dlg.btnRSV[1]), 0x0000FF00u);

    // Two quick commits before the link's next tick: only the later one is sent and logged.
    typeAndCommit(dlg.txtRSV[1], QStringLiteral("6"));
    typeAndCommit(dlg.txtRSV[2], QStringLiteral("31"));
    EXPECT_EQ(dlg.txtRSV[2]->text(), "30"); // June
    ASSERT_TRUE(runUntil([&] { return vx::controls::backColor(dlg.btnRSV[1]) == 0x0000FF00u && dlg.txtRSV[2]->text() == "30" && !dlg.tmrPRefesh.isActive() && !dlg.tmrRefresh.isActive(); }, 15000));
    QList<QByteArray> writes = sentWrites(grids);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0], *singleWrite(1, 40021, 30));
    EXPECT_EQ(dlg.txtRSV[1]->text(), "01"); // the month write never reached the recorder

    // Reservation on and the clock set; each answered write is followed by a read back.
    QTest::mouseClick(dlg.btnRSV[0], Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return vx::controls::backColor(dlg.btnRSV[0]) == 0x0000FF00u; }, 15000));
    const int values[6] = {2030, 7, 4, 10, 20, 30};
    for (int i = 0; i < 6; ++i)
        dlg.txtSYS[i]->setText(QString::number(values[i]));
    QTest::mouseClick(dlg.btnSYS_DTSet, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return dlg.txtSYS[1]->text() == "07"; }, 15000)); // read back: two digits
    EXPECT_EQ(dlg.txtSYS[0]->text(), "2030");
    EXPECT_EQ(dlg.txtSYS[1]->text(), "07");
    EXPECT_EQ(dlg.txtSYS[2]->text(), "04");
    EXPECT_EQ(dlg.txtSYS[3]->text(), "10");
    EXPECT_EQ(dlg.txtRSV[2]->text(), "30");

    // Every write in the log, decoded by an independent reader.
    writes = sentWrites(grids);
    ASSERT_EQ(writes.size(), 3);
    QStringList args{QString::fromUtf8(qgetenv("VX_SOURCE_DIR")) + "/tests/monitor/parameters/clock/decode_writes.py"};
    for (const QByteArray& w : writes)
        args << QString::fromLatin1(w.toHex());
    QProcess py;
    py.start(QString::fromUtf8(qgetenv("VX_PYTHON")), args);
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              "1 40021 30\n1 40018 1\n1 40025 2030 7 4 10 20 30");
    saveShot(dlg, "date_reserve_simulator.png");
    dlg.close();
    rig.link.stop();
    rig.port.close();
}

} // namespace
