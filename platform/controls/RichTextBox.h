// RichTextBox: the text box of the formula dialogs. What the dialogs rely on: its text
// (set and read), a maximum length that typing and pasting cannot pass (characters beyond
// it are not taken), and a selection given as a start and a length.
#pragma once

#include <QPlainTextEdit>

namespace vx::controls {

class RichTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Text set from code, up to its first NUL; cut to the maximum length when one is set.
    void setText(const QString& text);

    int maxLength() const { return mMaxLength; }
    void setMaxLength(int length); // 0: no limit

    // Selects `length` characters from `start` (the caret ends after them).
    void setSelection(int start, int length);
    int selStart() const;
    int selLength() const;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void insertLimited(const QString& text);
    int mMaxLength = 0;
};

} // namespace vx::controls
