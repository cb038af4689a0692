// An image control: shows its picture stretched to its own size, or nothing when it has
// none. Pictures come from files (icons and the like); a file that cannot be read as a
// picture leaves the picture that was shown.
#pragma once

#include <QImage>
#include <QWidget>

namespace vx::controls {

class StretchedImage : public QWidget {
    Q_OBJECT
public:
    explicit StretchedImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // Loads the picture from the file; false (picture unchanged) when the file cannot be
    // read as a picture.
    bool loadPicture(const QString& path);
    void clearPicture();
    const QImage& picture() const { return mPicture; }
    bool hasPicture() const { return !mPicture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mPicture;
};

// Whether path names an ordinary file (not a folder); any failure to tell counts as no.
bool isPictureFile(const QString& path);

} // namespace vx::controls
