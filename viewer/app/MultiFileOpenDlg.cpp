/*
 * Lets the user browse a directory tree, inspect the file picked there, gather data files into a
 * list and choose a start and end time before handing them to the graph window. Each tree
 * selection is probed, and its size, record count, times and channel label are shown. Add probes
 * the file again and asks the MultiFileList to take it, warning for each kind of refusal. Every
 * change to the list rebuilds the table from m_list and resets the time pickers to its earliest
 * start and latest end. Select has the list check the chosen range and, only on acceptance, writes
 * it into the view and closes with accept; Close rejects.
 */
#include "viewer/app/MultiFileOpenDlg.h"

#include "platform/dirtree/DirTreeCtrl.h"
#include "viewer/engine/Messages.h"
#include "viewer/engine/ViewProcess.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace vx::viewer;

// Add starts disabled until a tree selection passes the probe; the restored list is shown only
// after every control exists.
CMultiFileOpenDlg::CMultiFileOpenDlg(mdlViewProcess& view, QWidget* parent, const QString& treeStart)
    : CViewerDialog(parent)
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Muti_File Open"));
    buildControls();
    // OnInitDialog
    m_btnAdd->setEnabled(false);
    InitFileList(treeStart);
}

void CMultiFileOpenDlg::buildControls()
{
    // Three rows: the tree and the file info side by side, then the file table, then the time
    // pickers beside the four buttons.
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* grpSelect = new QGroupBox(QStringLiteral("File Select"), this);
    auto* selLay = new QVBoxLayout(grpSelect);
    m_treeFiles = new CDirTreeCtrl(grpSelect);
    m_treeFiles->setMinimumSize(260, 220);
    selLay->addWidget(m_treeFiles);
    top->addWidget(grpSelect, 1);

    auto* grpInfo = new QGroupBox(QStringLiteral("Select File Info"), this);
    auto* info = new QGridLayout(grpInfo);
    // Every info field is a read-only edit owned by the dialog, filled only from the tree
    // selection.
    auto ro = [this](bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        return e;
    };
    m_editSize = ro(true);
    m_editSize->setAlignment(Qt::AlignRight);
    m_editStart = ro(true);
    m_editEnd = ro(true);
    m_editCount = ro(true);
    m_editPath = ro(true);
    m_editChannel = ro(true);
    // r counts grid rows. Only the size row has a unit label in column 2, so the fields of the
    // later rows span columns 1 and 2.
    int r = 0;
    info->addWidget(new QLabel(QStringLiteral("File Size"), grpInfo), r, 0);
    info->addWidget(m_editSize, r, 1);
    info->addWidget(new QLabel(QStringLiteral("Bytes"), grpInfo), r++, 2);
    info->addWidget(new QLabel(QStringLiteral("Start Time"), grpInfo), r, 0);
    info->addWidget(m_editStart, r++, 1, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("End Time"), grpInfo), r, 0);
    info->addWidget(m_editEnd, r++, 1, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("Data Count"), grpInfo), r, 0);
    info->addWidget(m_editCount, r++, 1, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("File Name"), grpInfo), r, 0);
    info->addWidget(m_editPath, r++, 1, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("Channel Count"), grpInfo), r, 0);
    info->addWidget(m_editChannel, r++, 1, 1, 2);
    // The row after the last field takes all spare height, keeping the fields packed at the top.
    info->setRowStretch(r, 1);
    top->addWidget(grpInfo, 1);

    auto* grpList = new QGroupBox(QStringLiteral("File List"), this);
    auto* listLay = new QVBoxLayout(grpList);
    m_listFiles = new QTreeWidget(grpList);
    // Flat single-row selection; OnBnClickedDelete removes the current row by its top-level index.
    m_listFiles->setRootIsDecorated(false);
    m_listFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listFiles->setAllColumnsShowFocus(true);
    m_listFiles->setHeaderLabels({ QStringLiteral("No"), QStringLiteral("File Name"), QStringLiteral("File Size"),
                                   QStringLiteral("Start Time"), QStringLiteral("End Time") });
    // Pixel widths of the No, File Name, File Size, Start Time and End Time columns, in header
    // order.
    const int widths[] = { 30, 180, 70, 130, 130 };
    for (int c = 0; c < 5; ++c) {
        m_listFiles->setColumnWidth(c, widths[c]);
        m_listFiles->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    m_listFiles->setMinimumHeight(150);
    listLay->addWidget(m_listFiles);
    auto* chanRow = new QHBoxLayout;
    chanRow->addWidget(new QLabel(QStringLiteral("Possible number of adding channels:"), grpList));
    m_lblChannels = new QLabel(grpList);
    m_lblChannels->setMinimumWidth(40);
    chanRow->addWidget(m_lblChannels);
    chanRow->addStretch(1);
    listLay->addLayout(chanRow);
    root->addWidget(grpList, 1);

    auto* bottom = new QHBoxLayout;
    root->addLayout(bottom);
    auto* grpTime = new QGroupBox(QStringLiteral("Time Setup"), this);
    auto* tl = new QGridLayout(grpTime);
    m_dateStart = new QDateEdit(grpTime);
    m_timeStart = new QTimeEdit(grpTime);
    m_dateEnd = new QDateEdit(grpTime);
    m_timeEnd = new QTimeEdit(grpTime);
    for (QDateEdit* d : { m_dateStart, m_dateEnd }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    tl->addWidget(new QLabel(QStringLiteral("Start Time :"), grpTime), 0, 0);
    tl->addWidget(m_dateStart, 0, 1);
    tl->addWidget(m_timeStart, 0, 2);
    tl->addWidget(new QLabel(QStringLiteral("End Time :"), grpTime), 1, 0);
    tl->addWidget(m_dateEnd, 1, 1);
    tl->addWidget(m_timeEnd, 1, 2);
    bottom->addWidget(grpTime, 1);

    auto* buttons = new QGridLayout;
    m_btnAdd = new QPushButton(QStringLiteral("&Add to List"), this);
    m_btnDelete = new QPushButton(QStringLiteral("&Delete from List"), this);
    m_btnClose = new QPushButton(QStringLiteral("&Close"), this);
    m_btnSelect = new QPushButton(QStringLiteral("&Select"), this);
    buttons->addWidget(m_btnAdd, 0, 0);
    buttons->addWidget(m_btnDelete, 0, 1);
    buttons->addWidget(m_btnSelect, 1, 0);
    buttons->addWidget(m_btnClose, 1, 1);
    bottom->addLayout(buttons);

    // The tree's selection drives the info fields and the Add button's state.
    connect(m_treeFiles, &CDirTreeCtrl::selectionChanged, this, &CMultiFileOpenDlg::OnTvnSelchangedTree);
    connect(m_btnAdd, &QPushButton::clicked, this, &CMultiFileOpenDlg::OnBnClickedAdd);
    connect(m_btnDelete, &QPushButton::clicked, this, &CMultiFileOpenDlg::OnBnClickedDelete);
    connect(m_btnClose, &QPushButton::clicked, this, &CMultiFileOpenDlg::OnBnClickedClose);
    connect(m_btnSelect, &QPushButton::clicked, this, &CMultiFileOpenDlg::OnBnClickedSelect);
    clearDefaultButtons();
    resize(720, 600);
}

void CMultiFileOpenDlg::InitFileList(const QString& treeStart)
{
    // The times show hours, minutes and seconds in 24-hour form, so a range can be set to the
    // second.
    m_timeStart->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timeEnd->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // With no start path the whole tree is shown and the first 1000 characters of the current
    // directory are selected; otherwise the tree opens at the given path.
    if (treeStart.isEmpty()) {
        m_treeFiles->ShowTree(QString(), true);
        m_treeFiles->SelectPath(QDir::currentPath().left(1000));
    } else {
        m_treeFiles->ShowTree(treeStart, true);
    }
    // The list of the previous opening comes back (our choice: the files of the last merge
    // are usually wanted again); files that no longer hold records are left out.
    m_list.restore(m_view.m_pMultiFileList, m_view.m_nMultiFileCount);
    // With nothing restored the table is not filled.
    if (m_list.count() > 0)
        FillFileList();
}

void CMultiFileOpenDlg::FillFileList()
{
    // The table is rebuilt from m_list each time, so rows and their numbers follow the list's
    // order: after the second of three files is deleted, the former third is numbered 2.
    m_listFiles->clear();
    int i = 0;
    for (const MultiFileEntry& e : m_list.entries()) {
        const QString path = QString::fromStdString(e.szPath);
        // Only the file name is shown; the full path stays in the list entry.
        auto* item = new QTreeWidgetItem(m_listFiles, { QString::number(++i), QFileInfo(path).fileName(),
                                                         QString::fromStdString(e.szSize),
                                                         QString::fromStdString(e.szStartTime),
                                                         QString::fromStdString(e.szEndTime) });
        for (int c = 0; c < 5; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
    // The label and the time pickers are refreshed with the table, so all three describe the same
    // list.
    m_lblChannels->setText(QString::fromStdString(m_list.channelLabel()));
    UpdateTimeRange();
}

void CMultiFileOpenDlg::OnTvnSelchangedTree(QTreeWidgetItem* item)
{
    // A cleared tree selection changes nothing, not even the fields.
    if (!item)
        return;
    // The path is shown before probing, so even a refused selection shows where it is.
    m_strFileName = m_treeFiles->ItemPath(item);
    m_editPath->setText(m_strFileName);
    const FileProbe probe = probeDataFile(m_strFileName.toStdString());
    // Not a file: Add goes off, and the size, count, time and channel fields keep the previous
    // file's values.
    if (probe.status == FileProbe::NotAFile) {
        m_probe = probe;
        m_btnAdd->setEnabled(false);
        return;
    }
    m_editSize->setText(QString::fromStdString(probe.sizeText));
    // Abnormal: the size is shown, Add goes off and an error box appears; count, times and channel
    // keep older values.
    if (probe.status == FileProbe::Abnormal) {
        m_probe = probe;
        m_btnAdd->setEnabled(false);
        errorBox(kMsgAbnormalFile);
        return;
    }
    m_editCount->setText(QString::number(probe.recordCount));
    // A file with any other status shows its count, but its channel and times are cleared.
    if (probe.status == FileProbe::DataFile) {
        m_editChannel->setText(QString::fromStdString(probe.channelLabel));
        m_editStart->setText(QString::fromStdString(probe.startText));
        m_editEnd->setText(QString::fromStdString(probe.endText));
    } else {
        m_editChannel->clear();
        m_editStart->clear();
        m_editEnd->clear();
    }
    // m_probe keeps the last probe whatever its outcome; Add does not read it and probes again.
    m_probe = probe;
    // Only a file that passed the size checks and holds records can be listed.
    m_btnAdd->setEnabled(probe.canBeListed());
}

void CMultiFileOpenDlg::OnBnClickedAdd()
{
    // The file is looked at again: it may have grown or gone since it was selected.
    const FileProbe probe = probeDataFile(m_strFileName.toStdString());
    // The list decides. Each refusal shows its own warning, except NotListable, which returns with
    // no message; only Added rebuilds the table.
    switch (m_list.add(m_strFileName.toStdString(), probe)) {
    case MultiFileList::AddResult::TooMany: warningBox(kMsgTooManyFiles); return;
    case MultiFileList::AddResult::ChannelMismatch: warningBox(kMsgChannelMismatch); return;
    case MultiFileList::AddResult::Duplicate: warningBox(kMsgSameFile); return;
    case MultiFileList::AddResult::NotListable: return;
    case MultiFileList::AddResult::Added: break;
    }
    FillFileList();
}

void CMultiFileOpenDlg::OnBnClickedDelete()
{
    // Delete first clears the info fields and disables Add, whether or not a row is removed, so a
    // new tree selection is needed before the next Add.
    for (QLineEdit* e : { m_editSize, m_editStart, m_editEnd, m_editCount, m_editPath, m_editChannel })
        e->clear();
    m_btnAdd->setEnabled(false);
    QTreeWidgetItem* current = m_listFiles->currentItem();
    // Only a current row that is also selected is removed; clicking row 2 passes index 1 to
    // remove.
    if (current && current->isSelected())
        m_list.remove(m_listFiles->indexOfTopLevelItem(current));
    // The table is rebuilt even when nothing was removed.
    FillFileList();
}

void CMultiFileOpenDlg::OnBnClickedClose()
{
    // The graph window's list stays as it was.
    reject();
}

void CMultiFileOpenDlg::UpdateTimeRange()
{
    // The pickers move only for a non-empty list; an emptied list keeps the old times but disables
    // Select.
    const int n = m_list.count();
    if (n > 0) {
        // The start pickers take the earliest start of any listed file and the end pickers the
        // latest end, converted by oleDateOfParts.
        setPickers(m_dateStart, m_timeStart, oleDateOfParts(m_list.earliestStart()));
        setPickers(m_dateEnd, m_timeEnd, oleDateOfParts(m_list.latestEnd()));
    }
    m_btnSelect->setEnabled(n > 0);
}

void CMultiFileOpenDlg::OnBnClickedSelect()
{
    // The pickers are read back as the numbers that m_list.select compares.
    const double s = pickersOleDate(m_dateStart, m_timeStart);
    const double e = pickersOleDate(m_dateEnd, m_timeEnd);
    const MultiFileList::Selection sel = m_list.select(s, e);
    // A time setup error puts the pickers back to the list's whole span before the warning, so the
    // next Select starts from that span.
    if (sel.status == MultiFileList::Selection::TimeSetupError) {
        setPickers(m_dateStart, m_timeStart, oleDateOfParts(m_list.earliestStart()));
        setPickers(m_dateEnd, m_timeEnd, oleDateOfParts(m_list.latestEnd()));
        warningBox(sel.message());
        return;
    }
    // Any other refusal warns but keeps the times the user set.
    if (sel.status != MultiFileList::Selection::Accepted) {
        warningBox(sel.message());
        return;
    }
    // Only an accepted choice reaches the graph window: a refused one leaves the loaded
    // graph's range and list untouched.
    m_list.storeInto(m_view, sel);
    // The dialog closes with success only after the view holds the new list.
    accept();
}
