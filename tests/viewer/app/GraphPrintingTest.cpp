// Printing the graph: pages printed to a PDF and read back as text, the picture printed from
// memory when the preview file cannot be written, Graph Save's names, the print preview
// window over the program's frame, and the Print, Print Setup and Graph Save dialogs opened
// by the frame's commands and driven as a user would. Runs offscreen.
#include "platform/controls/MessageBox.h"
#include "platform/drawing/PainterSurface.h"
#include "viewer/app/ChannelStateBar.h"
#include "viewer/app/GraphPrinting.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/ViewerCommands.h"
#include "viewer/app/print/PrintPreview.h"

#include "../engine/Crafted.h"
#include "tests/support/Modal.h"
#include "tests/support/Pixels.h"
#include "tests/support/Wait.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vx::viewer;

namespace {

constexpr double kDay = 40189.0; // 2010/01/11
constexpr double kHour = 1.0 / 24;

std::uint32_t wordAt(long long s)
{
    const int r = static_cast<int>(s % 86400);
    return crafted::word(2010, 1, 11 + static_cast<int>(s / 86400), r / 3600, r / 60 % 60, r % 60);
}

// A day of 12 channels, one record a minute; the first channel's name as given.
crafted::Bytes dayFile(const std::string& firstName = {})
{
    std::vector<crafted::Channel> chans;
    for (int c = 0; c < 12; ++c)
        chans.push_back({ "", "degC", 100.0f, 0.0f });
    chans[0].name = firstName;
    crafted::Bytes f = crafted::header(2, chans);
    for (int k = 0; k <= 1440; ++k) {
        std::vector<float> v(12);
        for (int c = 0; c < 12; ++c)
            v[c] = static_cast<float>(20 + 5 * c + 15 * std::sin(k / 90.0 + c));
        crafted::addRecord(f, wordAt(k * 60LL), v);
    }
    return f;
}

QString pdfText(const QString& pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
    if (!proc.waitForFinished(30000))
        return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// The "Pages:" and "Page size:" lines of pdfinfo: an account of the file independent of Qt.
std::pair<int, QString> pdfPages(const QString& pdf)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfinfo"), { pdf });
    if (!proc.waitForFinished(30000))
        return { -1, {} };
    int pages = -1;
    QString size;
    for (const QString& line : QString::fromUtf8(proc.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            pages = line.mid(6).trimmed().toInt();
        else if (line.startsWith(QStringLiteral("Page size:")))
            size = line.mid(10).trimmed();
    }
    return { pages, size };
}

QString screenshotPath(const QString& name)
{
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    return out + "/" + name;
}

QPushButton* buttonNamed(QWidget& dialog, const QString& text)
{
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// What a user does in Qt's print dialog to print into a PDF file: picks "Print to File (PDF)"
// and types the file's name. The dialog takes the file and the range from its own fields when
// it is accepted, so setting them on its printer alone would be lost.
void chooseFileOutput(QPrintDialog& dialog, const QString& pdf)
{
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && name);
    const int file = printers->findText(QStringLiteral("Print to File (PDF)"));
    ASSERT_GE(file, 0);
    printers->setCurrentIndex(file);
    name->setText(pdf);
}

using vx::test::inkOf;

class GraphPrintingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    vx::controls::ScopedMessageHandler handler { [](const vx::controls::MessageRequest&) { return QMessageBox::Ok; } };
    std::unique_ptr<CMainFrame> frame;

    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // Runs a frame command through its action, with its modal dialog handed to `act`.
    template <typename Dialog>
    bool whileOpen(int command, const std::function<void(Dialog&)>& act)
    {
        QAction* action = frame->action(command);
        if (!action || !action->isEnabled())
            return false;
        return vx::test::whileModal<Dialog>([action] { action->trigger(); }, act);
    }

    mdlViewProcess& graph() { return frame->view()->graph(); }

    // The day file open in a shown frame; `paged` zooms the display to 7.2 h .. 12 h of the
    // day, which cuts the printout into six pages with the display on page 3.
    void open(bool paged, const std::string& firstName = {})
    {
        QDir().mkpath(path("CFG"));
        crafted::write(path("day.vxg").toStdString(), dayFile(firstName));
        frame = std::make_unique<CMainFrame>();
        frame->channelBar()->setSettingsPath(path("CFG/FileSaveList.CFG"));
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->view()->OpenPath(path("day.vxg"));
        // The first paint of the file lays out its zoom levels.
        ASSERT_TRUE(vx::test::runUntil([&] { return graph().HasZoomStack(); }, 10000));
        if (paged) {
            graph().m_nActiveZoomMode = kZoomModeX;
            graph().Level(0).dDispStart = kDay + 7.2 * kHour;
            graph().Level(0).dDispEnd = kDay + 12 * kHour;
            // Later paints (the channel bar hidden for the preview) keep this level.
            graph().m_nDrawRequest = kDrawCursorsOnly;
        }
    }
};

} // namespace

