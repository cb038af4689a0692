// Pieces the bar-graph, digital and trend windows share: the top band (close button and banner),
// twips placement of fractional values, and the scale box with its bar and tick marks.
#pragma once

#include "monitor/views/ViewConventions.h"

#include <QColor>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace vx::monitor {

// Twips (possibly fractional) to whole pixels, to the nearest.
int twipsToPixels(double twips);

// The close button (door picture above "&Close" on 0xFFC0C0) at 120, 120, 855 x 1215.
QToolButton* makeCloseButton(QWidget* window, const QString& family);
// The blue banner panel at 1080, 120, 3375 x 1215 holding its white title.
QLabel* makeBanner(QWidget* window, const QString& title, const QString& family, int labelWidth, int labelHeight);
// A label with a font of the given family, size and weight.
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
                  Qt::Alignment alignment);

// Gives the widget's text the colour that reads on `back`, a back colour set at run time (a
// pen colour, a bar behind a label without a back of its own). A widget whose text already
// has that colour is left alone, so nothing repaints.
void setTextReadableOn(QWidget* widget, const QColor& back);

// The white scale box of a bar-graph channel: nine tick marks 120 twips long at the left
// edge, and the bar, a filled rectangle the full width of the box whose top and height (in
// twips, from the box's top) may lie outside the box; the box clips it. Changing the bar
// repaints only the strip between its old and new edges.
class ScaleBox : public QWidget {
    Q_OBJECT
public:
    ScaleBox(const std::array<double, 9>& ticks, QWidget* parent);

    void setBar(const QColor& colour, int topTwips, int heightTwips);
    QColor barColour() const { return mColour; }
    // The bar as drawn, in pixels, clipped to the box (empty when nothing shows).
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<double, 9> mTicks;
    QColor mColour;
    int mTop = 0;
    int mHeight = 0;
};

} // namespace vx::monitor
