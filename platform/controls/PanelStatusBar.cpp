/*
 * Builds a status bar from a fixed row of plain-text labels added as permanent widgets, and maps
 * 1-based panel numbers onto them. Every accessor goes through panel(), which gives null outside
 * 1..count, so writes do nothing and reads return empty text.
 */
#include "platform/controls/PanelStatusBar.h"

#include <QLabel>

namespace vx::controls {

PanelStatusBar::PanelStatusBar(int panels, int stretchPanel, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(3, 0, 3, 0);
        // Stretch 1 goes to every panel when stretchPanel is 0, and otherwise only to that panel:
        // 3 panels with stretchPanel 2 get 0, 1, 0.
        addPermanentWidget(label, stretchPanel == 0 || stretchPanel == i + 1 ? 1 : 0);
        mPanels.push_back(label);
    }
}

QLabel* PanelStatusBar::panel(int panel) const
{
    return panel >= 1 && panel <= panelCount() ? mPanels[panel - 1] : nullptr;
}

QString PanelStatusBar::panelText(int panel) const
{
    const QLabel* label = this->panel(panel);
    return label ? label->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (QLabel* label = this->panel(panel))
        label->setText(text);
}

QString PanelStatusBar::panelToolTip(int panel) const
{
    const QLabel* label = this->panel(panel);
    return label ? label->toolTip() : QString();
}

void PanelStatusBar::setPanelToolTip(int panel, const QString& tip)
{
    if (QLabel* label = this->panel(panel))
        label->setToolTip(tip);
}

void PanelStatusBar::setPanelWidth(int panel, int pixels)
{
    if (QLabel* label = this->panel(panel))
        label->setMinimumWidth(pixels);
}

} // namespace vx::controls
