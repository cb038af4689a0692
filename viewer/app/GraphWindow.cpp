#include "viewer/app/GraphWindow.h"

#include "platform/controls/ScrollBarAdaptor.h"
#include "platform/drawing/PainterSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vx::viewer {

GraphWindow::GraphWindow(mdlViewProcess& graph, QWidget* parent)
    : QWidget(parent)
    , m_graph(graph)
    , m_hBar(new QScrollBar(Qt::Horizontal, this))
    , m_vBar(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("VX300 View"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_hBar->setRange(0, 0);
    m_vBar->setRange(0, 0);
    m_hBar->hide();
    m_vBar->hide();
    m_hAdaptor = new controls::ScrollBarAdaptor(m_hBar, this);
    m_vAdaptor = new controls::ScrollBarAdaptor(m_vBar, this);
    connect(m_hAdaptor, &controls::ScrollBarAdaptor::scrolled, this, [this](int code) {
        settle();
        if (m_graph.OnHScroll(code))
            requestPicture();
    });
    connect(m_vAdaptor, &controls::ScrollBarAdaptor::scrolled, this, [this](int code) {
        settle();
        if (m_graph.OnVScroll(code))
            requestPicture();
    });
    m_graph.m_pScrollBars = this;
    placeBars();
}

ScrollInfo GraphWindow::GetScrollInfo(int bar) const
{
    const controls::ScrollBarAdaptor* a = bar == kVerticalBar ? m_vAdaptor : m_hAdaptor;
    return { a->maximum(), a->page(), a->position() };
}

void GraphWindow::SetScrollInfo(int bar, const ScrollInfo& info)
{
    controls::ScrollBarAdaptor* a = bar == kVerticalBar ? m_vAdaptor : m_hAdaptor;
    const bool was = a->shown();
    a->setInfo(info.max, info.page, info.pos);
    if (was != a->shown())
        placeBars();
}

void GraphWindow::showHorizontalBar(bool shown)
{
    if (!shown)
        m_hBar->setRange(0, 0);
    m_hBar->setVisible(shown);
    m_graph.m_nHScrollHeight = shown ? kScrollStrip : 0;
    placeBars();
}

void GraphWindow::showVerticalBar(bool shown)
{
    if (!shown)
        m_vBar->setRange(0, 0);
    m_vBar->setVisible(shown);
    m_graph.m_nVScrollWidth = shown ? kScrollStrip : 0;
    placeBars();
}

void GraphWindow::placeBars()
{
    // The bars fill the strips a zoomed picture leaves them, whatever thickness the style
    // would give them.
    const int h = kScrollStrip, w = kScrollStrip;
    m_hBar->setGeometry(0, height() - h, width() - (m_vBar->isVisible() ? w : 0), h);
    m_vBar->setGeometry(width() - w, 0, w, height() - (m_hBar->isVisible() ? h : 0));
}

mdlViewProcess::PaintResult GraphWindow::paintPicture(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing::PainterSurface surface(painter);
    const Rect client { 0, 0, image.width(), image.height() };
    if (!m_graph.m_bFileLoaded)
        return m_graph.DrawNoData(surface, client);
    const mdlViewProcess::PaintResult result = m_graph.DrawGraph(surface, client);
    if (result.copy)
        emit pictureDrawn();
    return result;
}

QImage GraphWindow::renderPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    paintPicture(image);
    return image;
}

void GraphWindow::requestPicture()
{
    m_due = Due::Picture;
    update();
}

void GraphWindow::requestOverlay()
{
    if (m_due == Due::Nothing)
        m_due = Due::Overlay;
    update();
}

void GraphWindow::settle()
{
    // A window that is not shown gets no paint either: nothing to keep in step with.
    if (m_due != Due::Picture || !isVisible() || size().isEmpty())
        return;
    drawPicture();
    m_due = Due::Overlay;
}

bool GraphWindow::withinBarStrips(const QRegion& region) const
{
    QRegion strips(0, height() - kScrollStrip, width(), kScrollStrip);
    strips += QRect(width() - kScrollStrip, 0, kScrollStrip, height());
    return region.subtracted(strips).isEmpty();
}

