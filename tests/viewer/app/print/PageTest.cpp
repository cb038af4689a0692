// The page-layout toolkit on an image of known resolution, and in a PDF whose text is read
// back with pdftotext.
#include "viewer/app/print/DibFile.h"
#include "viewer/app/print/GraphPage.h"
#include "viewer/app/print/Page.h"
#include "viewer/engine/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace vx::viewer::print {
namespace {

QImage imageAt(int w, int h, int dpi) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

TEST(Page, HorizontalOffsetByOrientationAndWidth) {
    struct Case {
        int right, orientation, offset;
    };
    const Case cases[] = {
        {5100, 1, 150}, // portrait 8.5 in: 0.25 in
        {5100, 0, 150}, // not a printer: same rule
        {6540, 2, 0},   // landscape 10.9 in: none
        {6600, 2, 150}, // landscape 11 in: 0.25 in
        {4800, 1, 0},   // 8 in: none
    };
    QImage img = imageAt(10, 10, 600);
    for (const Case& c : cases) {
        QPainter p(&img);
        CPage page(0, 0, c.right, 6600, &p, 1, c.orientation);
        EXPECT_EQ(page.pixelsX(), 600);
        EXPECT_EQ(page.context().nOffsetX, c.offset) << c.right << " " << c.orientation;
    }
}

TEST(Page, RowsEdgesAndStyleLifetime) {
    QImage img = imageAt(1700, 2200, 200);
    QPainter p(&img);
    CPage page(0, 0, 1700, 2200, &p, 1);
    // Line spacing 1.5 with 10 points at 200 dpi: 10 points are 27 units, 13 are added.
    const int plain = page.PrintFormattedUnits(100, 100, PF_LEFT, 10, "%s", "Hello");
    page.SetLineSpacing(1.5);
    const int spaced = page.PrintFormattedUnits(100, 100, PF_LEFT, 10, "%s", "Hello");
    EXPECT_EQ(spaced - plain, 13);
    EXPECT_EQ(page.SetLineSpacing(0), 1.5); // 0 keeps the factor
    page.SetLineSpacing(1.0);

    // Beyond the right edge: nothing printed, the row comes back.
    EXPECT_DOUBLE_EQ(page.PrintFormatted(1.0, 9.0, PF_LEFT, 10, "x"), 1.0);
    // An empty text returns the bottom of the previous text.
    const int first = page.PrintFormattedUnits(400, 100, PF_LEFT, 10, "ABC");
    EXPECT_EQ(page.PrintFormattedUnits(600, 100, PF_LEFT, 10, "%s", ""), first);
    // Column -1 continues right after the previous text.
    const int lastRight = page.lastRight();
    page.context().top = 400;
    page.PrintAt(QStringLiteral("DEF"), -1, PF_LEFT, 10);
    EXPECT_EQ(page.context().left, lastRight);
    EXPECT_GT(page.lastRight(), lastRight);

    // Flags and size of the position forms stay; the rectangle forms leave nothing behind.
    page.PrintFormatted(2.0, 1.0, 0x83, 24, "Title");
    EXPECT_EQ(page.context().uFlags, 0x83u);
    EXPECT_EQ(page.context().nPointSize, 24);
    page.PrintFormatted(3.0, 1.0, kKeep, 0, "Same style");
    EXPECT_EQ(page.context().uFlags, 0x83u);
    EXPECT_EQ(page.context().nPointSize, 24);
    page.PrintTextInRect(4.0, 1.0, 5.0, 5.0, PF_RIGHT, 8, QStringLiteral("Boxed"));
    EXPECT_EQ(page.context().uFlags, 0x83u);
    EXPECT_EQ(page.context().nPointSize, 24);

    // Edges: -1 restores the page size, 0 only asks.
    EXPECT_DOUBLE_EQ(page.SetRightEdge(4.0), 8.5);
    EXPECT_DOUBLE_EQ(page.SetRightEdge(0), 4.0);
    EXPECT_DOUBLE_EQ(page.SetRightEdge(-1), 4.0);
    EXPECT_EQ(page.context().right, 1700);
    EXPECT_EQ(page.SetBottomEdgeUnits(1000), 2200);
    EXPECT_EQ(page.SetBottomEdgeUnits(-1), 1000);
    EXPECT_EQ(page.context().bottom, 2200);

    // Percent signs in a literal text are text.
    page.PrintText(6.0, 1.0, PF_LEFT, 10, QStringLiteral("100% done"));
}

TEST(Page, RegionsStayOnThePage) {
    QImage img = imageAt(850, 1100, 100);
    QPainter p(&img);
    CPage page(0, 0, 850, 1100, &p, 1);
    EXPECT_EQ(page.CreateRegionUnits(10, 10, 100, 900, FILL_GRAY), nullptr); // wider than the page
    EXPECT_EQ(page.CreateRegionUnits(-1, 10, 100, 100, 0), nullptr);
    page.SetBottomEdgeUnits(500);
    CPrintRegion* r = page.CreateRegionUnits(400, 10, 700, 200, FILL_LTGRAY);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bottom, 500); // cut at the current bottom edge
    EXPECT_EQ(r->innerTop, 401);
    EXPECT_EQ(r->innerLeft, 11);
    EXPECT_EQ(img.pixelColor(100, 450), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(100, 550), QColor(Qt::white));
    r->SetTitle(QStringLiteral("Region"), 10, 0, 0);
    EXPECT_GT(r->innerTop, 401);
    const int next = page.PrintFormattedInRegionUnits(r, 0, 0, PF_LEFT, 10, "in region");
    EXPECT_GT(next, 0);
    EXPECT_LT(next, 100); // relative to the region
}

