// Printing the graph, its print preview, the printer set-up and Graph Save: the actions the
// view's File commands run. Every printed or previewed page renders the graph anew at the
// view's client size, writes it to CFG/Preview.bmp and lays it out on a landscape page.
#pragma once

#include "viewer/app/ViewerDialogs.h"
#include "viewer/app/print/GraphPage.h"
#include "viewer/engine/ViewProcess.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace vx::viewer {

// CFG/Preview.bmp in the program folder.
QString previewBitmapPath();

// Page `job.currentPage` of the printout drawn into a white image of `size` (job.maxPage
// set by the rendering).
QImage renderPrintPicture(mdlViewProcess& graph, QSize size, mdlViewProcess::PrintJob& job);
// The same drawn into `picture`, whose memory is kept when it already is such an image: a
// run of pages renders into one buffer instead of fresh memory for every page.
void renderPrintPicture(mdlViewProcess& graph, QSize size, mdlViewProcess::PrintJob& job, QImage& picture);

// Writes a picture as a .bmp file of our own format; false when it cannot be written.
bool saveBitmapFile(const QImage& image, const QString& path);

// The texts of a printed page from the graph's print settings and records.
print::GraphPageTexts graphPageTexts(const mdlViewProcess& graph, int page, int maxPage);

// One whole printed page on a painter whose device is the page: the picture rendered for
// `page`, the preview file written (a failed write is ignored: the page prints the picture
// from memory), then the page layout. Returns the job's maximum page. `buffer`, when
// given, is the picture's memory kept from page to page.
// `smooth` scales the picture down with averaging (the preview's small pages keep their
// one-pixel lines); a printed page stretches it as it is.
int printGraphPage(QPainter& painter, const QRect& pageRect, int orientation, mdlViewProcess& graph, QSize client,
                   int page, const QString& previewPath, QImage* buffer = nullptr, bool smooth = false);

// Pages from..to in increasing order onto the printer, one sheet each.
void printGraphPages(QPrinter& printer, mdlViewProcess& graph, QSize client, int from, int to,
                     const QString& previewPath);

// The client size the picture is rendered at: the view's.
QSize printClientSize(const QWidget* view);

// Graph Save's file: the picture written to the chosen path with ".BMP" appended; nothing
// for an empty (cancelled) choice. True when written.
bool saveGraphBitmap(const QImage& picture, const QString& chosen);

// Fills the print, print preview, print set-up and Graph Save actions. `showChannelBar`
// hides the frame's channel bar while the preview is up and shows it again afterwards.
void installGraphPrinting(ViewerDialogs& dialogs, std::function<void(bool)> showChannelBar);

} // namespace vx::viewer
