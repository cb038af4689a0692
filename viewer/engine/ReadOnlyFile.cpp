/*
 * Wraps one read-only file descriptor. The constructor opens it without blocking, and the
 * destructor closes it if the open succeeded. size reports a length only for a regular file, and
 * readAt repeats pread until n bytes arrive, the file ends or a read fails.
 */
#include "viewer/engine/ReadOnlyFile.h"

#include "datafile/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::viewer {

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::uint64_t> ReadOnlyFile::size() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadOnlyFile::readAt(int fd, std::uint8_t* buf, std::size_t n, std::uint64_t offset)
{
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buf + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, and any error other than an interrupted call also stops
        // the loop, so the caller sees only a short count.
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool ReadOnlyFile::readWord(std::uint64_t offset, std::uint32_t& word) const
{
    std::uint8_t b[4];
    if (readAt(b, 4, offset) != 4)
        return false;
    word = datafile::PackedTime::load(b).word;
    return true;
}

} // namespace vx::viewer
