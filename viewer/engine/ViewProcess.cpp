/*
 * Loads data files into the record store and answers the viewer's record and interval queries.
 * OpenDataFile checks the header and size and allocates the store once. It then splits the records
 * into stretches that several threads read, each decoding chunks with its own RecordDecoder into
 * its own rows and feeding the channel summary between beginBulk and endBulk. OpenMultiFiles reads
 * the listed files in turn, keeps only records inside the view range, and then rebuilds the
 * summary. The range getters clamp their indexes to the loaded records and read the summary when
 * it covers every record; otherwise they walk the records.
 */
#include "viewer/engine/ViewProcess.h"

#include "datafile/DataFile.h"
#include "viewer/engine/FloatLanes.h"
#include "viewer/engine/Messages.h"
#include "viewer/engine/ReadOnlyFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <system_error>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx::viewer {

namespace {

using datafile::kHeaderSize;
using datafile::kRecordSize;

// Records the merge reads per block: 4 MiB, whole records.
constexpr std::size_t kChunkRecords = 65536;
// Records a single-file load reads at a time: 256 KiB, small enough to be decoded and
// summarised while still in the processor's cache, and whole summary blocks.
constexpr std::size_t kReadRecords = 4096;
// A chunk that starts on a multiple of kFanOut also ends on one, unless it is the last chunk of a
// stretch, so takeRecords is handed whole summary blocks.
static_assert(kReadRecords % ChannelSummary::kFanOut == 0);
// A single-file load shares the file among up to kMaxReaders threads, each taking at least
// kRecordsPerReader records (16 MiB): reading from the page cache, decoding and
// summarising are all bounded by one core's memory bandwidth.
constexpr unsigned kMaxReaders = 4;
constexpr std::uint64_t kRecordsPerReader = 1u << 18;

// Record decoding shared by the single-file load and the merge.
class RecordDecoder {
public:
    // The same value the record store gives for the word afterwards.
    double time(std::uint32_t w) const { return oleDateOfPackedTime(w, m_dayTable); }

