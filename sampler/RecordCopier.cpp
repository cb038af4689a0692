#include "sampler/RecordCopier.h"

#include "datafile/DataFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vx::sampler {

namespace {

constexpr std::size_t kIoBuffer = 1 << 20;

std::FILE* openFile(const QString& path, const char* mode)
{
    return std::fopen(QFile::encodeName(path).constData(), mode);
}

constexpr std::int64_t kHeaderBytes = 512;
constexpr std::int64_t kRecordBytes = 64;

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
    m_nPrevDayKey = -1;
    m_nDayNumber = 0;
    m_nWriteCount = 0;
    m_firstTime = 0;
    m_intervalSum = 0;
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
    m_byRecord.fill(0);

    const QString fullPath = QFileInfo(inputPath).absoluteFilePath();
    m_outputName = splitOutputName(fullPath);
    std::FILE* input = openFile(fullPath, "rb");
    if (!input)
        return StartResult::CannotOpen;
    if (std::fseek(input, 0, SEEK_END) != 0) {
        std::fclose(input);
        return StartResult::CannotOpen;
    }
    const long long size = ftello(input);
    std::rewind(input);
    const std::size_t headerRead = std::fread(m_byHeader.data(), 1, m_byHeader.size(), input);
    const QByteArray head(reinterpret_cast<const char*>(m_byHeader.data()), static_cast<qsizetype>(headerRead));
    if (size < 0 || !isSignatureLine(firstLineOf(head))) {
        std::fclose(input);
        return StartResult::NotDataFile;
    }
    struct stat st {};
    if (::fstat(fileno(input), &st) == 0) {
        m_inputDevice = st.st_dev;
        m_inputInode = st.st_ino;
    }
    std::setvbuf(input, nullptr, _IOFBF, kIoBuffer);
    // The header was read in full when there is any record; the stream stands at record 0.
    m_pInputFile = input;
    m_nRecordCount = static_cast<std::int64_t>(datafile::recordCount(static_cast<std::uint64_t>(size)));
    m_nTotalRecords = m_nRecordCount;
    return StartResult::Started;
}

QString RecordCopier::counterText() const
{
    return QStringLiteral("%1/%2").arg(m_nCounterIndex).arg(m_nCounterCount);
}

bool RecordCopier::step()
{
    if (!m_pInputFile)
        return false;
    if (m_nRecordIndex > m_nRecordCount) {
        finish();
        return false;
    }
    // The tick after the last record reads past the end and hands nothing on.
    if (m_nRecordIndex < m_nRecordCount) {
        if (std::fread(m_byRecord.data(), 1, m_byRecord.size(), m_pInputFile) != m_byRecord.size()) {
            // The input shrank or failed under the run: stop rather than copy a stale record.
            m_bReadError = true;
            m_nRecordCount = m_nRecordIndex;
        }
    }
    if (m_nRecordIndex == 0)
        m_firstTime = packedTimeToSeconds(m_byRecord.data());
    m_nCounterIndex = m_nRecordIndex;
    m_nCounterCount = m_nRecordCount;
    ++m_nRecordIndex;
    if (m_nRecordIndex > m_nRecordCount)
        return true;

    switch (m_settings.mode) {
    case Mode::Date: {
        const std::int32_t day = packedDayKey(m_byRecord.data());
        if (day != m_nPrevDayKey) {
            ++m_nDayNumber;
            m_nPrevDayKey = day;
        }
        keepRecord(dateSuffix(m_nDayNumber));
        break;
    }
    case Mode::SelectInterval: {
        const Seconds t = packedTimeToSeconds(m_byRecord.data());
        if (m_settings.rangeStart <= t && t <= m_settings.rangeEnd) {
            keepRecord(rangeSuffix());
        } else if (t > m_settings.rangeEnd) {
            m_nRecordCount = 0; // past the range: the next tick completes the run
        }
        break;
    }
    case Mode::EqualInterval: {
        const Seconds t = packedTimeToSeconds(m_byRecord.data());
        if (t >= m_firstTime + m_intervalSum) {
            m_intervalSum += intervalStep(m_settings.interval, m_settings.unit);
            keepRecord(intervalSuffix(m_settings.interval, m_settings.unit));
        }
        break;
    }
    }
    return true;
}

bool RecordCopier::runFor(std::chrono::nanoseconds slice)
{
    const auto deadline = std::chrono::steady_clock::now() + slice;
    for (;;) {
        for (int i = 0; i < 512; ++i) {
            if (!step())
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

bool RecordCopier::keepRecord(const QString& suffix)
{
    const QString path = m_outputName.withSuffix(suffix);
    if (m_pOutputFile && path != m_strOutputPath)
        closeOutput();
    if (m_deadOutputs.contains(path)) {
        // Its file failed once and keeps what reached the disk; opening it again would
        // wipe that.
        ++m_nLostRecords;
        return false;
    }
    if (!m_pOutputFile) {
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
        std::FILE* out = openFile(path, "wb");
        if (!out) {
            ++m_nLostRecords;
            markFailed(path);
            return false;
        }
        std::setvbuf(out, nullptr, _IOFBF, kIoBuffer);
        m_pOutputFile = out;
        m_nOutputHanded = 0;
        m_nOutputWritten = 0;
        if (std::fwrite(m_byHeader.data(), 1, m_byHeader.size(), out) != m_byHeader.size()) {
            ++m_nOutputHanded; // this record is lost with the output
            failOutput();
            return false;
        }
    }
    ++m_nOutputHanded;
    if (std::fwrite(m_byRecord.data(), 1, m_byRecord.size(), m_pOutputFile) != m_byRecord.size()) {
        failOutput();
        return false;
    }
    ++m_nOutputWritten;
    ++m_nWriteCount;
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
    // What the stream could not write is gone: the file keeps its header and the whole
    // records that reached the disk (a partial record is cut off), and every other record
    // handed to this output counts as lost.
    std::fclose(m_pOutputFile);
    m_pOutputFile = nullptr;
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
    if (!m_pOutputFile)
        return;
    if (std::fflush(m_pOutputFile) != 0 || std::ferror(m_pOutputFile)) {
        failOutput();
        return;
    }
    const bool closed = std::fclose(m_pOutputFile) == 0;
    m_pOutputFile = nullptr;
    if (!closed)
        markFailed(m_strOutputPath); // everything was flushed; the system still reports a fault
    m_nOutputHanded = 0;
    m_nOutputWritten = 0;
}

void RecordCopier::finish()
{
    closeOutput();
    if (m_pInputFile) {
        std::fclose(m_pInputFile);
        m_pInputFile = nullptr;
    }
}

} // namespace vx::sampler
