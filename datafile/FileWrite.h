// Writing a whole buffer to a file descriptor: the suite's files (data files, parameter
// files, bitmaps, exports) are written in blocks that one system call may take in part.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace vx::datafile {

// All of data at offset, retried after an interruption or a short write. False on an error,
// errno telling which (ENOSPC when the system took nothing).
bool writeFullyAt(int fd, const void* data, std::size_t size, off_t offset);
// The same at the file's position.
bool writeFully(int fd, const void* data, std::size_t size);

} // namespace vx::datafile
