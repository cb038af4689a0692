// frmVX_DateReserve: "DATE/TIME RESERVE SETUP". Sets the selected recorder's clock and
// reserved start directly: each change builds a function-16 write in gTxFrame and posts
// 601; the link sends it (and logs what it really sends), reads the parameters again, and
// the dialog refills its fields once that read has ended.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/MainGrids.h"
#include "monitor/parameters/clock/DateReserveLogic.h"
#include "platform/controls/MyText.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>

namespace vx::monitor {

class frmVX_DateReserve : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    frmVX_DateReserve(Globals& g, MainGrids& grids, QWidget* parent = nullptr, Clock now = {});

    // Controls, named as the form names them.
    QLabel* lblDateTime = nullptr;
    std::array<vx::controls::MyText*, 6> txtSYS {}; // Year, Month, Day, Hour, Minute, Second
    std::array<vx::controls::MyText*, 6> txtRSV {};
    QCheckBox* chbSameDT = nullptr;
    QPushButton* btnSYS_DTSet = nullptr;
    std::array<QPushButton*, 2> btnRSV {}; // 0 "ON", 1 "OFF"
    QPushButton* btnClose = nullptr;
    QTimer tmrDT, tmrRefresh, tmrPRefesh;

    void btnRSV_Click(int index);
    void btnSYS_DTSet_Click();
    void tmrDT_Timer();
    void tmrRefresh_Timer();
    void tmrPRefesh_Timer();

protected:
    void done(int result) override;

private:
    void commitReserve(int field, const QString& newText);
    void commitClock(int field, const QString& newText);
    void post(const std::optional<QByteArray>& frame);
    void showSwitch(bool on);

    Globals& mG;
    MainGrids& mGrids;
    Clock mNow;
    bool mUnloaded = false;
};

} // namespace vx::monitor
