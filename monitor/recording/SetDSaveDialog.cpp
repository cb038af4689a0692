/*
 * Shows the eight recording settings, lets the user change them and on OK stores them both in the
 * settings file and in the shared globals. The constructor builds and wires the controls, then
 * Form_Load fills the lists and LoadSaveCfg fills each box, from the saved lines or, when there
 * are none, from the globals. Clicking the folder label opens frmDSave_Folder modally; its chosen
 * folder replaces the label text only when the picker is accepted. On OK the interval is clamped,
 * the folder and file stem are checked, the folder is created and WriteSaveCfg runs. The globals
 * are then set and the opener's callback runs before the dialog accepts.
 */
#include "monitor/recording/SetDSaveDialog.h"

#include "monitor/recording/DataRecorder.h"
#include "monitor/recording/SaveSettings.h"
#include "platform/controls/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace vx::monitor {

namespace {

// Caption of message boxes that name none: the program's title.
const QString kTitle = QStringLiteral("VX300_File");

const char* const kDailyExample0 = "-. DEVICE = 1 :  _01_YYYYMMDD.VXG";
const char* const kDailyExample1 = "-. DEVICE = 99 :  _99_YYYYMMDD.VXG";
const char* const kSingleExample0 = "-. DEVICE = 1 :  _01.VXG";
const char* const kSingleExample1 = "-. DEVICE = 99 :  _99.VXG";

QLabel* heading(const char* text, QWidget* parent) { return new QLabel(QString::fromLatin1(text), parent); }

// Encodes the box as the number stored at index 5 of the settings: 0 unticked, 1 ticked, 2 grey.
// It is the same encoding LoadSaveCfg reads back.
int checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

} // namespace

// ---- frmVX_Set_DSave ---------------------------------------------------------------------------

