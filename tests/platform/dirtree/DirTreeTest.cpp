/*
 * Checks the folder listing helpers and the tree control built on them against a temporary folder
 * filled by the fixture. listFolder is expected to give sub-folders sorted without regard to case,
 * then only data files as full paths, while containsSubfolder decides which folders get an expand
 * button. The tree tests then follow one control through ShowTree, expanding and collapsing,
 * SelectPath and the selectionChanged signal. The last test shows the tree on screen and waits for
 * it to paint before checking that the selected item lies wholly inside the viewport.
 */
#include "platform/dirtree/DirListing.h"
#include "platform/dirtree/DirTreeCtrl.h"
#include "platform/dirtree/SortStringArray.h"

#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file, or truncates an existing one; a failed open ends only this helper, not
// the calling test, as with any gtest fatal assertion in a void helper.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Maps full paths to their last part, so that expected listings can be written as bare names.
QStringList names(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << vx::dirtree::lastPathPart(p);
    return out;
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false lets every event go on to the widget, so counting changes nothing about what
    // the tree paints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// An empty list means the item has no children and so no expand button; a lone "<placeholder>"
// means a folder that has not been read yet.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << (CDirTreeCtrl::isPlaceholder(item->child(i)) ? QStringLiteral("<placeholder>") : item->child(i)->text(0));
    return out;
}

// A folder holding three sub-folders and a mix of files.
class DirTreeTest : public ::testing::Test {
protected:
    // "alpha/inner" gives alpha a sub-folder, and "alpha/inner/deep.VXG" is the target of the
    // SelectPath test. At the top, only A.VXG, b.DAT and X.DAT.bak are data files. textonly holds
    // just a text file, hiddenonly just a dot-file, and Beta, gamma and empty hold nothing.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir d(dir.path());
        for (const char* name : {"gamma", "Beta", "alpha", "alpha/inner", "textonly", "hiddenonly", "empty"})
            ASSERT_TRUE(d.mkpath(QLatin1String(name)));
        for (const char* name : {"A.VXG", "b.DAT", "c.dat", "X.DAT.bak", "notes.txt", "textonly/readme.txt",
                                 "hiddenonly/.secret.VXG", "alpha/inner/deep.VXG"})
            touch(dir.filePath(QLatin1String(name)));
    }
    QTemporaryDir dir;
};

} // namespace

// The last case checks where "_" sorts: "a_b" must come before "ab". In ASCII "_" lies between the
// capitals and the small letters, so this case tells a lower-case fold from an upper-case one. "A"
// comes first because it is a prefix of the other names.
TEST(SortStringArray, AscendingWithoutRegardToCaseAndStable)
{
    struct Case { QStringList in, out; };
    const Case cases[] = {
        {{"gamma", "Beta", "alpha"}, {"alpha", "Beta", "gamma"}},
        {{"only"}, {"only"}},
        {{}, {}},
        {{"b", "B", "b"}, {"b", "B", "b"}},                    // equal apart from case: order kept
        {{"Zed", "a_b", "ab", "A"}, {"A", "a_b", "ab", "Zed"}}, // "_" before letters
    };
    for (const Case& c : cases) {
        CSortStringArray a(c.in);
        a.Sort();
        EXPECT_EQ(static_cast<QStringList>(a), c.out) << c.in.join(',').toStdString();
    }
}

// The capital extension may stand anywhere in the name ("X.DAT.bak", "log.VXG.old"); lower or
// mixed case fails, and so does a bare "DAT" with no dot.
TEST(DirListing, DataFileNamesHoldDatOrVxgInCapitals)
{
    for (const char* name : {"A.VXG", "b.DAT", "X.DAT.bak", "log.VXG.old"})
        EXPECT_TRUE(vx::dirtree::isDataFileName(QLatin1String(name))) << name;
    for (const char* name : {"c.dat", "d.vxg", "e.Dat", "DAT", "notes.txt"})
        EXPECT_FALSE(vx::dirtree::isDataFileName(QLatin1String(name))) << name;
}

