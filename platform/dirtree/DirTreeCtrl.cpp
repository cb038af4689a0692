/*
 * Builds a tree of the file system lazily: a folder item holds one placeholder child until
 * expanded, when ExpandNode deletes its children and FillFolder reads the folder anew; collapsing
 * deletes them again and puts the placeholder back. m_nQuiet counts nested QuietScope objects;
 * while it is above zero the expand and collapse handlers do nothing and current-item changes are
 * only noted in m_bChangedWhileQuiet, so the caller reports one selectionChanged when it finishes.
 * SelectPath walks a path down from the matching top item, opening each folder on the way.
 */
#include "platform/dirtree/DirTreeCtrl.h"

#include "platform/dirtree/DirListing.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>

namespace {

// Data roles on column 0: kPlaceholderRole marks the dummy child that gives an unread folder its
// expand button, and kIsFolderRole records whether the item names a directory.
constexpr int kPlaceholderRole = Qt::UserRole + 1;
constexpr int kIsFolderRole = Qt::UserRole + 2;

// Switches repainting and selection reports off while the tree rebuilds a part of itself.
class QuietScope {
public:
    QuietScope(QWidget* widget, int& counter) : m_widget(widget), m_counter(counter)
    {
        // Only the outermost scope saves the update state and sets the wait cursor, so nested
        // scopes (FillFolder inside ExpandNode inside SelectPath) push one override cursor and
        // restore it once.
        if (m_counter++ == 0) {
            m_wasEnabled = m_widget->updatesEnabled();
            m_widget->setUpdatesEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~QuietScope()
    {
        if (--m_counter == 0) {
            QApplication::restoreOverrideCursor();
            m_widget->setUpdatesEnabled(m_wasEnabled);
        }
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    QWidget* m_widget;
    int& m_counter;
    bool m_wasEnabled = true;
};

} // namespace

CDirTreeCtrl::CDirTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnItemexpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnItemexpanded(item, false); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
}

bool CDirTreeCtrl::isPlaceholder(const QTreeWidgetItem* item)
{
    return item && item->data(0, kPlaceholderRole).toBool();
}

void CDirTreeCtrl::onCurrentItemChanged(QTreeWidgetItem* current)
{
    // Changes caused by the tree's own rebuilding are only remembered, so the caller can report a
    // single change when it is done.
    if (m_nQuiet > 0) {
        m_bChangedWhileQuiet = true;
        return;
    }
    emit selectionChanged(current);
}

bool CDirTreeCtrl::ShowTree(const QString& root, bool showFiles)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    {
        QuietScope quiet(this, m_nQuiet);
        // Clearing gets its own scope so that removing the current item emits nothing; that scope
        // ends before the later branches open theirs.
        clear();
    }
    if (!AttachSystemImages())
        return false;
    m_bShowFiles = showFiles;
    if (root.isEmpty()) {
        if (!FillDrives())
            return false;
        m_strRoot.clear();
        return true;
    }
    m_strRoot = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    QuietScope quiet(this, m_nQuiet);
    // The top item's text is the whole cleaned path, so ItemPath of any item below it starts with
    // that path.
    QTreeWidgetItem* top = InsertPathItem(nullptr, root);
    if (top)
        FillFolder(top, vx::dirtree::withoutTrailingSeparators(root));
    return true;
}

bool CDirTreeCtrl::AttachSystemImages()
{
    // The icons come from the toolkit's file icon provider, which is always there.
    return true;
}

bool CDirTreeCtrl::FillDrives()
{
    QuietScope quiet(this, m_nQuiet);
    clear();
    const QString top = QStringLiteral("/");
    QTreeWidgetItem* item = InsertPathItem(nullptr, top);
    if (item && ContainsSubfolder(top))
        addPlaceholder(item);
    return true;
}

QTreeWidgetItem* CDirTreeCtrl::InsertPathItem(QTreeWidgetItem* parent, const QString& path)
{
    const QString clean = vx::dirtree::withoutTrailingSeparators(path);
    const QFileInfo info(clean);
    const bool isFolder = info.isDir();
    QIcon icon;
    if (!parent && clean == QLatin1String("/"))
        icon = m_icons.icon(QFileIconProvider::Drive);
    else
        icon = m_icons.icon(isFolder ? QFileIconProvider::Folder : QFileIconProvider::File);
    auto* item = new QTreeWidgetItem;
    // Child items show only their last component; ItemPath rebuilds the full path by joining the
    // texts up the parent chain.
    item->setText(0, parent ? vx::dirtree::lastPathPart(clean) : clean);
    item->setIcon(0, icon);
    // Stored at insertion, so a later expansion can tell files from folders without asking the
    // disk; ExpandNode reads nothing for a file.
    item->setData(0, kIsFolderRole, isFolder);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void CDirTreeCtrl::addPlaceholder(QTreeWidgetItem* item)
{
    auto* placeholder = new QTreeWidgetItem;
    placeholder->setData(0, kPlaceholderRole, true);
    item->addChild(placeholder);
}

void CDirTreeCtrl::FillFolder(QTreeWidgetItem* parent, const QString& path)
{
    const vx::dirtree::FolderListing listing = vx::dirtree::listFolder(path, m_bShowFiles);
    QuietScope quiet(this, m_nQuiet);
    for (const QString& folder : listing.folders) {
        QTreeWidgetItem* item = InsertPathItem(parent, folder);
        // Each subfolder is probed for contents, and only then does it get a placeholder, so an
        // empty folder shows no expand button.
        if (item && ContainsSubfolder(folder))
            addPlaceholder(item);
    }
    if (m_bShowFiles) {
        for (const QString& file : listing.files)
            InsertPathItem(parent, file);
    }
}

bool CDirTreeCtrl::ContainsSubfolder(const QString& path) const
{
    return vx::dirtree::containsSubfolder(path, m_bShowFiles);
}

void CDirTreeCtrl::ExpandNode(QTreeWidgetItem* item)
{
    QuietScope quiet(this, m_nQuiet);
    // Whatever the item held, a placeholder or items from an earlier read, is deleted so the
    // folder is read afresh each time.
    qDeleteAll(item->takeChildren());
    if (item->data(0, kIsFolderRole).toBool())
        FillFolder(item, ItemPath(item));
}

void CDirTreeCtrl::collapseReset(QTreeWidgetItem* item)
{
    QuietScope quiet(this, m_nQuiet);
    // The selection moves up to the collapsed folder rather than to whatever item the
    // removal would leave current.
    for (QTreeWidgetItem* walk = currentItem(); walk; walk = walk->parent()) {
        if (walk->parent() == item) {
            setCurrentItem(item);
            break;
        }
    }
    qDeleteAll(item->takeChildren());
    addPlaceholder(item);
}

void CDirTreeCtrl::OnItemexpanded(QTreeWidgetItem* item, bool expanded)
{
    // Expansions the tree makes itself, such as SelectPath opening folders, happen inside a
    // QuietScope and are ignored here.
    if (m_nQuiet > 0 || !item)
        return;
    QTreeWidgetItem* before = currentItem();
    if (expanded) {
        ExpandNode(item);
    } else {
        collapseReset(item);
    }
    // Changes inside the scopes were only noted; comparing with the item that was current before
    // gives one report for the whole action.
    m_bChangedWhileQuiet = false;
    if (currentItem() != before)
        emit selectionChanged(currentItem());
}

QTreeWidgetItem* CDirTreeCtrl::FindTopItem(const QString& path, QString* rest) const
{
    // Two passes, so an exact-case match of any top item wins over a case-insensitive one. For '/'
    // the prefix stays '/', so '/home/a' gives a rest of 'home/a'.
    for (int pass = 0; pass < 2; ++pass) {
        const Qt::CaseSensitivity cs = pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = topLevelItem(i);
            const QString topPath = ItemPath(top);
            if (path.compare(topPath, cs) == 0) {
                rest->clear();
                return top;
            }
            const QString prefix = topPath.endsWith(QLatin1Char('/')) ? topPath : topPath + QLatin1Char('/');
            if (path.startsWith(prefix, cs)) {
                *rest = path.mid(prefix.size());
                return top;
            }
        }
    }
    return nullptr;
}

bool CDirTreeCtrl::PathExists(const QString& path) const
{
    const QString clean = vx::dirtree::withoutTrailingSeparators(path);
    QString rest;
    if (!FindTopItem(clean, &rest))
        return false;
    // The top item only shows that the path lies within the tree; the disk then decides whether it
    // exists, and components may differ in case.
    return !vx::dirtree::resolvePathIgnoringCase(clean).isEmpty();
}

QTreeWidgetItem* CDirTreeCtrl::FindChildByText(QTreeWidgetItem* parent, const QString& text) const
{
    // Names keep their case on Linux: an exact match wins over one that differs in case.
    for (int pass = 0; pass < 2; ++pass) {
        const Qt::CaseSensitivity cs = pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (!isPlaceholder(child) && child->text(0).compare(text, cs) == 0)
                return child;
        }
    }
    return nullptr;
}

