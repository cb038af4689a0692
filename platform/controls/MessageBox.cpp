/*
 * Asks the installed handler for the answer when there is one, and otherwise shows a modal
 * QMessageBox. The handler lives in one function-local static that setMessageHandler swaps.
 */
#include "platform/controls/MessageBox.h"

namespace vx::controls {

namespace {
MessageHandler& handlerSlot()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text, const QString& title,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (const MessageHandler& handler = handlerSlot())
        return handler(MessageRequest {text, title, buttons, icon});
    QMessageBox box(icon, title, text, buttons, parent);
    // exec returns the clicked standard button as an int.
    return QMessageBox::StandardButton(box.exec());
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

} // namespace vx::controls
