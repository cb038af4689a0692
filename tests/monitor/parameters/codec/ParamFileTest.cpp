// The parameter file: headers and sizes checked by hand and by the Python peer, open -> save
// byte-identical for every layout, and failed reads and writes that change nothing.
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamFile.h"

#include "ParamTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include <unistd.h>

using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;

namespace {

using test::Store;

QByteArray readAll(const QString& path)
{
    // An unopenable file gives an empty array, so a missing file reads the same as an empty one
    // and a size check against it sees 0.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT inside a void helper returns only from this helper, so the calling test goes on.
    // For a QFile, WriteOnly also truncates, so the file ends up holding exactly these bytes even
    // when it was longer before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A parameter file made by hand: zeros but for the header bytes 16-19.
QByteArray handMadeFile(int size, int model, int sub, int major, int minor)
{
    // Example: handMadeFile(4832, 1, 0, 1, 8) gives a header that reads as "01 00 01 08", which
    // the tests below expect to open as 6 channels at version 1.08.
    QByteArray b(size, '\0');
    b[16] = char(model);
    b[17] = char(sub);
    b[18] = char(major);
    b[19] = char(minor);
    return b;
}

// Everything the editor shows of a set: every cell's text and back colour, hidden rows and
// columns, row and column counts of the four grids, channel count and version.
QStringList gridsOf(const ParamSheet& s)
{
    // The first line carries the channel count and version, so a change to either shows up as a
    // difference at line zero.
    QStringList out{QStringLiteral("n=%1 v=%2").arg(s.gParamChCount).arg(s.gParamVersion)};
    // The grids are always dumped in the same order, so two dumps can be compared line by line.
    for (const vx::Grid* g : {&s.sprdP, &s.sprdP_CH, &s.sprdFormual_Mem, &s.sprdFormual_CH}) {
        out << QStringLiteral("grid %1x%2").arg(g->rowCount()).arg(g->columnCount());
        QString hiddenColumns;
        // The bound is inclusive, so indices 0 through columnCount are all dumped; 'h' marks a
        // hidden column and '-' a shown one.
        for (int c = 0; c <= g->columnCount(); ++c)
            hiddenColumns += g->isColumnHidden(c) ? QLatin1Char('h') : QLatin1Char('-');
        out << hiddenColumns;
        for (int r = 0; r <= g->rowCount(); ++r) {
            QString row = QString::number(r) + (g->isRowHidden(r) ? QLatin1String(" hidden:") : QLatin1String(":"));
            for (int c = 0; c <= g->columnCount(); ++c)
                row += QLatin1Char(' ') + g->text(r, c) + QLatin1Char('/') + QString::number(g->backColor(r, c), 16);
            out << row;
        }
    }
    return out;
}

// The first line where two dumps of gridsOf differ ("" when none).
QString firstDifference(const QStringList& a, const QStringList& b)
{
    // Only the common length is compared, and the first mismatch comes back as both lines joined
    // by " | ", so a failure message shows both sides.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return a[i] + QStringLiteral(" | ") + b[i];
    }
    // If every shared line matches, the only difference left can be in length.
    return a.size() == b.size() ? QString() : QStringLiteral("sizes differ");
}

// Open, Save (in place), Open, Save, Open of a file that opens: the set shown after
// every Open is the one first shown, and every Save writes the same bytes. False when the
// file does not open at all.
bool openSaveCycleHolds(const QString& path, ParamSheet& sheet, Store& st)
{
    // False means only that the first open failed. Every later problem is reported through EXPECT,
    // not through the return value.
    if (!readParamFile(path, sheet, st.data()).ok)
        return false;
    // This is the reference: every later open must show exactly this dump.
    const QStringList shown = gridsOf(sheet);
    QByteArray firstSave;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_TRUE(writeParamFile(path, sheet, st.data()).ok);
        const QByteArray saved = readAll(path);
        // The bytes of the first save are the reference, so round 1 checks that a save of a
        // reopened set writes them again unchanged.
        if (round == 0)
            firstSave = saved;
        EXPECT_TRUE(saved == firstSave);
        const FileResult r = readParamFile(path, sheet, st.data());
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        const QStringList again = gridsOf(sheet);
        EXPECT_EQ(firstDifference(shown, again).toStdString(), "");
        // Stops after the first mismatching round, so one fault is not reported twice.
        if (again != shown || saved != firstSave)
            break;
    }
    // Returns true even when expectations failed. Callers that need to know check HasFailure().
    return true;
}

} // namespace

