// A label that tells when it is clicked: a left-button press and release inside it.
#pragma once

#include <QLabel>

namespace vx::controls {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vx::controls
