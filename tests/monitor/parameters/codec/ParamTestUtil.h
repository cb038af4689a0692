// Helpers of the parameter codec tests: a parameter set of every kind of row, and the peer
// reader in Python.
#pragma once

#include "monitor/parameters/codec/ParamFile.h"
#include "monitor/parameters/codec/ParamLists.h"
#include "monitor/parameters/codec/ParamSheet.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>

namespace vx::monitor::params::test {

// What a parameter file holds, owned by the test: its header, image and formula records.
struct Store {
    // All three parts start value-initialised, so a new Store holds zeroes until a read or write
    // fills it.
    CfgHeader header{};
    ParamImage image{};
    FormulaRecords formulas{};
    ParamData data() { return {header, image, formulas}; }
};

// A set of n channels and version v whose every row holds a valid text (list words, numbers
// in range, reals, names and formulas), different per row and channel.
inline void fillSheet(ParamSheet& s, int n, double v)
{
    // The layout comes first: writes to channel columns beyond n are dropped, so columns must
    // exist before the puts below. The firmware text is fixed at 2.00, while v still decides which
    // math rows are filled.
    applyUploadLayout(s, n, v, QStringLiteral("2.00"));
    namespace CR = CommonRow;
    namespace HR = ChannelRow;
    s.setCommon(CR::RECORD_ONOFF, QStringLiteral("ON"));
    s.setCommon(CR::SCREEN_DISPLAY_MODE, QStringLiteral("BAR GRAPH"));
    s.setCommon(CR::RULER_ONOFF, QStringLiteral("OFF"));
    s.setCommon(CR::TEXTBAR_ONOFF, QStringLiteral("ON"));
    s.setCommon(CR::ALARM_MARK_ONOFF, QStringLiteral("ON"));
    s.setCommon(CR::SCROLL_SPEED_TIME, QStringLiteral("10"));
    s.setCommon(CR::TEXTVIEW_WINDOW_NUMBER, QStringLiteral("4"));
    s.setCommon(CR::HISTVIEW_SCROLL_DIRECTION, QStringLiteral("VERTICAL"));
    s.setCommon(CR::HISTVIEW_READFROM, QStringLiteral("SD CARD"));
    s.setCommon(CR::SAVE_PERIOD_TIME, QStringLiteral("2"));
    s.setCommon(CR::BLOCKOUT_RESUME_ONOFF, QStringLiteral("ON"));
    s.setCommon(CR::BEEP_ONOFF, QStringLiteral("OFF"));
    s.setCommon(CR::SCREEN_SAVER_TIME, QStringLiteral("15"));
    // Above 6 channels this row takes a group word, matching its DISPLAY GROUP label; with 6 or
    // fewer it is a plain ON.
    s.setCommon(CR::RECORD_WITH_BUFFER, n > 6 ? QStringLiteral("GROUP 2") : QStringLiteral("ON"));
    s.setCommon(CR::BACKGROUND_COLOR, QStringLiteral("WHITE"));
    s.setCommon(CR::DISPLAY_LANGUAGE, QStringLiteral("ENGLISH"));
    s.setCommon(CR::CH_SETUP_PWD, QStringLiteral("1234"));
    s.setCommon(CR::RESERVE_RUN_ONOFF, QStringLiteral("ON"));
    // Six consecutive rows from RESERVE_RUN_YEAR: 2027 for the year, then 2 to 6.
    for (int i = 0; i < 6; ++i)
        s.setCommon(CR::RESERVE_RUN_YEAR + i, QString::number(i == 0 ? 2027 : i + 1));
    // Both serial ports share a seven-row layout starting at their MAC_NUMBER row; each port gets
    // its own address (7 or 8), baud rate, parity and final value (20 or 21), so a swap of the two
    // blocks would show.
    for (int port = 0; port < 2; ++port) {
        const int r = port ? CR::RS485_MAC_NUMBER : CR::RS232_MAC_NUMBER;
        s.setCommon(r, QString::number(7 + port));
        s.setCommon(r + 1, QStringLiteral("Modbus RTU"));
        s.setCommon(r + 2, port ? QStringLiteral("57600") : QStringLiteral("19200"));
        s.setCommon(r + 3, port ? QStringLiteral("EVEN") : QStringLiteral("ODD"));
        s.setCommon(r + 4, QStringLiteral("8"));
        s.setCommon(r + 5, QStringLiteral("1"));
        s.setCommon(r + 6, QString::number(20 + port));
    }
    // di(d, row) moves a DI01 row into block d; d % 3 cycles STOP, START, BYPASS, and the on-time
    // grows to 86400 * 6 = 518400 for input 6.
    for (int d = 1; d <= 6; ++d) {
        s.setCommon(CR::di(d, CR::DI01_LEVEL), d % 2 ? QStringLiteral("HIGH") : QStringLiteral("LOW"));
        s.setCommon(CR::di(d, CR::DI01_RCD), QStringList{"STOP", "START", "BYPASS"}[d % 3]);
        s.setCommon(CR::di(d, CR::DI01_RYO), QString::number(d));
        s.setCommon(CR::di(d, CR::DI01_RYT), QString::number(86400 * d));
    }
    s.setCommon(CR::FILE_PREFIX, QStringLiteral("LOG01"));
    for (int k = 1; k <= n; ++k) {
        auto put = [&](int row, const QString& t) { s.setChannel(row, k, t); };
        put(HR::CH_NAME, QStringLiteral("TEMP %1").arg(k));
        put(HR::UNIT_NAME, k % 2 ? QStringLiteral("degC") : QStringLiteral("%RH"));
        // For more than 6 channels k % 4 cycles through the group words, so channels 4, 8 and 12
        // get an empty text; otherwise odd channels are ON and even ones OFF.
        put(HR::DISP_ONOFF, n > 6 ? QStringList{"", "GROUP 1", "GROUP 2", "ALL"}[k % 4]
                                  : (k % 2 ? QStringLiteral("ON") : QStringLiteral("OFF")));
        put(HR::RANGE_CODE, QString::number(k + 3));
        put(HR::SCALE_ONOFF, QStringLiteral("ON"));
        put(HR::FP_LOCATE, QString::number(k % 4));
        put(HR::UNIT_MODE, QString::number(k));
        put(HR::READ_MODE, QStringList{"DIRECT", "MAX", "MIN", "AVG"}[k % 4]);
        put(HR::READ_TIME, QString::number(k * 2));
        put(HR::COLOR, QString::number((k + 2) % 12));
        put(HR::MATH_ONOFF, k % 2 ? QStringLiteral("ON") : QStringLiteral("OFF"));
        // From version 1.5 the math type names a channel such as CH01 (or IN.SENSOR every third
        // channel) and the alpha row holds a real such as 21.5; below it both are plain numbers
        // and the B select row is filled too.
        if (v >= 1.5) {
            put(HR::MATH_FTYPE, k % 3 ? QStringLiteral("CH%1").arg(k, 2, 10, QLatin1Char('0')) : QStringLiteral("IN.SENSOR"));
            put(HR::MATH_A_CH, QStringLiteral("%1.5").arg(20 + k));
        } else {
            put(HR::MATH_FTYPE, QString::number(k % 5));
            put(HR::MATH_A_CH, QString::number(k));
            put(HR::MATH_B_SELECT, k % 2 ? QStringLiteral("CONSTANT") : QStringLiteral("CHANNEL"));
        }
        put(HR::MATH_B_CH, QString::number(n + 1 - k));
        put(HR::MATH_B_CONST, QStringLiteral("0.1"));
        // Nine consecutive rows from USER_RANGE_MAX take these reals, the same for every channel,
        // spanning negatives, fractions and an exponent form.
        const char* reals[] = {"1372", "-270", "100", "0", "999.99", "-0.5", "0.01", "1E+08", "3.3333333"};
        for (int i = 0; i < 9; ++i)
            put(HR::USER_RANGE_MAX + i, QString::fromLatin1(reals[i]));
        for (int a = 1; a <= 4; ++a) {
            // Set values differ per alarm and channel: alarm 2 of channel 3 gets 23.
            put(HR::alarm(a, HR::ALARM01_SV), QString::number(10 * a + k));
            put(HR::alarm(a, HR::ALARM01_HYS), QStringLiteral("0.5"));
            put(HR::alarm(a, HR::ALARM01_RATE), QStringLiteral("1.25"));
            put(HR::alarm(a, HR::ALARM01_TYPE), QString::number(a));
            put(HR::alarm(a, HR::ALARM01_CCH), QString::number(k));
            put(HR::alarm(a, HR::ALARM01_TUNIT), QStringList{"HOUR", "MIN.", "SEC."}[a % 3]);
            put(HR::alarm(a, HR::ALARM01_RCD), QStringList{"STOP", "START", "BYPASS"}[(a + k) % 3]);
            put(HR::alarm(a, HR::ALARM01_RYO), QString::number(a));
            put(HR::alarm(a, HR::ALARM01_RYT), QString::number(60 * a));
        }
    }
    // With n = 12 and m = 1 the texts are "M1=CH1*2+0.25*CH12" and "CH1+CH12-M1", so every formula
    // names two different channels.
    for (int m = 1; m <= n; ++m) {
        s.setMemFormula(m, QStringLiteral("M%1=CH%1*2+0.25*CH%2").arg(m).arg(n));
        s.setChFormula(m, QStringLiteral("CH%1+CH%2-M%1").arg(m).arg(n + 1 - m));
    }
}

// Runs the Python peer; key=value lines (cfg) or one line per frame (frames).
inline QStringList runPeer(const QString& command, const QStringList& paths)
{
    QProcess p;
    // VX_PARAM_PEER is a compile-time path to the peer script; the command word and the file paths
    // follow it as arguments.
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral(VX_PARAM_PEER), command} + paths);
    // A timeout or a non-zero exit yields one line holding the peer's stderr, so a caller that
    // compares line counts fails with the reason in view.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {QStringLiteral("peer failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    // Output is decoded as Latin-1 and empty lines are dropped, so a trailing newline adds no
    // line.
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Fields of the peer's cfg output, per file.
inline std::map<QString, std::map<QString, QString>> peerFields(const QStringList& lines)
{
    // A "--- name" line opens a section for that file; key=value lines before any such line fall
    // under the empty name.
    std::map<QString, std::map<QString, QString>> out;
    QString file;
    for (const auto& l : lines) {
        if (l.startsWith(QLatin1String("--- "))) {
            file = l.mid(4);
            continue;
        }
        const auto i = l.indexOf(QLatin1Char('='));
        // Split at the first '=', so a value may itself contain '='; lines without '=' or starting
        // with it are skipped, and a repeated key keeps its last value.
        if (i > 0)
            out[file][l.left(i)] = l.mid(i + 1);
    }
    return out;
}

} // namespace vx::monitor::params::test
