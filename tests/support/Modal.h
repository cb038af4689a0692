// Working a modal dialog from a test: the call that opens it returns only when it closes, so
// the test acts on it from inside its loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vx::test {

// Calls `open`, which brings up a modal dialog; once that dialog is up, `act` gets it.
// False when no such dialog opened. The dialog is looked for until it is there, however
// late the event loop gets to it; a modal dialog of another kind is closed instead. A
// dialog `act` leaves open (a failed check) is cancelled, and anything still modal after
// a minute is closed, so a test cannot hang.
template <typename Dialog>
bool whileModal(const std::function<void()>& open, const std::function<void(Dialog&)>& act)
{
    bool seen = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        look.stop();
        if (auto* d = qobject_cast<Dialog*>(modal)) {
            seen = true;
            act(*d);
            if (d->isVisible())
                d->reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    guard.setInterval(60000);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        look.stop();
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a dialog stayed open: " << d->metaObject()->className();
            d->reject();
        }
    });
    look.start();
    guard.start();
    open();
    return seen;
}

} // namespace vx::test
