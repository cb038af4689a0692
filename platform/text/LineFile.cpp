/*
 * Reads the whole file into memory and splits it at LF, taking a CR off only a terminated line, so
 * "a\r\nb\nc" gives "a", "b", "c", "a\n" gives just "a", and a last "a\r" keeps its CR. Writing
 * joins each line with CRLF into a QSaveFile, which replaces the target only at commit.
 */
#include "platform/text/LineFile.h"

#include <QFile>
#include <QSaveFile>

namespace vx {

std::optional<QList<QByteArray>> readLineFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = all.size();
        QByteArray line = all.mid(start, end - start);
        if (terminated && line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool writeLineFile(const QString& path, const QList<QByteArray>& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // A short write cancels the save file, so the old file is never replaced by part of the new
    // one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace vx