TEST_F(GraphPrintingTest, SixPagesPrintedToAPdfInOrderWithTheirTexts)
{
    open(true);
    EXPECT_EQ(graph().GetPrintPageCount(), 6);
    EXPECT_EQ(graph().GetCurrentPrintPage(), 3);
    graph().m_strPrintTitle = "Furnace 100%";
    const QString pdf = path("graph.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QSize client = printClientSize(frame->view());
    EXPECT_EQ(client, frame->view()->graphWindow()->size());
    printGraphPages(printer, graph(), client, 1, 6, path("CFG/Preview.bmp"));
    EXPECT_EQ(graph().m_nPrintPageIndex, 6);
    // The preview file holds the last page's picture at the client size, bottom-up 32-bit.
    QFile bmp(path("CFG/Preview.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(54);
    ASSERT_EQ(head.size(), 54);
    EXPECT_EQ(head.left(2), "BM");
    auto le32 = [&](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    EXPECT_EQ(le32(10), 54);
    EXPECT_EQ(le32(18), client.width());
    EXPECT_EQ(le32(22), client.height());
    // Its pixels are those of page 6 (B G R and a zero byte, the bottom row first).
    mdlViewProcess::PrintJob job;
    job.currentPage = 6;
    const QImage last = renderPrintPicture(graph(), client, job);
    const QByteArray pixels = bmp.readAll();
    ASSERT_EQ(pixels.size(), 4 * client.width() * client.height());
    int wrong = 0;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(pixels.constData())
                            + 4 * ((last.height() - 1 - y) * last.width() + x);
            const QRgb c = last.pixel(x, y);
            wrong += p[0] != qBlue(c) || p[1] != qGreen(c) || p[2] != qRed(c) || p[3] != 0 ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    // Every page carries a picture of its own.
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfFile.readAll().count("/Subtype /Image"), 6);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Print Time : 20")) << text.toStdString();
    EXPECT_TRUE(text.contains("Record Time : 2010/01/11 00:00:00 ~ 2010/01/12 00:00:00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Furnace 100%"));
    int at = 0;
    for (int p = 1; p <= 6; ++p) {
        const int found = text.indexOf(QStringLiteral("Page %1 of 6").arg(p));
        EXPECT_GT(found, at - 1) << "page " << p << " in order";
        at = found;
    }
    EXPECT_EQ(text.count(QStringLiteral("Print Time : ")), 6);
}

TEST_F(GraphPrintingTest, WholeModePrintsOnePageAndAFailedPreviewFileStillPrintsTheFreshPicture)
{
    open(false);
    // A page of 11 x 8.5 inches at 100 dpi; the preview file's folder does not exist.
    QImage page(1100, 850, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    const QString missing = path("no-such-folder/Preview.bmp");
    int maxPage = 0;
    {
        QPainter painter(&page);
        maxPage = printGraphPage(painter, page.rect(), 2, graph(), QSize(1000, 600), 1, missing);
    }
    EXPECT_EQ(maxPage, 1);
    EXPECT_FALSE(QFile::exists(missing));
    // The graph box (0.5 .. 11 in across, 2 .. 7.5 in down) holds coloured curve pixels.
    int coloured = 0;
    for (int y = 200; y < 750; y += 2)
        for (int x = 50; x < 1100; x += 2) {
            const QColor c = page.pixelColor(x, y);
            coloured += c.saturation() > 100 ? 1 : 0;
        }
    EXPECT_GT(coloured, 500);
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(page.save(out + "/viewer_print_page.png"));

    // Black-and-white: the whole page has no coloured pixel left.
    graph().m_bBlackWhitePrint = true;
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        printGraphPage(painter, page.rect(), 2, graph(), QSize(1000, 600), 1, missing);
    }
    coloured = 0;
    for (int y = 0; y < 850; ++y)
        for (int x = 0; x < 1100; ++x)
            coloured += page.pixelColor(x, y).saturation() > 60 ? 1 : 0;
    EXPECT_EQ(coloured, 0);
}

TEST_F(GraphPrintingTest, GraphSaveAppendsBmpAlways)
{
    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    EXPECT_TRUE(saveGraphBitmap(picture, path("graph")));
    EXPECT_TRUE(QFile::exists(path("graph.BMP")));
    EXPECT_TRUE(saveGraphBitmap(picture, path("old.BMP")));
    EXPECT_TRUE(QFile::exists(path("old.BMP.BMP")));
    EXPECT_FALSE(saveGraphBitmap(picture, QString())) << "cancelled: nothing written";
    QFile f(path("graph.BMP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 54 header bytes and 3 rows of 7 pixels of 4 bytes (already a multiple of 4).
    EXPECT_EQ(bytes.size(), 54 + 3 * 7 * 4);
    EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 30); // blue, green, red
    EXPECT_EQ(static_cast<unsigned char>(bytes[55]), 20);
    EXPECT_EQ(static_cast<unsigned char>(bytes[56]), 10);
}

TEST_F(GraphPrintingTest, PreviewWindowOverTheFrameRendersPagesInOrder)
{
    open(true);
    std::vector<int> rendered;
    bool barHidden = false;
    const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
    QDir().mkpath(out);
    ASSERT_TRUE(frame->dialogs().printPreview);
    using print::CMultiPagePreviewView;
    const bool opened = vx::test::whileModal<CMultiPagePreviewView>(
        [&] { frame->dialogs().printPreview(frame->view(), graph()); },
        [&](CMultiPagePreviewView& view) {
            barHidden = !frame->channelBar()->isVisible();
            view.resize(1200, 700);
            QTest::qWait(100);
            EXPECT_TRUE(view.grab().save(out + "/viewer_print_preview.png"));
            // The second page shown is page 4: 12:00 to 16:48, curves inside its plot.
            const QImage second = view.grab().toImage();
            int coloured = 0;
            for (int y = 0; y < second.height(); y += 2)
                for (int x = second.width() / 2; x < second.width(); x += 2)
                    coloured += second.pixelColor(x, y).saturation() > 100 ? 1 : 0;
            EXPECT_GT(coloured, 200);
            view.btnNext->click();
            QTest::qWait(50);
            view.grab();
            rendered = view.renderedPages();
            view.reject();
        });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(barHidden);
    EXPECT_TRUE(frame->channelBar()->isVisible());
    EXPECT_TRUE(graph().m_bSaveTablePending);
    ASSERT_GE(rendered.size(), 2u);
    EXPECT_EQ(rendered.front(), 3) << "the preview opens on the display's page";
    // Each paint pass (the first show, the resize, Next) draws its pages in increasing order.
    for (std::size_t i = 1; i < rendered.size(); ++i)
        EXPECT_TRUE(rendered[i] == rendered[i - 1] + 1 || rendered[i] <= rendered[i - 1])
            << ::testing::PrintToString(rendered);
    EXPECT_EQ(rendered.back(), 5) << "Next shows pages 4 and 5";
}

TEST_F(GraphPrintingTest, PrintDialogOffersTheSixPagesAndPrintsTheCurrentPageToAFile)
{
    open(true);
    graph().m_bSaveTablePending = false;
    const QString pdf = path("current.pdf");
    QPrinter* printer = nullptr;
    ASSERT_TRUE(whileOpen<QPrintDialog>(ID_FILE_PRINT, [&](QPrintDialog& d) {
        printer = d.printer();
        EXPECT_EQ(d.minPage(), 1);
        EXPECT_EQ(d.maxPage(), 6);
        EXPECT_EQ(d.fromPage(), 1);
        EXPECT_EQ(d.toPage(), 6);
        EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
        // The range choices, as the user sees them once the options are shown.
        QPushButton* more = buttonNamed(d, QStringLiteral("&Options >>"));
        ASSERT_NE(more, nullptr);
        more->click();
        QTest::qWait(20);
        auto* all = d.findChild<QRadioButton*>(QStringLiteral("printAll"));
        auto* current = d.findChild<QRadioButton*>(QStringLiteral("printCurrentPage"));
        auto* range = d.findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = d.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d.findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_TRUE(all && current && range && from && to);
        EXPECT_TRUE(all->isChecked());
        EXPECT_TRUE(current->isVisible());
        EXPECT_TRUE(current->isEnabled());
        EXPECT_TRUE(range->isEnabled());
        EXPECT_EQ(from->minimum(), 1);
        EXPECT_EQ(from->value(), 1);
        EXPECT_EQ(to->maximum(), 6);
        EXPECT_EQ(to->value(), 6);
        // The job carries the data file's name (the print queue shows it).
        EXPECT_EQ(printer->docName(), QStringLiteral("day"));
        EXPECT_TRUE(d.grab().save(screenshotPath("viewer_print_dialog.png")));

        chooseFileOutput(d, pdf);
        current->click();
        QPushButton* print = buttonNamed(d, QStringLiteral("&Print"));
        ASSERT_NE(print, nullptr);
        print->click();
    }));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->printRange(), QPrinter::CurrentPage);
    EXPECT_EQ(printer->outputFileName(), pdf);
    EXPECT_TRUE(graph().m_bSaveTablePending);
    ASSERT_TRUE(QFile::exists(pdf));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_EQ(pdfPages(pdf).first, 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 6"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Print Time : ")), 1);
}

TEST_F(GraphPrintingTest, PrintDialogPrintsAPageRangeAndCancelPrintsNothing)
{
    open(true);
    const QString pdf = path("range.pdf");
    ASSERT_TRUE(whileOpen<QPrintDialog>(ID_FILE_PRINT, [&](QPrintDialog& d) {
        chooseFileOutput(d, pdf);
        auto* range = d.findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* from = d.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d.findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_TRUE(range && from && to);
        range->click();
        to->setValue(4);
        from->setValue(2);
        buttonNamed(d, QStringLiteral("&Print"))->click();
    }));
    ASSERT_TRUE(QFile::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_EQ(pdfPages(pdf).first, 3);
    const QString text = pdfText(pdf);
    const int p2 = text.indexOf(QStringLiteral("Page 2 of 6"));
    const int p3 = text.indexOf(QStringLiteral("Page 3 of 6"));
    const int p4 = text.indexOf(QStringLiteral("Page 4 of 6"));
    EXPECT_GE(p2, 0) << text.toStdString();
    EXPECT_LT(p2, p3);
    EXPECT_LT(p3, p4);
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of 6")));
    EXPECT_FALSE(text.contains(QStringLiteral("Page 5 of 6")));

    // Cancel, with a file and the current page chosen: nothing is printed.
    graph().m_bSaveTablePending = false;
    const QString cancelled = path("cancelled.pdf");
    ASSERT_TRUE(whileOpen<QPrintDialog>(ID_FILE_PRINT, [&](QPrintDialog& d) {
        chooseFileOutput(d, cancelled);
        d.findChild<QRadioButton*>(QStringLiteral("printCurrentPage"))->click();
        buttonNamed(d, QStringLiteral("Cancel"))->click();
    }));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_FALSE(graph().m_bSaveTablePending);
}

TEST_F(GraphPrintingTest, PrintSetupDialogOpensOnTheLandscapePrinterAndItsPaperHoldsForTheNextPrint)
{
    open(true);
    ASSERT_TRUE(whileOpen<QPageSetupDialog>(ID_FILE_PRINT_SETUP, [&](QPageSetupDialog& d) {
        EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        auto* landscape = d.findChild<QRadioButton*>(QStringLiteral("landscape"));
        auto* sizes = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_TRUE(landscape && sizes);
        EXPECT_TRUE(landscape->isVisible());
        EXPECT_TRUE(landscape->isChecked());
        EXPECT_TRUE(d.grab().save(screenshotPath("viewer_print_setup_dialog.png")));
        const int a5 = sizes->findText(QStringLiteral("A5"));
        ASSERT_GE(a5, 0);
        sizes->setCurrentIndex(a5);
        buttonNamed(d, QStringLiteral("OK"))->click();
    }));
    // A choice cancelled in a second visit is not kept.
    ASSERT_TRUE(whileOpen<QPageSetupDialog>(ID_FILE_PRINT_SETUP, [&](QPageSetupDialog& d) {
        auto* sizes = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(sizes, nullptr);
        EXPECT_EQ(sizes->currentText(), QStringLiteral("A5"));
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("A3")));
        buttonNamed(d, QStringLiteral("Cancel"))->click();
    }));

    const QString pdf = path("a5.pdf");
    ASSERT_TRUE(whileOpen<QPrintDialog>(ID_FILE_PRINT, [&](QPrintDialog& d) {
        EXPECT_EQ(d.printer()->pageLayout().pageSize().id(), QPageSize::A5);
        EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        chooseFileOutput(d, pdf);
        d.findChild<QRadioButton*>(QStringLiteral("printCurrentPage"))->click();
        buttonNamed(d, QStringLiteral("&Print"))->click();
    }));
    ASSERT_TRUE(QFile::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo missing";
    // A5 across: 210 x 148 mm, 595 x 420 points.
    const auto [pages, size] = pdfPages(pdf);
    EXPECT_EQ(pages, 1);
    const QStringList words = size.split(' ');
    ASSERT_GE(words.size(), 3) << size.toStdString();
    EXPECT_NEAR(words[0].toDouble(), 595.3, 0.5) << size.toStdString();
    EXPECT_NEAR(words[2].toDouble(), 419.5, 0.6) << size.toStdString();
}

TEST_F(GraphPrintingTest, GraphSaveDialogWritesTheGraphWindowAsBmpAndCancelWritesNothing)
{
    open(true);
    const QSize window = frame->view()->graphWindow()->size();
    ASSERT_TRUE(whileOpen<QFileDialog>(ID_GRAPH_SAVE, [&](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(d.nameFilters(), QStringList { QStringLiteral("BMP Files(*.BMP)") });
        auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(types && name && buttons);
        EXPECT_TRUE(types->isVisible());
        EXPECT_EQ(types->currentText(), QStringLiteral("BMP Files(*.BMP)"));
        name->setText(path("graph"));
        EXPECT_TRUE(d.grab().save(screenshotPath("viewer_graph_save_dialog.png")));
        buttons->button(QDialogButtonBox::Save)->click();
    }));
    EXPECT_FALSE(QFile::exists(path("graph")));
    QFile bmp(path("graph.BMP"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    ASSERT_GE(bytes.size(), 54);
    auto le32 = [&](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    auto le16 = [&](int at) { return qFromLittleEndian<qint16>(bytes.constData() + at); };
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(le32(2), bytes.size());
    EXPECT_EQ(le32(10), 54);
    EXPECT_EQ(le32(14), 40);
    EXPECT_EQ(le32(18), window.width());
    EXPECT_EQ(le32(22), window.height()) << "positive: the bottom row first";
    EXPECT_EQ(le16(26), 1);
    EXPECT_EQ(le16(28), 32);
    EXPECT_EQ(le32(30), 0);
    ASSERT_EQ(bytes.size(), 54 + 4 * window.width() * window.height());
    // The pixels are the window's as it shows now: B G R and a zero byte, the bottom row first.
    const QImage shown = frame->view()->graphWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), window);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 54
                            + 4 * ((shown.height() - 1 - y) * shown.width() + x);
            const QRgb c = shown.pixel(x, y);
            wrong += p[0] != qBlue(c) || p[1] != qGreen(c) || p[2] != qRed(c) || p[3] != 0 ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);

    // Cancel after typing a name: no file appears.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_TRUE(whileOpen<QFileDialog>(ID_GRAPH_SAVE, [&](QFileDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path("cancelled"));
        d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    }));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

