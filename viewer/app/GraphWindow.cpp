#include "viewer/app/GraphWindow.h"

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
    return m_graph.m_bFileLoaded ? m_graph.DrawGraph(surface, client) : m_graph.DrawNoData(surface, client);
}

QImage GraphWindow::renderPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    paintPicture(image);
    return image;
}

void GraphWindow::paintEvent(QPaintEvent*)
{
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
        painter.drawImage(QPoint(0, 0), image, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        m_picture = image;
    } else if (!m_picture.isNull()) {
        // Nothing new is drawn: the screen keeps what it showed.
        painter.drawImage(QPoint(0, 0), m_picture);
    }
    emit overlayRequested(painter);
}

void GraphWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBars();
}

void GraphWindow::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->position().toPoint(), event->button());
}

void GraphWindow::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->position().toPoint(), event->button());
}

void GraphWindow::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint(), event->buttons());
}

} // namespace vx::viewer