    // Records [at, at + count) of the store from count records of file bytes, updating the
    // extremes as the viewer always has: below the minimum replaces it, above the maximum
    // replaces that (both start at 0, so this is the plain minimum and maximum,
    // not-a-number left out). Four channels at a time, kept in singles, which compare as
    // their doubles do.
    void decode(const std::uint8_t* bytes, std::size_t count, RecordStore& store, std::size_t at)
    {
        using namespace lanes;
        // The running extremes go into lanes and are stored back at the end, so each call
        // continues from what earlier calls on this decoder saw.
        F4 mn[3], mx[3];
        for (int k = 0; k < 3; ++k) {
            mn[k] = load(m_min + 4 * k);
            mx[k] = load(m_max + 4 * k);
        }
        for (std::size_t r = 0; r < count; ++r) {
            const std::uint8_t* rec = bytes + r * kRecordSize;
            // A record is its four-byte packed time followed by the 12 big-endian singles from
            // byte 4, read four channels at a time.
            store.setPackedTime(at + r, datafile::PackedTime::load(rec).word);
            float* out = store.writableRow(at + r);
            for (int k = 0; k < 3; ++k) {
                const F4 f = loadBigEndian(rec + 4 + 16 * k);
                lanes::store(out + 4 * k, f);
                // A comparison with not-a-number is false, so such a value keeps the old extreme
                // and never enters m_min or m_max.
                mn[k] = f < mn[k] ? f : mn[k];
                mx[k] = f > mx[k] ? f : mx[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            lanes::store(m_min + 4 * k, mn[k]);
            lanes::store(m_max + 4 * k, mx[k]);
        }
    }

    // Takes in the extremes another decoder saw (neither ever holds not-a-number).
    void merge(const RecordDecoder& other)
    {
        for (int c = 0; c < kChannelSlots; ++c) {
            m_min[c] = std::min(m_min[c], other.m_min[c]);
            m_max[c] = std::max(m_max[c], other.m_max[c]);
        }
    }

    // The extremes start at 0, so minValue is never above 0 and maxValue never below 0: values all
    // between 5 and 9 give 0 and 9.
    double minValue() const { return *std::min_element(m_min, m_min + kChannelSlots); }
    double maxValue() const { return *std::max_element(m_max, m_max + kChannelSlots); }

private:
    const double* m_dayTable = packedTimeDayTable();
    float m_min[kChannelSlots] {};
    float m_max[kChannelSlots] {};
};

// Copies at most dstSize - 1 bytes and zeroes the rest, so the field always ends in a NUL; a
// 6-byte unit fills 6 of szUnit's 7 bytes.
void copyText(char* dst, std::size_t dstSize, const char* src, std::size_t n)
{
    const std::size_t k = std::min(n, dstSize - 1);
    std::memcpy(dst, src, k);
    std::memset(dst + k, 0, dstSize - k);
}

} // namespace

// ---------------------------------------------------------------------------------------

mdlSubFun::mdlSubFun()
{
    m_bChannelOn.fill(true);
    m_strChannelName.fill(" ");
    m_strUnit.fill(" ");
}

// Splits a 0xRRGGBB value into the three component members.
void mdlSubFun::SetColorComponents(unsigned value)
{
    m_nRed = static_cast<int>((value >> 16) & 0xFF);
    m_nGreen = static_cast<int>((value >> 8) & 0xFF);
    m_nBlue = static_cast<int>(value & 0xFF);
}

// Swaps red and blue: 0x112233 gives red 0x11, green 0x22, blue 0x33 and returns 0x332211; the
// component members keep the split as a side effect.
int mdlSubFun::CurveColorOf(unsigned colorref)
{
    SetColorComponents(colorref);
    return (m_nBlue << 16) | (m_nGreen << 8) | m_nRed;
}

mdlViewer::mdlViewer()
{
    m_bChannelVisible.fill(true);
}

mdlDataInOut::mdlDataInOut()
{
    m_strEditScaleMax.fill(" ");
    m_strEditScaleMin.fill(" ");
}

// Rebuilds the single from its sign, exponent and 23 fraction bits, then rounds the magnitude to
// two decimals through its text.
double mdlDataInOut::FloatFromBits(std::uint32_t bits)
{
    const bool negative = (bits >> 31) != 0;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    // Exponent 255 is an infinity or a not-a-number, returned as the single itself.
    if (exponent == 255)
        return std::bit_cast<float>(bits);
    double fraction = 0.0;
    for (int i = 1; i <= 23; ++i)
        if (bits & (1u << (23 - i)))
            fraction += std::ldexp(1.0, -i);
    // Exponent 0 gets the implicit 1 like any other, so all-zero bits give 2^-127, which rounds to
    // 0.00.
    const double magnitude = std::ldexp(1.0 + fraction, exponent - 127);
    // For example, 0x3FC00000 has exponent 127 and fraction 0.5, giving 1.5, the text "1.50" and
    // then 1.5.
    const std::string text = fixed2Text(magnitude);
    double rounded = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return negative ? -rounded : rounded;
}

mdlViewProcess::mdlViewProcess()
{
    m_nChannelCount = kChannelSlots;
    m_nMarginLeft = 60;
    m_nMarginTop = 30;
    m_nMarginRight = 60;
    m_nMarginBottom = 60;
    m_nXDivisions = 12;
    m_nYDivisions = 10;
    m_nLabelPos = 0;
    m_bFileLoaded = false;
    m_bChannelVisible.fill(true);
    m_nActiveZoomMode = kZoomModeNone;
    m_nHScrollHeight = kScrollStrip;
    m_nVScrollWidth = kScrollStrip;
}

// Bytes the load may use: MemAvailable from /proc/meminfo, else physical pages times page size,
// then capped by a finite soft address-space limit.
std::uint64_t mdlViewProcess::AvailableMemory()
{
    std::uint64_t bytes = 0;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    // Each line reads as key and number; getline drops the rest of the line, such as the "kB".
    while (meminfo >> key >> kb) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") {
            bytes = kb * 1024;
            break;
        }
    }
    if (bytes == 0) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    rlimit lim {};
    // When neither source gave a figure, the limit stands in for it.
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        bytes = bytes == 0 ? lim.rlim_cur : std::min<std::uint64_t>(bytes, lim.rlim_cur);
    return bytes;
}

