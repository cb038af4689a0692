/*
 * Builds and checks the multi-file list. probeDataFile reads a file's size, model byte and first
 * and last record times. add and restore fill the list while keeping every row on one channel
 * label, and select counts each file's records inside a chosen range. Rows stay sorted by start
 * then end time. nInRange holds each row's position until an accepted select overwrites it with
 * that row's record count. storeInto copies the list and whatever Selection it is given into the
 * view without checking its status.
 */
#include "viewer/engine/MultiFileList.h"

#include "datafile/DataFile.h"
#include "viewer/engine/ReadOnlyFile.h"
#include "viewer/engine/RecordModel.h"
#include "viewer/engine/ViewProcess.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::viewer {

namespace {

using datafile::kHeaderSize;
using datafile::kRecordSize;

// Records read per chunk when counting, so a large file is read in pieces of this many records
// rather than whole.
constexpr std::size_t kCountChunkRecords = 16384;

bool startBefore(const MultiFileEntry& a, const MultiFileEntry& b)
{
    // Equal starts fall back to the end time, so a shorter file with the same start sorts before a
    // longer one.
    const std::int64_t sa = timeKeyOf(a.nStartParts), sb = timeKeyOf(b.nStartParts);
    if (sa != sb)
        return sa < sb;
    return timeKeyOf(a.nEndParts) < timeKeyOf(b.nEndParts);
}

} // namespace

std::int64_t timeKeyOf(const TimeParts& p)
{
    // Each field sits two decimal digits above the next, and the year takes the top. Comparing
    // keys therefore compares times: 2011/03/07 08:05:00 gives 20110307080500.
    return std::int64_t(p[0]) * 10'000'000'000LL + std::int64_t(p[1]) * 100'000'000LL + std::int64_t(p[2]) * 1'000'000LL
        + std::int64_t(p[3]) * 10'000LL + std::int64_t(p[4]) * 100LL + std::int64_t(p[5]);
}

TimeParts partsOfPackedTime(std::uint32_t word)
{
    const TimeFields f = timeFieldsOf(word);
    return { f.year, f.month, f.day, f.hour, f.minute, f.second };
}

std::int64_t PackedTimeKey(std::uint32_t word) { return timeKeyOf(partsOfPackedTime(word)); }

double oleDateOfParts(const TimeParts& p)
{
    return oleDateFromFields(p[0], p[1], p[2], p[3], p[4], p[5]).value_or(0.0);
}