TEST(ParamFile, HeadersSizesAndFieldsAsThePeerReadsThem)
{
    QTemporaryDir dir;
    struct Case { int n; double v; const char* header; int size; };
    // Each case gives the channel count, the version, the hex of header bytes 16-19 and the file
    // size. For example, 1.16 has 0x10 = 16 as its last byte and 1.50 has 0x32 = 50, so the minor
    // byte holds the hundredths.
    const Case cases[] = {
        {12, 2.00, "02 00 02 00", 5588},
        {6, 1.08, "01 00 01 08", 4832},
        {4, 1.16, "04 00 01 10", 5588},
        {2, 1.50, "00 00 01 32", 5588},
    };
    QStringList paths;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " ch v" << c.v);
        ParamSheet s;
        applyUploadLayout(s, c.n, c.v, QString()); // 69 rows whatever the version
        // One channel field, four common fields and one formula of each kind are set, so the peer
        // can find each of them at its place in the file.
        s.setChannel(HR::CH_NAME, 1, QStringLiteral("ABC"));
        s.setChannel(HR::COLOR, 1, QStringLiteral("3"));
        s.setChannel(HR::USER_RANGE_MAX, 1, QStringLiteral("1372.5"));
        s.setChannel(HR::MATH_A_CH, 1, QStringLiteral("23.5"));
        s.setCommon(CR::DI01_RYT, QStringLiteral("86400"));
        s.setCommon(CR::DI01_RCD, QStringLiteral("BYPASS"));
        s.setCommon(CR::RECORD_ONOFF, QStringLiteral("START"));
        s.setCommon(CR::FILE_PREFIX, QStringLiteral("LOG01"));
        s.setChFormula(1, QStringLiteral("AB+C"));
        s.setMemFormula(1, QStringLiteral("CH1*2"));
        Store st;
        // Each set is written to its own file, and all paths are kept so the peer can read them in
        // a single run.
        const QString path = dir.filePath(QStringLiteral("set%1.CFG").arg(c.n));
        paths << path;
        ASSERT_TRUE(writeParamFile(path, s, st.data()).ok);
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(bytes.size(), c.size);
        // Header bytes 16-19 are rendered as spaced uppercase-free hex so they compare directly
        // with the case's header string.
        EXPECT_EQ(bytes.mid(16, 4).toHex(' '), QByteArray(c.header));

        // Read back: channel count and version from the header.
        ParamSheet back;
        Store st2;
        ASSERT_TRUE(readParamFile(path, back, st2.data()).ok);
        EXPECT_EQ(back.gParamChCount, c.n);
        EXPECT_DOUBLE_EQ(back.gParamVersion, c.v);
        EXPECT_EQ(back.channel(HR::CH_NAME, 1), "ABC");
        EXPECT_EQ(back.common(CR::FILE_PREFIX), "LOG01");
        // Channel formulas come back only from 1.16. Below that the file has no formula records,
        // so the read gives an empty formula.
        EXPECT_EQ(back.chFormula(1), c.v >= 1.16 ? QStringLiteral("AB+C") : QString());
    }

    // peerFields maps each path to that file's field names and values as the independent reader
    // decoded them.
    auto all = test::peerFields(test::runPeer(QStringLiteral("cfg"), paths));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(paths[qsizetype(i)].toStdString());
        auto& peer = all[paths[qsizetype(i)]];
        EXPECT_EQ(peer["size"], QString::number(c.size));
        // The peer prints lowercase hex, so the expected header is lowered before the comparison.
        EXPECT_EQ(peer["header"], QString::fromLatin1(c.header).toLower());
        EXPECT_EQ(peer["ch1_name"], "ABC");
        // The peer sees raw codes, not the editor's words: colour "3" as this word, "START" as 0
        // and "BYPASS" as 127.
        EXPECT_EQ(peer["ch1_color_word"], "0xF800");
        EXPECT_EQ(peer["ch1_user_max"], "1372.5");
        EXPECT_EQ(peer["record_onoff"], "0");
        EXPECT_EQ(peer["di1_ryt"], "86400");
        EXPECT_EQ(peer["di1_rcd"], "127");
        EXPECT_EQ(peer["prefix"], "LOG01");
        // The junction value kept in MATH_A_CH is checked only from 1.5 on, and the formula
        // records only from 1.16 on.
        if (c.v >= 1.5) {
            EXPECT_EQ(peer["ch1_rjc"], "23.5");
        }
        if (c.v >= 1.16) {
            EXPECT_EQ(peer["formula1"], "AB+C");
            EXPECT_EQ(peer["mem1"], "CH1*2");
        }
    }
}

