/*
 * Wraps write and pwrite in one loop that repeats until every byte is taken; writeFullyAt adds
 * only the check that keeps a negative offset out of that loop.
 */
#include "datafile/FileWrite.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace vx::datafile {

namespace {

// One loop for both: at < 0 writes at the file's position.
bool writeLoop(int fd, const void* data, std::size_t size, off_t at)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // write moves the file position itself, while pwrite leaves it alone, so only the
        // positional path advances at by hand below.
        const ssize_t w = at < 0 ? ::write(fd, p, size) : ::pwrite(fd, p, size, at);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that takes nothing would loop forever; it is reported as ENOSPC.
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        size -= static_cast<std::size_t>(w);
        if (at >= 0)
            at += w;
    }
    return true;
}

} // namespace

bool writeFullyAt(int fd, const void* data, std::size_t size, off_t offset)
{
    // Rejected because writeLoop reads a negative offset as a request to use the file position.
    if (offset < 0) {
        errno = EINVAL;
        return false;
    }
    return writeLoop(fd, data, size, offset);
}

bool writeFully(int fd, const void* data, std::size_t size) { return writeLoop(fd, data, size, -1); }

} // namespace vx::datafile
