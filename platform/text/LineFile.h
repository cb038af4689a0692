// Small settings files of lines: read with CRLF or LF line ends, written with CRLF and
// replaced only once all of it is written. The bytes of a line are left to the caller,
// which knows the file's encoding.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vx {

// The lines of a file without their line ends (a last line without an end counts, a CR
// just before an LF is part of the end); nullopt when the file cannot be opened or read.
std::optional<QList<QByteArray>> readLineFile(const QString& path);

// Writes each line followed by CRLF through a save file; false, with the old file left
// as it was, when anything fails.
bool writeLineFile(const QString& path, const QList<QByteArray>& lines);

} // namespace vx
