// frmVX_SetMC, "Using Device Setup": which meter numbers 1..99 the program talks to, with
// a description each; CFG/SetEnv.INI written and the meter rows rebuilt on OK.
#pragma once

#include "monitor/link/window/MonitorSettings.h"

#include <QDialog>

class QPushButton;

namespace vx {
class Grid;
class GridView;
} // namespace vx

namespace vx::monitor {

class frmVX_Main;

class frmVX_SetMC : public QDialog {
    Q_OBJECT
public:
    explicit frmVX_SetMC(frmVX_Main& main);
    ~frmVX_SetMC() override;

    vx::Grid& sprdList() { return *mList; }
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    bool HasEnabledMeter() const;
    void btnOK_Click();
    void btnCancel_Click();

private:
    void Form_Load();
    MeterListRows rows() const;

    frmVX_Main& mMain;
    std::unique_ptr<vx::Grid> mList;
    vx::GridView* mListView = nullptr;
};

} // namespace vx::monitor
