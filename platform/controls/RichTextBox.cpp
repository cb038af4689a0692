/*
 * Makes QPlainTextEdit a one-line formula box. Text set from code is cut at its first NUL and at
 * the maximum length, and typed or pasted text passes through insertLimited, which trims it to the
 * room left. Selections are given as a start and a length, clamped into the text.
 */
#include "platform/controls/RichTextBox.h"

#include "platform/text/ShownText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace vx::controls {

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void RichTextBox::setText(const QString& text)
{
    const QString shown = shownText(text);
    setPlainText(mMaxLength > 0 ? shown.left(mMaxLength) : shown);
}

void RichTextBox::setMaxLength(int length)
{
    mMaxLength = length > 0 ? length : 0;
    if (mMaxLength > 0 && toPlainText().size() > mMaxLength)
        setPlainText(toPlainText().left(mMaxLength));
}

void RichTextBox::setSelection(int start, int length)
{
    const int size = int(toPlainText().size());
    start = std::clamp(start, 0, size);
    // Clamping start first keeps the end inside the text: on 10 characters, start 8 and length 5
    // select 2.
    length = std::clamp(length, 0, size - start);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int RichTextBox::selStart() const
{
    return textCursor().selectionStart();
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// Inserts as much of `text` as the maximum length leaves room for, over the selection.
void RichTextBox::insertLimited(const QString& text)
{
    QString piece = text;
    if (mMaxLength > 0) {
        // The selection will be replaced, so its characters count as free: limit 10, text 8 and
        // selection 3 leave room 5.
        const int room = mMaxLength - int(toPlainText().size()) + selLength();
        piece = piece.left(std::max(0, room));
    }
    // With nothing to insert but a selection present, the empty insert still deletes the
    // selection.
    if (!piece.isEmpty() || textCursor().hasSelection())
        textCursor().insertText(piece);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertLimited(source->text());
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // Ctrl and Alt combinations fall through to the base class as shortcuts.
    const bool printable = !t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        insertLimited(t);
        event->accept();
        return;
    }
    // A one-line formula: Return and Enter add no line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace vx::controls
