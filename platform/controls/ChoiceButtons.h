// A group of choice buttons (option buttons, or command buttons that stand for the words
// of one setting), one click handler for the group, and an explicit chosen element.
//
//  - chosen() is -1 until something is chosen; option buttons show it as their checked
//    state and nothing else changes it.
//  - A user's click makes the clicked element the chosen one and runs the handler with its
//    index.
//  - choose(i) from code makes element i the chosen one; when that changes the choice, the
//    handler runs exactly as for a user's click. Choosing the element already chosen runs
//    nothing. setChosenQuietly(i) changes the choice without running anything.
//  - While the group is suppressed, neither clicks nor choose() run the handler (the choice
//    still changes).
//  - Each element has a back colour as state (see BackColor.h).
#pragma once

#include "platform/controls/BackColor.h"

#include <QList>
#include <QObject>

#include <functional>

class QAbstractButton;

namespace vx::controls {

class ChoiceButtons : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int index)>;

    explicit ChoiceButtons(QObject* parent = nullptr);

    // Adds a button as the next element (index = number of elements before it).
    int addButton(QAbstractButton* button);
    int count() const { return int(mButtons.size()); }
    QAbstractButton* button(int index) const;
    QString caption(int index) const;

    void setHandler(Handler handler) { mHandler = std::move(handler); }

    int chosen() const { return mChosen; }
    void choose(int index);
    void setChosenQuietly(int index);

    bool isSuppressed() const { return mSuppressed; }
    void setSuppressed(bool suppressed) { mSuppressed = suppressed; }

    ColorWord color(int index) const;
    void setColor(int index, ColorWord color);
    // Element `index` in `on`, every other element in `off` (index -1: all in `off`).
    void paintOne(int index, ColorWord on, ColorWord off = kButtonFace);

    // Runs the click handling of element `index` as a user's click does.
    void click(int index);

private:
    void showChosen();

    QList<QAbstractButton*> mButtons;
    Handler mHandler;
    int mChosen = -1;
    bool mSuppressed = false;
};

} // namespace vx::controls
