#include "platform/controls/ScrollBarAdaptor.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace vx::controls {

ScrollBarAdaptor::ScrollBarAdaptor(QScrollBar* bar, QObject* parent)
    : QObject(parent)
    , m_bar(bar)
{
    // The value follows only what the owner sets, never the dragged thumb.
    m_bar->setTracking(false);
    connect(m_bar, &QScrollBar::actionTriggered, this, &ScrollBarAdaptor::onAction);
    m_bar->installEventFilter(this);
    // The thumb being dragged: reported, nothing moved.
    connect(m_bar, &QScrollBar::sliderMoved, this, [this] { emit scrolled(ThumbTrack); });
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] {
        if (!m_inAction)
            emit scrolled(ThumbPosition);
        apply();
    });
    apply();
}

void ScrollBarAdaptor::setInfo(int maximum, int page, int position)
{
    const bool wasShown = shown();
    m_max = std::max(maximum, 0);
    m_page = std::max(page, 0);
    const int top = std::max(m_max - m_page + 1, 0);
    m_pos = std::clamp(position, 0, top);
    apply();
    if (wasShown != shown())
        emit visibilityChanged(shown());
}

void ScrollBarAdaptor::apply()
{
    const QSignalBlocker block(m_bar);
    if (!shown()) {
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
        m_bar->hide();
        return;
    }
    m_bar->setRange(0, std::max(m_max - m_page + 1, 0));
    m_bar->setPageStep(m_page);
    m_bar->setSliderPosition(m_pos);
    m_bar->setValue(m_pos);
    m_bar->show();
}

bool ScrollBarAdaptor::eventFilter(QObject* watched, QEvent* event)
{
    // The bar itself turns the wheel into a move of its slider (onWheel reads it); only the
    // keys Qt reads there for a page instead of lines are noted here.
    if (watched == m_bar && event->type() == QEvent::Wheel) {
        const Qt::KeyboardModifiers keys = static_cast<QWheelEvent*>(event)->modifiers();
        m_wheelByPages = keys & (Qt::ControlModifier | Qt::ShiftModifier);
    }
    return QObject::eventFilter(watched, event);
}

void ScrollBarAdaptor::onAction(int action)
{
    // Without tracking a dragged thumb reports only sliderMoved: a move the bar triggers
    // while its slider is not held comes from the wheel.
    if (action == QAbstractSlider::SliderMove && !m_bar->isSliderDown()) {
        onWheel();
        return;
    }
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: code = LineForward; break;
    case QAbstractSlider::SliderPageStepSub: code = PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = PageForward; break;
    case QAbstractSlider::SliderMove: code = ThumbTrack; break;
    default: break;
    }
    m_inAction = true;
    if (code >= 0)
        emit scrolled(code);
    m_inAction = false;
    if (code != ThumbTrack) {
        // What the bar did on its own is replaced by the position the owner set.
        m_bar->setSliderPosition(m_pos);
    }
}

void ScrollBarAdaptor::onWheel()
{
    // Qt has moved the slider, not yet the value, by what the wheel asks: wheelScrollLines()
    // single steps a notch, in the bar's own wheel direction, a part of a notch kept until
    // it makes a whole step, no more than a page at once, and never past the ends. A click
    // on an arrow is one single step and one line code, so the move is handed on as that
    // many line codes, each answered before the next as clicks are; the value then takes
    // the position the owner set, as after a click, or the thumb would leave the picture.
    const int moved = m_bar->sliderPosition() - m_bar->value();
    const bool back = moved < 0;
    m_inAction = true;
    if (moved != 0 && m_wheelByPages) {
        // With Ctrl or Shift Qt moves its bar a page a notch and at most a page an event.
        // The page is counted in pixels: as line codes that would be hundreds of codes and
        // as many pictures drawn, so the event gives the owner's own page, once.
        emit scrolled(back ? PageBack : PageForward);
    } else if (moved != 0) {
        const int step = std::max(m_bar->singleStep(), 1);
        // Rounded up: a move cut short by the end of the bar still takes the step there.
        const int lines = (std::abs(moved) + step - 1) / step;
        for (int k = 0; k < lines; ++k)
            emit scrolled(back ? LineBack : LineForward);
    }
    m_inAction = false;
    m_bar->setSliderPosition(m_pos);
}

} // namespace vx::controls