bool CDirTreeCtrl::SelectPath(const QString& path)
{
    if (path.isEmpty() || !PathExists(path))
        return false;
    const QString clean = vx::dirtree::withoutTrailingSeparators(path);
    bool found = false;
    {
        QuietScope quiet(this, m_nQuiet);
        m_bChangedWhileQuiet = false;
        QString rest;
        QTreeWidgetItem* item = FindTopItem(clean, &rest);
        // Components between separators; an empty one (a doubled separator) has no item.
        QStringList parts;
        if (!rest.isEmpty())
            parts = rest.split(QLatin1Char('/'));
        // A folder already open is closed and reset first, so its contents are read anew rather
        // than kept from an earlier expand; setExpanded runs inside the quiet scope, so
        // OnItemexpanded ignores it.
        auto open = [this](QTreeWidgetItem* node) {
            if (!node->data(0, kIsFolderRole).toBool())
                return;
            if (node->isExpanded()) {
                node->setExpanded(false);
                collapseReset(node);
            }
            ExpandNode(node);
            node->setExpanded(true);
        };
        open(item);
        for (const QString& part : parts) {
            // '/a//b' gives an empty part, which stops the walk and leaves the folders opened so
            // far still open.
            item = part.isEmpty() ? nullptr : FindChildByText(item, part);
            if (!item)
                break;
            open(item);
        }
        if (item) {
            setCurrentItem(item);
            found = true;
        }
    }
    if (found) {
        // The column takes the width of the new names now, not later: a horizontal scroll bar
        // that came later would cover the item just scrolled into view.
        header()->resizeSections(QHeaderView::ResizeToContents);
        updateGeometries();
        scrollToItem(currentItem());
    }
    // A walk that failed may still have moved the current item, for example when collapseReset
    // moved it up, and that change is reported here.
    if (found || m_bChangedWhileQuiet)
        emit selectionChanged(currentItem());
    m_bChangedWhileQuiet = false;
    return found;
}

QString CDirTreeCtrl::ItemPath(const QTreeWidgetItem* item) const
{
    QStringList parts;
    for (const QTreeWidgetItem* walk = item; walk; walk = walk->parent())
        parts.prepend(walk->text(0));
    if (parts.isEmpty())
        return {};
    QString path = parts.takeFirst();
    for (const QString& part : parts)
        path = vx::dirtree::joinPath(path, part);
    return vx::dirtree::withoutTrailingSeparators(path);
}
