// A caption label on a two-colour gradient, used as a group heading.
#pragma once

#include <QColor>
#include <QLabel>

namespace vx::controls {

class GradientLabel : public QLabel {
    Q_OBJECT
public:
    explicit GradientLabel(const QString& text, QWidget* parent = nullptr);

    // Left-to-right gradient; the text colour stays readable on both ends.
    void setColors(const QColor& start, const QColor& end);
    QColor startColor() const { return mStart; }
    QColor endColor() const { return mEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mStart {0, 0, 128};
    QColor mEnd {96, 160, 255};
};

} // namespace vx::controls
