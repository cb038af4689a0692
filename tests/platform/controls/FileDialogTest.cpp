// The file dialog's filter lists upper- and lower-case extensions alike; a handler answers in
// place of the user.
#include "platform/controls/FileDialog.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vx::controls;

TEST(FileDialog, FilterMatchesEveryCaseOfTheExtension)
{
    QTemporaryDir dir;
    for (const char* name : {"a.CFG", "b.cfg", "c.Cfg", "d.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    configureFileDialog(dialog, {false, QStringLiteral("Open"), QStringLiteral("VX300 Config Files(*.CFG)"),
                                 dir.filePath(QStringLiteral("a.CFG"))});
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("VX300 Config Files(*.CFG)")});
    EXPECT_FALSE(dialog.filter() & QDir::CaseSensitive);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The model reads the folder in a thread of its own; what it found reaches the model
    // before it says the folder is loaded. Nothing of that is delivered before the loop runs.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    const QDir folder(dir.path());
    ASSERT_TRUE(vx::test::runUntil([&] {
        for (const QList<QVariant>& args : loaded)
            if (QDir(args.at(0).toString()) == folder)
                return true;
        return false;
    }, 10000));
    const QModelIndex root = model->index(dir.path());
    QStringList shown;
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex i = model->index(r, 0, root);
        // Name filters hide by disabling or by removing rows, depending on the setting.
        if (model->flags(i) & Qt::ItemIsEnabled)
            shown << model->fileName(i);
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.CFG", "b.cfg", "c.Cfg"}));
}

TEST(FileDialog, HandlerAnswersForTheUser)
{
    FileDialogRequest seen;
    ScopedFileDialogHandler h([&](const FileDialogRequest& r) -> std::optional<QString> {
        seen = r;
        return r.save ? std::optional<QString>(QStringLiteral("/tmp/x.CFG")) : std::nullopt;
    });
    EXPECT_EQ(fileDialog(nullptr, {true, QStringLiteral("Save"), QStringLiteral("F(*.CFG)"), {}}), QStringLiteral("/tmp/x.CFG"));
    EXPECT_TRUE(seen.save);
    EXPECT_FALSE(fileDialog(nullptr, {false, QStringLiteral("Open"), QStringLiteral("F(*.CFG)"), {}}).has_value());
}