std::size_t mdlViewProcess::ReadFileBytes(int fd, std::uint8_t* buffer, std::size_t n, std::uint64_t offset)
{
    return ReadOnlyFile::readAt(fd, buffer, n, offset);
}

std::uint64_t mdlViewProcess::memoryLimit() const
{
    // A nonzero m_nMemoryLimit overrides the system figure.
    return m_nMemoryLimit != 0 ? m_nMemoryLimit : AvailableMemory();
}

void mdlViewProcess::clearHeaderAndChannels()
{
    std::memset(m_szHeaderText, 0, sizeof m_szHeaderText);
    m_byModelCode = 0;
    m_byModelSubCode = 0;
    m_byVersion = {};
    m_channels = {};
    for (int i = 0; i < 16; ++i) {
        m_strScaleMax[i].clear();
        m_strScaleMin[i].clear();
    }
}

void mdlViewProcess::takeHeader(const std::uint8_t* header, bool merged)
{
    clearHeaderAndChannels();
    // Header layout: bytes 0-15 text, 16 model code, 17 sub-code, 18-19 version, and channel
    // blocks from byte 32.
    std::memcpy(m_szHeaderText, header, 16);
    m_byModelCode = header[16];
    m_byModelSubCode = header[17];
    m_byVersion = { header[18], header[19] };
    for (int i = 0; i < kChannelSlots; ++i) {
        const std::uint8_t* b = header + 32 + datafile::kChannelBlockSize * i;
        ChannelEntry& ch = m_channels[i];
        ch.szReserved1[0] = static_cast<char>(b[0]);
        ch.szReserved2[0] = static_cast<char>(b[1]);
        copyText(ch.szUnit, sizeof ch.szUnit, reinterpret_cast<const char*>(b + 2), 6);
        // A block whose name starts with a zero byte gets "CH01".."CH12" from its slot.
        if (b[16] == 0)
            std::snprintf(ch.szName, sizeof ch.szName, "CH%02d", i + 1);
        else
            copyText(ch.szName, sizeof ch.szName, reinterpret_cast<const char*>(b + 16), 10);
        ch.szDecimalPoint[0] = static_cast<char>(b[26]);
        std::memcpy(ch.szReserved3, b + 27, 13);
        // Block bytes 8-11 and 12-15 hold the scale top and bottom as single bits;
        // PackedTime::load serves only to read four bytes most significant first.
        const std::uint32_t maxBits = datafile::PackedTime::load(b + 8).word;
        const std::uint32_t minBits = datafile::PackedTime::load(b + 12).word;
        // A merge passes the bits through FloatFromBits, so they are rounded to two decimals
        // before formatting; a single-file load formats the single directly.
        if (merged) {
            m_strScaleMax[i] = fixed2Text(FloatFromBits(maxBits));
            m_strScaleMin[i] = fixed2Text(FloatFromBits(minBits));
        } else {
            m_strScaleMax[i] = fixed2Text(std::bit_cast<float>(maxBits));
            m_strScaleMin[i] = fixed2Text(std::bit_cast<float>(minBits));
        }
    }
    // The extremes restart at 0, matching the decoder's starting values.
    m_dMinValue = 0.0;
    m_dMaxValue = 0.0;
}

void mdlViewProcess::ReleaseLoadedData()
{
    m_summary.clear();
    m_records.release();
    m_elapsedBase.reset();
    m_nZoomLevel = 0;
    m_bFileLoaded = false;
}

// Frees the records and summary but, unlike ReleaseLoadedData, leaves zoom, elapsed base and the
// loaded flag alone.
void mdlViewProcess::OnDestroy()
{
    m_summary.clear();
    m_records.release();
}

