// Open and Save file dialogs of the programs: a caption, one filter, an optional preset file
// name. Cancel gives nullopt. The filter's patterns match file names whatever their case, so
// "VX300 Config Files(*.CFG)" also lists "set.cfg" (Linux names are case-sensitive, the
// files come from systems where they are not). The Save dialog does not ask before
// overwriting. Tests install a handler that answers in place of the user.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace vx::controls {

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;     // "Caption(*.EXT)"
    QString fileName;   // preset path or name; empty for none
};

using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Shows the dialog modally over parent; the chosen path, or nullopt on Cancel.
std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& request);

// The dialog fileDialog shows, configured but not shown (for tests of its set-up).
void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

class ScopedFileDialogHandler {
public:
    explicit ScopedFileDialogHandler(FileDialogHandler handler) : mPrevious(setFileDialogHandler(std::move(handler))) {}
    ~ScopedFileDialogHandler() { setFileDialogHandler(std::move(mPrevious)); }
    ScopedFileDialogHandler(const ScopedFileDialogHandler&) = delete;
    ScopedFileDialogHandler& operator=(const ScopedFileDialogHandler&) = delete;

private:
    FileDialogHandler mPrevious;
};

} // namespace vx::controls
