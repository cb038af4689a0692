// A scroll bar driven the way the graph window's bars are: range 0 .. maximum with a page,
// set together; the position stays within 0 .. maximum - page + 1; a bar of maximum 0 or
// page 0 is hidden. Every user action comes out as scroll codes (line or page back or
// forward, thumb tracking, thumb position) and moves nothing by itself: the owner answers
// with the settings it wants. A dragged thumb therefore snaps back unless the owner moves it.
// A wheel turned over the bar comes out as the codes its arrows give (line steps, or a page
// with Ctrl or Shift), so that the thumb and what the owner shows always move together.
#pragma once

#include <QObject>

class QScrollBar;

namespace vx::controls {

class ScrollBarAdaptor : public QObject {
    Q_OBJECT
public:
    enum Code : int { LineBack = 0, LineForward = 1, PageBack = 2, PageForward = 3, ThumbPosition = 4, ThumbTrack = 5 };

    explicit ScrollBarAdaptor(QScrollBar* bar, QObject* parent = nullptr);

    QScrollBar* bar() const { return m_bar; }
    int maximum() const { return m_max; }
    int page() const { return m_page; }
    int position() const { return m_pos; }
    bool shown() const { return m_max > 0 && m_page > 0; }

    // Range, page and position together; the position is held within the range.
    void setInfo(int maximum, int page, int position);

signals:
    void scrolled(int code);
    void visibilityChanged(bool shown);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onAction(int action);
    void onWheel();
    void apply();

    QScrollBar* m_bar;
    int m_max = 0, m_page = 0, m_pos = 0;
    bool m_inAction = false;
    // The last wheel over the bar asked for pages (Ctrl or Shift held).
    bool m_wheelByPages = false;
};

} // namespace vx::controls
