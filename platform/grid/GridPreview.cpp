/*
 * Shows the pages that GridPrinter makes of a grid and its print settings, scaling their point
 * geometry to pixels according to the zoom state. pageCount, scale and paintEvent each build a new
 * GridPrinter, so every call reflects the grid and settings as they are at that moment. Keys, the
 * wheel and outside callers all change the page through setPageCurrent, which clamps the page and
 * emits pageChanged only on a real change.
 */
#include "platform/grid/GridPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace vx {

namespace {
// Pixels of gray margin around the sheets and between them.
constexpr int kGap = 10;
}

GridPreview::GridPreview(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
}

void GridPreview::setGrid(const Grid* grid, const GridPrintSettings* settings)
{
    m_grid = grid;
    m_settings = settings;
    const int pages = pageCount();
    // The current page is only lowered, to the last page or to 1 when there are none; a page still
    // in range is kept.
    if (m_nPage > pages)
        m_nPage = std::max(1, pages);
    update();
}

void GridPreview::setZoomState(int state)
{
    // States outside WholePage..MultiplePages are ignored and the current state is kept.
    if (state < WholePage || state > MultiplePages)
        return;
    m_nZoomState = state;
    update();
}

void GridPreview::setZoomPercent(int percent)
{
    if (percent <= 0 || percent > 1000)
        return;
    m_nZoomPercent = percent;
    update();
}

void GridPreview::setPagesAcross(int n)
{
    // Zero is allowed here; scale and paintEvent treat it as 1.
    m_nAcross = std::clamp(n, 0, 20);
    update();
}

void GridPreview::setPagesDown(int n)
{
    m_nDown = std::clamp(n, 0, 20);
    update();
}

int GridPreview::pageCount() const
{
    if (!m_grid || !m_settings)
        return 0;
    // Computes the whole layout on each call.
    return GridPrinter(*m_grid, *m_settings).pageCount();
}

void GridPreview::setPageCurrent(int page)
{
    const int pages = pageCount();
    // The range is 1 to max(1, pages), so a grid with no pages still sits on page 1.
    page = std::clamp(page, 1, std::max(1, pages));
    if (page == m_nPage)
        return;
    m_nPage = page;
    update();
    emit pageChanged(page);
}

double GridPreview::scale() const
{
    if (!m_grid || !m_settings)
        return 1.0;
    const QSizeF paper = GridPrinter(*m_grid, *m_settings).paperSize();
    // Pixels per point at true size: a 96 dpi screen gives 1.333.
    const double natural = logicalDpiX() / 72.0;
    const double w = std::max(1, width() - 2 * kGap), h = std::max(1, height() - 2 * kGap);
    switch (m_nZoomState) {
    case NormalSize: return natural;
    case Percentage: return natural * m_nZoomPercent / 100.0;
    case PageWidth: return w / paper.width();
    case PageHeight: return h / paper.height();
    case MultiplePages: {
        const int across = std::max(1, m_nAcross), down = std::max(1, m_nDown);
        // Fits the page grid in both directions and takes the smaller scale. For example, 820
        // pixels wide with 2 across leaves (820 - 10) / 2 = 405 pixels for each sheet's width.
        return std::min((w - (across - 1) * kGap) / across / paper.width(), (h - (down - 1) * kGap) / down / paper.height());
    }
    // WholePage, and any other state, fits one whole sheet in the area.
    default: return std::min(w / paper.width(), h / paper.height());
    }
}

void GridPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_grid || !m_settings)
        return;
    const GridPrinter printer(*m_grid, *m_settings);
    const int pages = printer.pageCount();
    // The lower bound of 0.01 keeps pages from collapsing when the widget is tiny.
    const double s = std::max(0.01, scale());
    const QSizeF paper = printer.paperSize() * s;
    const int across = m_nZoomState == MultiplePages ? std::max(1, m_nAcross) : 1;
    const int down = m_nZoomState == MultiplePages ? std::max(1, m_nDown) : 1;
    const double totalW = across * paper.width() + (across - 1) * kGap;
    // Sheets are centred horizontally but never closer than kGap to the left edge; vertically they
    // always start kGap from the top.
    const double left = std::max<double>(kGap, (width() - totalW) / 2);
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            // Sheets are filled row by row from the current page, and drawing stops at the first
            // page past the end. With no pages, page 1 is still drawn as a blank sheet, because
            // renderPage draws nothing for it.
            const int page = m_nPage + j * across + i;
            if (page > std::max(1, pages))
                return;
            const QRectF rc(left + i * (paper.width() + kGap), kGap + j * (paper.height() + kGap), paper.width(), paper.height());
            p.fillRect(rc.translated(3, 3), QColor(0x40, 0x40, 0x40));
            p.fillRect(rc, Qt::white);
            p.save();
            p.setClipRect(rc);
            // Translating before scaling lets renderPage draw in points from the sheet's own
            // top-left corner.
            p.translate(rc.topLeft());
            p.scale(s, s);
            p.setRenderHint(QPainter::Antialiasing);
            printer.renderPage(p, page);
            p.restore();
        }
    }
}

void GridPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setPageCurrent(m_nPage + 1); break;
    case Qt::Key_PageUp: setPageCurrent(m_nPage - 1); break;
    case Qt::Key_Home: setPageCurrent(1); break;
    case Qt::Key_End: setPageCurrent(pageCount()); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void GridPreview::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units, and partial notches count as none; scrolling down (a negative
    // y) advances the page. The event is accepted either way.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setPageCurrent(m_nPage - steps);
    event->accept();
}

} // namespace vx
