// What the viewer's dialogs share: Enter and Escape never confirm or close them (the key
// stays with the focused control), no button is pressed by Enter, and their message boxes.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <string_view>

class CViewerDialog : public QDialog {
    Q_OBJECT

public:
    explicit CViewerDialog(QWidget* parent = nullptr);

    // "Warning Message Box" with the exclamation icon, "Error Message Box" with the stop icon.
    void warningBox(std::string_view text);
    void errorBox(std::string_view text);
    // A message with an OK button and the dialog's own caption.
    void plainBox(std::string_view text, const QString& title = QString());

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // No push button of the dialog is a default button.
    void clearDefaultButtons();
};

QString qText(std::string_view utf8);

class QDate;
class QTime;
class QDateEdit;
class QTimeEdit;

// Picker values and OLE dates: the pickers show whole seconds.
void setPickers(QDateEdit* date, QTimeEdit* time, double oleDate);
double pickersOleDate(const QDateEdit* date, const QTimeEdit* time);
