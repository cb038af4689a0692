/*
 * Lays out the print preview's page slots and tracks zoom and the current page. PositionPage
 * stores a page's unscaled screen size and its overview scale, and SetScaledSize turns that into
 * the slot's on-screen rectangle. Both call CalcPageDisplaySize, which also refreshes the row and
 * column steps that SetScaledSize uses to place slots. click toggles between the multi-page
 * overview and one page at 150 %, and scroll and pageScrollBar move and expose the current page
 * only in the overview.
 */
#include "viewer/app/print/PreviewLayout.h"

#include <algorithm>
#include <cstdint>

namespace vx::viewer::print {

// Multiplies in 64 bits so large sizes times large numerators don't overflow before the division;
// a zero denominator gives 0.
int Ratio::apply(int v) const {
    if (den == 0)
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(v) * num / den);
}

// Fits by height first and falls back to width when the width would overflow. Example: space
// 400x300, page 2000x1000 gives 300/1000, width 600 > 400, so 400/2000. A non-positive page height
// gives 1/1.
Ratio fitRatio(QSize space, QSize actual) {
    Ratio r {space.height(), actual.height()};
    if (r.den <= 0)
        return {1, 1};
    if (r.apply(actual.width()) > space.width())
        r = {space.width(), std::max(1, actual.width())};
    return r;
}

PreviewLayout::PreviewLayout(int minPage, int maxPage, int currentPage)
    : m_min(minPage), m_max(std::max(minPage, maxPage)), m_current(std::clamp(currentPage, m_min, m_max)) {}

QSize PreviewLayout::CalcPageDisplaySize(QSize client, int scrollBarWidth) {
    int cx = client.width();
    int cy = client.height();
    // The scroll bar takes width only when it is shown: in the overview with more than one page
    // and a maximum other than 65535.
    if (m_zoom == ZoomedOut && m_max != 65535 && m_max != m_min)
        cx -= scrollBarWidth;
    m_rowStep = 0;
    if (kPagesDown > 1) {
        // Splits the height into one band per row with 8-pixel gaps; the band plus its gap is the
        // vertical step between slot rows.
        cy = (cy - 8 * kPagesDown + 8) / kPagesDown;
        m_rowStep = cy + 8;
    }
    m_columnStep = (cx - 8) / (kPagesAcross > 2 ? kPagesAcross : 2);
    return {(cx - 8 * kPagesAcross - 8) / kPagesAcross, cy - 16};
}

void PreviewLayout::PositionPage(int slot, QSize pageScreenSize, QSize client, int scrollBarWidth) {
    if (slot < 0 || slot >= kSlots)
        return;
    const QSize s = CalcPageDisplaySize(client, scrollBarWidth);
    Slot& sl = m_slots[static_cast<std::size_t>(slot)];
    sl.unscaled = pageScreenSize;
    sl.zoomOut = fitRatio(s, pageScreenSize);
    // Moves the scale halfway toward 1:1. Example: 300/1000 becomes 650/1000.
    sl.zoomOut.num = (sl.zoomOut.num + sl.zoomOut.den) / 2;
    SetScaledSize(slot, client, scrollBarWidth);
}

void PreviewLayout::SetScaledSize(int slot, QSize client, int scrollBarWidth) {
    if (slot < 0 || slot >= kSlots)
        return;
    const QSize s = CalcPageDisplaySize(client, scrollBarWidth);
    Slot& sl = m_slots[static_cast<std::size_t>(slot)];
    const Ratio ratio = m_zoom == ZoomedOut ? sl.zoomOut : Ratio {15, 10};
    const int w = ratio.apply(sl.unscaled.width());
    const int h = ratio.apply(sl.unscaled.height());
    // The point-to-point QRect is inclusive, so the frame is w+4 by h+4 pixels, starting 8 pixels
    // in.
    QRect r(QPoint(8, 8), QPoint(w + 11, h + 11));
    if (m_zoom == ZoomedOut) {
        r.translate(s.width() / 5, s.height() / 16);
        r.translate(m_columnStep * (slot % kPagesAcross), m_rowStep * (slot / kPagesAcross));
    } else {
        // Zoomed in, the scroll surface is the page frame plus a 16-pixel margin.
        m_surface = QSize(r.width() + 16, r.height() + 16);
    }
    sl.rect = r;
}

