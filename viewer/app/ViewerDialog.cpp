/*
 * Base class for the viewer's dialogs. It hides the title-bar help button and stops Enter, Return
 * and Escape from reaching QDialog. On every show it clears the default and auto-default flags of
 * all child push buttons. It also offers warning, error and plain message boxes. Free helpers
 * convert between date and time pickers and OLE date values.
 */
#include "viewer/app/ViewerDialog.h"

#include "platform/controls/MessageBox.h"

#include <QKeyEvent>
#include <QPushButton>

// The explicit size means the view need not be null-terminated.
QString qText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

CViewerDialog::CViewerDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void CViewerDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would otherwise press the default button on Enter and reject the dialog on Escape.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore(); // neither presses a button nor closes the dialog
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CViewerDialog::showEvent(QShowEvent* event)
{
    // Done at each show rather than in the constructor, so it also reaches buttons that subclasses
    // create after this constructor has run.
    clearDefaultButtons();
    QDialog::showEvent(event);
}

void CViewerDialog::clearDefaultButtons()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void CViewerDialog::warningBox(std::string_view text)
{
    vx::controls::messageBox(this, qText(text), QStringLiteral("Warning Message Box"), QMessageBox::Ok,
                             QMessageBox::Warning);
}

void CViewerDialog::errorBox(std::string_view text)
{
    vx::controls::messageBox(this, qText(text), QStringLiteral("Error Message Box"), QMessageBox::Ok,
                             QMessageBox::Critical);
}

void CViewerDialog::plainBox(std::string_view text, const QString& title)
{
    // An empty title falls back to the dialog's own caption.
    vx::controls::messageBox(this, qText(text), title.isEmpty() ? windowTitle() : title, QMessageBox::Ok);
}

#include "viewer/engine/RecordModel.h"

#include <QDateEdit>
#include <QTimeEdit>

void setPickers(QDateEdit* date, QTimeEdit* time, double oleDate)
{
    const vx::viewer::TimeFields f = vx::viewer::fieldsFromOleDate(oleDate);
    // A negative year means the value could not be converted, and the pickers keep what they
    // showed.
    if (f.year < 0)
        return;
    date->setDate(QDate(f.year, f.month, f.day));
    time->setTime(QTime(f.hour, f.minute, f.second));
}

double pickersOleDate(const QDateEdit* date, const QTimeEdit* time)
{
    const QDate d = date->date();
    const QTime t = time->time();
    // An invalid combination of fields gives 0.0.
    return vx::viewer::oleDateFromFields(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).value_or(0.0);
}
