// A data file opened for reading by the viewer's loaders and dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vx::viewer {

class ReadOnlyFile {
public:
    // Non-blocking, so that a pipe or device given as a data file cannot hang the viewer.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int fd() const { return m_fd; }

    // Size of a regular file; nullopt for anything else (a folder, a device, a file that
    // could not be opened).
    std::optional<std::uint64_t> size() const;
    // Up to n bytes at offset, as many as the file holds; returns how many were read.
    std::size_t readAt(std::uint8_t* buf, std::size_t n, std::uint64_t offset) const { return readAt(m_fd, buf, n, offset); }
    static std::size_t readAt(int fd, std::uint8_t* buf, std::size_t n, std::uint64_t offset);
    // The packed time word at offset; false when the file ends before it.
    bool readWord(std::uint64_t offset, std::uint32_t& word) const;

private:
    int m_fd;
};

} // namespace vx::viewer
