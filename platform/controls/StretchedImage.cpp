/*
 * Paints one picture scaled to the widget's whole rect, or nothing when it is null; loading and
 * clearing both go through setPicture.
 */
#include "platform/controls/StretchedImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace vx::controls {

StretchedImage::StretchedImage(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath, so the picture takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StretchedImage::setPicture(const QImage& picture)
{
    // The same picture again (a file loaded anew every refresh) repaints nothing.
    if (picture.isNull() == mPicture.isNull() && picture == mPicture)
        return;
    mPicture = picture;
    update();
}

bool StretchedImage::loadPicture(const QString& path)
{
    QImageReader reader(path);
    // The file's contents, not its suffix, choose the decoder, so a misnamed picture file still
    // loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    setPicture(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return true;
}

void StretchedImage::clearPicture()
{
    setPicture(QImage());
}

void StretchedImage::paintEvent(QPaintEvent*)
{
    if (mPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fills the whole rect regardless of aspect ratio, smoothed when scaled.
    painter.drawImage(rect(), mPicture);
}

bool isPictureFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace vx::controls
