/*
 * Keeps buttons as one choice group with a single chosen index and one handler. Each added
 * button's click is routed to click(), which records the index, refreshes the checked states
 * through showChosen and then runs the handler unless suppressed. choose() takes the same path but
 * stops when nothing would change, and setChosenQuietly only records and refreshes.
 */
#include "platform/controls/ChoiceButtons.h"

#include <QAbstractButton>

namespace vx::controls {

ChoiceButtons::ChoiceButtons(QObject* parent) : QObject(parent) {}

int ChoiceButtons::addButton(QAbstractButton* button)
{
    // The index is the count before the push, so the first button gets 0.
    const int index = int(mButtons.size());
    mButtons.push_back(button);
    // The group, not the toolkit, decides which option is checked: an option starts
    // unchecked and a click on the chosen one leaves it chosen.
    button->setAutoExclusive(false);
    button->setChecked(false);
    // The lambda captures the index by value, so each button reports the position it was added at.
    connect(button, &QAbstractButton::clicked, this, [this, index] { click(index); });
    return index;
}

QAbstractButton* ChoiceButtons::button(int index) const
{
    return index >= 0 && index < mButtons.size() ? mButtons[index] : nullptr;
}

QString ChoiceButtons::caption(int index) const
{
    const QAbstractButton* b = button(index);
    return b ? b->text() : QString();
}

void ChoiceButtons::showChosen()
{
    // Only checkable buttons show the choice; plain command buttons are left as they are.
    for (int i = 0; i < mButtons.size(); ++i)
        if (mButtons[i]->isCheckable())
            mButtons[i]->setChecked(i == mChosen);
}

void ChoiceButtons::setChosenQuietly(int index)
{
    mChosen = button(index) ? index : -1;
    showChosen();
}

void ChoiceButtons::choose(int index)
{
    if (!button(index) || index == mChosen)
        return;
    click(index);
}

void ChoiceButtons::click(int index)
{
    if (!button(index))
        return;
    mChosen = index;
    showChosen();
    if (!mSuppressed && mHandler)
        mHandler(index);
}

ColorWord ChoiceButtons::color(int index) const
{
    return backColor(button(index));
}

void ChoiceButtons::setColor(int index, ColorWord color)
{
    setBackColor(button(index), color);
}

void ChoiceButtons::paintOne(int index, ColorWord on, ColorWord off)
{
    for (int i = 0; i < mButtons.size(); ++i)
        setColor(i, i == index ? on : off);
}

} // namespace vx::controls
