// The text export of the loaded records: a title line with the channel names, a unit line,
// a rule, and one tab-separated line per record, every line ending in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace vx::viewer {

class mdlViewProcess;

struct ExportResult {
    enum Status { Written, CreationFailed, WriteFailed };
    Status status = Written;
    std::string path;          // the file name used (the chosen one with ".txt")
    std::string_view message;  // empty when written, else the message to show (stop icon)
    bool ok() const { return status == Written; }
};

// Writes the whole export to an open file descriptor; false when a write fails (the disk
// is full, the file is too large, ...).
bool WriteTextExport(const mdlViewProcess& view, int fd);

} // namespace vx::viewer
