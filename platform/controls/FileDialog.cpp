/*
 * Shows Open and Save dialogs with Qt's own file dialog, unless a handler is installed, in which
 * case the request goes to it and no dialog appears. setFileDialogHandler swaps the one
 * process-wide handler and hands back the old one, which the scoped class puts back when it ends.
 */
#include "platform/controls/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vx::controls {

namespace {
FileDialogHandler& handlerSlot()
{
    static FileDialogHandler handler;
    return handler;
}
} // namespace

void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Our own dialog: the platform's may apply the filter case-sensitively.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    // Clearing CaseSensitive from the directory filter lets a pattern such as *.CFG also list
    // set.cfg.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!request.fileName.isEmpty()) {
        const QFileInfo info(request.fileName);
        // Only an absolute path moves the dialog to its folder; a relative one presets just the
        // name.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& request)
{
    if (const FileDialogHandler& handler = handlerSlot())
        return handler(request);
    QFileDialog dialog(parent);
    configureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::fromNativeSeparators(dialog.selectedFiles().constFirst());
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

} // namespace vx::controls