TEST(ParamFile, OpenThenSaveIsByteIdenticalForEveryLayout)
{
    QTemporaryDir dir;
    for (int n : {2, 4, 6, 12}) {
        // Every channel count is tried with every version on both sides of the 1.16 size change.
        for (double v : {1.05, 1.12, 1.16, 1.5, 2.0, 2.11}) {
            SCOPED_TRACE(testing::Message() << n << " ch v" << v);
            ParamSheet a;
            test::fillSheet(a, n, v);
            Store st;
            // Reserved regions with bytes of an earlier file survive.
            for (std::size_t i = 0; i < 276; ++i)
                st.image[i] = std::uint8_t(i * 13 + 1);
            // The header store begins at file byte 0, so the 'V' placed here must show up as the
            // first byte of both files.
            st.header[0] = 'V';
            st.header[511] = 0x5A;
            const QString first = dir.filePath(QStringLiteral("a.CFG"));
            const QString second = dir.filePath(QStringLiteral("b.CFG"));
            // Both files are removed before writing, because a save over a longer file keeps its
            // tail. A 5588-byte file left from a 1.16 round would otherwise defeat the 4832 size
            // check.
            QFile::remove(first);
            QFile::remove(second);
            ASSERT_TRUE(writeParamFile(first, a, st.data()).ok);

            ParamSheet b;
            // The reading sheet gets the same common row count as the written one before it reads.
            b.sprdP.setRowCount(a.sprdP.rowCount());
            // A fresh store means the second file's reserved bytes can come only from what the
            // read loaded from the first file.
            Store st2;
            ASSERT_TRUE(readParamFile(first, b, st2.data()).ok);
            ASSERT_TRUE(writeParamFile(second, b, st2.data()).ok);
            const QByteArray x = readAll(first), y = readAll(second);
            // The size depends only on the version: 5588 bytes from 1.16 on, 4832 bytes below.
            EXPECT_EQ(x.size(), v >= 1.16 ? 5588 : 4832);
            EXPECT_TRUE(x == y);
            EXPECT_EQ(y.at(0), 'V');
        }
    }
}

TEST(ParamFile, SavingOverALongerFileKeepsItsTail)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.CFG"));
    // A 5588-byte file filled with 0x11 stands in for an older, longer save.
    writeBytes(path, QByteArray(5588, '\x11'));
    ParamSheet s;
    applyUploadLayout(s, 6, 1.08, QStringLiteral("1.08"));
    Store st;
    ASSERT_TRUE(writeParamFile(path, s, st.data()).ok);
    const QByteArray b = readAll(path);
    ASSERT_EQ(b.size(), 5588);
    // The 1.08 write fills only the first 4832 bytes, so byte 4832 still holds 0x11 and the size
    // stays 5588.
    EXPECT_EQ(b.at(4832), '\x11');
    EXPECT_EQ(b.mid(16, 4).toHex(' '), "01 00 01 08");
    ParamSheet back;
    Store st2;
    // The formula record is pre-filled so the test can tell whether the read touched it.
    st2.formulas[0].fill(0x22);
    ASSERT_TRUE(readParamFile(path, back, st2.data()).ok);
    EXPECT_DOUBLE_EQ(back.gParamVersion, 1.08);
    EXPECT_EQ(st2.formulas[0][0], 0x22); // no formula records below 1.16
}

