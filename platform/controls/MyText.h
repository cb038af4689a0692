// MyText: the one-line text box of the parameter pages and the clock dialog.
//
// What the windows rely on:
//  - A text set from code (setText) raises nothing: no TextCommit, no Change.
//  - TextCommit comes only after an entry by the user: on Enter or Return, and when the
//    focus moves from the box to another control of its window after the user has edited
//    it (not when the window closes or another window takes over). When it arrives the box already
//    holds the new text; oldText is the text the box held before the entry (the text last
//    set from code or last committed).
//  - Change comes for every edit by the user (typing, deleting, pasting), never for a text
//    set from code.
//  - The box holds exactly the text last set (shown up to its first NUL, as every text
//    from a recorder or a file) or typed; the input filter only refuses keys,
//    it never rewrites a text.
//
// Input filters (`texttype`): 0 free text; 5 whole numbers (digits with an optional leading
// minus); 8 real numbers (digits, one decimal point, optional leading minus). A text set
// from code is never filtered. A locked box takes no typing and raises no events.
#pragma once

#include <QLineEdit>

#include "platform/controls/BackColor.h"

namespace vx::controls {

class MyText : public QLineEdit {
    Q_OBJECT
public:
    enum TextType { Free = 0, Integer = 5, Real = 8 };

    explicit MyText(QWidget* parent = nullptr);
    MyText(const QString& text, TextType type, QWidget* parent = nullptr);

    TextType textType() const { return mType; }
    void setTextType(TextType type);

    // Locked: shown, but the user cannot change the text.
    bool isLocked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    void setBackColor(ColorWord color) { vx::controls::setBackColor(this, color); }
    ColorWord backColor() const { return vx::controls::backColor(this); }

    // Whether the text the filter would let the user type: whole text check.
    static bool admits(TextType type, const QString& text);

    // Text set from code: raises nothing and becomes the base of the next commit. The box
    // takes the text up to its first NUL.
    void setText(const QString& text);

signals:
    // `reserved` is always 0; no window reads it.
    void TextCommit(const QString& oldText, const QString& newText, int reserved);
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();

    TextType mType = Free;
    QString mBase;       // text before the user's entry
    bool mEdited = false; // the user changed the text since the last set or commit
};

} // namespace vx::controls