bool mdlViewProcess::OpenDataFile(const std::string& path)
{
    m_nTimeFilterMode = 0;

    // A file too short to be a data file leaves what is loaded on screen.
    struct stat st {};
    // Only a regular file shorter than the header is refused here, before anything loaded is
    // touched. A path stat cannot read, or a non-regular one, goes on to the checks below, which
    // fail after the old data is released.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(kHeaderSize)) {
        m_nErrorCode = kOpenTooSmall;
        return false;
    }

    m_szFilePath = path;
    // Loaded data is released only when this view owns it.
    if (m_bOwnsFileBuffer)
        ReleaseLoadedData();
    m_elapsedBase.reset();
    m_bOwnsFileBuffer = true;

    // Every failure after this point leaves the store and summary empty and the view unloaded,
    // with the code in m_nErrorCode.
    auto fail = [this](int code) {
        m_summary.clear();
        m_records.release();
        m_nErrorCode = code;
        m_bFileLoaded = false;
        return false;
    };

    ReadOnlyFile file(path);
    const auto size = file.size();
    // A file of exactly header size holds no records and counts as abnormal, not too small.
    if (!size || *size <= kHeaderSize)
        return fail(kOpenAbnormal);
    m_nFileSize = *size;
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);

    std::uint8_t header[kHeaderSize];
    if (ReadFileBytes(file.fd(), header, kHeaderSize, 0) != kHeaderSize) {
        clearHeaderAndChannels();
        return fail(kOpenAbnormal);
    }
    takeHeader(header, false);

    // The whole file size must be a multiple of kRecordSize, or the load is refused.
    if (*size % kRecordSize != 0)
        return fail(kOpenAbnormal);

    const std::uint64_t n = datafile::recordCount(*size);
    const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    // For example, 1,000,000 records on 8 cores: 1,000,000 / 262,144 = 3, min with 8 is 3, and the
    // clamp keeps 3 readers; fewer than 524,288 records get one reader.
    const auto readers = static_cast<unsigned>(std::clamp<std::uint64_t>(std::min(n / kRecordsPerReader, cores), 1, kMaxReaders));
    // The budget is the store itself plus one chunk buffer per reader.
    const std::uint64_t need = n * RecordStore::kBytesPerRecord + readers * kReadRecords * kRecordSize;
    // The size check comes first so that the cast to size_t cannot cut n down.
    if (n > SIZE_MAX / RecordStore::kBytesPerRecord || need > memoryLimit()
        || !m_records.allocate(static_cast<std::size_t>(n)))
        return fail(kOpenTooBig);

    // Each reader takes a stretch of whole summary blocks (the last one the rest).
    struct Part {
        RecordDecoder decoder;
        int error = 0;
    };
    std::vector<Part> parts(readers);
    std::vector<ChannelSummary::BulkPart> stretches(readers);
    // perPart is rounded down to whole summary blocks, so each stretch but the last starts and
    // ends on a block boundary; the last one also takes the remainder.
    const std::size_t perPart = static_cast<std::size_t>(n / readers) / ChannelSummary::kFanOut * ChannelSummary::kFanOut;
    for (unsigned i = 0; i < readers; ++i) {
        stretches[i].first = perPart * i;
        stretches[i].last = i + 1 == readers ? static_cast<std::size_t>(n) : perPart * (i + 1);
    }
    // beginBulk comes before any reader starts and endBulk after all have joined, with the same
    // stretches the readers filled.
    m_summary.beginBulk(m_records);
    // A reader that fails sets stop, and the others leave their loops before their next chunk.
    std::atomic<bool> stop { false };
    auto read = [this, &file, &stop](Part& part, ChannelSummary::BulkPart& stretch) {
        // Allocation without exceptions: an exception escaping a thread function would end the
        // program, so a shortage becomes kOpenTooBig.
        std::unique_ptr<std::uint8_t[]> chunk(new (std::nothrow) std::uint8_t[kReadRecords * kRecordSize]);
        if (!chunk) {
            part.error = kOpenTooBig;
            stop = true;
            return;
        }
        for (std::size_t k = stretch.first; k < stretch.last && !stop;) {
            const std::size_t want = std::min(stretch.last - k, kReadRecords);
            // A file that shrank or cannot be read to its end is refused whole, never shown in part.
            if (ReadFileBytes(file.fd(), chunk.get(), want * kRecordSize, datafile::recordOffset(k))
                != want * kRecordSize) {
                part.error = kOpenAbnormal;
                stop = true;
                return;
            }
            // Each reader writes rows only inside its own stretch and keeps its own extremes, so
            // the threads share no written data.
            part.decoder.decode(chunk.get(), want, m_records, k);
            // Summarised while the records are still in the cache.
            m_summary.takeRecords(stretch, k, k + want);
            k += want;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(readers);
    std::vector<unsigned> leftOver;
    // Stretch 0 is kept for this thread; the others each get a thread when one can be started.
    for (unsigned i = 1; i < readers; ++i) {
        try {
            // std::thread throws std::system_error when no thread can be started.
            threads.emplace_back(read, std::ref(parts[i]), std::ref(stretches[i]));
        } catch (const std::system_error&) {
            // No thread to be had: this thread reads that stretch too.
            leftOver.push_back(i);
        }
    }
    read(parts[0], stretches[0]);
    for (unsigned i : leftOver)
        read(parts[i], stretches[i]);
    // All threads are joined before any part's result is read.
    for (std::thread& t : threads)
        t.join();

    RecordDecoder decoder;
    // The first part in order that failed decides the code; an abnormal read also clears the
    // header it took.
    for (const Part& part : parts) {
        if (part.error != 0) {
            if (part.error == kOpenAbnormal)
                clearHeaderAndChannels();
            return fail(part.error);
        }
        decoder.merge(part.decoder);
    }
    // The size is set only after every stretch was written, so a failed load never counts partly
    // filled rows.
    m_records.setSize(static_cast<std::size_t>(n));
    m_summary.endBulk(stretches);
    m_dMinValue = decoder.minValue();
    m_dMaxValue = decoder.maxValue();
    // The view spans the first to the last record's time, 0.0 for a word that is no calendar time.
    m_dViewStart = m_records.time(0);
    m_dViewEnd = m_records.time(m_records.size() - 1);
    m_bFileLoaded = true;
    return true;
}

bool mdlViewProcess::OpenMultiFiles()
{
    // The count used is the smallest of the stated count, the list's length and kMultiFileMax.
    const int listed = std::min({ m_nMultiFileCount, static_cast<int>(m_pMultiFileList.size()), kMultiFileMax });
    if (listed <= 0) {
        m_nErrorCode = kOpenTooSmall;
        return false;
    }

    ReadOnlyFile first(m_pMultiFileList[0].szPath);
    const auto firstSize = first.size();
    std::uint8_t header[kHeaderSize];
    if (!firstSize || *firstSize <= kHeaderSize || ReadFileBytes(first.fd(), header, kHeaderSize, 0) != kHeaderSize) {
        m_nErrorCode = kOpenTooSmall;
        return false;
    }
    m_nFileSize = *firstSize;
    m_bOwnsFileBuffer = true;
    // Unless the time filter mode is 1, only the first file is checked and a cursor redraw
    // requested; nothing is loaded and true is returned.
    SetDrawRequest(kDrawCursorsOnly);
    if (m_nTimeFilterMode != 1)
        return true;

    auto fail = [this](int code) {
        m_summary.clear();
        m_records.release();
        m_nErrorCode = code;
        m_bFileLoaded = false;
        return false;
    };

    takeHeader(header, true);
    if (*firstSize % kRecordSize != 0)
        return fail(kOpenAbnormal);

    // A negative record count gives capacity 0, which allocate still maps.
    const std::uint64_t capacity = static_cast<std::uint64_t>(std::max<std::int64_t>(m_nMultiRecordCount, 0));
    // A one-file list reports the single-file error code, a longer list the merge code.
    const int tooBig = listed == 1 ? kOpenTooBig : kOpenTooBigMerge;
    const std::size_t chunkRecords = kChunkRecords;
    const std::uint64_t need = capacity * RecordStore::kBytesPerRecord + chunkRecords * kRecordSize;
    if (capacity > SIZE_MAX / RecordStore::kBytesPerRecord || need > memoryLimit()
        || !m_records.allocate(static_cast<std::size_t>(capacity)))
        return fail(tooBig);
    std::unique_ptr<std::uint8_t[]> chunk(new (std::nothrow) std::uint8_t[chunkRecords * kRecordSize]);
    if (!chunk)
        return fail(tooBig);

    const auto& sp = m_nFilterStartParts;
    // dElapsed counts minutes from the filter's start fields, or from 0.0 when they are no
    // calendar time.
    m_elapsedBase = oleDateFromFields(sp[0], sp[1], sp[2], sp[3], sp[4], sp[5]).value_or(0.0);

    RecordDecoder decoder;
    // Kept records are those whose time lies in the current view range, both ends included.
    const double from = m_dViewStart, to = m_dViewEnd;
    for (int i = 0; i < listed && m_records.size() < m_records.capacity(); ++i) {
        const MultiFileEntry& entry = m_pMultiFileList[static_cast<std::size_t>(i)];
        std::optional<ReadOnlyFile> other;
        // The first file reuses the descriptor opened above rather than opening it again.
        int fd = first.fd();
        std::uint64_t size = *firstSize;
        if (i > 0) {
            // A listed file that can no longer be read adds no records.
            other.emplace(entry.szPath);
            const auto s = other->size();
            if (!s)
                continue;
            fd = other->fd();
            size = *s;
        }
        // The listed count may be stale: the file may have grown or shrunk since it was listed.
        const std::uint64_t inFile = datafile::recordCount(size);
        // A listed count below 0 reads nothing, and one above the file's records is cut to what
        // the file holds.
        const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(entry.nRecordCount, 0)), inFile);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        for (std::uint64_t k = 0; k < n && m_records.size() < m_records.capacity();) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - k, chunkRecords));
            // The division drops a trailing partial record, so only whole records are decoded.
            const std::size_t got = ReadFileBytes(fd, chunk.get(), want * kRecordSize, datafile::recordOffset(k)) / kRecordSize;
            for (std::size_t r = 0; r < got && m_records.size() < m_records.capacity(); ++r) {
                const std::uint8_t* rec = chunk.get() + r * kRecordSize;
                const std::uint32_t w = datafile::PackedTime::load(rec).word;
                const double t = decoder.time(w);
                // A word that is no calendar time gives 0.0, so it is kept only when the range
                // includes 0.0.
                if (t >= from && t <= to) {
                    const std::size_t at = m_records.size();
                    // Decoding one kept record at a time makes the extremes cover only records
                    // inside the range.
                    decoder.decode(rec, 1, m_records, at);
                    m_records.setSize(at + 1);
                }
            }
            if (got < want)
                break; // the file ends early now: keep what it really holds
            k += want;
        }
    }
    // The listed files changed after they were counted and none holds a record inside the
    // range any more: an empty graph is no merge.
    if (m_records.empty())
        return fail(kOpenAbnormal);
    // The summary is rebuilt over the finished store, not in bulk as in the single-file load.
    m_summary.clear();
    m_summary.extend(m_records);
    m_dMinValue = decoder.minValue();
    m_dMaxValue = decoder.maxValue();
    m_bFileLoaded = true;
    return true;
}