TEST(ParamFile, AFailedReadChangesNothingAndReports)
{
    QTemporaryDir dir;
    // A good 1.16 file cut short, a version-1.08 file one byte short, a foreign text file.
    ParamSheet good;
    test::fillSheet(good, 12, 1.16);
    Store st;
    const QString full = dir.filePath(QStringLiteral("full.CFG"));
    ASSERT_TRUE(writeParamFile(full, good, st.data()).ok);
    const QByteArray bytes = readAll(full);
    // 5000 bytes is less than the 5588 that a 1.16 file needs.
    writeBytes(dir.filePath(QStringLiteral("cut.CFG")), bytes.left(5000));
    // 4831 bytes is one byte under 4832. Restamping the header as 1.08 makes 4832 the required
    // size, so this file is exactly one byte short.
    QByteArray old = bytes.left(4831);
    old[18] = 1;
    old[19] = 8;
    writeBytes(dir.filePath(QStringLiteral("old.CFG")), old);
    // A text file of another kind, expected to fail as too short.
    writeBytes(dir.filePath(QStringLiteral("Comm.CFG")), "/dev/ttyS0\n38400\nN\n8\n1\nModbus RTU\nOFF\n");

    struct Case { const char* file; const char* message; };
    // Every message is "[number]description". A file that is too short gives 62, and a missing
    // file or a missing folder gives 53.
    const Case cases[] = {
        {"cut.CFG", "[62]Input past end of file"},
        {"old.CFG", "[62]Input past end of file"},
        {"Comm.CFG", "[62]Input past end of file"},
        {"missing.CFG", "[53]File not found"},
        {"nodir/x.CFG", "[53]File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ParamSheet s;
        // Each case starts from a filled 4-channel 2.0 sheet and from stores filled with 1, 2 and
        // 3, so any partial write by the failed read would show.
        test::fillSheet(s, 4, 2.0);
        Store mine;
        mine.header.fill(1);
        mine.image.fill(2);
        for (auto& r : mine.formulas)
            r.fill(3);
        const Store before = mine;
        const FileResult r = readParamFile(dir.filePath(QString::fromLatin1(c.file)), s, mine.data());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_EQ(mine.header, before.header);
        EXPECT_EQ(mine.image, before.image);
        EXPECT_EQ(mine.formulas, before.formulas);
        // The sheet must still show the set fillSheet made: same count, version, a channel name
        // and the CH grid width.
        EXPECT_EQ(s.gParamChCount, 4);
        EXPECT_DOUBLE_EQ(s.gParamVersion, 2.0);
        EXPECT_EQ(s.channel(HR::CH_NAME, 1), "TEMP 1");
        EXPECT_EQ(s.sprdP_CH.columnCount(), 6);
    }
}

TEST(ParamFile, AFailedWriteReportsNumberAndDescription)
{
    QTemporaryDir dir;
    ParamSheet s;
    // A default sheet and store are enough here, because the write fails before its content
    // matters.
    Store st;
    struct Case { QString path; const char* message; };
    std::vector<Case> cases = {
        {dir.path(), "[75]Path/File access error"},
        {dir.filePath(QStringLiteral("no/such/dir/x.CFG")), "[53]File not found"},
    };
    const QString ro = dir.filePath(QStringLiteral("ro.CFG"));
    writeBytes(ro, QByteArray(10, 'x'));
    // With only read permission the write must be refused with 70.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::geteuid() != 0) // the superuser writes read-only files anyway
        cases.push_back({ro, "[70]Permission denied"});
    for (const auto& c : cases) {
        const FileResult r = writeParamFile(c.path, s, st.data());
        EXPECT_FALSE(r.ok) << c.path.toStdString();
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        // Every write error message, like the read errors, starts with a bracketed number.
        EXPECT_TRUE(r.message.startsWith(QLatin1Char('[')));
    }
}

TEST(ParamFile, AHeaderThatCannotBeAParameterSetIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    ParamSheet good;
    test::fillSheet(good, 12, 2.0);
    Store made;
    const QString full = dir.filePath(QStringLiteral("full.CFG"));
    ASSERT_TRUE(writeParamFile(full, good, made.data()).ok);
    const QByteArray bytes = readAll(full);

    // The fixed seed makes the noise file the same on every run.
    std::mt19937 rng(5588);
    QByteArray noise(5588, '\0');
    for (auto& b : noise)
        b = char(rng());
    // The noise's header is none that a parameter file can have.
    ASSERT_TRUE(noise[16] == 3 || quint8(noise[16]) > 4 || noise[17] != 0 || quint8(noise[19]) > 99);

    struct Case { const char* name; int byte; int value; };
    // A byte of -1 means the whole noise file is used. Otherwise one header byte of a good
    // 12-channel file is overwritten with the given value.
    const Case cases[] = {
        {"noise", -1, 0},
        {"model3", 16, 3}, {"model5", 16, 5}, {"model255", 16, 255},
        {"sub1", 17, 1}, {"sub255", 17, 255},
        {"minor100", 19, 100}, {"minor157", 19, 157}, {"minor255", 19, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = c.byte < 0 ? noise : bytes;
        if (c.byte >= 0)
            file[c.byte] = char(c.value);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".CFG"));
        writeBytes(path, file);
        ParamSheet s;
        test::fillSheet(s, 4, 2.0);
        const QStringList before = gridsOf(s);
        Store mine;
        mine.header.fill(1);
        mine.image.fill(2);
        for (auto& r : mine.formulas)
            r.fill(3);
        const Store kept = mine;
        const FileResult r = readParamFile(path, s, mine.data());
        EXPECT_FALSE(r.ok);
        // Each bad header is refused with 321, not reported as a short file, and the stores and
        // the grids stay exactly as they were.
        EXPECT_EQ(r.message.toStdString(), "[321]Not a parameter file");
        EXPECT_TRUE(mine.header == kept.header);
        EXPECT_TRUE(mine.image == kept.image);
        EXPECT_TRUE(mine.formulas == kept.formulas);
        EXPECT_EQ(firstDifference(gridsOf(s), before).toStdString(), "");
    }

    // Files of every model the codec knows open, up to hundredths 99, and a file longer than
    // its version needs too; a short one is still refused as short.
    struct Good { QByteArray file; int channels; double version; };
    // The model byte selects the channel count (0 gives 2, 1 gives 6, 2 gives 12, 4 gives 4), and
    // the version is major plus minor/100, so 1 and 99 give 1.99. Version 0.0 opens from 4900
    // bytes, and a 6000-byte file opens too.
    const Good goods[] = {
        {handMadeFile(5588, 0, 0, 1, 99), 2, 1.99},
        {handMadeFile(4832, 1, 0, 1, 8), 6, 1.08},
        {handMadeFile(5588, 2, 0, 2, 0), 12, 2.0},
        {handMadeFile(5588, 4, 0, 1, 16), 4, 1.16},
        {handMadeFile(6000, 2, 0, 2, 11), 12, 2.11},
        {handMadeFile(4900, 1, 0, 0, 0), 6, 0.0},
    };
    for (const auto& g : goods) {
        SCOPED_TRACE(g.file.mid(16, 4).toHex(' ').toStdString());
        const QString path = dir.filePath(QStringLiteral("good.CFG"));
        writeBytes(path, g.file);
        ParamSheet s;
        Store st;
        const FileResult r = readParamFile(path, s, st.data());
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(s.gParamChCount, g.channels);
        EXPECT_DOUBLE_EQ(s.gParamVersion, g.version);
    }
    const QString shortPath = dir.filePath(QStringLiteral("short.CFG"));
    // With a valid 1.08 header, 4831 bytes is refused as too short rather than as a foreign file.
    writeBytes(shortPath, handMadeFile(4831, 1, 0, 1, 8));
    ParamSheet s;
    Store st;
    EXPECT_EQ(readParamFile(shortPath, s, st.data()).message, "[62]Input past end of file");
}

