// The graph window on screen: lies over the whole client area of the view, paints the
// graph object's picture into an off-screen image and copies it in one block, and holds
// its own horizontal and vertical scroll bars (shown by the zoomed views).
#pragma once

#include "viewer/engine/ViewProcess.h"

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace vx::controls {
class ScrollBarAdaptor;
}

namespace vx::viewer {

class GraphWindow : public QWidget, public ScrollBarPort {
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
    // Asks for a new picture of the graph's state at the next paint (the graph changed).
    void requestPicture();
    // Draws a picture that is due now, off the screen, so that what comes next (input that
    // arrived before the window could paint, a command) reads the graph as the screen will
    // show it: the graph sets a level's factors, layout and bars while it draws.
    void settle();

    // Shows or hides a scroll bar; a hidden bar has the range 0 to 0.
    void showHorizontalBar(bool shown);
    void showVerticalBar(bool shown);

    // The bars as the graph drives them.
    ScrollInfo GetScrollInfo(int bar) const override;
    void SetScrollInfo(int bar, const ScrollInfo& info) override;
    controls::ScrollBarAdaptor* horizontalAdaptor() const { return m_hAdaptor; }
    controls::ScrollBarAdaptor* verticalAdaptor() const { return m_vAdaptor; }

signals:
    // Mouse input over the graph, in window pixels (the cursors and zoom boxes use it).
    void mousePressed(QPoint at, Qt::MouseButton button);
    void mouseReleased(QPoint at, Qt::MouseButton button);
    void mouseMoved(QPoint at, Qt::MouseButtons buttons);
    // Drawn on the screen after the picture is copied: the cursor overlay.
    void overlayRequested(QPainter& painter);
    // A cursor was placed: the channel bar shows the record's values or the statistics.
    void pointPlaced(std::size_t record);
    void intervalPlaced(std::size_t a, std::size_t b);
    // A new picture of the loaded file was drawn: its layout and the zoom level's factors
    // are up to date.
    void pictureDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeBars();
    // Only what lies over the picture changed: the next paint shows the last picture again
    // under it, unless a new picture is due.
    void requestOverlay();
    void handleMouse(const mdlViewProcess::MouseResult& r);
    // The cursors, the zoom box and the moving line over a copy of the picture.
    void drawOverlay(QImage& image) const;
    mdlViewProcess::PaintResult paintPicture(QImage& image);
    // A new picture of the graph's state for the window's size, kept as the last picture.
    void drawPicture();
    // The last picture with the overlay on the screen; what it leaves to the scroll bars
    // is filled, so nothing of an earlier picture stays there.
    void present(QPainter& painter);
    // True when `region` lies within the strips the scroll bars take when shown.
    bool withinBarStrips(const QRegion& region) const;

    mdlViewProcess& m_graph;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QImage m_picture;
    controls::ScrollBarAdaptor* m_hAdaptor = nullptr;
    controls::ScrollBarAdaptor* m_vAdaptor = nullptr;
    // What the next paint must draw. Nothing: nothing asked since the last picture (a paint
    // of the bar strips alone shows it again, any other paint draws anew). Overlay: the last
    // picture again under a changed overlay. Picture: a new picture, whatever is asked after.
    enum class Due { Nothing, Overlay, Picture };
    Due m_due = Due::Picture;
    // The part of the last picture that goes on the screen (a zoomed picture leaves out the
    // strips of its bars).
    QRect m_pictureRect;
};

} // namespace vx::viewer
