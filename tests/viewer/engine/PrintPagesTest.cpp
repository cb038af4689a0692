// Page arithmetic of a printed graph, the Graph Save name and the .bmp bytes.
#include "viewer/engine/BmpFile.h"
#include "viewer/engine/PrintPages.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <vector>

namespace vx::viewer {
namespace {

constexpr double kSec = 1.0 / 86400.0;

TEST(PrintPaging, CountsCurrentPageAndFraction) {
    struct Case {
        double dataStart, dataEnd, dispStart, dispEnd; // seconds
        int count, current;
        double fractionSec;
    };
    const Case cases[] = {
        {0, 100, 30, 50, 6, 3, 10},     // short first page, one short last page
        {0, 100, 40, 60, 5, 3, 0},      // window a whole number of spans from the start
        {0, 100, 0, 100, 1, 1, 0},      // zoom level 0: the whole range
        {0, 100, 0, 20, 5, 1, 0},       // pages line up exactly
        {0, 100, 10, 10, 1, 1, 0},      // zero span: one page, page 1
        {0, 100, 30, 30.5, 1, 1, 0},    // less than a second
        {0, 100, 80, 120, 3, 3, 0},     // window past the data end: no pages after it
        {0, 0, 0, 0, 1, 1, 0},          // no records
    };
    for (const Case& c : cases) {
        const PrintPaging p = printPaging(c.dataStart * kSec, c.dataEnd * kSec, c.dispStart * kSec, c.dispEnd * kSec);
        EXPECT_EQ(p.pageCount, c.count) << c.dispStart << "-" << c.dispEnd;
        EXPECT_EQ(p.currentPage, c.current) << c.dispStart << "-" << c.dispEnd;
        EXPECT_NEAR(p.fraction / kSec, c.fractionSec, 1e-3) << c.dispStart << "-" << c.dispEnd;
    }
}

TEST(PrintPaging, PagesTileTheDataAndTheLastEndsAtTheDataEnd) {
    const PrintPaging p = printPaging(0, 100 * kSec, 30 * kSec, 50 * kSec);
    const double expected[][2] = {{0, 10}, {10, 30}, {30, 50}, {50, 70}, {70, 90}, {90, 100}};
    for (int k = 1; k <= p.pageCount; ++k) {
        const PageSpan s = printPageSpan(p, 0, 100 * kSec, 30 * kSec, 50 * kSec, k);
        EXPECT_NEAR(s.start / kSec, expected[k - 1][0], 1e-3) << k;
        EXPECT_NEAR(s.end / kSec, expected[k - 1][1], 1e-3) << k;
    }
    // An 11-hour range shown 3 hours at a time from hour 4: a 1-hour first page, the range,
    // and a fifth page that ends at the data end.
    const double h = 3600 * kSec;
    const PrintPaging q = printPaging(0, 11 * h, 4 * h, 7 * h);
    EXPECT_EQ(q.pageCount, 5);
    EXPECT_EQ(q.currentPage, 3);
    EXPECT_NEAR(q.fraction / h, 1.0, 1e-9);
    const double hours[][2] = {{0, 1}, {1, 4}, {4, 7}, {7, 10}, {10, 11}};
    for (int k = 1; k <= 5; ++k) {
        const PageSpan s = printPageSpan(q, 0, 11 * h, 4 * h, 7 * h, k);
        EXPECT_NEAR(s.start / h, hours[k - 1][0], 1e-9) << k;
        EXPECT_NEAR(s.end / h, hours[k - 1][1], 1e-9) << k;
    }
}

TEST(PrintTexts, PrintTimeAndBoxEdges) {
    EXPECT_EQ(printTimeText(2010, 3, 5, 8, 4, 9), "Print Time : 2010/03/05 08:04:09");
    const BoxEdges title = centredBoxEdges(5, 10);
    EXPECT_DOUBLE_EQ(title.left, 4.8);
    EXPECT_DOUBLE_EQ(title.right, 5.8);
    const BoxEdges tail = centredBoxEdges(6, 20);
    EXPECT_DOUBLE_EQ(tail.left, 5.0);
    EXPECT_DOUBLE_EQ(tail.right, 5.6);
    EXPECT_DOUBLE_EQ(roundOneDecimal(0.115f * 10 - 0.2f + 0.6f), 1.5);
}

TEST(GraphSave, NameAlwaysGetsTheExtension) {
    EXPECT_EQ(graphSaveName("/tmp/graph"), "/tmp/graph.BMP");
    EXPECT_EQ(graphSaveName("/tmp/old.BMP"), "/tmp/old.BMP.BMP");
}

TEST(BmpFile, HeaderFieldsAndBottomUpPaddedRows) {
    // 3 x 2 pixels: the top row red, green, blue; the bottom row white, black, grey.
    const std::uint32_t px[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    const auto dib = BitmapToDib(3, 2, px, 6);
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/g.bmp").toStdString();
    ASSERT_TRUE(WriteBmpFile(path, dib));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const QByteArray expected = QByteArray::fromHex(
        "424d" "4e000000" "0000" "0000" "36000000"            // BM, 78 bytes, offset 54
        "28000000" "03000000" "02000000" "0100" "2000"        // 40, 3 x 2, 1 plane, 32 bpp
        "00000000" "18000000" "00000000" "00000000" "00000000" "00000000"
        "ffffff00" "00000000" "80808000"                      // bottom row first
        "0000ff00" "00ff0000" "ff000000");                    // then the top row (B G R 0)
    EXPECT_EQ(b.toHex(), expected.toHex());

    EXPECT_TRUE(BitmapToDib(0, 2, px, 6).empty());
    EXPECT_TRUE(BitmapToDib(3, 3, px, 6).empty()); // too few pixels
    EXPECT_FALSE(WriteBmpFile(path, {}));
    EXPECT_FALSE(WriteBmpFile((dir.path() + "/missing/g.bmp").toStdString(), dib));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BmpFile, StraightFromRowsGivesTheBytesOfThePackedBlock) {
    QTemporaryDir dir;
    const QString packed = dir.path() + "/packed.bmp", rows = dir.path() + "/rows.bmp";
    std::uint32_t seed = 99;
    // Widths below and above one write chunk's row, rows with room after them.
    for (const auto [width, height, stride] : {std::array<int, 3>{3, 2, 3}, std::array<int, 3>{7, 5, 9},
                                               std::array<int, 3>{1600, 30, 1600}, std::array<int, 3>{17000, 3, 17001}}) {
        std::vector<std::uint32_t> px(std::size_t(stride) * height), tight;
        for (auto& p : px)
            p = seed = seed * 1664525u + 1013904223u; // alpha bytes of every value
        for (int y = 0; y < height; ++y)
            tight.insert(tight.end(), px.begin() + std::ptrdiff_t(y) * stride,
                         px.begin() + std::ptrdiff_t(y) * stride + width);
        ASSERT_TRUE(WriteBmpFile(packed.toStdString(), BitmapToDib(width, height, tight.data(), tight.size())));
        ASSERT_TRUE(WriteBitmapFile(rows.toStdString(), width, height, px.data(), std::size_t(stride)));
        const QByteArray expected = fileBytes(packed);
        ASSERT_EQ(expected.size(), 54 + 4 * width * height);
        EXPECT_TRUE(fileBytes(rows) == expected) << width << " x " << height;
    }
    // A longer file already there is written over and cut to the new size.
    const std::uint32_t px[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    ASSERT_TRUE(WriteBmpFile(packed.toStdString(), BitmapToDib(3, 2, px, 6)));
    ASSERT_TRUE(WriteBitmapFile(rows.toStdString(), 3, 2, px, 3));
    EXPECT_EQ(fileBytes(rows).toHex(), fileBytes(packed).toHex());
    // Nothing to write, or nowhere to write it: false and no file.
    EXPECT_FALSE(WriteBitmapFile((dir.path() + "/none.bmp").toStdString(), 0, 2, px, 3));
    EXPECT_FALSE(WriteBitmapFile((dir.path() + "/none.bmp").toStdString(), 3, 2, px, 2));
    EXPECT_FALSE(QFile::exists(dir.path() + "/none.bmp"));
    EXPECT_FALSE(WriteBitmapFile((dir.path() + "/missing/g.bmp").toStdString(), 3, 2, px, 3));
}

TEST(BmpFile, ReadBackByAnIndependentReader) {
    const char* python = std::getenv("VX_PYTHON");
    const char* root = std::getenv("VX_SOURCE_DIR");
    if (python == nullptr || root == nullptr)
        GTEST_SKIP() << "no python";
    std::vector<std::uint32_t> px(5 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            px[y * 5 + x] = 0xFF000000u | std::uint32_t(x * 40) << 16 | std::uint32_t(y * 100) << 8 | 7u;
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.bmp";
    const QString rows = dir.path() + "/rows.bmp";
    ASSERT_TRUE(WriteBmpFile(path.toStdString(), BitmapToDib(5, 3, px.data(), px.size())));
    ASSERT_TRUE(WriteBitmapFile(rows.toStdString(), 5, 3, px.data(), 5));
    for (const QString& file : {path, rows}) {
        QProcess proc;
        proc.start(QString::fromUtf8(python),
                   {QString::fromUtf8(root) + "/tests/viewer/engine/check_bmp.py", file, "5", "3"});
        ASSERT_TRUE(proc.waitForFinished(30000));
        EXPECT_EQ(proc.exitCode(), 0) << file.toStdString() << proc.readAllStandardOutput().toStdString()
                                      << proc.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace vx::viewer
