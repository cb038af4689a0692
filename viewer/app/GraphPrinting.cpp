/*
 * Connects the viewer's print commands to Qt's printing. One shared QPrinter serves Print Setup,
 * Print and Print Preview, and Graph Save grabs the graph window into a .bmp. Every printed or
 * previewed page renders the graph into a white RGB32 image at the view's client size, writes that
 * image to the preview bitmap and lays it out with the page texts. The texts travel between the
 * model's CP949 byte strings and QStrings. The preview edits a QString copy, which is stored back
 * to the model before each page and after the preview closes.
 */
#include "viewer/app/GraphPrinting.h"

#include "platform/drawing/PainterSurface.h"
#include "platform/text/ByteText.h"
#include "viewer/app/GraphView.h"
#include "viewer/app/print/PrintPreview.h"
#include "viewer/engine/BmpFile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace vx::viewer {

namespace {

QString textOf(const std::string& bytes) { return displayFromCp949(bytes); }

std::string bytesOf(const QString& text)
{
    // Text that CP949 cannot encode falls back to bytesFromText instead of being lost.
    if (auto b = toCp949(text))
        return *b;
    return bytesFromText(text);
}

QString recordTimeOf(const mdlViewProcess& g, std::size_t index)
{
    const RecordEntry e = g.GetRecordEntry(index);
    // The record's fields are joined as given, in year/month/day hour:minute:second order, with no
    // padding added.
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(QLatin1String(e.szYear), QLatin1String(e.szMonth), QLatin1String(e.szDay), QLatin1String(e.szHour),
             QLatin1String(e.szMinute), QLatin1String(e.szSecond));
}

print::PrintTexts printTextsOf(const mdlViewProcess& g)
{
    print::PrintTexts t;
    t.title = textOf(g.m_strPrintTitle);
    t.tail = textOf(g.m_strPrintTail);
    for (int k = 0; k < 3; ++k)
        t.description[static_cast<std::size_t>(k)] = textOf(g.m_strPrintDesc[static_cast<std::size_t>(k)]);
    t.titleOutline = g.m_bTitleOutline;
    t.tailOutline = g.m_bTailOutline;
    t.descOutline = g.m_bDescOutline;
    return t;
}

void storePrintTexts(mdlViewProcess& g, const print::PrintTexts& t)
{
    g.m_strPrintTitle = bytesOf(t.title);
    g.m_strPrintTail = bytesOf(t.tail);
    // The three description lines go back in the same order printTextsOf read them.
    for (std::size_t k = 0; k < 3; ++k)
        g.m_strPrintDesc[k] = bytesOf(t.description[k]);
    g.m_bTitleOutline = t.titleOutline;
    g.m_bTailOutline = t.tailOutline;
    g.m_bDescOutline = t.descOutline;
}

// Page count and current page of a printout now: one page while no zoom mode was used.
std::pair<int, int> printPagesNow(mdlViewProcess& g)
{
    if (g.m_nActiveZoomMode == kZoomModeNone)
        return { 1, 1 };
    // With a zoom mode the model supplies the count, and the current page is clamped into
    // 1..count. For example, current 5 with a count of 3 becomes 3, and a current below 1 becomes
    // 1.
    const int count = g.GetPrintPageCount();
    const int current = g.GetCurrentPrintPage();
    return { count, std::clamp(current, 1, std::max(count, 1)) };
}

} // namespace

QString previewBitmapPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/CFG/Preview.bmp"); }

