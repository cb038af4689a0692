/*
 * Draws four small pictures into transparent images with QPainter: a door with an outward arrow, a
 * loudspeaker with two sound arcs, a grey cylinder and a numbered alarm marker. Each function
 * starts from blank(), paints shapes at fixed pixel coordinates and returns the image. None of
 * them keeps state between calls.
 */
#include "monitor/views/ViewPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vx::monitor {

namespace {
// A size by size image with every pixel transparent, so only the painted shapes show.
QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
} // namespace

QImage closeDoorPicture()
{
    QImage image = blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 40, 16), 1));
    p.setBrush(QColor(160, 110, 60));
    // The half-pixel offsets centre the 1-pixel pen on pixel centres, so antialiased outlines stay
    // sharp instead of spreading over two pixels.
    p.drawRect(QRectF(14.5, 3.5, 14, 26));                    // frame
    p.setBrush(QColor(210, 160, 90));
    p.drawPolygon(QPolygonF({{14.5, 3.5}, {22.5, 7.5}, {22.5, 31.5}, {14.5, 29.5}})); // open leaf
    p.setPen(QPen(QColor(0, 0, 160), 3));
    p.drawLine(QPointF(2, 17), QPointF(11, 17));              // arrow out of the door
    p.setBrush(QColor(0, 0, 160));
    p.setPen(Qt::NoPen);
    // The arrowhead has its tip at x 1 and its base from y 12 to 22 at x 6. It is filled without a
    // pen and covers the left end of the 3-pixel shaft.
    p.drawPolygon(QPolygonF({{1, 17}, {6, 12}, {6, 22}}));
    return image;
}

QImage loudspeakerPicture()
{
    QImage image = blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(QRectF(5.5, 11.5, 6, 9));
    p.drawPolygon(QPolygonF({{11.5, 11.5}, {18.5, 4.5}, {18.5, 27.5}, {11.5, 20.5}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    // Qt arc angles are in sixteenths of a degree. A start of -50 degrees and a span of 100
    // degrees gives an arc centred on the right-pointing direction. The second, larger rectangle
    // gives the outer wave.
    p.drawArc(QRectF(14, 10, 10, 12), -50 * 16, 100 * 16);
    p.drawArc(QRectF(12, 6, 16, 20), -50 * 16, 100 * 16);
    return image;
}

QImage cylinderPicture()
{
    QImage image = blank(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(QColor(160, 160, 160));
    QPainterPath body;
    body.moveTo(5, 8);
    body.lineTo(5, 25);
    // Starting at angle 180, the left point (5, 25) of the 22 x 8 ellipse, the 180-degree sweep
    // passes the bottom (y 29) and ends at the right point (27, 25). This forms the cylinder's
    // lower rim before the right side goes up to y 8.
    body.arcTo(QRectF(5, 21, 22, 8), 180, 180);
    body.lineTo(27, 8);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 200, 200));
    // The top ellipse is drawn after the body so it covers the body's flat top edge at y 8.
    p.drawEllipse(QRectF(5, 4, 22, 8));
    return image;
}

QImage alarmMarkerPicture(int alarm)
{
    QImage image = blank(16);
    QPainter p(&image);
    const QColor red(255, 0, 0);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(red);
    // The number is centred in a 10 x 12 box sized for a single digit. Antialiasing is switched on
    // only after this text and the 2-pixel bar, so only the triangle is smoothed.
    p.drawText(QRect(0, 0, 10, 12), Qt::AlignCenter, QString::number(alarm));
    p.fillRect(QRect(0, 14, 12, 2), red);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(red);
    p.setPen(Qt::NoPen);
    // The triangle sits at the bar's right end with its tip at (16, 15), so bar and triangle read
    // as an arrow pointing right.
    p.drawPolygon(QPolygonF({{11, 11}, {16, 15}, {11, 16}}));
    return image;
}

} // namespace vx::monitor
