#include "platform/controls/ScrollBarAdaptor.h"

#include <QScrollBar>

#include <algorithm>

namespace vx::controls {

ScrollBarAdaptor::ScrollBarAdaptor(QScrollBar* bar, QObject* parent)
    : QObject(parent)
    , m_bar(bar)
{
    // The value follows only what the owner sets, never the dragged thumb.
    m_bar->setTracking(false);
    connect(m_bar, &QScrollBar::actionTriggered, this, &ScrollBarAdaptor::onAction);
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

void ScrollBarAdaptor::onAction(int action)
{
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

} // namespace vx::controls