TEST(Page, BoxedTextOnADarkFillIsWhiteOnTransparent) {
    QImage img = imageAt(400, 200, 96);
    {
        QPainter p(&img);
        CPage page(0, 0, 400, 200, &p, 1);
        page.context().uFillFlags = FILL_BLACK;
        page.PrintTextInRectUnits(20, 20, 120, 380, PF_BOXED | PF_CENTER | PF_VCENTER | PF_SINGLELINE, 20,
                                  QStringLiteral("WWWW"));
    }
    int white = 0, black = 0, other = 0;
    for (int y = 30; y < 110; ++y)
        for (int x = 30; x < 370; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == Qt::white)
                ++white;
            else if (c == Qt::black)
                ++black;
            else
                ++other;
        }
    EXPECT_GT(black, white); // the fill
    EXPECT_GT(white, 50);    // white text on it
}

TEST(Page, BitmapFillsItsBoxWithoutTheOffset) {
    QTemporaryDir dir;
    const QString bmp = dir.path() + "/red.bmp";
    std::vector<std::uint32_t> px(100 * 50, 0xFFFF0000u);
    ASSERT_TRUE(WriteBmpFile(bmp.toStdString(), BitmapToDib(100, 50, px.data(), px.size())));
    // An 8.5-inch portrait page at 100 dpi has an offset of 25 units; the bitmap ignores it.
    QImage img = imageAt(850, 400, 100);
    {
        QPainter p(&img);
        CPage page(0, 0, 850, 1100, &p, 1, 1);
        ASSERT_EQ(page.context().nOffsetX, 25);
        page.PrintBitmapFile(1.0, 1.0, 2.0, 4.0, bmp); // 3 x 1 inches
    }
    EXPECT_EQ(img.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(399, 199), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(99, 150), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(400, 150), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(250, 200), QColor(Qt::white));
    // A missing file prints nothing.
    QImage blank = imageAt(200, 200, 100);
    {
        QPainter p(&blank);
        CPage page(0, 0, 200, 200, &p, 1);
        page.PrintBitmapFile(0.1, 0.1, 1.9, 1.9, dir.path() + "/none.bmp");
    }
    EXPECT_EQ(blank.pixelColor(100, 100), QColor(Qt::white));
}

