// frmVX_About: the program's name and version and a web address that opens in the
// desktop's browser.
#pragma once

#include "monitor/link/window/ShellRun.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx::monitor {

inline constexpr const char* kHomePage = "https://www.example.com/";

class frmVX_About : public QDialog {
    Q_OBJECT
public:
    frmVX_About(const Shell& shell, QWidget* parent = nullptr);

    void OpenLink(const QString& target);
    void lblHomePage_Click();

    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblHomePage = nullptr;
    QPushButton* btnClose = nullptr;

private:
    const Shell& mShell;
};

} // namespace vx::monitor
