// A caption on a plain back colour with a one-pixel drop shadow behind the text: the
// range labels and alarm lamps of the digital views. Setting a property to the value it
// already has repaints nothing.
#pragma once

#include <QColor>
#include <QLabel>

namespace vx::controls {

class ShadowLabel : public QLabel {
    Q_OBJECT
public:
    explicit ShadowLabel(const QString& text, QWidget* parent = nullptr);

    void setBackColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setShadowColor(const QColor& color);
    QColor backColor() const { return mBack; }
    QColor textColor() const { return mText; }
    QColor shadowColor() const { return mShadow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mBack = Qt::white;
    QColor mText = Qt::black;
    QColor mShadow; // invalid: no shadow
};

} // namespace vx::controls
