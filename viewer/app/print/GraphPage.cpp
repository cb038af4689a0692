/*
 * Lays out one graph page on a CPage in seven steps, placing each at fixed inch positions through
 * the page's PrintText, PrintTextInRect and painter. layoutLength counts a text's bytes in code
 * page 949, and that count sets the widths of the outlined title, description and tail boxes. Rows
 * returned by PrintText are reused so that following text starts below what was just printed.
 */
#include "viewer/app/print/GraphPage.h"

#include "platform/text/ByteText.h"
#include "viewer/engine/PrintPages.h"

#include <QPainter>

namespace vx::viewer::print {

int layoutLength(const QString& text) {
    // Falls back to the UTF-8 byte count when the text has no code page 949 form.
    if (const auto bytes = vx::toCp949(text))
        return static_cast<int>(bytes->size());
    return static_cast<int>(text.toUtf8().size());
}

namespace {

// Each space narrows the outlined description box by 1/20 inch.
int spaces(const QString& s) { return static_cast<int>(s.count(QLatin1Char(' '))); }

} // namespace

void PrintGraphPage(CPage& page, const GraphPageTexts& t, const QImage& graph, bool smooth) {
    // 1. Title, boxed when asked, always printed centred in bold italics.
    if (!t.title.isEmpty()) {
        // With an outline the title is printed twice: once inside the box with the centred, boxed
        // flags, and again, unboxed, at row 0.2 in bold italics.
        if (t.titleOutline) {
            const BoxEdges e = centredBoxEdges(static_cast<std::size_t>(layoutLength(t.title)), 10);
            page.PrintTextInRect(0.2, e.left, 0.6, e.right, PF_CENTER | PF_BOXED, 24, t.title);
        }
        page.PrintText(0.2, 0.0, PF_CENTER | PF_ITALIC | PF_BOLD, 24, t.title);
    }

    // 2-3. Print time and record time.
    const QDateTime now = t.printTime;
    const std::string printTime = printTimeText(now.date().year(), now.date().month(), now.date().day(),
                                                now.time().hour(), now.time().minute(), now.time().second());
    // PrintText returns the row below the printed text plus line spacing, so the record-time line
    // starts just under the print time.
    const double r = page.PrintText(0.65, 0.4, PF_LEFT, 13, QString::fromStdString(printTime));
    page.PrintText(r, 0.4, PF_LEFT, 13,
                   QStringLiteral("Record Time : ") + t.firstRecordTime + QStringLiteral(" ~ ") + t.lastRecordTime);

    // 4. Description, always printed (also when all three lines are empty).
    const auto& d = t.description;
    if (!t.descOutline) {
        page.PrintText(1.2, 0.4, PF_LEFT, 14, d[0] + QLatin1Char('\n') + d[1] + QLatin1Char('\n') + d[2]);
    } else {
        const QString* longest = &d[2];
        const int n1 = layoutLength(d[0]), n2 = layoutLength(d[1]), n3 = layoutLength(d[2]);
        // Ties go to the earlier line.
        if (n1 >= n2 && n1 >= n3)
            longest = &d[0];
        else if (n2 >= n1 && n2 >= n3)
            longest = &d[1];
        double rd = 0.4;
        // Right box edge in inches: 0.115 per byte of the longest line plus 0.4, less 0.05 per
        // space. A 10-byte line with one space gives 1.15 - 0.2 + 0.6 - 0.05 = 1.5 before
        // roundOneDecimal. With all lines empty it stays 0.4, the left edge itself.
        if (n1 + n2 + n3 > 0) {
            const float v = 0.115f * static_cast<float>(layoutLength(*longest)) - 0.2f + 0.6f -
                            static_cast<float>(spaces(*longest)) / 20.0f;
            rd = roundOneDecimal(v);
        }
        std::vector<const QString*> filled;
        for (const QString& line : d)
            if (!line.isEmpty())
                filled.push_back(&line);
        const unsigned boxed = PF_LEFT | PF_BOXED;
        // The box bottom grows with the count of non-empty lines: 1.455 for one, 1.71 for two, 2.0
        // for three. Empty lines are skipped, so a lone third line takes the first slot.
        if (filled.empty()) {
            page.PrintTextInRect(1.2, 0.4, 1.455, rd, boxed, 14, d[2]);
        } else if (filled.size() == 1) {
            page.PrintTextInRect(1.2, 0.4, 1.455, rd, boxed, 14, *filled[0]);
        } else if (filled.size() == 2) {
            page.PrintTextInRect(1.2, 0.4, 1.71, rd, boxed, 14, *filled[0]);
            // The second line is printed unboxed at row 1.455, inside the taller box drawn around
            // the first.
            page.PrintText(1.455, 0.4, PF_LEFT, 14, *filled[1]);
        } else {
            page.PrintTextInRect(1.2, 0.4, 2.0, rd, boxed, 14, d[0]);
            const double r2 = page.PrintText(1.455, 0.4, PF_LEFT, 14, d[1]);
            // The third line starts 0.05 inch below where the second ended.
            page.PrintText(r2 + 0.05, 0.4, PF_LEFT, 14, d[2]);
        }
    }

    // 5. The graph, stretched to its box whatever its proportions, without the offset.
    if (!graph.isNull() && page.painter() != nullptr) {
        const int top = page.rowUnits(2.0), left = page.columnUnits(0.5);
        const int bottom = page.rowUnits(7.5), right = page.columnUnits(11.0);
        QPainter& painter = *page.painter();
        const QRect box(left, top, right - left, bottom - top);
        // The box's size in device pixels, through the painter's full transform, is the size the
        // picture ends up at.
        const QSize pixels = painter.combinedTransform().mapRect(QRectF(box)).toRect().size();
        // Smoothing applies only when the device box is smaller than the picture in width or
        // height. Enlarging is left to drawImage.
        if (smooth && !pixels.isEmpty() && (pixels.width() < graph.width() || pixels.height() < graph.height()))
            painter.drawImage(box, graph.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            painter.drawImage(box, graph);
    }

    // 6. Tail.
    if (!t.tail.isEmpty()) {
        if (t.tailOutline) {
            const BoxEdges e = centredBoxEdges(static_cast<std::size_t>(layoutLength(t.tail)), 20);
            // The tail box spans rows 7.5 to 7.75.
            page.PrintTextInRect(7.5, e.left, 7.75, e.right, PF_CENTER | PF_BOXED, 12, t.tail);
        } else {
            page.PrintText(7.5, 0.0, PF_CENTER, 12, t.tail);
        }
    }

    // 7. Page number.
    page.PrintFormatted(7.5, 0.0, PF_RIGHT, 10, "Page %1d of %1d", t.currentPage, t.maxPage);
}

} // namespace vx::viewer::print
