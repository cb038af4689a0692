// MyLabel: a caption label with a back colour of its own that tells when it is clicked.
#pragma once

#include <QLabel>

#include "platform/controls/BackColor.h"

namespace vx::controls {

class MyLabel : public QLabel {
    Q_OBJECT
public:
    explicit MyLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    void setBackColor(ColorWord color);
    ColorWord backColor() const { return vx::controls::backColor(this); }

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vx::controls
