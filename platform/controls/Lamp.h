// A filled shape that stands for a lamp: a circle (or rectangle) in its fill colour with
// a thin border, drawn under whatever caption label lies on top of it.
#pragma once

#include <QColor>
#include <QWidget>

namespace vx::controls {

class Lamp : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Circle, Rectangle };

    explicit Lamp(QWidget* parent = nullptr, Shape shape = Shape::Circle);

    void setFillColor(const QColor& color);
    QColor fillColor() const { return mFill; }
    void setBorderColor(const QColor& color);
    // Without a border the shape is a plain filled area (the bars of the bar-graph views).
    void setBorderVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape mShape;
    QColor mFill = Qt::black;
    QColor mBorder {128, 128, 128};
    bool mBorderVisible = true;
};

} // namespace vx::controls
