// The graph window on screen: lies over the whole client area of the view, paints the
// graph object's picture into an off-screen image and copies it in one block, and holds
// its own horizontal and vertical scroll bars (shown by the zoomed views).
#pragma once

#include "viewer/engine/ViewProcess.h"

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace vx::viewer {

class GraphWindow : public QWidget {
    Q_OBJECT
public:
    GraphWindow(mdlViewProcess& graph, QWidget* parent = nullptr);

    mdlViewProcess& graph() { return m_graph; }
    QScrollBar* horizontalBar() const { return m_hBar; }
    QScrollBar* verticalBar() const { return m_vBar; }

    // The whole picture of the current state for a client area of the given size, as one
    // paint would draw it before the copy (white without a file).
    QImage renderPicture(QSize size);
    // The last picture painted (what the screen shows of the graph).
    const QImage& lastPicture() const { return m_picture; }

    // Shows or hides a scroll bar; a hidden bar has the range 0 to 0.
    void showHorizontalBar(bool shown);
    void showVerticalBar(bool shown);

signals:
    // Mouse input over the graph, in window pixels (the cursors and zoom boxes use it).
    void mousePressed(QPoint at, Qt::MouseButton button);
    void mouseReleased(QPoint at, Qt::MouseButton button);
    void mouseMoved(QPoint at, Qt::MouseButtons buttons);
    // Drawn on the screen after the picture is copied: the cursor overlay.
    void overlayRequested(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeBars();
    mdlViewProcess::PaintResult paintPicture(QImage& image);

    mdlViewProcess& m_graph;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QImage m_picture;
};

} // namespace vx::viewer
