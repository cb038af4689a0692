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
        if (m_graph.OnHScroll(code))
            requestPicture();
    });
    connect(m_vAdaptor, &controls::ScrollBarAdaptor::scrolled, this, [this](int code) {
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
    m_graph.m_nHScrollHeight = shown ? m_hBar->sizeHint().height() : 0;
    placeBars();
}

void GraphWindow::showVerticalBar(bool shown)
{
    if (!shown)
        m_vBar->setRange(0, 0);
    m_vBar->setVisible(shown);
    m_graph.m_nVScrollWidth = shown ? m_vBar->sizeHint().width() : 0;
    placeBars();
}

void GraphWindow::placeBars()
{
    const int h = m_hBar->sizeHint().height(), w = m_vBar->sizeHint().width();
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
    m_pictureDue = true;
    update();
}

bool GraphWindow::withinBarStrips(const QRegion& region) const
{
    const int h = m_hBar->sizeHint().height(), w = m_vBar->sizeHint().width();
    QRegion strips(0, height() - h, width(), h);
    strips += QRect(width() - w, 0, w, height());
    return region.subtracted(strips).isEmpty();
}

void GraphWindow::paintEvent(QPaintEvent* event)
{
    if (m_overlayOnly && !m_picture.isNull() && m_picture.size() == size()) {
        // Only the overlay moved: the cached picture is shown again under it.
        m_overlayOnly = false;
        QImage shown = m_picture;
        drawOverlay(shown);
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), shown);
        emit overlayRequested(painter);
        return;
    }
    m_overlayOnly = false;
    if (!m_pictureDue && !m_picture.isNull() && m_picture.size() == size() && withinBarStrips(event->region())) {
        // Qt paints what lies under a scroll bar each time the bar is drawn (a click on its
        // arrows, the bar shown or hidden). Nothing changed in the graph since the last
        // picture, which drawing again would give pixel for pixel (a whole file costs tens
        // of milliseconds): the last picture is put on the screen as it was then.
        QImage shown = m_picture;
        drawOverlay(shown);
        QPainter painter(this);
        if (m_lastCopied)
            painter.drawImage(QPoint(0, 0), shown, m_lastCopyRect);
        else
            painter.drawImage(QPoint(0, 0), shown);
        emit overlayRequested(painter);
        return;
    }
    m_pictureDue = false;
    QImage image(size(), QImage::Format_RGB32);
    const mdlViewProcess::PaintResult result = paintPicture(image);
    if (result.hideScrollBars) {
        if (m_vBar->isVisible())
            showVerticalBar(false);
        if (m_hBar->isVisible())
            showHorizontalBar(false);
    }
    QPainter painter(this);
    if (result.copy) {
        const Rect& r = result.copyRect;
        m_picture = image;
        m_lastCopied = true;
        m_lastCopyRect = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        QImage shown = image;
        drawOverlay(shown);
        painter.drawImage(QPoint(0, 0), shown, m_lastCopyRect);
    } else if (!m_picture.isNull()) {
        // Nothing new is drawn: the screen keeps what it showed.
        m_lastCopied = false;
        QImage shown = m_picture;
        drawOverlay(shown);
        painter.drawImage(QPoint(0, 0), shown);
    }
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
    if (r.repaint)
        requestPicture();
    if (r.showPoint)
        emit pointPlaced(m_graph.GetCursorRecord());
    if (r.showInterval) {
        const auto ab = m_graph.GetCursorRecords();
        emit intervalPlaced(ab[0], ab[1]);
    }
}

void GraphWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const mdlViewProcess::MouseResult r = m_graph.OnLButtonDown({ at.x(), at.y() });
        m_overlayOnly = r.repaint;
        handleMouse(r);
    }
    emit mousePressed(at, event->button());
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const double shownFrom = m_graph.CurrentLevel().dDispStart;
        const int level = m_graph.m_nZoomLevel;
        const mdlViewProcess::MouseResult r = m_graph.OnLButtonUp({ at.x(), at.y() });
        // A new zoom level, or a window moved back to a record, is a new picture; a placed
        // cursor alone changes only what lies over the picture.
        m_overlayOnly = (r.showPoint || r.showInterval) && level == m_graph.m_nZoomLevel
                        && shownFrom == m_graph.CurrentLevel().dDispStart;
        if (!r.repaint && m_graph.m_bBoxShown == false)
            m_overlayOnly = true;
        handleMouse(r);
        if (!r.repaint)
            requestPicture(); // the box of a refused zoom leaves the screen
    }
    emit mouseReleased(at, event->button());
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_graph.m_bFileLoaded && m_graph.HasZoomStack()) {
        const mdlViewProcess::MouseResult r = m_graph.OnMouseMove({ at.x(), at.y() }, event->buttons() & Qt::LeftButton);
        if (r.repaint)
            m_overlayOnly = true;
        handleMouse(r);
    }
    emit mouseMoved(at, event->buttons());
}

} // namespace vx::viewer