bool PreviewLayout::click(QPoint point, QSize client, int scrollBarWidth, QPoint* centreOn) {
    int hit = -1;
    // Overlapping slots resolve to the last one containing the point.
    for (int n = 0; n < pagesShown(); ++n)
        if (m_slots[static_cast<std::size_t>(n)].rect.contains(point))
            hit = n;
    if (hit < 0)
        return false;
    const Slot clicked = m_slots[static_cast<std::size_t>(hit)];
    const QPoint inPage = point - clicked.rect.topLeft();
    m_zoom = m_zoom == ZoomedIn ? ZoomedOut : ZoomedIn;
    if (m_zoom == ZoomedIn) {
        // One page at 150 %: the clicked one, centred on the clicked spot.
        m_slots[0].zoomOut = clicked.zoomOut;
        m_slots[0].unscaled = clicked.unscaled;
        // The slot index is an offset from the current page, so the clicked page becomes the
        // current one.
        m_current = std::clamp(m_current + hit, m_min, m_max);
        SetScaledSize(0, client, scrollBarWidth);
        if (centreOn != nullptr) {
            // From the overview's scale to 150 %.
            const Ratio toFull {clicked.zoomOut.den, std::max(1, clicked.zoomOut.num)};
            const QPoint unscaled(toFull.apply(inPage.x()), toFull.apply(inPage.y()));
            const Ratio zoom {15, 10};
            *centreOn = QPoint(zoom.apply(unscaled.x()), zoom.apply(unscaled.y())) + m_slots[0].rect.topLeft();
        }
    } else {
        // Pulls the current page back so the overview does not run past the last page.
        if (m_current > m_max - pagesShown())
            m_current = std::max(m_min, m_max - pagesShown() + 1);
        for (int n = 0; n < pagesShown(); ++n)
            SetScaledSize(n, client, scrollBarWidth);
    }
    return true;
}

void PreviewLayout::setCurrentPage(int page) { m_current = std::clamp(page, m_min, m_max); }

void PreviewLayout::scroll(ScrollCode code, int position) {
    if (m_zoom != ZoomedOut)
        return; // zoomed in, the scroll view scrolls the page itself
    // One tenth of the page range, rounded up. Example: pages 1 to 25 give (24+9)/10 = 3.
    const int tenth = (m_max - m_min + 9) / 10;
    switch (code) {
    case LineUp:
        if (m_current != 0)
            setCurrentPage(m_current - 1);
        break;
    case LineDown:
        // Steps down only while a page remains beyond the ones shown.
        if (m_current <= m_max - pagesShown())
            setCurrentPage(m_current + 1);
        break;
    case PageUp:
        setCurrentPage(m_current - tenth);
        break;
    case PageDown:
        setCurrentPage(m_current + tenth);
        break;
    case ThumbPosition:
        setCurrentPage(position);
        break;
    case Top:
        setCurrentPage(m_min);
        break;
    case Bottom:
        setCurrentPage(m_max);
        break;
    case ThumbTrack:
        break;
    }
}

PreviewLayout::PageScrollBar PreviewLayout::pageScrollBar() const {
    PageScrollBar b;
    // Hidden when zoomed in, when there is only one page, or when the range would not fit a 16-bit
    // scroll range.
    if (m_zoom != ZoomedOut || m_max >= 32768 || m_max - m_min > 32767 || m_max == m_min)
        return b;
    b.visible = true;
    b.min = m_min;
    // The last position shows the final pages, not the final page alone.
    b.max = std::max(m_min, m_max - pagesShown() + 1);
    return b;
}

} // namespace vx::viewer::print