TEST(PageTable, WidthsRulesAndUnits) {
    QImage img = imageAt(850, 1100, 100);
    QPainter p(&img);
    CPage page(0, 0, 850, 1100, &p, 1);

    PrintTableDesc equal;
    equal.bInches = 1;
    equal.bEqualWidths = 1;
    equal.nCols = 3;
    equal.nRows = 4;
    equal.nTitleRows = 1;
    equal.dTop = 1.0;
    equal.dLeft = 1.0;
    equal.dRight = 7.0;
    page.PrintTable(equal);
    ASSERT_TRUE(equal.pTable);
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(equal.columns[c].width, 200.0) << c; // 2 inches in units
    EXPECT_DOUBLE_EQ(equal.dLeft, 100.0);                     // positions stay in units
    // bottom back in inches: top 1 in + a 15-unit title band + 4 rows of 21 units.
    EXPECT_NEAR(equal.dBottom, (100 + 20 + 4 * 20) / 100.0, 0.011);

    PrintTableDesc sized;
    sized.nCols = 3;
    sized.nRows = 2;
    sized.nTitleRows = 1;
    sized.dTop = 500;
    sized.dLeft = 100;
    sized.dRight = 700;
    sized.columns[0].width = 100;
    sized.columns[1].width = 100;
    sized.columns[2].width = 50;
    page.PrintTable(sized);
    EXPECT_DOUBLE_EQ(sized.columns[2].width, 400.0); // the last column takes the rest

    PrintTableDesc tooWide;
    tooWide.nCols = 1;
    tooWide.dRight = 900;
    page.PrintTable(tooWide);
    EXPECT_FALSE(tooWide.pTable);
    page.PrintTableCell(tooWide, 0, 0, 10, PF_LEFT, "%s", "ignored"); // no table: nothing
}

TEST(PageTable, EveryThirdRowIsRuledAndNoCellIsShaded) {
    QImage img = imageAt(400, 400, 72);
    {
        QPainter p(&img);
        CPage page(0, 0, 400, 400, &p, 1);
        PrintTableDesc t;
        t.nRowLineEvery = 3;
        t.bRowLines = 1;
        t.bNoTitle = 1;
        t.nPointSize = 10; // rows of 15 units at 72 dpi
        t.nCols = 1;
        t.nRows = 6;
        t.dTop = 0;
        t.dLeft = 10;
        t.dRight = 300;
        t.columns[0] = {290, QString(), FILL_GRAY};
        page.PrintTable(t);
    }
    // Rules under rows 3 and 6 (y = 45, 90), none under rows 1, 2, 4, 5; no grey cells.
    EXPECT_NE(img.pixelColor(150, 45), QColor(Qt::white));
    EXPECT_NE(img.pixelColor(150, 90), QColor(Qt::white));
    for (int y : {15, 30, 60, 75})
        EXPECT_EQ(img.pixelColor(150, y), QColor(Qt::white)) << y;
    EXPECT_EQ(img.pixelColor(150, 20), QColor(Qt::white));
}

