#include "sampler/RecordCopier.h"

#include "datafile/DataFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::sampler {

namespace {

constexpr std::int64_t kHeaderBytes = 512;
constexpr std::int64_t kRecordBytes = 64;
// Records read at a time: large enough that the system calls cost nothing beside the
// copying, small enough to stay in the processor's caches.
constexpr std::int64_t kBlockRecords = 1 << 16; // 4 MB
// Kept stretches shorter than this go through the write buffer rather than a copy between
// the files of their own.
constexpr std::int64_t kCopyRecords = 256;
constexpr std::size_t kOutBuffer = 1 << 20;

int openInput(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// As many bytes as the file gives from offset, up to size; -1 when nothing could be read.
std::int64_t readAt(int fd, std::uint8_t* out, std::int64_t size, std::int64_t offset)
{
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, static_cast<std::size_t>(size - done), static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? done : -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

RecordCopier::~RecordCopier()
{
    finish();
}

RecordCopier::StartResult RecordCopier::start(const QString& inputPath, const RunSettings& settings)
{
    finish();
    m_settings = settings;
    m_nRecordIndex = 0;
    m_nRecordCount = 0;
    m_nTotalRecords = 0;
    m_bHaveDay = false;
    m_nPrevDayBits = 0;
    m_nDayNumber = 0;
    m_nWriteCount = 0;
    m_firstTime = 0;
    m_intervalSum = 0;
    m_seconds = PackedSeconds {};
    m_nCounterIndex = 0;
    m_nCounterCount = 0;
    m_nLostRecords = 0;
    m_failedOutputs.clear();
    m_refusedOutputs.clear();
    m_deadOutputs.clear();
    m_nOutputHanded = 0;
    m_nOutputWritten = 0;
    m_bReadError = false;
    m_byHeader.fill(0);
    m_nBlockFirst = 0;
    m_nBlockRecords = 0;
    m_strTargetPath.clear();
    m_bTargetIsOpen = false;
    m_bCopyRange = true;

    const QString fullPath = QFileInfo(inputPath).absoluteFilePath();
    m_outputName = splitOutputName(fullPath);
    const int input = openInput(fullPath);
    if (input < 0)
        return StartResult::CannotOpen;
    const off_t size = ::lseek(input, 0, SEEK_END);
    if (size < 0) {
        ::close(input);
        return StartResult::CannotOpen;
    }
    const std::int64_t headerRead = std::max<std::int64_t>(
        readAt(input, m_byHeader.data(), static_cast<std::int64_t>(m_byHeader.size()), 0), 0);
    const QByteArray head(reinterpret_cast<const char*>(m_byHeader.data()), static_cast<qsizetype>(headerRead));
    if (!isSignatureLine(firstLineOf(head))) {
        ::close(input);
        return StartResult::NotDataFile;
    }
    struct stat st {};
    if (::fstat(input, &st) == 0) {
        m_inputDevice = st.st_dev;
        m_inputInode = st.st_ino;
    }
    m_nInputFd = input;
    m_nRecordCount = static_cast<std::int64_t>(datafile::recordCount(static_cast<std::uint64_t>(size)));
    m_nBlockCapacity = std::clamp<std::int64_t>(m_nRecordCount, 1, kBlockRecords);
    m_block = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(m_nBlockCapacity * kRecordBytes));
    m_nTotalRecords = m_nRecordCount;
    // The outputs of the range and interval modes have one name for the whole run.
    if (m_settings.mode == Mode::SelectInterval)
        setOutputName(rangeSuffix());
    else if (m_settings.mode == Mode::EqualInterval)
        setOutputName(intervalSuffix(m_settings.interval, m_settings.unit));
    return StartResult::Started;
}

QString RecordCopier::counterText() const
{
    return QStringLiteral("%1/%2").arg(m_nCounterIndex).arg(m_nCounterCount);
}

const std::uint8_t* RecordCopier::recordAt(std::int64_t index)
{
    if (index >= m_nBlockFirst && index < m_nBlockFirst + m_nBlockRecords)
        return m_block.get() + (index - m_nBlockFirst) * kRecordBytes;
    // The kept stretch of the old block is written while its bytes are still at hand.
    if (m_nOutputFd >= 0 && !flushStretch())
        failOutput();
    m_nBlockFirst = index;
    m_nBlockRecords = 0;
    const std::int64_t want = std::min(m_nBlockCapacity, m_nRecordCount - index);
    if (want <= 0)
        return nullptr;
    const std::int64_t got = readAt(m_nInputFd, m_block.get(), want * kRecordBytes, kHeaderBytes + index * kRecordBytes);
    // The input may have shrunk or failed under the run: only whole records count.
    m_nBlockRecords = std::max<std::int64_t>(got, 0) / kRecordBytes;
    return m_nBlockRecords > 0 ? m_block.get() : nullptr;
}

bool RecordCopier::step()
{
    if (m_nInputFd < 0)
        return false;
    if (m_nRecordIndex > m_nRecordCount) {
        finish();
        return false;
    }
    // The tick after the last record reads past the end and hands nothing on.
    const std::uint8_t* record = nullptr;
    if (m_nRecordIndex < m_nRecordCount) {
        record = recordAt(m_nRecordIndex);
        if (!record) {
            // The input shrank or failed under the run: stop rather than copy a stale record.
            m_bReadError = true;
            m_nRecordCount = m_nRecordIndex;
        }
    }
    if (m_nRecordIndex == 0)
        m_firstTime = record ? packedTimeToSeconds(record) : 0;
    m_nCounterIndex = m_nRecordIndex;
    m_nCounterCount = m_nRecordCount;
    ++m_nRecordIndex;
    if (m_nRecordIndex > m_nRecordCount)
        return true;
    handleRecords(m_nRecordIndex - 1, record, 1);
    return true;
}

bool RecordCopier::runFor(std::chrono::nanoseconds slice)
{
    const auto deadline = std::chrono::steady_clock::now() + slice;
    for (;;) {
        // Whole blocks at a time, with the outputs and counters that as many ticks leave.
        while (m_nInputFd >= 0 && m_nRecordIndex < m_nRecordCount) {
            const std::int64_t first = m_nRecordIndex;
            const std::uint8_t* records = recordAt(first);
            if (!records)
                break; // the tick of this record says why
            if (first == 0)
                m_firstTime = packedTimeToSeconds(records);
            const std::int64_t count = m_nRecordCount;
            const std::int64_t n = std::min(m_nBlockFirst + m_nBlockRecords, count) - first;
            const std::int64_t taken = handleRecords(first, records, n);
            m_nRecordIndex = first + taken;
            m_nCounterIndex = m_nRecordIndex - 1;
            m_nCounterCount = count;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
        }
        for (int i = 0; i < 512; ++i) {
            if (!step())
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

std::int64_t RecordCopier::handleRecords(std::int64_t first, const std::uint8_t* records, std::int64_t n)
{
    switch (m_settings.mode) {
    case Mode::Date: {
        std::int64_t i = 0;
        while (i < n) {
            const std::uint32_t day = packedTimeWord(records + i * kRecordBytes) & kPackedDateBits;
            if (!m_bHaveDay || day != m_nPrevDayBits) {
                // A new day file: its name is made once, for all its records.
                ++m_nDayNumber;
                m_nPrevDayBits = day;
                m_bHaveDay = true;
                setOutputName(dateSuffix(m_nDayNumber));
            }
            std::int64_t end = i + 1;
            while (end < n && (packedTimeWord(records + end * kRecordBytes) & kPackedDateBits) == day)
                ++end;
            keepRecords(first + i, first + end);
            i = end;
        }
        return n;
    }
    case Mode::SelectInterval: {
        std::int64_t kept = -1; // first of the kept records not yet handed on
        for (std::int64_t i = 0; i < n; ++i) {
            const Seconds t = m_seconds(records + i * kRecordBytes);
            if (m_settings.rangeStart <= t && t <= m_settings.rangeEnd) {
                if (kept < 0)
                    kept = i;
                continue;
            }
            if (kept >= 0) {
                keepRecords(first + kept, first + i);
                kept = -1;
            }
            if (t > m_settings.rangeEnd) {
                m_nRecordCount = 0; // past the range: the next tick completes the run
                return i + 1;
            }
        }
        if (kept >= 0)
            keepRecords(first + kept, first + n);
        return n;
    }
    case Mode::EqualInterval: {
        const Seconds step = intervalStep(m_settings.interval, m_settings.unit);
        for (std::int64_t i = 0; i < n; ++i) {
            const Seconds t = m_seconds(records + i * kRecordBytes);
            if (t >= m_firstTime + m_intervalSum) {
                m_intervalSum += step;
                keepRecords(first + i, first + i + 1);
            }
        }
        return n;
    }
    }
    return n;
}

void RecordCopier::setOutputName(const QString& suffix)
{
    m_strTargetPath = m_outputName.withSuffix(suffix);
    m_bTargetIsOpen = m_nOutputFd >= 0 && m_strTargetPath == m_strOutputPath;
}

void RecordCopier::keepRecords(std::int64_t first, std::int64_t end)
{
    while (first < end) {
        if (m_bTargetIsOpen && m_nOutputFd >= 0) {
            // The open output takes the rest of the stretch.
            if (m_nStretchEnd != first || m_nStretchEnd == m_nStretchFirst) {
                if (!flushStretch()) {
                    failOutput();
                    continue; // the rest goes the way of a failed output
                }
                m_nStretchFirst = first;
            }
            m_nStretchEnd = end;
            m_nOutputHanded += end - first;
            m_nOutputWritten += end - first;
            m_nWriteCount += end - first;
            return;
        }
        keepRecord(first);
        ++first;
    }
}

bool RecordCopier::keepRecord(std::int64_t index)
{
    const QString& path = m_strTargetPath;
    if (m_nOutputFd >= 0 && path != m_strOutputPath)
        closeOutput();
    if (m_deadOutputs.contains(path)) {
        // Its file failed once and keeps what reached the disk; opening it again would
        // wipe that.
        ++m_nLostRecords;
        return false;
    }
    if (m_nOutputFd < 0) {
        if (isInputFile(path)) {
            // A link (or another name) for the file being read: writing it would destroy
            // the input under the run.
            if (!m_refusedOutputs.contains(path))
                m_refusedOutputs.append(path);
            m_deadOutputs.append(path);
            markFailed(path);
            ++m_nLostRecords;
            return false;
        }
        // Every output starts with the header: a file that could not be created is tried
        // again, from its header, with the next record that belongs to it.
        m_strOutputPath = path;
        const int out = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) {
            ++m_nLostRecords;
            markFailed(path);
            return false;
        }
        m_nOutputFd = out;
        m_nOutputHanded = 0;
        m_nOutputWritten = 0;
        m_nStretchFirst = m_nStretchEnd = 0;
        m_bCopyRange = true;
        m_outBuffer.assign(m_byHeader.begin(), m_byHeader.end());
    }
    m_bTargetIsOpen = true;
    if (m_nStretchEnd != index || m_nStretchEnd == m_nStretchFirst) {
        if (!flushStretch()) {
            ++m_nOutputHanded; // this record is lost with the output
            failOutput();
            return false;
        }
        m_nStretchFirst = index;
    }
    m_nStretchEnd = index + 1;
    ++m_nOutputHanded;
    ++m_nOutputWritten;
    ++m_nWriteCount;
    return true;
}

bool RecordCopier::flushStretch()
{
    const std::int64_t count = m_nStretchEnd - m_nStretchFirst;
    if (count <= 0)
        return true;
    const std::uint8_t* bytes = m_block.get() + (m_nStretchFirst - m_nBlockFirst) * kRecordBytes;
    std::size_t size = static_cast<std::size_t>(count * kRecordBytes);
    const std::int64_t first = m_nStretchFirst;
    m_nStretchFirst = m_nStretchEnd = 0;
    if (count < kCopyRecords || !m_bCopyRange) {
        if (count < kCopyRecords) {
            m_outBuffer.insert(m_outBuffer.end(), bytes, bytes + size);
            return m_outBuffer.size() < kOutBuffer || flushBuffer();
        }
        return flushBuffer() && writeAll(bytes, size);
    }
    if (!flushBuffer())
        return false;
    // The system copies the pages from file to file; what it does not copy (another kind
    // of output, an input that changed under the run) is written from the block read.
    loff_t from = kHeaderBytes + first * kRecordBytes;
    while (size > 0) {
        const ssize_t n = ::copy_file_range(m_nInputFd, &from, m_nOutputFd, nullptr, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF))
                m_bCopyRange = false;
            break;
        }
        size -= static_cast<std::size_t>(n);
        bytes += n;
    }
    return writeAll(bytes, size);
}

bool RecordCopier::flushBuffer()
{
    const bool written = writeAll(m_outBuffer.data(), m_outBuffer.size());
    m_outBuffer.clear();
    return written;
}

bool RecordCopier::writeAll(const std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_nOutputFd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool RecordCopier::isInputFile(const QString& path) const
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false; // nothing there yet
    return st.st_dev == m_inputDevice && st.st_ino == m_inputInode;
}

void RecordCopier::failOutput()
{
    // What could not be written is gone: the file keeps its header and the whole records
    // that reached the disk (a partial record is cut off), and every other record handed to
    // this output counts as lost.
    ::close(m_nOutputFd);
    m_nOutputFd = -1;
    m_bTargetIsOpen = false;
    m_outBuffer.clear();
    m_nStretchFirst = m_nStretchEnd = 0;
    const QByteArray name = QFile::encodeName(m_strOutputPath);
    std::int64_t onDisk = 0;
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        const std::int64_t size = st.st_size;
        onDisk = size >= kHeaderBytes ? std::min<std::int64_t>((size - kHeaderBytes) / kRecordBytes, m_nOutputHanded) : 0;
        const std::int64_t keep = size >= kHeaderBytes ? kHeaderBytes + onDisk * kRecordBytes : 0;
        if (keep != size && ::truncate(name.constData(), static_cast<off_t>(keep)) != 0)
            onDisk = 0; // cannot be cut back: nothing in it can be trusted as whole
    }
    m_nLostRecords += m_nOutputHanded - onDisk;
    m_nWriteCount -= m_nOutputWritten - std::min(onDisk, m_nOutputWritten);
    m_nOutputHanded = 0;
    m_nOutputWritten = 0;
    markFailed(m_strOutputPath);
    if (!m_deadOutputs.contains(m_strOutputPath))
        m_deadOutputs.append(m_strOutputPath);
}

void RecordCopier::markFailed(const QString& path)
{
    if (!m_failedOutputs.contains(path))
        m_failedOutputs.append(path);
}

void RecordCopier::closeOutput()
{
    if (m_nOutputFd < 0)
        return;
    if (!flushStretch() || !flushBuffer()) {
        failOutput();
        return;
    }
    const bool closed = ::close(m_nOutputFd) == 0;
    m_nOutputFd = -1;
    m_bTargetIsOpen = false;
    if (!closed)
        markFailed(m_strOutputPath); // everything was written; the system still reports a fault
    m_nOutputHanded = 0;
    m_nOutputWritten = 0;
}

void RecordCopier::finish()
{
    closeOutput();
    if (m_nInputFd >= 0) {
        ::close(m_nInputFd);
        m_nInputFd = -1;
    }
    m_block.reset();
    m_nBlockRecords = 0;
    m_outBuffer = {};
}

} // namespace vx::sampler
