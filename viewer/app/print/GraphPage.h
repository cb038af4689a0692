// One printed page of the graph: title, print time, record time range, description, the
// graph picture, tail and page number, laid out on a landscape page.
#pragma once

#include "viewer/app/print/Page.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>

namespace vx::viewer::print {

struct GraphPageTexts {
    QString title, tail;
    std::array<QString, 3> description;
    bool titleOutline = false, tailOutline = false, descOutline = false;
    QString firstRecordTime, lastRecordTime; // "YYYY/MM/DD hh:mm:ss"
    int currentPage = 1, maxPage = 1;
    QDateTime printTime;
};

// Length of a text as the printed layout counts it: bytes of its code page 949 form, so a
// Hangul syllable counts twice.
int layoutLength(const QString& text);

// Lays out the page. The graph is the image just rendered for this page (never a file
// left by an earlier print); it is stretched to 0.5-11.0 by 2.0-7.5 inches. With `smooth`
// a picture larger than its box is scaled down by averaging, so that its one-pixel lines
// stay visible on a small (preview) page; otherwise it is stretched as it is.
void PrintGraphPage(CPage& page, const GraphPageTexts& texts, const QImage& graph, bool smooth = false);

} // namespace vx::viewer::print
