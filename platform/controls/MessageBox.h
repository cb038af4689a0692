// Message boxes of the monitoring program: a fixed text, a caption and a set of buttons.
// Tests install a handler that answers in place of the user (and sees what was asked);
// without one, a modal QMessageBox is shown.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace vx::controls {

struct MessageRequest {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows the message modally over parent and returns the button chosen.
QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text, const QString& title,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::NoIcon);

// Replaces the user for every later message box (nullptr: show them again). Returns the
// handler that was installed before.
MessageHandler setMessageHandler(MessageHandler handler);

// Installs a handler for the lifetime of the object and restores the previous one after.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler handler) : mPrevious(setMessageHandler(std::move(handler))) {}
    ~ScopedMessageHandler() { setMessageHandler(std::move(mPrevious)); }
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler mPrevious;
};

} // namespace vx::controls
