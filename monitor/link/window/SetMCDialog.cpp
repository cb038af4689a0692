/*
 * A modal dialog listing meters 1..99 in a grid with a use flag chosen from "O"/"X" and a
 * description. The constructor builds the grid, which the dialog owns through mList while the view
 * is a child widget, then fills it from CFG/SetEnv.INI. OK refuses a list with no "O" row,
 * otherwise writes the file and hands the enabled meter numbers to the main window's
 * applyMeterList before closing; Cancel closes without writing.
 */
#include "monitor/link/window/SetMCDialog.h"

#include "monitor/link/protocol/MainGrids.h"
#include "monitor/link/window/MainWindow.h"
#include "platform/controls/MessageBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::monitor {

frmVX_SetMC::frmVX_SetMC(frmVX_Main& main)
    : QDialog(&main), mMain(main), mList(std::make_unique<vx::Grid>(kMeterCount, 2))
{
    setWindowTitle(QStringLiteral("Using Device Setup"));
    setModal(true);

    vx::Grid& list = *mList;
    list.setText(0, 1, QStringLiteral("Use"));
    list.setText(0, 2, QStringLiteral("Description"));
    list.setColumnWidth(0, 6.0);
    list.setColumnWidth(1, 5.0);
    list.setColumnWidth(2, 30.0);
    for (int r = 1; r <= kMeterCount; ++r) {
        list.setText(r, 0, QString::number(r));
        list.setCellType(r, 1, vx::Grid::CellType::ComboBox);
        list.setComboItems(r, 1, {QStringLiteral("O"), QStringLiteral("X")});
        // Every row starts at "X"; Form_Load then overwrites it with the file's flags, which also
        // default to "X".
        list.setText(r, 1, QStringLiteral("X"));
    }

    mListView = new vx::GridView(mList.get(), this);
    mListView->setObjectName(QStringLiteral("sprdList"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mListView);
    layout->addLayout(buttons);
    resize(420, 520);

    connect(btnOK, &QPushButton::clicked, this, &frmVX_SetMC::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmVX_SetMC::btnCancel_Click);

    Form_Load();
}

// Members are destroyed before QDialog deletes its children, so without the delete below the grid
// in mList would be freed while the view still refers to it.
frmVX_SetMC::~frmVX_SetMC()
{
    // The view goes before the grid it shows.
    delete mListView;
}

void frmVX_SetMC::Form_Load()
{
    vx::Grid& list = *mList;
    list.setOddEvenRowColors(kColorLightGreen, vx::Grid::Black, vx::Grid::White, vx::Grid::Black);
    list.setText(0, 0, QStringLiteral("Meter"));
    const MeterListRows rows = readMeterCfg(mMain.programFolder());
    for (int r = 1; r <= kMeterCount; ++r) {
        list.setText(r, 1, rows[std::size_t(r - 1)].use);
        list.setText(r, 2, rows[std::size_t(r - 1)].description);
    }
}

MeterListRows frmVX_SetMC::rows() const
{
    MeterListRows rows;
    for (int r = 1; r <= kMeterCount; ++r)
        rows[std::size_t(r - 1)] = MeterListRow {mList->text(r, 1), mList->text(r, 2)};
    return rows;
}

bool frmVX_SetMC::HasEnabledMeter() const
{
    for (int r = 1; r <= kMeterCount; ++r)
        if (mList->text(r, 1) == QLatin1String("O"))
            return true;
    return false;
}

void frmVX_SetMC::btnOK_Click()
{
    if (!HasEnabledMeter()) {
        vx::controls::messageBox(this, QStringLiteral("Check."), QString::fromLatin1(kProgramTitle));
        return;
    }
    const MeterListRows list = rows();
    // The file is written before the new list is applied to the main window.
    writeMeterCfg(mMain.programFolder(), list);
    mMain.applyMeterList(enabledMeters(list));
    accept();
}

void frmVX_SetMC::btnCancel_Click()
{
    reject();
}

} // namespace vx::monitor