// Folders are listed even when they hold no data files (empty, hiddenonly, textonly). With false
// as the second argument, no files are listed at all.
TEST_F(DirTreeTest, ListsFoldersFirstAndOnlyDataFiles)
{
    const vx::dirtree::FolderListing listing = vx::dirtree::listFolder(dir.path(), true);
    EXPECT_EQ(names(listing.folders), (QStringList {"alpha", "Beta", "empty", "gamma", "hiddenonly", "textonly"}));
    EXPECT_EQ(names(listing.files), (QStringList {"A.VXG", "b.DAT", "X.DAT.bak"}));
    EXPECT_EQ(listing.files.first(), dir.filePath("A.VXG"));
    EXPECT_TRUE(vx::dirtree::listFolder(dir.path(), false).files.isEmpty());
}

// With true, a visible file of any kind counts (textonly's readme.txt); with false, only a
// sub-folder counts. A dot-file never counts, and a missing folder gives false.
TEST_F(DirTreeTest, ExpandButtonsFollowContent)
{
    using vx::dirtree::containsSubfolder;
    EXPECT_TRUE(containsSubfolder(dir.filePath("textonly"), true));
    EXPECT_FALSE(containsSubfolder(dir.filePath("textonly"), false));
    EXPECT_FALSE(containsSubfolder(dir.filePath("hiddenonly"), true));
    EXPECT_FALSE(containsSubfolder(dir.filePath("empty"), true));
    EXPECT_TRUE(containsSubfolder(dir.filePath("alpha"), false));
    EXPECT_FALSE(containsSubfolder(dir.filePath("missing"), true));
}

// The top item shows the full root path and is filled at once: folders first, then data files. A
// folder gets a single placeholder child exactly when containsSubfolder would report content.
TEST_F(DirTreeTest, TreeShowsTheRootFilledAndRereadsOnExpand)
{
    CDirTreeCtrl tree;
    ASSERT_TRUE(tree.ShowTree(dir.path(), true));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree.topLevelItem(0);
    EXPECT_EQ(top->text(0), dir.path());
    EXPECT_EQ(tree.ItemPath(top), dir.path());
    EXPECT_EQ(childTexts(top), (QStringList {"alpha", "Beta", "empty", "gamma", "hiddenonly", "textonly",
                                            "A.VXG", "b.DAT", "X.DAT.bak"}));
    QTreeWidgetItem* alpha = top->child(0);
    EXPECT_EQ(childTexts(alpha), QStringList {"<placeholder>"});
    EXPECT_EQ(childTexts(top->child(3)), QStringList()); // gamma is empty: no expand button
    EXPECT_EQ(childTexts(top->child(5)), QStringList {"<placeholder>"}); // text files only
    EXPECT_EQ(childTexts(top->child(4)), QStringList()); // hidden files only

    // The checks follow straight after setExpanded with no event loop run, so the folder is read
    // while setExpanded runs.
    alpha->setExpanded(true);
    ASSERT_EQ(childTexts(alpha), QStringList {"inner"});
    EXPECT_EQ(tree.ItemPath(alpha->child(0)), dir.filePath("alpha/inner"));

    // A file created while the folder is open shows after collapsing and expanding again.
    touch(dir.filePath("alpha/new.VXG"));
    // Collapsing puts the placeholder back, so the next expand reads the disk again and finds
    // new.VXG.
    alpha->setExpanded(false);
    EXPECT_EQ(childTexts(alpha), QStringList {"<placeholder>"});
    alpha->setExpanded(true);
    EXPECT_EQ(childTexts(alpha), (QStringList {"inner", "new.VXG"}));
}