std::string thousandsText(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before every digit with a multiple of three digits after it. For "1234567"
        // (n = 7) that is before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string channelLabelOfModel(std::uint8_t modelCode) { return modelCode == 2 ? "12" : "6"; }

FileProbe probeDataFile(const std::string& path)
{
    FileProbe p;
    ReadOnlyFile file(path);
    const auto size = file.size();
    // No size means the path could not be read as a file, so the probe stays NotAFile with every
    // other field empty.
    if (!size)
        return p;
    p.size = *size;
    p.sizeText = thousandsText(p.size);
    // A size that is not a whole number of records keeps its size text but gets no record count or
    // times.
    if (p.size % kRecordSize != 0) {
        p.status = FileProbe::Abnormal;
        return p;
    }
    p.status = FileProbe::NoRecords;
    // A header with no record after it: the size is known, nothing else.
    if (p.size <= kHeaderSize)
        return p;
    p.recordCount = static_cast<std::int64_t>(datafile::recordCount(p.size));
    std::uint8_t model = 0;
    std::uint32_t w0 = 0, w1 = 0, wLast = 0;
    // The model byte is read from offset 16 of the header, then the time words of the first and
    // last records.
    if (file.readAt(&model, 1, 16) != 1 || !file.readWord(datafile::recordOffset(0), w0)
        || !file.readWord(datafile::recordOffset(static_cast<std::uint64_t>(p.recordCount - 1)), wLast))
        return p; // shrank or unreadable while being looked at: nothing to list
    w1 = w0;
    if (p.recordCount > 1 && !file.readWord(datafile::recordOffset(1), w1))
        return p;
    // The start is the earlier of records 0 and 1 by time key. With one record, w1 stays equal to
    // w0, so record 0 is the start.
    const std::uint32_t start = PackedTimeKey(w1) < PackedTimeKey(w0) ? w1 : w0;
    p.channelLabel = channelLabelOfModel(model);
    p.startText = fileTimeText(start);
    p.endText = fileTimeText(wLast);
    p.startParts = partsOfPackedTime(start);
    p.endParts = partsOfPackedTime(wLast);
    // DataFile is set only here, so every early return above leaves the probe unlistable.
    p.status = FileProbe::DataFile;
    return p;
}

MultiFileList::AddResult MultiFileList::add(const std::string& path, const FileProbe& probe)
{
    // The order of checks decides which result a caller sees when several apply. A full list
    // reports TooMany even for an unlistable or duplicate file.
    const int n = count();
    if (n >= kMultiFileMax)
        return AddResult::TooMany;
    if (!probe.canBeListed())
        return AddResult::NotListable;
    if (n > 0 && m_label != probe.channelLabel)
        return AddResult::ChannelMismatch;
    // Duplicates are found by exact path text, so two spellings of one file both get listed.
    for (const MultiFileEntry& e : m_entries)
        if (e.szPath == path)
            return AddResult::Duplicate;
    // Only the first file sets the label. Later files must match it, as checked above.
    if (n == 0)
        m_label = probe.channelLabel;
    MultiFileEntry e;
    e.szPath = path;
    e.szSize = probe.sizeText;
    e.szStartTime = probe.startText;
    e.szEndTime = probe.endText;
    e.nStartParts = probe.startParts;
    e.nEndParts = probe.endParts;
    e.nRecordCount = probe.recordCount;
    m_entries.push_back(std::move(e));
    // Ascending by start, then by end; equal keys keep the order of adding.
    std::stable_sort(m_entries.begin(), m_entries.end(), startBefore);
    // After sorting, nInRange is each row's position, not a record count.
    for (int i = 0; i < count(); ++i)
        m_entries[static_cast<std::size_t>(i)].nInRange = i;
    return AddResult::Added;
}

void MultiFileList::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    m_entries.erase(m_entries.begin() + row);
    for (int i = 0; i < count(); ++i)
        m_entries[static_cast<std::size_t>(i)].nInRange = i;
    // An emptied list drops its label, so the next add may bring any channel label.
    if (m_entries.empty())
        m_label.clear();
}

void MultiFileList::restore(const std::vector<MultiFileEntry>& previous, int previousCount)
{
    m_entries.clear();
    m_label.clear();
    // Never more entries than the stored count, the vector's length or the list's maximum.
    const int n = std::min({ previousCount, static_cast<int>(previous.size()), kMultiFileMax });
    for (int i = 0; i < n; ++i) {
        const MultiFileEntry& e = previous[static_cast<std::size_t>(i)];
        ReadOnlyFile file(e.szPath);
        std::uint8_t model = 0;
        // A file that is gone, header-only or whose model byte cannot be read is skipped. Kept
        // entries retain their stored size and time texts unchanged.
        if (file.size().value_or(0) <= kHeaderSize || file.readAt(&model, 1, 16) != 1)
            continue;
        const std::string label = channelLabelOfModel(model);
        // The first kept file's label decides; later files with another label are dropped.
        if (!m_entries.empty() && label != m_label)
            continue;
        m_label = label;
        m_entries.push_back(e);
        m_entries.back().nInRange = count() - 1;
    }
}

TimeParts MultiFileList::earliestStart() const
{
    if (m_entries.empty())
        return {};
    // Only a strictly earlier start replaces the current best, so ties keep the earlier row.
    const MultiFileEntry* best = &m_entries.front();
    for (const MultiFileEntry& e : m_entries)
        if (timeKeyOf(e.nStartParts) < timeKeyOf(best->nStartParts))
            best = &e;
    return best->nStartParts;
}

TimeParts MultiFileList::latestEnd() const
{
    if (m_entries.empty())
        return {};
    const MultiFileEntry* best = &m_entries.front();
    for (const MultiFileEntry& e : m_entries)
        if (timeKeyOf(e.nEndParts) > timeKeyOf(best->nEndParts))
            best = &e;
    return best->nEndParts;
}

std::string_view MultiFileList::Selection::message() const
{
    switch (status) {
    case Accepted: return {};
    case NoData: return kMsgMultiNoData;
    case TimeSetupError:
    // OneTimeOnly shares the time setup message with TimeSetupError.
    case OneTimeOnly: return kMsgTimeSetupError;
    }
    return {};
}