std::string mdlViewProcess::GetRecordTimeText(std::size_t index) const
{
    // An index past the last record gives an empty text.
    if (index >= m_records.size())
        return {};
    return recordTimeText(m_records.packedTime(index));
}

RecordEntry mdlViewProcess::GetRecordEntry(std::size_t index) const
{
    // An index past the last record gives an all-default entry.
    if (index >= m_records.size())
        return {};
    return m_records.entry(index, m_elapsedBase);
}

// ---------------------------------------------------------------------------------------
// Interval statistics

namespace {

// An inclusive index range; valid is false only when there are no records.
struct Stretch {
    std::size_t from = 0, to = 0;
    bool valid = false;
};

// Orders a and b and clamps both to the last index, so from never exceeds to: a=10, b=3 with 5
// records gives 3..4.
Stretch stretchOf(const RecordStore& records, std::size_t a, std::size_t b)
{
    if (records.empty())
        return {};
    const std::size_t last = records.size() - 1;
    return { std::min({ a, b, last }), std::min(std::max(a, b), last), true };
}

bool validChannel(int c) { return c >= 0 && c < kChannelSlots; }

} // namespace

// The channel argument is unused; the times of a stretch are the same for every channel.
std::string mdlViewProcess::GetRangeStartTimeText(int, std::size_t a, std::size_t b) const
{
    const Stretch s = stretchOf(m_records, a, b);
    return s.valid ? recordTimeText(m_records.packedTime(s.from)) : std::string();
}

