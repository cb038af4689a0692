// Where the print preview puts its pages and how it pages and zooms, without widgets: two
// pages side by side in the overview, one page at 150 % after a click, the vertical scroll
// bar paging through the document.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace vx::viewer::print {

// A ratio num/den applied as a multiply-then-divide.
struct Ratio {
    int num = 1, den = 1;
    int apply(int v) const;
};

// The ratio that fits `actual` into `space` (height first, width when the height's ratio
// would make it too wide).
Ratio fitRatio(QSize space, QSize actual);

class PreviewLayout {
public:
    enum Zoom { ZoomedOut = 0, ZoomedIn = 3 };
    enum ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

    static constexpr int kPagesAcross = 2;
    static constexpr int kPagesDown = 1;
    static constexpr int kSlots = 9;

    PreviewLayout(int minPage, int maxPage, int currentPage);

    // The space one page may take in a client area of `client` with a vertical scroll bar
    // of `scrollBarWidth`; also sets the column and row steps.
    QSize CalcPageDisplaySize(QSize client, int scrollBarWidth);
    // Places page slot n: its page size in screen pixels, the overview's ratio halfway between
    // the fitting size and full size, and its screen rectangle.
    void PositionPage(int slot, QSize pageScreenSize, QSize client, int scrollBarWidth);
    void SetScaledSize(int slot, QSize client, int scrollBarWidth);

    // A click at `point` (client coordinates). Returns true when it lay on a page and the
    // zoom changed; `pageOffset` is then the clicked page slot and `pointInPage` the point
    // relative to that page's rectangle, unscaled.
    bool click(QPoint point, QSize client, int scrollBarWidth, QPoint* centreOn = nullptr);
    void scroll(ScrollCode code, int position = 0);
    void next() { setCurrentPage(m_current + 1); }
    void previous() { setCurrentPage(m_current - 1); }

    // The vertical page scroll bar: shown or not, its range and page step.
    struct PageScrollBar {
        bool visible = false;
        int min = 0, max = 0;
    };
    PageScrollBar pageScrollBar() const;

    int zoomState() const { return m_zoom; }
    int currentPage() const { return m_current; }
    int pagesShown() const { return m_zoom == ZoomedOut ? kPagesAcross * kPagesDown : 1; }
    int minPage() const { return m_min; }
    int maxPage() const { return m_max; }
    int columnStep() const { return m_columnStep; }
    int rowStep() const { return m_rowStep; }
    QRect pageRect(int slot) const { return m_slots[static_cast<std::size_t>(slot)].rect; }
    Ratio zoomOutRatio(int slot) const { return m_slots[static_cast<std::size_t>(slot)].zoomOut; }
    // Size of the scrolled surface when zoomed in.
    QSize zoomedSurface() const { return m_surface; }

    void setCurrentPage(int page);

private:
    struct Slot {
        QSize unscaled;
        Ratio zoomOut;
        QRect rect;
    };
    int m_min, m_max, m_current;
    int m_zoom = ZoomedOut;
    int m_columnStep = 0, m_rowStep = 0;
    std::array<Slot, kSlots> m_slots {};
    QSize m_surface;
};

} // namespace vx::viewer::print