// The printed title of a channel named in code page 949 reads the Korean word, and stands
// where its own width puts it: its right part a sixth of its width past the axis.
TEST_F(GraphPrintingTest, KoreanChannelNameOnThePrintedPageAndInThePreview)
{
    open(true, "\xBF\xC2\xB5\xB5");
    // Its unit "%" as the Y-scale dialog sets it; the channel alone on the page.
    std::snprintf(graph().m_channels[0].szUnit, sizeof graph().m_channels[0].szUnit, "%%");
    graph().m_bChannelVisible.fill(false);
    graph().m_bChannelVisible[0] = true;
    mdlViewProcess::PrintJob job;
    job.currentPage = 3;
    const QImage picture = renderPrintPicture(graph(), QSize(1000, 600), job);
    const QString title = QStringLiteral(u"\uC628\uB3C4[%]");
    const QFont font = vx::drawing::PainterSurface::qtFont({ "MS Sans Serif", 18 });
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(title);
    const QPoint at(60 + tw / 6 - tw, 60 - 40);
    const QRect box = QRect(at.x() - 4, at.y(), tw + 8, fm.height()) & picture.rect();
    ASSERT_GE(box.left(), 0);
    QImage reference(picture.size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter p(&reference);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(at.x(), at.y() + fm.ascent()), title);
    }
    EXPECT_EQ(inkOf(picture, box), inkOf(reference, box));
    EXPECT_TRUE(picture.save(screenshotPath("viewer_print_picture_korean.png")));

    // The preview of the same page, as the user sees it.
    const bool shown = vx::test::whileModal<print::CMultiPagePreviewView>(
        [&] { frame->dialogs().printPreview(frame->view(), graph()); },
        [&](print::CMultiPagePreviewView& view) {
            view.resize(1200, 700);
            QTest::qWait(100);
            EXPECT_TRUE(view.grab().save(screenshotPath("viewer_print_preview_korean.png")));
            view.reject();
        });
    EXPECT_TRUE(shown);
}

