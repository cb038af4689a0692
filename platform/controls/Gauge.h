// A horizontal progress bar with a whole-number value between min and max, filled from
// the left in a shading from progress colour 1 to progress colour 2 on its back colour.
//
// The value is kept exactly as set, also outside min..max (a reading of 150 on a 0-100
// gauge stays 150 and value() says so); only the drawing clamps it, so such a bar shows
// full (or empty). Setting a value it already has repaints nothing.
#pragma once

#include <QColor>
#include <QWidget>

namespace vx::controls {

class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return mMin; }
    int maximum() const { return mMax; }
    void setValue(int value);
    int value() const { return mValue; }
    void setProgressColors(const QColor& color1, const QColor& color2);
    QColor progressColor1() const { return mColor1; }
    QColor progressColor2() const { return mColor2; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return mBack; }

    // Share of the width that is filled, 0 to 1 (the clamped value).
    double filledFraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mMin = 0;
    int mMax = 100;
    int mValue = 0;
    QColor mColor1 = Qt::blue;
    QColor mColor2 = Qt::blue;
    QColor mBack = Qt::white;
};

} // namespace vx::controls