std::string mdlViewProcess::GetRangeEndTimeText(int, std::size_t a, std::size_t b) const
{
    const Stretch s = stretchOf(m_records, a, b);
    return s.valid ? recordTimeText(m_records.packedTime(s.to)) : std::string();
}

namespace {

// The exact walk of a stretch, kept for the stretches whose summary cannot stand for it
// (a not-a-number value: the walk keeps the first value and skips later ones).
double walkBest(const RecordStore& records, int c, std::size_t from, std::size_t to, bool largest)
{
    // Starting from the first value, a not-a-number there stays the result, since every comparison
    // with it is false; later not-a-numbers are skipped.
    double best = records.value(from, c);
    for (std::size_t i = from + 1; i <= to; ++i) {
        const double v = records.value(i, c);
        if (largest ? v > best : v < best)
            best = v;
    }
    return best;
}

} // namespace

// The three statistics read the block summary: a few hundred steps per channel however
// long the stretch is.
std::string mdlViewProcess::GetRangeMaxText(int c, std::size_t a, std::size_t b) const
{
    const Stretch s = stretchOf(m_records, a, b);
    if (!s.valid || !validChannel(c))
        return {};
    // The summary is read only when it covers every loaded record.
    if (m_summary.size() == m_records.size()) {
        const ChannelRange r = m_summary.range(c, s.from, s.to + 1);
        // The walk is used instead when the summary's maximum is not finite or the first value is
        // not-a-number.
        if (std::isfinite(r.max) && !std::isnan(m_records.value(s.from, c)))
            return fixed2Text(r.max);
    }
    return fixed2Text(walkBest(m_records, c, s.from, s.to, true));
}