QString pdfText(const QString& pdf) {
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    if (!proc.waitForFinished(30000))
        return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

TEST(PageTable, TitlesAndCellsInAPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/table.pdf";
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter p(&writer);
        const QRect r = writer.pageLayout().paintRectPixels(300);
        CPage page(0, 0, r.width(), r.height(), &p, 1);
        PrintTableDesc t;
        t.bInches = 1;
        t.bEqualWidths = 1;
        t.nCols = 3;
        t.nRows = 2;
        t.nTitleRows = 1;
        t.bOutline = t.bRowLines = t.bColLines = 1;
        t.dTop = 1.0;
        t.dLeft = 0.5;
        t.dRight = 6.5;
        t.columns[0].title = QStringLiteral("Name");
        t.columns[1].title = QStringLiteral("Value");
        page.PrintTable(t);
        page.PrintTableCell(t, 1, 2, 0, PF_LEFT, "%.2f", 3.25);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Name")) << text.toStdString();
    EXPECT_TRUE(text.contains("Value"));
    EXPECT_TRUE(text.contains("Col 3"));
    EXPECT_TRUE(text.contains("3.25"));
}

TEST(DibFile, HeadersColourTablesAndSizes) {
    struct Case {
        std::uint32_t size, clrUsed;
        std::uint16_t bits;
        int count, paletteBytes;
    };
    const Case cases[] = {
        {40, 0, 1, 2, 8}, {40, 0, 4, 16, 64}, {40, 0, 8, 256, 1024}, {40, 12, 8, 12, 48},
        {40, 0, 24, 0, 0}, {12, 0, 8, 256, 768}, {12, 5, 4, 16, 48},
    };
    for (const Case& c : cases) {
        DibHeader h;
        h.size = c.size;
        h.clrUsed = c.clrUsed;
        h.bitCount = c.bits;
        EXPECT_EQ(GetDibColorCount(h), c.count) << c.size << "/" << c.bits;
        EXPECT_EQ(GetDibPaletteBytes(h), c.paletteBytes) << c.size << "/" << c.bits;
    }
    DibBlock block(40, 0);
    block[0] = 40;
    block[4] = 10;   // width 10
    block[8] = 3;    // height 3
    block[14] = 24;  // 24 bpp, image size 0
    DibHeader h;
    ASSERT_TRUE(GetDibHeader(block, h));
    EXPECT_EQ(h.sizeImage, 32u * 3); // 30 bytes a row padded to 32
    EXPECT_FALSE(GetDibHeader({}, h));
}

QByteArray le(std::uint32_t v, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

TEST(DibFile, BareInfoHeaderAndCoreHeaderFiles) {
    QTemporaryDir dir;
    // No file header: a 2 x 1, 8-bit bitmap with two colours, bits right after the table.
    QByteArray bare = le(40, 4) + le(2, 4) + le(1, 4) + le(1, 2) + le(8, 2) + le(0, 4) + le(0, 4) + le(0, 4) +
                      le(0, 4) + le(2, 4) + le(0, 4);
    bare += QByteArray::fromHex("0000ff00" "ff000000"); // red, blue
    bare += QByteArray::fromHex("01000000");            // blue, red, padding
    QFile f(dir.path() + "/bare.bmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bare);
    f.close();
    auto block = ReadDibFile(f.fileName());
    ASSERT_TRUE(block);
    QImage img = dibToImage(*block);
    ASSERT_EQ(img.size(), QSize(2, 1));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::red));

    // Core header with a file header: 1-bit, 3-byte colour entries widened to 4.
    // 8 x 8 pixels (a core header's 12 bytes are read as 40 first, so the file must be
    // longer than that): the bottom row white then black, every other row the reverse.
    QByteArray core = le(12, 4) + le(8, 2) + le(8, 2) + le(1, 2) + le(1, 2);
    core += QByteArray::fromHex("000000" "ffffff"); // black, white
    core += QByteArray::fromHex("f0000000");
    for (int i = 0; i < 7; ++i)
        core += QByteArray::fromHex("0f000000");
    QByteArray file = "BM" + le(14 + core.size(), 4) + le(0, 4) + le(14 + 12 + 6, 4) + core;
    QFile g(dir.path() + "/core.bmp");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(file);
    g.close();
    block = ReadDibFile(g.fileName());
    ASSERT_TRUE(block);
    DibHeader h;
    ASSERT_TRUE(GetDibHeader(*block, h));
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.clrUsed, 2u);
    EXPECT_EQ((*block)[40 + 4 + 0], 0xFF);
    EXPECT_EQ((*block)[40 + 4 + 3], 0x00);
    img = dibToImage(*block);
    ASSERT_EQ(img.size(), QSize(8, 8));
    EXPECT_EQ(img.pixelColor(0, 7), QColor(Qt::white)); // first stored row is the bottom
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(7, 0), QColor(Qt::white));

    // Damaged and missing files load nothing.
    QFile bad(dir.path() + "/bad.bmp");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM" + le(100, 4) + le(0, 4) + le(54, 4) + le(33, 4));
    bad.close();
    EXPECT_FALSE(ReadDibFile(bad.fileName()));
    EXPECT_FALSE(ReadDibFile(dir.path() + "/none.bmp"));
}

// A bitmap file by hand: file header, 40-byte information header, colour table, bits.
QByteArray bitmapFile(std::int32_t width, std::int32_t height, std::uint16_t bits, const QByteArray& table,
                      const QByteArray& pixels) {
    QByteArray info = le(40, 4) + le(static_cast<std::uint32_t>(width), 4) + le(static_cast<std::uint32_t>(height), 4) +
                      le(1, 2) + le(bits, 2) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);
    const int offset = 14 + 40 + table.size();
    return "BM" + le(static_cast<std::uint32_t>(offset + pixels.size()), 4) + le(0, 4) +
           le(static_cast<std::uint32_t>(offset), 4) + info + table + pixels;
}