// SelectPath expands each folder on the way down, yet selectionChanged must fire exactly once, for
// the final item only.
TEST_F(DirTreeTest, SelectPathOpensTheWayAndReportsTheSelection)
{
    CDirTreeCtrl tree;
    ASSERT_TRUE(tree.ShowTree(dir.path(), true));
    QSignalSpy selected(&tree, &CDirTreeCtrl::selectionChanged);

    ASSERT_TRUE(tree.SelectPath(dir.filePath("alpha/inner/deep.VXG")));
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.ItemPath(tree.currentItem()), dir.filePath("alpha/inner/deep.VXG"));
    EXPECT_EQ(selected.count(), 1);

    // Case is ignored where the name has no exact match.
    ASSERT_TRUE(tree.SelectPath(dir.filePath("ALPHA/Inner")));
    EXPECT_EQ(tree.ItemPath(tree.currentItem()), dir.filePath("alpha/inner"));

    // A path that does not exist changes nothing.
    QTreeWidgetItem* before = tree.currentItem();
    EXPECT_FALSE(tree.SelectPath(dir.filePath("nothere")));
    EXPECT_EQ(tree.currentItem(), before);

    // An existing path written with a doubled separator opens what it finds, selects nothing.
    tree.setCurrentItem(nullptr);
    EXPECT_FALSE(tree.SelectPath(dir.path() + QStringLiteral("/alpha//inner")));
    EXPECT_TRUE(tree.topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(tree.currentItem(), nullptr);
}

// An empty root gives a single "/" item. The SelectPath step relies on the host having a /tmp
// folder, and lastPathPart ignores a trailing separator.
TEST(DirTreeTop, FileSystemTopIsOneSlashItem)
{
    CDirTreeCtrl tree;
    ASSERT_TRUE(tree.ShowTree(QString(), true));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("/"));
    EXPECT_EQ(tree.ItemPath(tree.topLevelItem(0)), QStringLiteral("/"));
    ASSERT_TRUE(tree.SelectPath(QStringLiteral("/tmp")));
    EXPECT_EQ(tree.ItemPath(tree.currentItem()), QStringLiteral("/tmp"));
    EXPECT_EQ(vx::dirtree::lastPathPart(QStringLiteral("/a/b/")), QStringLiteral("b"));
}

// The selected item stays wholly in view once the tree has settled, also when long names
// bring a horizontal scroll bar with them.
TEST_F(DirTreeTest, SelectedItemIsWhollyVisible)
{
    // Forty folders, numbered with two digits so that their sort order follows the number, push
    // X.DAT.bak, which sorts after all folders, well below the fold of a 200-pixel tree. Their
    // width brings the horizontal scroll bar, which takes height from the viewport.
    QDir d(dir.path());
    const QString longName = QStringLiteral("folder_with_a_name_much_wider_than_the_tree_itself_%1");
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(d.mkpath(longName.arg(i, 2, 10, QLatin1Char('0'))));
    CDirTreeCtrl tree;
    tree.resize(160, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    ASSERT_TRUE(tree.ShowTree(dir.path(), true));
    // Installed just before SelectPath, so that only paints from the selection onwards count.
    PaintCount painted(tree.viewport());
    ASSERT_TRUE(tree.SelectPath(dir.filePath("X.DAT.bak")));
    // Settled: it has painted what the selection left, and the loop has run on after that.
    ASSERT_TRUE(vx::test::runUntil([&] { return painted.paints > 0; }, 10000));
    // The extra wait lets layout and scrolling queued behind the first paint finish before the
    // item rectangle is read.
    QTest::qWait(50);
    const QRect item = tree.visualItemRect(tree.currentItem());
    // The viewport's height excludes the horizontal scroll bar, so an item scrolled to the bottom
    // edge without allowing for the bar fails here.
    EXPECT_TRUE(item.top() >= 0 && item.bottom() < tree.viewport()->height())
        << item.top() << ".." << item.bottom() << " in a viewport of height " << tree.viewport()->height();
}