TEST(ParamFile, RjcSourcesWithoutAWordAndRealsThatAreNoNumberKeepTheirBytes)
{
    // A 12-channel set of version 1.50 made by hand: one junction source per channel.
    const int sources[12] = {57, 14, -1, 100, 999, 32767, -32768, 255, 0, 1, 13, 7};
    // Source codes that have a word show as that word (0, 1, 13 and 7 here). Every other code,
    // including negative ones, shows as its decimal number.
    const char* shown[12] = {"57", "14", "-1", "100", "999", "32767", "-32768", "255",
                             "IN.SENSOR", "DIRECT INPUT", "CH12", "CH06"};
    QByteArray file = handMadeFile(5588, 2, 0, 1, 50);
    for (int k = 0; k < 12; ++k) {
        // The offset skips the 512-byte header and a 720-byte block, then steps 300 bytes per
        // channel record. The source word sits at +58 within each record.
        const int off = 512 + 720 + 300 * k + 58;
        // The word is stored low byte first. For example, -1 becomes FF FF and 32767 becomes FF
        // 7F.
        file[off] = char(sources[k] & 0xFF);
        file[off + 1] = char((sources[k] >> 8) & 0xFF);
    }
    // Reals that are no number: a NaN with a payload as channel 1's user maximum, +infinity
    // as channel 2's, a NaN as channel 3's junction value (high half at +60, low at +64).
    struct Raw { int off; QByteArray bytes; };
    const Raw reals[] = {
        {512 + 720 + 16, QByteArray::fromHex("0100c07f")},
        {512 + 720 + 300 + 16, QByteArray::fromHex("0000807f")},
        {512 + 720 + 600 + 60, QByteArray::fromHex("c07f")},
        {512 + 720 + 600 + 64, QByteArray::fromHex("0500")},
    };
    // Replace overwrites the bytes in place, so the file length stays 5588.
    for (const auto& r : reals)
        file.replace(r.off, r.bytes.size(), r.bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rjc.CFG"));
    writeBytes(path, file);
    ParamSheet s;
    Store st;
    ASSERT_TRUE(readParamFile(path, s, st.data()).ok);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(s.channel(HR::MATH_FTYPE, k), QString::fromLatin1(shown[k - 1])) << k;
    // Non-numbers are shown as "NaN" and "Inf" rather than rejected.
    EXPECT_EQ(s.channel(HR::USER_RANGE_MAX, 1).toStdString(), "NaN");
    EXPECT_EQ(s.channel(HR::USER_RANGE_MAX, 2).toStdString(), "Inf");
    EXPECT_EQ(s.channel(HR::MATH_A_CH, 3).toStdString(), "NaN");
    // After the open-save cycles, the saved raw bytes must equal the originals, so the NaN payload
    // and the split junction value survive the trip through the editor.
    EXPECT_TRUE(openSaveCycleHolds(path, s, st));
    const QByteArray saved = readAll(path);
    for (const auto& r : reals)
        EXPECT_EQ(saved.mid(r.off, r.bytes.size()).toHex().toStdString(), r.bytes.toHex().toStdString());
    for (int k = 0; k < 12; ++k) {
        const int off = 512 + 720 + 300 * k + 58;
        // The two bytes are put back together as a signed 16-bit value. For example, 00 80 gives
        // -32768.
        EXPECT_EQ(qint16(quint8(saved[off]) | quint8(saved[off + 1]) << 8), sources[k]) << k + 1;
    }
    // The peer reads the raw source words, independent of the editor's wording.
    auto peer = test::peerFields(test::runPeer(QStringLiteral("cfg"), {path}))[path];
    EXPECT_EQ(peer["ch1_rjc_source"], "57");
    EXPECT_EQ(peer["ch2_rjc_source"], "14");
}

TEST(ParamFile, AnUploadOfFirmwareWithThreeDigitHundredthsSavesAFileThatOpens)
{
    // Firmware x.155 - x.159 reads as 1.155 - 1.159: below 1.16, yet 1.16 in hundredths.
    QTemporaryDir dir;
    QStringList paths;
    std::vector<bool> stamped116;
    for (const char* fw : {"1.155", "1.156", "1.157", "1.158", "1.159"}) {
        for (const char* model : {"10", "20"}) {
            SCOPED_TRACE(testing::Message() << fw << " model " << model);
            vx::monitor::MainGrids raw;
            raw.sprdP_Common.setText(CR::SCREEN_DISPLAY_MODE, 1, QStringLiteral("6")); // BAR GRAPH below 1.16
            raw.sprdP_Common.setText(CR::RECORD_ONOFF, 1, QStringLiteral("1"));
            for (int k = 1; k <= 12; ++k) {
                raw.sprdP_CH.setText(HR::CH_NAME, k, QStringLiteral("TEMP%1").arg(k));
                raw.sprdP_CH.setText(HR::MATH_FTYPE, k, QString::number(k % 3));
                raw.sprdFormual_CH.setText(k, 1, QStringLiteral("CH%1+1").arg(k));
                raw.sprdFormual_Mem.setText(k, 1, QStringLiteral("CH%1*2").arg(k));
            }
            ParamSheet s;
            // The four raw grids are passed in along with the recorder's model and firmware
            // strings.
            convertUpload(s, {raw.sprdP_Common, raw.sprdP_CH, raw.sprdFormual_Mem, raw.sprdFormual_CH},
                          {QString::fromLatin1(model), QString::fromLatin1(fw)});
            ASSERT_EQ(s.common(CR::SCREEN_DISPLAY_MODE), "BAR GRAPH");
            Store st;
            const QString path = dir.filePath(QStringLiteral("up%1-%2.CFG").arg(QLatin1String(fw), QLatin1String(model)));
            ASSERT_TRUE(writeParamFile(path, s, st.data()).ok);
            const QByteArray saved = readAll(path);
            ASSERT_GE(saved.size(), 20);
            // Whether the header claims 1.16 or later, read from the major and minor bytes. For
            // example, 01 10 means 1.16.
            const bool from116 = saved[18] > 1 || (saved[18] == 1 && saved[19] >= 16);
            // Only firmware 1.157 is pinned to a 1.16 header, with model byte 1 for "10" and 2 for
            // "20". For the other firmwares the test checks only that the size matches the header.
            if (QByteArray(fw) == "1.157") {
                EXPECT_EQ(saved.mid(16, 4).toHex(' '), model == QByteArray("10") ? "01 00 01 10" : "02 00 01 10");
            }
            EXPECT_EQ(saved.size(), from116 ? 5588 : 4832);
            paths << path;
            stamped116.push_back(from116);

            ParamSheet back;
            Store st2;
            const FileResult r = readParamFile(path, back, st2.data());
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            EXPECT_EQ(back.common(CR::SCREEN_DISPLAY_MODE), "BAR GRAPH");
            EXPECT_EQ(back.common(CR::RECORD_ONOFF), "ON");
            EXPECT_EQ(back.channel(HR::CH_NAME, 2), "TEMP2");
            EXPECT_EQ(back.gParamChCount, s.gParamChCount);
            // The cycle runs on a copy, so the first-saved file stays as it is for the peer.
            const QString again = path + QStringLiteral(".again");
            ASSERT_TRUE(QFile::copy(path, again));
            EXPECT_TRUE(openSaveCycleHolds(again, back, st2));
        }
    }
    // As an independent reader sees the files saved first: the display code of the header's
    // version (7 from 1.16, 6 below). No formula anywhere: a recorder below 1.16 sends none, so
    // what the raw formula grids hold is not its own (an earlier recorder's).
    auto all = test::peerFields(test::runPeer(QStringLiteral("cfg"), paths));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        auto& peer = all[paths[i]];
        const bool from116 = stamped116[std::size_t(i)];
        EXPECT_EQ(peer["display_mode"].toStdString(), from116 ? "7" : "6");
        EXPECT_EQ(peer["ch1_name"].toStdString(), "TEMP1");
        // Checks that all six formula and memory records read empty.
        for (int rec = 1; rec <= 6; ++rec) {
            EXPECT_EQ(peer[QStringLiteral("formula%1").arg(rec)].toStdString(), "") << rec;
            EXPECT_EQ(peer[QStringLiteral("mem%1").arg(rec)].toStdString(), "") << rec;
        }
    }
}