void renderPrintPicture(mdlViewProcess& graph, QSize size, mdlViewProcess::PrintJob& job, QImage& picture)
{
    // A zero or negative size is raised to one pixel so the image is never null, while the graph
    // itself is still rendered at the size as given.
    const QSize pixels = size.expandedTo(QSize(1, 1));
    // The buffer's memory is reused only when both size and format already match; otherwise a new
    // image replaces it.
    if (picture.size() != pixels || picture.format() != QImage::Format_RGB32)
        picture = QImage(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawing::PainterSurface surface(painter);
    graph.RenderPrintGraph(surface, job, size.width(), size.height());
}

QImage renderPrintPicture(mdlViewProcess& graph, QSize size, mdlViewProcess::PrintJob& job)
{
    QImage picture;
    renderPrintPicture(graph, size, job, picture);
    return picture;
}

bool saveBitmapFile(const QImage& image, const QString& path)
{
    // WriteBitmapFile takes 32-bit pixels, so any other format is converted first. The stride
    // passed is bytesPerLine divided by four, which counts any row padding in pixels.
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return false;
    return WriteBitmapFile(path.toStdString(), rgb.width(), rgb.height(),
                           reinterpret_cast<const std::uint32_t*>(rgb.constBits()),
                           static_cast<std::size_t>(rgb.bytesPerLine()) / sizeof(std::uint32_t));
}

print::GraphPageTexts graphPageTexts(const mdlViewProcess& graph, int page, int maxPage)
{
    const print::PrintTexts p = printTextsOf(graph);
    print::GraphPageTexts t;
    t.title = p.title;
    t.tail = p.tail;
    t.description = p.description;
    t.titleOutline = p.titleOutline;
    t.tailOutline = p.tailOutline;
    t.descOutline = p.descOutline;
    // A file without records has no first and last record: the range is left empty.
    if (graph.RecordCount() > 0) {
        t.firstRecordTime = recordTimeOf(graph, 0);
        t.lastRecordTime = recordTimeOf(graph, graph.RecordCount() - 1);
    }
    t.currentPage = page;
    t.maxPage = maxPage;
    t.printTime = QDateTime::currentDateTime();
    return t;
}

int printGraphPage(QPainter& painter, const QRect& pageRect, int orientation, mdlViewProcess& graph, QSize client,
                   int page, const QString& previewPath, QImage* buffer, bool smooth)
{
    mdlViewProcess::PrintJob job;
    // The rendering fills job.maxPage, which is printed on the page as the page count and
    // returned.
    job.currentPage = page;
    QImage own;
    QImage& picture = buffer ? *buffer : own;
    renderPrintPicture(graph, client, job, picture);
    // The file is still written for whoever reads it; the page never depends on it.
    (void)saveBitmapFile(picture, previewPath);
    // QRect's right and bottom are inclusive, hence the +1. A page rect at 0,0 sized 100 by 50
    // gives a layout from 0,0 to 100,50.
    print::CPage layout(pageRect.left(), pageRect.top(), pageRect.right() + 1, pageRect.bottom() + 1, &painter, 1,
                        orientation);
    print::PrintGraphPage(layout, graphPageTexts(graph, page, job.maxPage), picture, smooth);
    return job.maxPage;
}

void printGraphPages(QPrinter& printer, mdlViewProcess& graph, QSize client, int from, int to,
                     const QString& previewPath)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return; // printing failures are silent
    // The model's print page index restarts at zero for each run; the preview resets it the same
    // way before it opens.
    graph.m_nPrintPageIndex = 0;
    // The painter's origin is the corner of the printable area, so only that area's size at the
    // printer's resolution is needed.
    const QRect rect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    QImage picture;
    for (int page = from; page <= to; ++page) {
        // A sheet is fed before every page but the first, so from..to gives to-from+1 sheets; from
        // greater than to prints nothing.
        if (page > from)
            printer.newPage();
        printGraphPage(painter, rect, 2, graph, client, page, previewPath, &picture);
    }
    painter.end();
}

QSize printClientSize(const QWidget* view)
{
    if (const auto* v = qobject_cast<const CVX300ViewerUpdateView*>(view))
        if (v->graphWindow())
            return v->graphWindow()->size();
    // The graph view gives its graph window's size, any other widget its own size, and no widget
    // at all a fixed 800 by 600.
    return view ? view->size() : QSize(800, 600);
}