std::string mdlViewProcess::GetRangeMinText(int c, std::size_t a, std::size_t b) const
{
    const Stretch s = stretchOf(m_records, a, b);
    if (!s.valid || !validChannel(c))
        return {};
    if (m_summary.size() == m_records.size()) {
        const ChannelRange r = m_summary.range(c, s.from, s.to + 1);
        // The minimum also needs both of the summary's extremes finite before it is trusted.
        if (std::isfinite(r.max) && std::isfinite(r.min) && !std::isnan(m_records.value(s.from, c)))
            return fixed2Text(r.min);
    }
    return fixed2Text(walkBest(m_records, c, s.from, s.to, false));
}

std::string mdlViewProcess::GetRangeAverageText(int c, std::size_t a, std::size_t b) const
{
    const Stretch s = stretchOf(m_records, a, b);
    if (!s.valid || !validChannel(c))
        return {};
    double sum = 0.0;
    if (m_summary.size() == m_records.size()) {
        // The summary's sum is over the half-open range, so to + 1 includes the last record.
        sum = m_summary.range(c, s.from, s.to + 1).sum;
    } else {
        for (std::size_t i = s.from; i <= s.to; ++i)
            sum += m_records.value(i, c);
    }
    // The count is inclusive: a stretch from 3 to 4 averages two records.
    return fixed2Text(sum / static_cast<double>(s.to - s.from + 1));
}

std::string mdlViewProcess::GetRangeSpanText(int c, std::size_t a, std::size_t b) const
{
    // Max and min share the same validity tests, so either both texts are empty or neither is.
    const std::string maxText = GetRangeMaxText(c, a, b);
    const std::string minText = GetRangeMinText(c, a, b);
    if (maxText.empty())
        return {};
    // The span is the difference of the two texts shown, read back as numbers.
    double hi = 0.0, lo = 0.0;
    // For example, texts "12.35" and "-1.20" read back as 12.35 and -1.2, giving "13.55".
    std::from_chars(maxText.data(), maxText.data() + maxText.size(), hi);
    std::from_chars(minText.data(), minText.data() + minText.size(), lo);
    return fixed2Text(std::fabs(hi - lo));
}

} // namespace vx::viewer