std::int64_t countRecordsInRange(const std::string& path, std::int64_t maxRecords, double start, double end,
                                 double& first, double& last, bool& seen)
{
    ReadOnlyFile file(path);
    const std::uint64_t size = file.size().value_or(0);
    if (size <= kHeaderSize || maxRecords <= 0)
        return 0;
    // Bounded by the listed count and by the file's current length, whichever is smaller.
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(maxRecords), datafile::recordCount(size));
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kCountChunkRecords * kRecordSize]);
    const double* dayTable = packedTimeDayTable();
    std::int64_t counted = 0;
    for (std::uint64_t k = 0; k < n;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - k, kCountChunkRecords));
        // A short read counts only the whole records it returned.
        const std::size_t got = file.readAt(chunk.get(), want * kRecordSize, datafile::recordOffset(k)) / kRecordSize;
        for (std::size_t r = 0; r < got; ++r) {
            const double t = oleDateOfPackedTime(datafile::PackedTime::load(chunk.get() + r * kRecordSize).word, dayTable);
            if (t < start || t > end)
                continue;
            ++counted;
            // first, last and seen are passed in by the caller, so select gathers them across all
            // files. The first time found sets both ends.
            if (!seen) {
                first = last = t;
                seen = true;
            } else if (t <= first) {
                first = t;
            } else if (t >= last) {
                last = t;
            }
        }
        if (got < want)
            break; // the file is shorter now than when it was listed
        k += want;
    }
    return counted;
}

MultiFileList::Selection MultiFileList::select(double s, double e)
{
    Selection sel;
    if (m_entries.empty()) {
        sel.status = Selection::NoData;
        return sel;
    }
    const double S = oleDateOfParts(earliestStart());
    const double E = oleDateOfParts(latestEnd());
    // Compared in whole seconds: the pickers and the records both count seconds.
    auto sec = [](double d) { return static_cast<std::int64_t>(std::llround(d * 86400.0)); };
    // Every bound is rounded to whole seconds (0.5 days becomes 43200) before the checks. The
    // range must satisfy S ≤ s ≤ e ≤ E, or the result is TimeSetupError.
    if (sec(S) > sec(e) || sec(S) > sec(s) || sec(e) > sec(E) || sec(s) > sec(E) || sec(s) > sec(e)) {
        sel.status = Selection::TimeSetupError;
        return sel;
    }
    bool seen = false;
    std::vector<std::int64_t> counts(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Counting compares the unrounded s and e, so a record a fraction of a second outside them
        // is left out.
        counts[i] = countRecordsInRange(m_entries[i].szPath, m_entries[i].nRecordCount, s, e, sel.first, sel.last, seen);
        sel.total += counts[i];
    }
    if (!seen) {
        sel.status = Selection::NoData;
        return sel;
    }
    // Records found at a single instant give no span to draw. nInRange is left as it was on every
    // rejection.
    if (!(sel.last - sel.first > 0.0)) {
        sel.status = Selection::OneTimeOnly;
        return sel;
    }
    // Counts are written before the sort so that each count moves with its row.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].nInRange = counts[i];
    // By start time only; equal starts keep the list's order.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const MultiFileEntry& a, const MultiFileEntry& b) {
        return timeKeyOf(a.nStartParts) < timeKeyOf(b.nStartParts);
    });
    sel.status = Selection::Accepted;
    return sel;
}

void MultiFileList::storeInto(mdlViewProcess& view, const Selection& selection) const
{
    // The view's list is padded to kMultiFileSlots default entries; the copy relies on the list
    // never being longer than that.
    view.m_pMultiFileList.assign(kMultiFileSlots, MultiFileEntry {});
    std::copy(m_entries.begin(), m_entries.end(), view.m_pMultiFileList.begin());
    view.m_nMultiFileCount = count();
    view.m_dViewStart = selection.first;
    view.m_dViewEnd = selection.last;
    view.m_nTimeFilterMode = 1;
    view.m_nMultiRecordCount = selection.total;
    if (!m_entries.empty()) {
        // Taken from the front row's start and the last row's end in the list's current order.
        view.m_nFilterStartParts = m_entries.front().nStartParts;
        view.m_nFilterEndParts = m_entries.back().nEndParts;
    }
}

} // namespace vx::viewer
