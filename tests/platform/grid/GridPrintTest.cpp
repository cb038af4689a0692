// Printing a grid: header codes, the page layout in points, the text source, pictures of
// pages and a whole print into a PDF file whose pages are counted from its own bytes.
#include "platform/grid/GridPreview.h"
#include "platform/grid/GridPrint.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vx::Grid;
using vx::GridPrinter;
using vx::GridPrintSettings;

namespace {

const QString kFooter10 = QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb1 /fi0 /fu0 /fk0 /fs1");

QString joined(const QVector<vx::PrintCodeLine::Run>& runs)
{
    QString s;
    for (const auto& r : runs)
        s += r.text;
    return s;
}

// The data list's shape: 13 columns (time and 12 channels), two heading rows, rows from a
// text source.
void listShape(Grid& g, int rows)
{
    g.setColumnCount(13);
    g.setHeaderRowCount(2);
    g.setColumnWidth(0, 6);
    g.setColumnWidth(1, 17);
    for (int c = 2; c <= 13; ++c)
        g.setColumnWidth(c, 9);
    g.setText(0, 1, QStringLiteral("Time"));
    g.setText(0, 2, QStringLiteral("Value"));
    g.addSpan(0, 1, 2, 1);
    g.addSpan(0, 2, 1, 12);
    for (int c = 2; c <= 13; ++c)
        g.setText(-1, c, QStringLiteral("CH%1[V]").arg(c - 1, 2, 10, QChar('0')));
    g.setRowCount(rows);
    g.setTextSource([](int row, int column) {
        return column == 0 ? QString::number(row) : QStringLiteral("%1.%2").arg(row).arg(column);
    });
}

GridPrintSettings tenMillimetres(int orientation)
{
    GridPrintSettings s;
    s.marginTop = s.marginBottom = s.marginLeft = s.marginRight = 567; // 10 mm
    s.footer = kFooter10 + QStringLiteral("/f1/r /p / /pc    ");
    s.orientation = orientation;
    return s;
}

int pdfPages(const QByteArray& pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
               + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

QString shots()
{
    const QString dir = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(GridPrintCodes, HeaderAndFooterCodes)
{
    const QFont base(QStringLiteral("Arial"));
    const vx::PrintCodeLine footer = vx::parsePrintCodes(
        kFooter10 + kFooter10 + QStringLiteral("/f1/cPlant A/r/f2 /p / /pc    "), 3, 7, base);
    EXPECT_EQ(joined(footer.centre), QStringLiteral("Plant A"));
    ASSERT_FALSE(footer.centre.isEmpty());
    EXPECT_EQ(footer.centre[0].font.family(), QStringLiteral("굴림체"));
    EXPECT_EQ(footer.centre[0].font.pixelSize(), 10);
    EXPECT_TRUE(footer.centre[0].font.bold());
    EXPECT_EQ(joined(footer.right), QStringLiteral(" 3 / 7    "));
    EXPECT_EQ(footer.right[0].font, base); // font 2 was never kept
    EXPECT_TRUE(joined(footer.left).trimmed().isEmpty());

    const vx::PrintCodeLine header = vx::parsePrintCodes(
        QStringLiteral("/fn\"굴림체\"/fz\"20\"/fb1 /fi0 /fu0 /fk0 /fs1/f1/cDaily report"), 1, 1, base);
    EXPECT_EQ(joined(header.centre), QStringLiteral("Daily report"));
    EXPECT_EQ(header.centre[0].font.pixelSize(), 20);

    const vx::PrintCodeLine plain = vx::parsePrintCodes(QStringLiteral("a/b /l x/cy/rz/pc/"), 2, 5, base);
    EXPECT_EQ(joined(plain.left), QStringLiteral("a/b  x"));
    EXPECT_EQ(joined(plain.centre), QStringLiteral("y"));
    EXPECT_EQ(joined(plain.right), QStringLiteral("z5/"));
    EXPECT_TRUE(vx::parsePrintCodes(QString(), 1, 1, base).isEmpty());
}

TEST(GridPrintLayout, PagesOfTheDataListShape)
{
    Grid g;
    listShape(g, 100);
    // Landscape A4 less 10 mm margins: 538.6 points high, 18 for the footer, 24 for the two
    // heading rows leave 41 rows of 12 points; 749 points across hold all 13 columns.
    const GridPrinter landscape(g, tenMillimetres(1));
    EXPECT_NEAR(landscape.paperSize().width(), 841.89, 0.01);
    EXPECT_NEAR(landscape.printableRect().left(), 28.35, 0.01);
    EXPECT_EQ(landscape.rowPageCount(), 3);
    EXPECT_EQ(landscape.columnPageCount(), 1);
    EXPECT_EQ(landscape.pageCount(), 3);
    // Portrait: 61 rows a page, and the columns go to two pages (time + 7 channels, then 5).
    const GridPrinter portrait(g, tenMillimetres(2));
    EXPECT_EQ(portrait.rowPageCount(), 2);
    EXPECT_EQ(portrait.columnPageCount(), 2);
    EXPECT_EQ(portrait.pageCount(), 4);
    // Hidden columns and rows do not print.
    for (int c = 4; c <= 13; ++c)
        g.setColumnHidden(c, true);
    for (int r = 1; r <= 20; ++r)
        g.setRowHidden(r, true);
    const GridPrinter fewer(g, tenMillimetres(2));
    EXPECT_EQ(fewer.columnPageCount(), 1);
    EXPECT_EQ(fewer.rowPageCount(), 2); // 80 rows, 61 a page
    // An empty grid still prints its headings once; absurd margins leave a sliver.
    Grid empty(0, 3);
    GridPrintSettings huge;
    huge.marginTop = huge.marginLeft = 10'000'000;
    EXPECT_EQ(GridPrinter(empty, GridPrintSettings {}).pageCount(), 1);
    EXPECT_EQ(GridPrinter(empty, huge).pageCount(), 3); // one column a page
    EXPECT_GT(GridPrinter(empty, huge).printableRect().width(), 0);
}

TEST(GridPrintLayout, TextSourceFillsUnwrittenCells)
{
    Grid g(3, 2);
    g.setTextSource([](int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column); });
    EXPECT_EQ(g.text(2, 1), QStringLiteral("r2c1"));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("r2c0"));
    EXPECT_EQ(g.text(0, 1), QString());           // headings are never taken from the source
    EXPECT_EQ(g.text(4, 1), QString());           // outside the grid
    g.setText(2, 1, QStringLiteral("own"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("own"));
    EXPECT_EQ(g.model()->data(g.model()->index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("r3c2"));
    g.setTextSource({});
    EXPECT_EQ(g.text(3, 1), QString());
}

TEST(GridPrintOutput, PdfHasThePagesCounted)
{
    Grid g;
    listShape(g, 100);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (int orientation : { 1, 2 }) {
        const GridPrintSettings s = tenMillimetres(orientation);
        const QString path = tmp.filePath(QStringLiteral("list%1.pdf").arg(orientation));
        {
            QPdfWriter pdf(path);
            EXPECT_EQ(GridPrinter(g, s).print(pdf), orientation == 1 ? 3 : 4);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(pdfPages(f.readAll()), orientation == 1 ? 3 : 4);
    }
    // A range print: pages 2 to 9 of 3 print pages 2 and 3.
    GridPrintSettings range = tenMillimetres(1);
    range.printType = 3;
    range.pageStart = 2;
    range.pageEnd = 9;
    const QString path = tmp.filePath(QStringLiteral("range.pdf"));
    {
        QPdfWriter pdf(path);
        EXPECT_EQ(GridPrinter(g, range).print(pdf), 2);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPages(f.readAll()), 2);
}

TEST(GridPrintOutput, PagePictureAndPreview)
{
    Grid g;
    listShape(g, 100);
    GridPrintSettings s = tenMillimetres(1);
    s.header = QStringLiteral("/fn\"Arial\"/fz\"20\"/fb1 /fs1/f1/cDaily report");
    const GridPrinter printer(g, s);
    const QImage page = printer.pageImage(1, 1.5);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(shots() + "/grid-print-page1.png"));
    EXPECT_EQ(page.width(), int(841.89 * 1.5 + 0.5));
    // Nothing is drawn inside the margins; the heading row is shaded.
    const int margin = int(28.35 * 1.5);
    for (int x = 0; x < page.width(); x += 7)
        EXPECT_EQ(page.pixelColor(x, margin / 2), QColor(Qt::white)) << x;
    const double headingTop = 28.35 + printer.printableRect().top() * 0 + (20 * 1.4 + 4);
    EXPECT_EQ(page.pixelColor(int((28.35 + 36 + 40) * 1.5), int((headingTop + 6) * 1.5)), QColor(0xF0, 0xF0, 0xF0));

    vx::GridPreview preview;
    preview.resize(600, 440);
    preview.setGrid(&g, &s);
    EXPECT_EQ(preview.pageCount(), 3);
    int reported = 0;
    QObject::connect(&preview, &vx::GridPreview::pageChanged, [&](int p) { reported = p; });
    preview.setPageCurrent(2);
    EXPECT_EQ(reported, 2);
    preview.setPageCurrent(99);
    EXPECT_EQ(preview.pageCurrent(), 3);
    preview.setZoomState(vx::GridPreview::MultiplePages);
    preview.setPagesAcross(2);
    preview.setPagesDown(1);
    preview.setPageCurrent(1);
    EXPECT_TRUE(preview.grab().save(shots() + "/grid-preview-multi.png"));
}

TEST(GridPrintCodes, AnyTextParsesAndPrints)
{
    // Seeded random header texts built from the code characters: parsing and drawing never
    // fail, whatever the user typed.
    const QString alphabet = QStringLiteral("/fnzbiuks0123456789lcrp\" abc가");
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    Grid g(3, 2);
    for (int i = 0; i < 300; ++i) {
        QString codes;
        const int n = int(next() % 40);
        for (int k = 0; k < n; ++k)
            codes += alphabet[int(next() % alphabet.size())];
        vx::parsePrintCodes(codes, 1, 2, QFont());
        GridPrintSettings s;
        s.header = codes;
        s.footer = codes;
        EXPECT_FALSE(GridPrinter(g, s).pageImage(1, 0.2).isNull());
    }
}
