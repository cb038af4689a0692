#include "viewer/engine/TextExport.h"

#include "datafile/FileWrite.h"
#include "viewer/engine/Messages.h"
#include "viewer/engine/ViewProcess.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace vx::viewer {

namespace {

// "기록 시간" ("record time") in code page 949.
constexpr char kTimeTitle[] = "\xB1\xE2\xB7\xCF\x20\xBD\xC3\xB0\xA3";

constexpr std::size_t kBlockSize = 4u << 20;

template <std::size_t N>
std::string_view fieldText(const char (&field)[N])
{
    return std::string_view(field, ::strnlen(field, N));
}

// Collects the export in one block and hands it to the file whenever it fills up.
class BlockWriter {
public:
    explicit BlockWriter(int fd)
        : m_fd(fd)
        , m_block(new char[kBlockSize])
    {
    }

    // Room for at least n more bytes.
    char* reserve(std::size_t n)
    {
        if (m_used + n > kBlockSize)
            flush();
        return m_block.get() + m_used;
    }
    void commit(char* end) { m_used = static_cast<std::size_t>(end - m_block.get()); }

    void put(std::string_view text)
    {
        while (!text.empty()) {
            if (m_used == kBlockSize)
                flush();
            const std::size_t n = std::min(text.size(), kBlockSize - m_used);
            std::memcpy(m_block.get() + m_used, text.data(), n);
            m_used += n;
            text.remove_prefix(n);
        }
    }

    bool flush()
    {
        m_ok = m_ok && datafile::writeFully(m_fd, m_block.get(), m_used);
        m_used = 0;
        return m_ok;
    }

private:
    int m_fd;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
    bool m_ok = true;
};

} // namespace

bool WriteTextExport(const mdlViewProcess& view, int fd)
{
    const int n = exportChannelCountOfModel(view.m_byModelCode);
    BlockWriter out(fd);

    out.put("No.\t\t");
    out.put(std::string_view(kTimeTitle, sizeof kTimeTitle - 1));
    out.put("\t\t\t");
    for (int k = 0; k < n; ++k) {
        out.put(fieldText(view.m_channels[k].szName));
        out.put(k + 1 < n ? "\t\t" : "\r\n");
    }

    out.put("\t\t\t\t\t\t");
    for (int k = 0; k < n; ++k) {
        out.put("[");
        out.put(fieldText(view.m_channels[k].szUnit));
        out.put(k + 1 < n ? "]\t\t" : "]\r\n");
    }
    out.put(std::string(134, '-'));
    out.put("\r\n");

    // A line takes at most: number and time with their tabs, then n value fields.
    const std::size_t lineMax = 24 + 2 + 19 + 2 + static_cast<std::size_t>(n) * (kFixed2Max + 2);
    const RecordStore& records = view.m_records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        char* p = out.reserve(lineMax);
        p = std::to_chars(p, p + 24, i + 1).ptr;
        *p++ = '\t';
        *p++ = '\t';
        writeRecordTimeText(records.packedTime(i), p);
        p += 19;
        for (int k = 0; k < n; ++k) {
            *p++ = '\t';
            *p++ = '\t';
            p = writeFixed2Single(records.single(i, k), p);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.commit(p);
    }
    return out.flush();
}

ExportResult mdlViewProcess::SaveAsTextFile(const std::string& chosenPath) const
{
    ExportResult result;
    result.path = chosenPath + ".txt";
    // A new file only: an existing file is never overwritten.
    const int fd = ::open(result.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        result.status = ExportResult::CreationFailed;
        result.message = kMsgFileCreationFailed;
        return result;
    }
    bool ok = WriteTextExport(*this, fd);
    // Written through to the disk before it counts as saved; a late failure (disk full on
    // write-back) is a failure too.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        // The file is this export's own and incomplete: take it away so that it is not
        // mistaken for an export and the same name can be used again.
        ::unlink(result.path.c_str());
        result.status = ExportResult::WriteFailed;
        result.message = kMsgFileCreationFailed;
    }
    return result;
}

} // namespace vx::viewer
