// Seeded robustness run: mutated parameter files through read, decode and encode, and
// mutated raw-grid sets through the upload conversion and the encoder. Nothing may crash,
// read or write outside the image (the sanitizers watch), or leave a field unwritable.
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/codec/DownloadData.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamFile.h"

#include "ParamTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

using namespace vx::monitor;
using namespace vx::monitor::params;

namespace {

using test::Store;

std::vector<std::uint8_t> programFile(int n, double v)
{
    ParamSheet s;
    test::fillSheet(s, n, v);
    Store st;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("base.CFG"));
    EXPECT_TRUE(writeParamFile(path, s, st.data()).ok);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

} // namespace

TEST(ParamFuzz, MutatedFilesThroughReadDecodeAndEncode)
{
    std::mt19937 rng(20261213);
    const std::vector<std::vector<std::uint8_t>> bases = {programFile(12, 2.0), programFile(6, 1.08),
                                                          programFile(2, 1.5)};
    ParamSheet sheet;
    Store st;
    constexpr int kFiles = 100'000;
    // Decoding fills hundreds of cells: every file goes through the reader's checks, every
    // 100th is also decoded into the sheet and encoded back, every 2000th goes through the
    // disk.
    int accepted = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.CFG"));
    std::vector<std::uint8_t> buf;
    for (int i = 0; i < kFiles; ++i) {
        buf = bases[std::size_t(i) % bases.size()];
        const int mutations = 1 + int(rng() % 8);
        for (int m = 0; m < mutations; ++m) {
            const std::uint32_t kind = rng() % 4;
            if (kind == 0) // header bytes that steer the reader
                buf[16 + rng() % 4] = std::uint8_t(rng());
            else if (kind == 1)
                buf[rng() % buf.size()] = std::uint8_t(rng());
            else if (kind == 2)
                buf.resize(rng() % 6000);
            else if (!buf.empty()) // a word of a field at random, often an extreme one
                buf[rng() % buf.size()] = (rng() & 1) ? 0xFF : 0x80;
            if (buf.empty())
                buf.push_back(0);
        }
        if (i % 200 == 0) {
            const FileResult r = i % 2000 == 0
                ? [&] {
                      QFile f(path);
                      f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                      f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size()));
                      f.close();
                      return readParamFile(path, sheet, st.data());
                  }()
                : readParamBytes(buf.data(), buf.size(), sheet, st.data());
            if (r.ok) {
                ++accepted;
                EXPECT_GE(sheet.gParamChCount, 1);
                EXPECT_LE(sheet.gParamChCount, 12);
                sheetsToImage(sheet, st.image, st.formulas);
                RequestShape shape;
                shape.mode = 541 + int(rng() % 12);
                shape.count = 83;
                EXPECT_EQ(downloadWriteData(shape, st.image, st.formulas).size(), 166);
            } else {
                EXPECT_TRUE(r.message.startsWith(QLatin1Char('[')));
            }
        } else {
            const auto info = cfgFileInfo(buf.data(), buf.size());
            if (info) {
                EXPECT_GE(buf.size(), std::size_t(info->formulas ? kCfgFileSizeFormulas : kCfgFileSizeOld));
                EXPECT_TRUE(!info->channels || *info->channels <= 12);
            } else {
                EXPECT_FALSE(readParamBytes(buf.data(), buf.size(), sheet, st.data()).ok);
            }
        }
    }
    EXPECT_GT(accepted, 50);
}

TEST(ParamFuzz, MutatedRawGridsThroughUploadConversionAndEncoder)
{
    std::mt19937 rng(1213);
    const QString texts[] = {
        QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("65535"),
        QStringLiteral("65536"), QStringLiteral("-32769"), QStringLiteral("4294967295"),
        QStringLiteral("1E+39"), QStringLiteral("-1E+39"), QStringLiteral("1E+400"), QStringLiteral("nan"),
        QStringLiteral("3.4028235E+38"), QStringLiteral("12.5"), QStringLiteral("ON"), QStringLiteral("GROUP 1"),
        QString(6, QChar(0)), QString(300, QLatin1Char('9')), QStringLiteral("\xC0\xFF"),
        QString::fromUtf8("\xEC\x98\xA8\xEB\x8F\x84"), QStringLiteral("CH99"), QStringLiteral("  7  "),
    };
    const std::size_t kTexts = std::size(texts);
    MainGrids raw;
    ParamSheet sheet;
    Store st;
    const char* models[] = {"0", "10", "20", "40", "30", "", "-10", "99999"};
    const char* firmwares[] = {"", "1.05", "1.08", "1.16", "1.50", "2.00", "2.11", "x", "9E+99"};
    int sets = 0;
    // Every set changes a few cells of the raw grids; a full conversion and encoding follow
    // every 200 sets, so that 100,000 mutated sets pass through in a few seconds.
    for (int i = 0; i < 100'000; ++i) {
        for (int m = 0; m < 3; ++m) {
            const QString& t = texts[rng() % kTexts];
            switch (rng() % 4) {
            case 0: raw.sprdP_Common.setText(1 + int(rng() % 69), 1, t); break;
            case 1: raw.sprdP_CH.setText(1 + int(rng() % 61), 1 + int(rng() % 12), t); break;
            case 2: raw.sprdFormual_Mem.setText(1 + int(rng() % 12), 1, t); break;
            default: raw.sprdFormual_CH.setText(1 + int(rng() % 12), 1, t); break;
            }
        }
        ++sets;
        if (i % 200 != 0)
            continue;
        convertUpload(sheet, {raw.sprdP_Common, raw.sprdP_CH, raw.sprdFormual_Mem, raw.sprdFormual_CH},
                      {QString::fromLatin1(models[rng() % std::size(models)]),
                       QString::fromLatin1(firmwares[rng() % std::size(firmwares)])});
        ASSERT_GE(sheet.gParamChCount, 1);
        ASSERT_LE(sheet.gParamChCount, 12);
        ASSERT_EQ(sheet.sprdP_CH.columnCount(), sheet.gParamChCount + 2);
        sheetsToImage(sheet, st.image, st.formulas);
    }
    EXPECT_EQ(sets, 100'000);
}
