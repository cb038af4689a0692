// The tree of folders and data files that the viewer's multi-file dialog and the sampling
// tool browse. On Linux the one top item is "/" (or a given root folder). A folder is read
// from disk each time it is expanded; until then an empty placeholder child gives it an
// expand button.
#pragma once

#include <QFileIconProvider>
#include <QString>
#include <QTreeWidget>

class CDirTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CDirTreeCtrl(QWidget* parent = nullptr);

    // Rebuilds the tree: the file system's top ("/") when root is empty, else the one folder
    // root, filled at once. Data files are listed when showFiles is set.
    bool ShowTree(const QString& root, bool showFiles);

    // Opens the tree down to path (files included), reading every folder on the way anew,
    // and selects its item; false when the path does not exist (the tree is then unchanged)
    // or some component has no item (the part found stays open, nothing is selected).
    bool SelectPath(const QString& path);

    // Full path of an item, without a trailing separator ("/" for the top of the file system).
    QString ItemPath(const QTreeWidgetItem* item) const;

    // Text of the last failure; nothing displays it.
    const QString& lastError() const { return m_strError; }

    static bool isPlaceholder(const QTreeWidgetItem* item);

signals:
    // The selected (current) item changed, by the user or by SelectPath; item may be null.
    void selectionChanged(QTreeWidgetItem* item);

private:
    bool AttachSystemImages();
    bool FillDrives();
    void FillFolder(QTreeWidgetItem* parent, const QString& path);
    QTreeWidgetItem* InsertPathItem(QTreeWidgetItem* parent, const QString& path);
    bool ContainsSubfolder(const QString& path) const;
    void ExpandNode(QTreeWidgetItem* item);
    void OnItemexpanded(QTreeWidgetItem* item, bool expanded);
    bool PathExists(const QString& path) const;
    QTreeWidgetItem* FindChildByText(QTreeWidgetItem* parent, const QString& text) const;
    QTreeWidgetItem* FindTopItem(const QString& path, QString* rest) const;

    void addPlaceholder(QTreeWidgetItem* item);
    void collapseReset(QTreeWidgetItem* item);
    void onCurrentItemChanged(QTreeWidgetItem* current);

    bool m_bShowFiles = false;
    QString m_strError;
    QString m_strRoot;
    QFileIconProvider m_icons;
    int m_nQuiet = 0;                // >0 while the tree changes itself: no selection reports
    bool m_bChangedWhileQuiet = false;
};