void GraphWindow::drawPicture()
{
    QImage image(size(), QImage::Format_RGB32);
    const mdlViewProcess::PaintResult result = paintPicture(image);
    if (result.hideScrollBars) {
        if (m_vBar->isVisible())
            showVerticalBar(false);
        if (m_hBar->isVisible())
            showHorizontalBar(false);
    }
    // Without a copy nothing new was drawn: the screen keeps what it showed.
    if (result.copy) {
        const Rect& r = result.copyRect;
        m_picture = image;
        m_pictureRect = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void GraphWindow::present(QPainter& painter)
{
    if (m_picture.isNull())
        return;
    QImage shown = m_picture;
    drawOverlay(shown);
    painter.drawImage(m_pictureRect.topLeft(), shown, m_pictureRect);
    // Under the bars this is covered at once; the corner between two bars shows it.
    const QColor face = palette().color(QPalette::Window);
    for (const QRect& r : QRegion(rect()).subtracted(m_pictureRect))
        painter.fillRect(r, face);
}

void GraphWindow::paintEvent(QPaintEvent* event)
{
    // Qt paints what lies under a scroll bar each time the bar is drawn (a click on its
    // arrows, the bar shown or hidden). With nothing changed since the last picture, which
    // drawing again would give pixel for pixel (a whole file costs tens of milliseconds),
    // the last picture is put on the screen as it was then; so it is when only the overlay
    // changed. A new picture that is due is never passed over.
    const bool reusable = !m_picture.isNull() && m_picture.size() == size();
    const bool reuse = reusable
                       && (m_due == Due::Overlay || (m_due == Due::Nothing && withinBarStrips(event->region())));
    if (!reuse)
        drawPicture();
    m_due = Due::Nothing;
    QPainter painter(this);
    present(painter);
    emit overlayRequested(painter);
}

void GraphWindow::drawOverlay(QImage& image) const
{
    if (!m_graph.m_bFileLoaded)
        return;
    const mdlViewProcess::Overlay o = m_graph.GetOverlay();
    // Nothing over the picture: the image stays shared with the picture, not copied.
    if (o.cursors.empty() && !o.xorLineX && !o.invertedBox)
        return;
    QPainter p(&image);
    for (const auto& line : o.cursors) {
        p.setPen(QPen(QColor(line.color.r, line.color.g, line.color.b), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line.x, line.yFrom, line.x, line.yTo);
    }
    if (o.xorLineX) {
        // Red over white shows cyan; drawing it again would take it away.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(QColor(255, 0, 0), 3, Qt::SolidLine, Qt::FlatCap));
        const int T = m_graph.m_nMarginTop;
        p.drawLine(*o.xorLineX, T, *o.xorLineX, T + m_graph.m_nPlotHeight - 2);
    }
    if (o.invertedBox) {
        // The box area inverted: drawing it again restores it.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        const Rect& b = *o.invertedBox;
        p.fillRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), Qt::black);
    }
}

void GraphWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBars();
}

void GraphWindow::handleMouse(const mdlViewProcess::MouseResult& r)
{
    if (r.showPoint)
        emit pointPlaced(m_graph.GetCursorRecord());
    if (r.showInterval) {
        const auto ab = m_graph.GetCursorRecords();
        emit intervalPlaced(ab[0], ab[1]);
    }
}

void GraphWindow::mousePressEvent(QMouseEvent* event)
{
    settle();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const mdlViewProcess::MouseResult r = m_graph.OnLButtonDown({ at.x(), at.y() });
        if (r.repaint)
            requestOverlay();
        handleMouse(r);
    }
    emit mousePressed(at, event->button());
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event)
{
    settle();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const double shownFrom = m_graph.CurrentLevel().dDispStart;
        const int level = m_graph.m_nZoomLevel;
        const mdlViewProcess::MouseResult r = m_graph.OnLButtonUp({ at.x(), at.y() });
        // A new zoom level, or a window moved back to a record, is a new picture; a placed
        // cursor alone, or the box of a refused zoom leaving the screen, changes only what
        // lies over the picture.
        const bool cursorOnly = (r.showPoint || r.showInterval) && level == m_graph.m_nZoomLevel
                                && shownFrom == m_graph.CurrentLevel().dDispStart;
        if (cursorOnly || (!r.repaint && !m_graph.m_bBoxShown))
            requestOverlay();
        else
            requestPicture();
        handleMouse(r);
    }
    emit mouseReleased(at, event->button());
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event)
{
    settle();
    const QPoint at = event->position().toPoint();
    if (m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const mdlViewProcess::MouseResult r = m_graph.OnMouseMove({ at.x(), at.y() }, event->buttons() & Qt::LeftButton);
        if (r.repaint)
            requestOverlay();
        handleMouse(r);
    }
    emit mouseMoved(at, event->buttons());
}

} // namespace vx::viewer
