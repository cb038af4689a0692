// The recording dialog "Data Save Setup" (frmVX_Set_DSave) and its folder picker
// "Select Folder" (frmDSave_Folder). Both are modal; the dialog writes CFG/SaveData.INI and
// the recording globals on OK and then lets its opener refresh the main window's labels.
#pragma once

#include "monitor/link/engine/Globals.h"
#include "platform/controls/ClickableLabel.h"

#include <QDialog>
#include <QLabel>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace vx::monitor {

class frmDSave_Folder;

class frmVX_Set_DSave : public QDialog {
    Q_OBJECT
public:
    // onApplied runs after OK has set the globals (the main window shows them in its four
    // "Data Save" labels).
    frmVX_Set_DSave(QString programFolder, Globals& g, std::function<void()> onApplied = {},
                    QWidget* parent = nullptr);
    ~frmVX_Set_DSave() override;

    void btnOK_Click();
    void btnCancel_Click();
    void chbDSaveF_Click();
    void lblFolder_Click();
    void txtSaveInterval_EditEnd();

    // The picker while lblFolder_Click has it open (tests drive it), else nullptr.
    frmDSave_Folder* picker() const { return mPicker; }
    // Called with the picker just before it is shown modally (tests answer it there).
    std::function<void(frmDSave_Folder&)> beforePickerShown;

    QComboBox* cmbSave = nullptr;
    QLineEdit* txtSaveInterval = nullptr;
    QComboBox* cmbUnit = nullptr;
    vx::controls::ClickableLabel* lblFolder = nullptr;
    QLineEdit* txtFName = nullptr;
    QCheckBox* chbDSaveF = nullptr;
    QLineEdit* txtDayHH = nullptr;
    QLineEdit* txtDayMM = nullptr;
    std::array<QLabel*, 3> lblMsg {};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void Form_Load();
    void LoadSaveCfg();
    bool WriteSaveCfg();

    QString mFolder;
    Globals& mG;
    std::function<void()> mOnApplied;
    frmDSave_Folder* mPicker = nullptr;
};

// The folder picker. Here the drive and directory lists are one folder tree from "/".
class frmDSave_Folder : public QDialog {
    Q_OBJECT
public:
    // folder: the recording dialog's folder text (F); programFolder: where to start when F
    // is empty or names no folder.
    frmDSave_Folder(const QString& folder, const QString& programFolder, QWidget* parent = nullptr);

    // The folder the tree shows as current.
    QString dirPath() const;
    // Makes a folder the tree's current one (Dir1.Path = ...): the label follows.
    bool setDirPath(const QString& path);

    void Dir1_Change();
    void btnOK_Click();
    void btnCancel_Click();

    // The folder chosen by OK (meaningful when the picker was accepted).
    QString chosenFolder() const { return mChosen; }

    QTreeView* Dir1 = nullptr;
    QLabel* lblFolder = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QFileSystemModel* mModel = nullptr;
    QString mChosen;
};

} // namespace vx::monitor
