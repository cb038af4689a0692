// What the directory tree shows of a folder, without any widget: the sub-folders and data
// files of a folder, and whether a folder gets an expand button.
#pragma once

#include "platform/dirtree/SortStringArray.h"

#include <QString>

namespace vx::dirtree {

// A data file's name holds ".DAT" or ".VXG" anywhere, in capitals exactly: "b.DAT" and
// "X.DAT.bak" are listed, "c.dat" is not.
bool isDataFileName(const QString& name);

struct FolderListing {
    CSortStringArray folders; // full paths, sorted case-insensitively
    CSortStringArray files;   // full paths of data files (only when files are shown)
};

// Every entry of the folder, hidden ones included; a folder that cannot be read lists nothing.
FolderListing listFolder(const QString& path, bool showFiles);

// True when the folder holds a sub-folder or, with files shown, any file that is not hidden
// (the data-file name test is not applied here).
bool containsSubfolder(const QString& path, bool showFiles);

// dir + "/" + name, without doubling the separator after "/".
QString joinPath(const QString& dir, const QString& name);

// The last component of a path, one trailing separator ignored ("/a/b/" gives "b").
QString lastPathPart(const QString& path);

// The path with trailing separators removed ("/" stays "/").
QString withoutTrailingSeparators(const QString& path);

// The existing path that the given one names when each component is matched first exactly
// and then without regard to case; empty when some component matches nothing.
QString resolvePathIgnoringCase(const QString& path);

} // namespace vx::dirtree