TEST(ParamFile, WhateverOpensSavesToAFileThatOpensAgainWithTheSameGrids)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.CFG"));
    // Every kind of set the codec knows, as the program writes it.
    std::vector<QByteArray> bases;
    for (int n : {2, 4, 6, 12}) {
        for (double v : {1.05, 1.08, 1.12, 1.16, 1.5, 2.0, 2.11}) {
            ParamSheet a;
            test::fillSheet(a, n, v);
            Store st;
            // Removed first, because a save over a longer file keeps its tail.
            QFile::remove(path);
            EXPECT_TRUE(writeParamFile(path, a, st.data()).ok);
            bases.push_back(readAll(path));
        }
    }
    // One sheet and one store for the whole run, as the editor keeps them; also a sheet of 68
    // common rows, as the editor lays out for a recorder below 1.1 (no file prefix row).
    ParamSheet sheet;
    Store st;
    ParamSheet sheet68;
    sheet68.sprdP.setRowCount(CR::CountBelow11);
    Store st68;
    for (const auto& b : bases) {
        SCOPED_TRACE(b.mid(16, 4).toHex(' ').toStdString());
        // The base is rewritten before each cycle because the cycle saves in place.
        writeBytes(path, b);
        EXPECT_TRUE(openSaveCycleHolds(path, sheet, st));
        writeBytes(path, b);
        EXPECT_TRUE(openSaveCycleHolds(path, sheet68, st68));
    }

    // Mutated files: any byte of the image and the formulas, any header the reader takes,
    // extreme words, longer files.
    std::mt19937 rng(28);
    const int models[] = {0, 1, 2, 4};
    int opened = 0;
    for (int i = 0; i < 120; ++i) {
        QByteArray b = bases[rng() % bases.size()];
        const int mutations = 1 + int(rng() % 24);
        for (int m = 0; m < mutations; ++m) {
            // Five kinds of mutation: change the model byte to a valid model; restamp the version
            // with major 0-3 and minor 0-99; append up to 299 copies of one byte; set one byte to
            // 0xFF or 0x80; set one byte to a random value.
            switch (rng() % 5) {
            case 0:
                b[16] = char(models[rng() % 4]);
                break;
            case 1:
                b[18] = char(rng() % 4);
                b[19] = char(rng() % 100);
                break;
            case 2:
                b.append(QByteArray(int(rng() % 300), char(rng())));
                break;
            case 3:
                // The index starts at 20, so bytes 0-19 change only through the header cases
                // above.
                b[20 + int(rng() % quint32(b.size() - 20))] = char((rng() & 1) ? 0xFF : 0x80);
                break;
            default:
                b[20 + int(rng() % quint32(b.size() - 20))] = char(rng());
                break;
            }
        }
        SCOPED_TRACE(testing::Message() << "mutated file " << i);
        writeBytes(path, b);
        // Not every mutated file opens. For example, a 4832-byte base restamped to 1.16 is too
        // short, so only the files that open are counted.
        if (openSaveCycleHolds(path, sheet, st))
            ++opened;
        // Stops at the first failing file so the output shows a single trace.
        if (HasFailure())
            break;
    }
    // More than 70 of the 120 mutated files must open.
    EXPECT_GT(opened, 70);
}
