// MyLabel: a caption label with a back colour of its own that tells when it is clicked.
#pragma once

#include "platform/controls/BackColor.h"
#include "platform/controls/ClickableLabel.h"
#include "platform/text/ShownText.h"

namespace vx::controls {

class MyLabel : public ClickableLabel {
    Q_OBJECT
public:
    explicit MyLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    // Shown up to its first NUL, as every text from a recorder or a file.
    void setCaption(const QString& caption) { setText(shownText(caption)); }

    void setBackColor(ColorWord color);
    ColorWord backColor() const { return vx::controls::backColor(this); }

signals:
    void Click(); // as clicked(), under the name the pages use
};

} // namespace vx::controls