frmVX_Set_DSave::frmVX_Set_DSave(QString programFolder, Globals& g, std::function<void()> onApplied, QWidget* parent)
    : QDialog(parent), mFolder(std::move(programFolder)), mG(g), mOnApplied(std::move(onApplied))
{
    setObjectName(QStringLiteral("frmVX_Set_DSave"));
    setWindowTitle(QStringLiteral("Data Save Setup"));
    setModal(true);

    // Editable boxes whose lists stay "Yes", "No" and "sec", "min": a typed text is the
    // box's text, never a new list entry.
    cmbSave = new QComboBox(this);
    cmbSave->setEditable(true);
    cmbSave->setInsertPolicy(QComboBox::NoInsert);
    txtSaveInterval = new QLineEdit(this);
    cmbUnit = new QComboBox(this);
    cmbUnit->setEditable(true);
    cmbUnit->setInsertPolicy(QComboBox::NoInsert);
    lblFolder = new vx::controls::ClickableLabel(this);
    lblFolder->setFrameShape(QFrame::Panel);
    lblFolder->setFrameShadow(QFrame::Sunken);
    lblFolder->setMinimumWidth(260);
    lblFolder->setCursor(Qt::PointingHandCursor);
    lblFolder->setToolTip(QStringLiteral("클릭하면 폴더를 바꿀 수 있습니다."));
    txtFName = new QLineEdit(this);
    chbDSaveF = new QCheckBox(QStringLiteral("Save by Day"), this);
    txtDayHH = new QLineEdit(this);
    txtDayMM = new QLineEdit(this);
    txtDayHH->setMaximumWidth(50);
    txtDayMM->setMaximumWidth(50);
    // All three message labels must exist before the texts below are set.
    for (QLabel*& l : lblMsg)
        l = new QLabel(this);
    // The caption label sits above the two example rows in the grid, although it is index 2.
    lblMsg[2]->setText(QStringLiteral("EX) Create filename "));
    lblMsg[0]->setText(QString::fromLatin1(kDailyExample0));
    lblMsg[1]->setText(QString::fromLatin1(kDailyExample1));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Enter in any box presses OK.
    btnOK->setDefault(true);

    cmbSave->setObjectName(QStringLiteral("cmbSave"));
    txtSaveInterval->setObjectName(QStringLiteral("txtSaveInterval"));
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    txtFName->setObjectName(QStringLiteral("txtFName"));
    chbDSaveF->setObjectName(QStringLiteral("chbDSaveF"));
    txtDayHH->setObjectName(QStringLiteral("txtDayHH"));
    txtDayMM->setObjectName(QStringLiteral("txtDayMM"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    // r counts grid rows. Headings take column 0 and inputs span columns 1 to 3, while the check
    // box, the time row and the messages span all four.
    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(heading("Save", this), r, 0);
    grid->addWidget(cmbSave, r++, 1, 1, 3);
    grid->addWidget(heading("Interval", this), r, 0);
    grid->addWidget(txtSaveInterval, r++, 1, 1, 3);
    grid->addWidget(heading("Unit", this), r, 0);
    grid->addWidget(cmbUnit, r++, 1, 1, 3);
    grid->addWidget(heading("Save Folder", this), r, 0);
    grid->addWidget(lblFolder, r++, 1, 1, 3);
    grid->addWidget(heading("Filename", this), r, 0);
    grid->addWidget(txtFName, r++, 1, 1, 3);
    grid->addWidget(chbDSaveF, r++, 0, 1, 4);
    auto* time = new QHBoxLayout;
    time->addWidget(heading("Start Time", this));
    time->addWidget(txtDayHH);
    time->addWidget(heading("hour", this));
    time->addWidget(txtDayMM);
    time->addWidget(heading("min", this));
    time->addStretch();
    grid->addLayout(time, r++, 0, 1, 4);
    grid->addWidget(lblMsg[2], r++, 0, 1, 4);
    grid->addWidget(lblMsg[0], r++, 0, 1, 4);
    grid->addWidget(lblMsg[1], r++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &frmVX_Set_DSave::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmVX_Set_DSave::btnCancel_Click);
    // Connected before Form_Load, so a setCheckState in LoadSaveCfg that changes the state already
    // updates the examples.
    connect(chbDSaveF, &QCheckBox::stateChanged, this, &frmVX_Set_DSave::chbDSaveF_Click);
    connect(lblFolder, &vx::controls::ClickableLabel::clicked, this, &frmVX_Set_DSave::lblFolder_Click);
    connect(txtSaveInterval, &QLineEdit::editingFinished, this, &frmVX_Set_DSave::txtSaveInterval_EditEnd);

    // Runs after every connection, so loading a value drives the same handlers as a user edit.
    Form_Load();
}

frmVX_Set_DSave::~frmVX_Set_DSave() = default;

void frmVX_Set_DSave::Form_Load()
{
    // The list entries must exist before LoadSaveCfg sets the edit texts.
    cmbSave->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    cmbUnit->addItems({QStringLiteral("sec"), QStringLiteral("min")});
    LoadSaveCfg();
    // The examples follow the loaded value from the start.
    chbDSaveF_Click();
    // An empty folder text skips the mkpath.
    if (!lblFolder->text().isEmpty())
        QDir().mkpath(lblFolder->text());
}

void frmVX_Set_DSave::LoadSaveCfg()
{
    // The CFG folder under the program folder is made before the settings are read from it.
    QDir().mkpath(mFolder + QStringLiteral("/CFG"));
    QStringList l;
    int check = 0;
    // Saved lines win over the globals. The code indexes up to l[7], so it relies on at least
    // eight entries.
    if (const auto lines = readSaveDataLines(mFolder)) {
        l = *lines;
        // The saved text at index 5 is read as a number and rounded, so "1" gives a ticked box.
        check = roundToInt32(leadingNumber(l[5]));
    } else {
        // In the fallback the check state comes from gDaySave, so index 5 is left as an empty
        // placeholder.
        l = {mG.gDSaveEnable, QString::number(mG.gDSaveIntv), mG.gDSaveUnit, mG.gDSaveFolder, mG.gDSaveFName,
             QString(), QString::number(mG.gDayHH), QString::number(mG.gDayMM)};
        check = mG.gDaySave ? 1 : 0;
    }
    cmbSave->setEditText(l[0]);
    txtSaveInterval->setText(l[1]);
    cmbUnit->setEditText(l[2]);
    lblFolder->setText(l[3]);
    txtFName->setText(l[4]);
    // A box has three states: unticked 0, ticked 1, grey 2; other numbers show unticked.
    if (check == 2)
        chbDSaveF->setTristate(true);
    // Any other number, such as 3, shows unticked.
    chbDSaveF->setCheckState(check == 1 ? Qt::Checked : (check == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
    txtDayHH->setText(l[6]);
    txtDayMM->setText(l[7]);
}

// The field order matches the indices LoadSaveCfg reads: 0 save, 1 interval, 2 unit, 3 folder, 4
// stem, 5 check value, 6 hour, 7 minute.
bool frmVX_Set_DSave::WriteSaveCfg()
{
    return vx::monitor::WriteSaveCfg(mFolder, {cmbSave->currentText(), txtSaveInterval->text(), cmbUnit->currentText(),
                                               lblFolder->text(), txtFName->text(), QString::number(checkValue(chbDSaveF)),
                                               txtDayHH->text(), txtDayMM->text()});
}

void frmVX_Set_DSave::chbDSaveF_Click()
{
    switch (checkValue(chbDSaveF)) {
    case 1:
        lblMsg[0]->setText(QString::fromLatin1(kDailyExample0));
        lblMsg[1]->setText(QString::fromLatin1(kDailyExample1));
        break;
    case 0:
        lblMsg[0]->setText(QString::fromLatin1(kSingleExample0));
        lblMsg[1]->setText(QString::fromLatin1(kSingleExample1));
        break;
    // Grey (2) leaves whichever examples were already shown.
    default: break;
    }
}

// Clamps the interval to 1..60, checked in order. For example "0" becomes "1" and "75" becomes
// "60".
void frmVX_Set_DSave::txtSaveInterval_EditEnd()
{
    if (leadingNumber(txtSaveInterval->text()) < 1)
        txtSaveInterval->setText(QStringLiteral("1"));
    if (leadingNumber(txtSaveInterval->text()) > 60)
        txtSaveInterval->setText(QStringLiteral("60"));
}

void frmVX_Set_DSave::lblFolder_Click()
{
    // The picker lives on this stack frame, so mPicker points at it only while exec runs and is
    // reset afterwards.
    frmDSave_Folder picker(lblFolder->text(), mFolder, this);
    // This overwrites the text the tree selection put in the label during construction. The label
    // therefore shows the folder as given until the user moves in the tree.
    picker.lblFolder->setText(lblFolder->text().isEmpty() ? mFolder : lblFolder->text());
    mPicker = &picker;
    if (beforePickerShown)
        QTimer::singleShot(0, &picker, [this, &picker] { beforePickerShown(picker); });
    // On Cancel the folder label keeps its old text.
    if (picker.exec() == QDialog::Accepted)
        lblFolder->setText(picker.chosenFolder());
    mPicker = nullptr;
}

void frmVX_Set_DSave::btnOK_Click()
{
    // The interval box's limits apply even when OK is reached without leaving the box.
    txtSaveInterval_EditEnd();
    if (lblFolder->text().isEmpty()) {
        vx::controls::messageBox(this, QStringLiteral("Select Folder."), kTitle);
        return;
    }
    // A stem is part of a file name: one that could reach outside the folder is refused
    // like a missing one.
    if (txtFName->text().isEmpty() || !isSafeFileStem(txtFName->text())) {
        vx::controls::messageBox(this, QStringLiteral("Input Filename."), kTitle);
        return;
    }
    // A folder that cannot be made here shows up when the first record cannot be written.
    QDir().mkpath(lblFolder->text());
    WriteSaveCfg();

    // Globals are set only after every check has passed and the file has been written.
    mG.gDSaveEnable = cmbSave->currentText();
    mG.gDSaveIntv = roundToInt32(leadingNumber(txtSaveInterval->text()));
    mG.gDSaveUnit = cmbUnit->currentText();
    mG.gDSaveFolder = lblFolder->text();
    mG.gDSaveFName = txtFName->text();
    // Only a ticked box counts as daily saving; grey counts as off.
    mG.gDaySave = checkValue(chbDSaveF) == 1;
    mG.gDayHH = roundToInt32(leadingNumber(txtDayHH->text()));
    mG.gDayMM = roundToInt32(leadingNumber(txtDayMM->text()));
    // Runs after the globals hold the new values and before the dialog closes.
    if (mOnApplied)
        mOnApplied();
    accept();
}

void frmVX_Set_DSave::btnCancel_Click() { reject(); }

// ---- frmDSave_Folder ---------------------------------------------------------------------------

frmDSave_Folder::frmDSave_Folder(const QString& folder, const QString& programFolder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDSave_Folder"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);

    // The model is a child of the dialog. It lists directories only, hidden ones included, without
    // "." and "..".
    mModel = new QFileSystemModel(this);
    mModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    mModel->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(mModel);
    Dir1->setRootIndex(mModel->index(QStringLiteral("/")));
    // Hides every column after the name column.
    for (int c = 1; c < mModel->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    Dir1->setMinimumSize(320, 300);

    lblFolder = new QLabel(this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setFrameShape(QFrame::Panel);
    lblFolder->setFrameShadow(QFrame::Sunken);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Dir1);
    top->addWidget(new QLabel(QStringLiteral("Selected Folder"), this));
    top->addWidget(lblFolder);
    top->addLayout(buttons);

    // Each move of the tree's current item rewrites the label, which is what OK reads.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Dir1_Change(); });
    connect(btnOK, &QPushButton::clicked, this, &frmDSave_Folder::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmDSave_Folder::btnCancel_Click);

    // Form_Load: the tree opens at the dialog's folder, or at the program folder when that
    // is empty or names no folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !setDirPath(folder))
        setDirPath(programFolder);
}

QString frmDSave_Folder::dirPath() const
{
    const QModelIndex current = Dir1->currentIndex();
    return current.isValid() ? mModel->filePath(current) : QString();
}

bool frmDSave_Folder::setDirPath(const QString& path)
{
    // A relative path is resolved against the working directory. A path the model cannot index
    // returns false, leaving the tree unchanged.
    const QModelIndex index = mModel->index(QFileInfo(path).absoluteFilePath());
    if (!index.isValid())
        return false;
    // Every ancestor is expanded so that the current item can actually be shown.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        Dir1->expand(p);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    return true;
}

void frmDSave_Folder::Dir1_Change() { lblFolder->setText(dirPath()); }

void frmDSave_Folder::btnOK_Click()
{
    // With no folder shown, OK does nothing and the picker stays open.
    if (lblFolder->text().isEmpty())
        return;
    mChosen = lblFolder->text();
    accept();
}

void frmDSave_Folder::btnCancel_Click() { reject(); }

} // namespace vx::monitor