// The preview draws the page at screen size, far smaller than the picture rendered at the
// view's size: every one-pixel column line of the plot still shows there. The printed page
// stretches the picture as it is.
TEST_F(GraphPrintingTest, PreviewPageKeepsEveryThinLineOfThePicture)
{
    open(false);
    const QSize client(1280, 700);
    const mdlViewProcess::PrintGeometry geo = graph().PrintLayout(client.width(), client.height(), { 60, 60, 60, 60 });
    // A page of 11 x 8.5 inches at 50 dpi: the picture goes to 25..550 by 100..375.
    QImage page(550, 425, QImage::Format_RGB32);
    page.setDotsPerMeterX(1969);
    page.setDotsPerMeterY(1969);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        printGraphPage(painter, page.rect(), 2, graph(), client, 1, path("CFG/Preview.bmp"), nullptr, true);
    }
    EXPECT_TRUE(page.save(screenshotPath("viewer_preview_page_small.png")));
    const double sx = 525.0 / client.width(), sy = 275.0 / client.height();
    // A column line shows as a darker column all down the plot (a curve crosses it only
    // here and there).
    const int top = 100 + static_cast<int>(geo.T * sy) + 2, bottom = 100 + static_cast<int>(geo.bottom * sy) - 2;
    for (int k = 0; k <= 12; ++k) {
        const int x = 25 + static_cast<int>((geo.L + k * geo.cw) * sx);
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            int darkest = 255;
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, qGray(page.pixel(x + dx, y)));
            dark += darkest < 235 ? 1 : 0;
        }
        EXPECT_GT(dark, (bottom - top) * 9 / 10) << "column line " << k;
    }
}
