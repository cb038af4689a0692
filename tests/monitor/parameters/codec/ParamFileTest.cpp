// The parameter file: headers and sizes checked by hand and by the Python peer, open -> save
// byte-identical for every layout, and failed reads and writes that change nothing.
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamFile.h"

#include "ParamTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace vx::monitor::params;
namespace CR = CommonRow;
namespace HR = ChannelRow;

namespace {

using test::Store;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ParamFile, HeadersSizesAndFieldsAsThePeerReadsThem)
{
    QTemporaryDir dir;
    struct Case { int n; double v; const char* header; int size; };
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
        const QString path = dir.filePath(QStringLiteral("set%1.CFG").arg(c.n));
        paths << path;
        ASSERT_TRUE(writeParamFile(path, s, st.data()).ok);
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes.mid(16, 4).toHex(' '), QByteArray(c.header));

        // Read back: channel count and version from the header.
        ParamSheet back;
        Store st2;
        ASSERT_TRUE(readParamFile(path, back, st2.data()).ok);
        EXPECT_EQ(back.gParamChCount, c.n);
        EXPECT_DOUBLE_EQ(back.gParamVersion, c.v);
        EXPECT_EQ(back.channel(HR::CH_NAME, 1), "ABC");
        EXPECT_EQ(back.common(CR::FILE_PREFIX), "LOG01");
        EXPECT_EQ(back.chFormula(1), c.v >= 1.16 ? QStringLiteral("AB+C") : QString());
    }

    auto all = test::peerFields(test::runPeer(QStringLiteral("cfg"), paths));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(paths[qsizetype(i)].toStdString());
        auto& peer = all[paths[qsizetype(i)]];
        EXPECT_EQ(peer["size"], QString::number(c.size));
        EXPECT_EQ(peer["header"], QString::fromLatin1(c.header).toLower());
        EXPECT_EQ(peer["ch1_name"], "ABC");
        EXPECT_EQ(peer["ch1_color_word"], "0xF800");
        EXPECT_EQ(peer["ch1_user_max"], "1372.5");
        EXPECT_EQ(peer["record_onoff"], "0");
        EXPECT_EQ(peer["di1_ryt"], "86400");
        EXPECT_EQ(peer["di1_rcd"], "127");
        EXPECT_EQ(peer["prefix"], "LOG01");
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
        for (double v : {1.05, 1.12, 1.16, 1.5, 2.0, 2.11}) {
            SCOPED_TRACE(testing::Message() << n << " ch v" << v);
            ParamSheet a;
            test::fillSheet(a, n, v);
            Store st;
            // Reserved regions with bytes of an earlier file survive.
            for (std::size_t i = 0; i < 276; ++i)
                st.image[i] = std::uint8_t(i * 13 + 1);
            st.header[0] = 'V';
            st.header[511] = 0x5A;
            const QString first = dir.filePath(QStringLiteral("a.CFG"));
            const QString second = dir.filePath(QStringLiteral("b.CFG"));
            QFile::remove(first);
            QFile::remove(second);
            ASSERT_TRUE(writeParamFile(first, a, st.data()).ok);

            ParamSheet b;
            b.sprdP.setRowCount(a.sprdP.rowCount());
            Store st2;
            ASSERT_TRUE(readParamFile(first, b, st2.data()).ok);
            ASSERT_TRUE(writeParamFile(second, b, st2.data()).ok);
            const QByteArray x = readAll(first), y = readAll(second);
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
    writeBytes(path, QByteArray(5588, '\x11'));
    ParamSheet s;
    applyUploadLayout(s, 6, 1.08, QStringLiteral("1.08"));
    Store st;
    ASSERT_TRUE(writeParamFile(path, s, st.data()).ok);
    const QByteArray b = readAll(path);
    ASSERT_EQ(b.size(), 5588);
    EXPECT_EQ(b.at(4832), '\x11');
    EXPECT_EQ(b.mid(16, 4).toHex(' '), "01 00 01 08");
    ParamSheet back;
    Store st2;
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
    writeBytes(dir.filePath(QStringLiteral("cut.CFG")), bytes.left(5000));
    QByteArray old = bytes.left(4831);
    old[18] = 1;
    old[19] = 8;
    writeBytes(dir.filePath(QStringLiteral("old.CFG")), old);
    writeBytes(dir.filePath(QStringLiteral("Comm.CFG")), "/dev/ttyS0\n38400\nN\n8\n1\nModbus RTU\nOFF\n");

    struct Case { const char* file; const char* message; };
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
    Store st;
    struct Case { QString path; const char* message; };
    std::vector<Case> cases = {
        {dir.path(), "[75]Path/File access error"},
        {dir.filePath(QStringLiteral("no/such/dir/x.CFG")), "[53]File not found"},
    };
    const QString ro = dir.filePath(QStringLiteral("ro.CFG"));
    writeBytes(ro, QByteArray(10, 'x'));
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::geteuid() != 0) // the superuser writes read-only files anyway
        cases.push_back({ro, "[70]Permission denied"});
    for (const auto& c : cases) {
        const FileResult r = writeParamFile(c.path, s, st.data());
        EXPECT_FALSE(r.ok) << c.path.toStdString();
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_TRUE(r.message.startsWith(QLatin1Char('[')));
    }
}
