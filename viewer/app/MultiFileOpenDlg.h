// Multi-file open: browse the tree, list up to 20 data files of one channel label, choose a
// range; Select hands the list, the range and the counts to the graph window for the merge.
#pragma once

#include "viewer/app/ViewerDialog.h"
#include "viewer/engine/MultiFileList.h"

class CDirTreeCtrl;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx::viewer {
class mdlViewProcess;
}

class CMultiFileOpenDlg : public CViewerDialog {
    Q_OBJECT

public:
    explicit CMultiFileOpenDlg(vx::viewer::mdlViewProcess& view, QWidget* parent = nullptr,
                               const QString& treeStart = QString());

    // The handlers, callable by tests as the buttons and the tree call them.
    void OnTvnSelchangedTree(QTreeWidgetItem* item);
    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedClose();
    void OnBnClickedSelect();

    CDirTreeCtrl* treeFiles() const { return m_treeFiles; }
    QTreeWidget* fileList() const { return m_listFiles; }
    const vx::viewer::MultiFileList& list() const { return m_list; }
    QPushButton* addButton() const { return m_btnAdd; }
    QPushButton* selectButton() const { return m_btnSelect; }
    QLabel* channelLabel() const { return m_lblChannels; }
    QDateEdit* startDate() const { return m_dateStart; }
    QTimeEdit* startTime() const { return m_timeStart; }
    QDateEdit* endDate() const { return m_dateEnd; }
    QTimeEdit* endTime() const { return m_timeEnd; }
    QLineEdit* sizeEdit() const { return m_editSize; }
    QLineEdit* startEdit() const { return m_editStart; }
    QLineEdit* endEdit() const { return m_editEnd; }
    QLineEdit* countEdit() const { return m_editCount; }
    QLineEdit* channelEdit() const { return m_editChannel; }
    QLineEdit* pathEdit() const { return m_editPath; }

private:
    void buildControls();
    void InitFileList(const QString& treeStart);
    void FillFileList();
    void UpdateTimeRange();
    void showProbe();

    vx::viewer::mdlViewProcess& m_view;
    vx::viewer::MultiFileList m_list;
    vx::viewer::FileProbe m_probe;   // the file selected in the tree
    QString m_strFileName;

    CDirTreeCtrl* m_treeFiles = nullptr;
    QTreeWidget* m_listFiles = nullptr;
    QLineEdit* m_editSize = nullptr;
    QLineEdit* m_editStart = nullptr;
    QLineEdit* m_editEnd = nullptr;
    QLineEdit* m_editCount = nullptr;
    QLineEdit* m_editPath = nullptr;
    QLineEdit* m_editChannel = nullptr;
    QLabel* m_lblChannels = nullptr;
    QDateEdit* m_dateStart = nullptr;
    QTimeEdit* m_timeStart = nullptr;
    QDateEdit* m_dateEnd = nullptr;
    QTimeEdit* m_timeEnd = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnClose = nullptr;
    QPushButton* m_btnSelect = nullptr;
};