void installGraphPrinting(ViewerDialogs& d, std::function<void(bool)> showChannelBar)
{
    // One printer for the program: Print Setup's choices hold for the next Print.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The printer is shared by the set-up, print and preview lambdas below, and lives as long as
    // any of them.
    printer->setPageOrientation(QPageLayout::Landscape);

    d.printSetup = [printer](QWidget* parent, mdlViewProcess&) {
        QPageSetupDialog dialog(printer.get(), parent);
        dialog.exec();
    };

    d.print = [printer](QWidget* parent, mdlViewProcess& g) {
        const auto [count, current] = printPagesNow(g);
        // Every page prints landscape.
        printer->setPageOrientation(QPageLayout::Landscape);
        // The job is named after the data file, for the print queue and the file name the
        // dialog offers when printing to a file.
        printer->setDocName(QFileInfo(QString::fromStdString(g.m_szFilePath)).completeBaseName());
        QPrintDialog dialog(printer.get(), parent);
        // The dialog offers pages 1..count, where count comes from printPagesNow.
        dialog.setMinMax(1, count);
        dialog.setFromTo(1, count);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Every page prints unless the dialog chose a range or the current page. A range is
        // clamped into 1..count with to never below from, so 4..2 of 5 pages prints page 4 only.
        int from = 1, to = count;
        if (printer->printRange() == QPrinter::PageRange) {
            from = std::clamp(printer->fromPage(), 1, count);
            to = std::clamp(printer->toPage(), from, count);
        } else if (printer->printRange() == QPrinter::CurrentPage) {
            from = to = current;
        }
        // Set again after the dialog has run, so the printout is landscape whatever was chosen in
        // it.
        printer->setPageOrientation(QPageLayout::Landscape);
        printGraphPages(*printer, g, printClientSize(parent), from, to, previewBitmapPath());
        // The channel bar saves its table at its next paint, as after every print job.
        g.m_bSaveTablePending = true;
    };

    d.printPreview = [printer, showChannelBar](QWidget* parent, mdlViewProcess& g) {
        if (showChannelBar)
            showChannelBar(false);
        g.m_nPrintPageIndex = 0;
        // Plain variables, not a structured binding: the job's lambdas capture the count.
        const std::pair<int, int> pages = printPagesNow(g);
        const int count = pages.first, current = pages.second;
        print::PrintTexts texts = printTextsOf(g);
        const QSize client = printClientSize(parent);
        print::PreviewJob job;
        job.minPage = 1;
        job.maxPage = count;
        job.currentPage = current;
        const QSizeF inches = printer->pageLayout().fullRect(QPageLayout::Inch).size();
        // The page size is always taken landscape: when the layout is taller than wide its sides
        // swap, so 8.5 by 11 becomes 11 by 8.5.
        job.pageInches = inches.width() >= inches.height() ? inches : inches.transposed();
        const QString preview = previewBitmapPath();
        auto picture = std::make_shared<QImage>();
        // These lambdas hold g and texts by reference. Both stay valid because view.exec() returns
        // before this function ends.
        job.renderPage = [&g, &texts, client, preview, picture](QPaintDevice& device, int page) {
            // The set-up dialog's texts hold for the pages drawn after it.
            storePrintTexts(g, texts);
            QPainter painter(&device);
            // A preview page is far smaller than the picture: it is scaled down smoothly.
            printGraphPage(painter, QRect(0, 0, device.width(), device.height()), 2, g, client, page, preview,
                           picture.get(), true);
        };
        // Print from inside the preview prints every page, 1..count, with the texts as edited in
        // the preview.
        job.print = [printer, &g, &texts, client, count, preview] {
            storePrintTexts(g, texts);
            printer->setPageOrientation(QPageLayout::Landscape);
            printGraphPages(*printer, g, client, 1, count, preview);
        };
        {
            // The braces destroy the preview view before the texts are stored and the channel bar
            // comes back.
            print::CMultiPagePreviewView view(parent, job, texts);
            view.setObjectName(QStringLiteral("GraphPrintPreview"));
            view.exec();
        }
        // The texts are stored even if no page was drawn after the last edit.
        storePrintTexts(g, texts);
        g.m_bSaveTablePending = true;
        if (showChannelBar)
            showChannelBar(true);
    };

    d.graphSave = [](QWidget* parent, mdlViewProcess&) {
        QWidget* source = parent;
        // When the parent is the graph view, the grab is of its graph window; otherwise it is of
        // the parent itself.
        if (auto* v = qobject_cast<CVX300ViewerUpdateView*>(parent); v && v->graphWindow())
            source = v->graphWindow();
        if (!source)
            return;
        const QImage picture = source->grab().toImage();
        // No overwrite question is asked; the name actually written comes from graphSaveName in
        // saveGraphBitmap.
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QString(),
                                                            QStringLiteral("BMP Files(*.BMP)"), nullptr,
                                                            QFileDialog::DontConfirmOverwrite);
        saveGraphBitmap(picture, chosen);
    };
}

bool saveGraphBitmap(const QImage& picture, const QString& chosen)
{
    if (chosen.isEmpty())
        return false; // cancelled: nothing written
    return saveBitmapFile(picture, QString::fromStdString(graphSaveName(chosen.toStdString())));
}

} // namespace vx::viewer
