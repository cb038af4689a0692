/*
 * Reads folders for the directory tree and handles '/'-separated paths: listFolder gives a
 * folder's sorted children, containsSubfolder whether it can expand, and the helpers join, split
 * and case-resolve the full paths the tree stores.
 */
#include "platform/dirtree/DirListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vx::dirtree {

bool isDataFileName(const QString& name)
{
    return name.contains(QLatin1String(".DAT"), Qt::CaseSensitive)
        || name.contains(QLatin1String(".VXG"), Qt::CaseSensitive);
}

// Hidden and system entries are included, '.' and '..' are not, so neither function walks into the
// folder itself or its parent.
static constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

FolderListing listFolder(const QString& path, bool showFiles)
{
    FolderListing listing;
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Folders are listed whatever showFiles says; QFileInfo follows symbolic links, so a link
        // to a folder counts as a folder.
        if (entry.isDir())
            listing.folders.append(joinPath(path, entry.fileName()));
        else if (showFiles && isDataFileName(entry.fileName()))
            listing.files.append(joinPath(path, entry.fileName()));
    }
    listing.folders.Sort();
    listing.files.Sort();
    return listing;
}

bool containsSubfolder(const QString& path, bool showFiles)
{
    QDirIterator it(path, kAllEntries);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir())
            return true;
        // Any visible file answers yes, even one that listFolder would not show, so a folder can
        // get an expand button and open empty.
        if (showFiles && !entry.isHidden())
            return true;
    }
    return false;
}

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

QString lastPathPart(const QString& path)
{
    QString part = path;
    // '/a/b/' becomes '/a/b', then the part after the last slash, 'b'; '/' stays '/' because its
    // size is 1.
    if (part.size() > 1 && part.endsWith(QLatin1Char('/')))
        part.chop(1);
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && part.size() > 1)
        part = part.mid(slash + 1);
    return part;
}

QString withoutTrailingSeparators(const QString& path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString resolvePathIgnoringCase(const QString& path)
{
    if (path.isEmpty())
        return {};
    // A path that exists as given comes back unchanged, relative ones included; only absolute
    // paths are then resolved part by part.
    if (QFileInfo::exists(path))
        return path;
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    QString resolved = QStringLiteral("/");
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = joinPath(resolved, part);
        if (QFileInfo::exists(exact)) {
            resolved = exact;
            continue;
        }
        QString found;
        // Sorted by name, so when names differ only in case the same match is chosen each time.
        const QStringList names = QDir(resolved).entryList(kAllEntries, QDir::Name);
        for (const QString& name : names) {
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        resolved = joinPath(resolved, found);
    }
    return resolved;
}

} // namespace vx::dirtree
