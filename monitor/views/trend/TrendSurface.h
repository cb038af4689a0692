// picGraph: the drawing surface of a trend window. It is wider than its viewport and keeps
// what was drawn in a back buffer, so that a tick draws only its new segments and then moves
// the surface one sample step left inside the viewport; the pixels move, nothing is drawn
// again. The grid lines and the time labels lie on the surface and move with it.
//
// Everything is placed in twips (15 to a pixel), as the trend logic computes it.
#pragma once

#include "monitor/views/trend/TrendLogic.h"

#include <QImage>
#include <QPainter>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace vx::monitor {

class TrendSurface : public QWidget {
    Q_OBJECT
public:
    // A surface of kTrendSurfaceWidth x kTrendSurfaceHeight inside `viewport`, with the
    // member's vertical grid lines and time labels.
    TrendSurface(const TrendMember& member, QWidget* viewport);
    ~TrendSurface() override;

    // Drawing, in twips of the surface. Lines and texts go into the back buffer; flush()
    // shows them.
    void setBackground(bool white);
    bool whiteBackground() const { return mWhite; }
    void clear();
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour);
    void text(int x, int y, const QString& text, std::uint32_t colour);
    void setLeft(int leftTwips);
    int leftTwips() const { return mLeftTwips; }
    void setTimeLabels(const std::array<QString, kTrendTimeLabels>& captions);
    // Ends a batch of drawing: the changed part of the surface is repainted.
    void flush();

    // What has been drawn, without the grid lines and labels that lie on top (tests).
    const QImage& backBuffer() const { return mImage; }

    // The controls on the surface.
    std::array<QLabel*, kTrendTimeLabels> lblGTime {};
    // Grid lines: LineRow (horizontal, y) and LineCol (vertical, x), in twips.
    std::array<double, 9> lineRowY {};
    std::array<int, 6> lineColX {};
    static constexpr std::uint32_t kGridColour = 0xC0C0C0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainter& painter();
    void drawPending();

    QImage mImage;
    std::unique_ptr<QPainter> mPainter;
    QRect mDirty;
    // Lines of one colour wait here and go out together (a redraw draws thousands).
    QVector<QLine> mPending;
    std::uint32_t mPendingColour = 0;
    bool mWhite = false;
    int mLeftTwips = 0;
};

} // namespace vx::monitor
