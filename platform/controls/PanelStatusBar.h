// A status bar of a fixed number of panels, each a sunken text field with its own tool
// tip. Panels count from 1; a panel number outside the bar is ignored on write and reads
// as empty text.
#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

namespace vx::controls {

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // stretchPanel takes the room the others leave (0: every panel stretches alike).
    explicit PanelStatusBar(int panels, int stretchPanel = 0, QWidget* parent = nullptr);

    int panelCount() const { return int(mPanels.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QString panelToolTip(int panel) const;
    void setPanelToolTip(int panel, const QString& tip);
    // Minimum width of a panel in pixels.
    void setPanelWidth(int panel, int pixels);
    QLabel* panel(int panel) const;

private:
    QVector<QLabel*> mPanels;
};

} // namespace vx::controls
