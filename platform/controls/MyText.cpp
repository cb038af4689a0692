#include "platform/controls/MyText.h"

#include "platform/text/ShownText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace vx::controls {

namespace {

// Refuses keystrokes that would make a text the box's type does not admit. It never fixes a
// text up and never blocks a text that code put in the box.
class TypeFilter : public QValidator {
public:
    TypeFilter(MyText::TextType type, QObject* parent) : QValidator(parent), mType(type) {}
    State validate(QString& input, int&) const override
    {
        return MyText::admits(mType, input) ? Acceptable : Invalid;
    }

private:
    MyText::TextType mType;
};

} // namespace

MyText::MyText(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) {
        mEdited = true;
        emit Change();
    });
}

MyText::MyText(const QString& text, TextType type, QWidget* parent) : MyText(parent)
{
    setTextType(type);
    setText(text);
}

void MyText::setTextType(TextType type)
{
    mType = type;
    if (type == Free)
        setValidator(nullptr);
    else
        setValidator(new TypeFilter(type, this));
}

bool MyText::admits(TextType type, const QString& text)
{
    if (type == Free)
        return true;
    int i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && type == Real && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void MyText::setText(const QString& text)
{
    mBase = shownText(text);
    mEdited = false;
    QLineEdit::setText(mBase);
}

void MyText::commit()
{
    if (isReadOnly())
        return;
    const QString old = mBase;
    mBase = text();
    mEdited = false;
    emit TextCommit(old, mBase, 0);
}

void MyText::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        event->accept();
        return; // the page's default button must not see the Enter of a box
    }
    // A text put in by code that the filter would refuse ("--" in a number box) is replaced
    // as a whole by the first character typed.
    if (!isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint() && !admits(mType, text()))
        QLineEdit::setText(QString());
    QLineEdit::keyPressEvent(event);
}

void MyText::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Moving to another control confirms what the user typed. A context menu, another
    // window taking over, or the box's window closing is not leaving the box: the edit stays
    // pending (and a closing window must never run its handlers half torn down).
    const Qt::FocusReason reason = event->reason();
    if (mEdited && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
        commit();
}

} // namespace vx::controls