// Damaged headers: a height that cannot be negated, or a picture no page needs (a 62-byte
// file of 32767 x 32767 at one bit would be a 4 GB picture), fail the load as any bad
// header does; pixel bits that stop short within the bounds read as zero bits.
TEST(DibFile, DamagedSizesAreRefusedAndShortBitsReadAsZero) {
    QTemporaryDir dir;
    const QByteArray blackWhite = QByteArray::fromHex("00000000" "ffffff00");
    struct Case {
        const char* what;
        std::int32_t width, height;
        std::uint16_t bits;
        bool loads;
    };
    const Case cases[] = {
        {"height INT32_MIN", 1, std::numeric_limits<std::int32_t>::min(), 1, false},
        {"height INT32_MIN, wide", 32767, std::numeric_limits<std::int32_t>::min(), 24, false},
        {"32767 x 32767", 32767, 32767, 1, false},
        {"32767 x -32767", 32767, -32767, 1, false},
        {"8193 x 16384, a little above the cap", 8193, 16384, 1, false},
        {"height INT32_MIN + 1", 1, std::numeric_limits<std::int32_t>::min() + 1, 1, false},
        {"8192 x 16384, 512 MB at four bytes a pixel", 8192, 16384, 1, true},
        {"8192 x -16384 top-down", 8192, -16384, 1, true},
    };
    for (const Case& c : cases) {
        QFile f(dir.path() + "/damaged.bmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = bitmapFile(c.width, c.height, c.bits, c.bits == 1 ? blackWhite : QByteArray(), {});
        f.write(bytes);
        f.close();
        if (c.bits == 1) {
            EXPECT_EQ(bytes.size(), 62) << c.what;
        }
        const auto block = ReadDibFile(f.fileName());
        ASSERT_EQ(block.has_value(), c.loads) << c.what;
        if (c.loads)
            continue; // the pictures at the cap are not drawn here: half a gigabyte each
        QImage page = imageAt(40, 40, 100);
        {
            QPainter p(&page);
            EXPECT_FALSE(PrintDibFile(p, QRect(0, 0, 40, 40), f.fileName())) << c.what;
        }
        EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white)) << c.what;
    }

    // A block handed over directly is not turned into a picture either.
    DibBlock block(40 + 8, 0);
    const QByteArray info = bitmapFile(1, std::numeric_limits<std::int32_t>::min(), 1, blackWhite, {}).mid(14, 48);
    std::copy(info.begin(), info.end(), block.begin());
    EXPECT_TRUE(dibToImage(block).isNull());

    // Short bits: a 3 x 4 bitmap at 24 bits (12 bytes a row, bottom row first) with only
    // its two bottom rows in the file; the two top rows read as black.
    const QByteArray red = QByteArray::fromHex("0000ff" "0000ff" "0000ff" "000000");
    QFile s(dir.path() + "/short.bmp");
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(bitmapFile(3, 4, 24, {}, red + red));
    s.close();
    const auto shortBlock = ReadDibFile(s.fileName());
    ASSERT_TRUE(shortBlock);
    const QImage img = dibToImage(*shortBlock);
    ASSERT_EQ(img.size(), QSize(3, 4));
    EXPECT_EQ(img.pixelColor(0, 3), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(0, 1), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(2, 0), QColor(Qt::black));
}

TEST(GraphPage, PrintedTextsInAPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/graph.pdf";
    QImage graph(300, 150, QImage::Format_RGB32);
    graph.fill(Qt::green);
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&writer);
        const QRect r = writer.pageLayout().paintRectPixels(300);
        CPage page(0, 0, r.width(), r.height(), &p, 1, 2);
        GraphPageTexts t;
        t.title = QStringLiteral("Furnace 3 at 100%");
        t.titleOutline = true;
        t.tail = QStringLiteral("End");
        t.description = {QStringLiteral("Line one"), QString(), QStringLiteral("Line three")};
        t.descOutline = true;
        t.firstRecordTime = QStringLiteral("2010/03/05 00:00:00");
        t.lastRecordTime = QStringLiteral("2010/03/05 23:59:50");
        t.currentPage = 3;
        t.maxPage = 6;
        t.printTime = QDateTime(QDate(2010, 3, 5), QTime(8, 4, 9));
        PrintGraphPage(page, t, graph);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString text = pdfText(pdf);
    for (const char* expected : {"Furnace 3 at 100%", "Print Time : 2010/03/05 08:04:09",
                                 "Record Time : 2010/03/05 00:00:00 ~ 2010/03/05 23:59:50", "Line one",
                                 "Line three", "End", "Page 3 of 6"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(GraphPage, LayoutLengthCountsHangulTwice) {
    EXPECT_EQ(layoutLength(QStringLiteral("Title")), 5);
    EXPECT_EQ(layoutLength(QString::fromUtf8("온도")), 4);
}

} // namespace
} // namespace vx::viewer::print
