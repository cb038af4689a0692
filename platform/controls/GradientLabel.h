// A caption label on a two-colour gradient, used as a group heading, as a digital-input
// lamp and as a panel of the live views. The shading runs from the left colour at the
// left edge to the right colour at the right edge; setting a colour it already has
// repaints nothing.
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
    void setLeftColor(const QColor& color) { setColors(color, mEnd); }
    void setRightColor(const QColor& color) { setColors(mStart, color); }
    QColor leftColor() const { return mStart; }
    QColor rightColor() const { return mEnd; }
    // Caption colour (white unless set).
    void setTextColor(const QColor& color);
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mStart {0, 0, 128};
    QColor mEnd {96, 160, 255};
};

} // namespace vx::controls
