/*
 * Keeps, for blocks of kFanOut records and for blocks of kFanOut lower blocks, each channel's
 * minimum, maximum and sum, plus the list of records whose time steps back. It is filled either
 * step by step through extend, or by beginBulk, takeRecords from the loading threads, then
 * endBulk. closeBlock appends a block to a level and cascades upward whenever a level reaches a
 * multiple of kFanOut blocks. Queries go through rangeInto, which climbs the levels and lets scan
 * fold each ragged end. A failed allocation empties the summary but keeps the store, so later
 * calls for that store do nothing.
 */
#include "viewer/engine/ChannelSummary.h"

#include "viewer/engine/FloatLanes.h"

#include <algorithm>
#include <sys/mman.h>

namespace vx::viewer {

namespace {

constexpr std::size_t kC = kChannelSlots;

// Starts at +infinity and -infinity so the first value folded in replaces both; a range with no
// units leaves them like that and the sums at 0.
void startAccumulators(float* mins, float* maxs, double* sums)
{
    for (std::size_t c = 0; c < kC; ++c) {
        mins[c] = __builtin_huge_valf();
        maxs[c] = -__builtin_huge_valf();
        sums[c] = 0.0;
    }
}

} // namespace

template <class T>
ChannelSummary::BlockArray<T>::~BlockArray()
{
    // m_mapped is the rounded byte count handed to mmap or mremap, so the whole mapping is
    // released.
    if (m_data)
        ::munmap(m_data, m_mapped);
}

template <class T>
bool ChannelSummary::BlockArray<T>::reserve(std::size_t n)
{
    // A request within the capacity is a no-op, so append calls reserve only when it really has to
    // grow.
    if (n <= m_capacity)
        return true;
    // Rounds up to whole 4096-byte pages, e.g. 100 floats need 400 bytes and get 4096, giving a
    // capacity of 1024.
    const std::size_t bytes = (n * sizeof(T) + 4095) & ~std::size_t { 4095 };
    void* p = m_data ? ::mremap(m_data, m_mapped, bytes, MREMAP_MAYMOVE)
                     : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // On failure m_data and the sizes are untouched, so the array is still as it was.
    if (p == MAP_FAILED)
        return false;
    ::madvise(p, bytes, MADV_HUGEPAGE);
    m_data = static_cast<T*>(p);
    m_mapped = bytes;
    m_capacity = bytes / sizeof(T);
    return true;
}

// Explicit instantiations are needed because the member definitions live only in this file.
template class ChannelSummary::BlockArray<float>;
template class ChannelSummary::BlockArray<double>;

void ChannelSummary::clear()
{
    // Bumped so a picture built from the old data can tell it is stale.
    ++m_generation;
    m_store = nullptr;
    m_size = 0;
    m_levels.clear();
    m_stepBacks.clear();
    m_moreStepBacks = false;
    m_failed = false;
}

std::size_t ChannelSummary::memoryBytes() const
{
    // Level arrays count their written blocks, mins and maxs being two float arrays of the same
    // size.
    std::size_t bytes = m_stepBacks.capacity() * sizeof(std::size_t);
    for (const Level& l : m_levels)
        bytes += l.mins.size() * sizeof(float) * 2 + l.sums.size() * sizeof(double);
    return bytes;
}

bool ChannelSummary::closeBlock(std::size_t level, const float* mins, const float* maxs, const double* sums)
{
    if (m_levels.size() <= level)
        m_levels.resize(level + 1);
    Level& l = m_levels[level];
    // The level's block count only grows when all three appends succeed.
    if (!l.mins.append(mins, kC) || !l.maxs.append(maxs, kC) || !l.sums.append(sums, kC))
        return false;
    const std::size_t n = l.blocks();
    if (n % kFanOut != 0)
        return true;
    // kFanOut blocks of this level make one of the next.
    float mn[kC], mx[kC];
    double sm[kC];
    startAccumulators(mn, mx, sm);
    // The last kFanOut blocks, e.g. blocks 64 to 127 when n is 128, fold into one block of level +
    // 1, which may cascade further.
    scan(static_cast<int>(level), n - kFanOut, n, mn, mx, sm);
    return closeBlock(level + 1, mn, mx, sm);
}

bool ChannelSummary::reserveFirstLevel(const RecordStore& store)
{
    m_levels.resize(1);
    // The + 1 leaves room for a block that integer division drops, e.g. a capacity of 1000 gives
    // 15 + 1 = 16 blocks.
    const std::size_t blocks = store.capacity() / kFanOut + 1;
    // Room for the whole load at once; what is never written costs no memory.
    return m_levels[0].mins.reserve(blocks * kC) && m_levels[0].maxs.reserve(blocks * kC)
        && m_levels[0].sums.reserve(blocks * kC);
}

void ChannelSummary::findStepBacks(const RecordStore& store, std::size_t from, std::size_t to,
                                   std::vector<std::size_t>& list, bool& more)
{
    // Record 0 has no record before it to compare with.
    if (from == 0)
        from = 1;
    if (from >= to)
        return;
    // Two calendar times compare as their packed words do (the fields are stored from the
    // year down to the second); only a word that is no calendar time (time 0.0) needs the
    // times themselves.
    const double* days = packedTimeDayTable();
    auto calendar = [days](std::uint32_t w) {
        return days[(w >> 17) & 0x3FFF] >= 0.0 && ((w >> 12) & 31) <= 23 && ((w >> 6) & 63) <= 59 && (w & 63) <= 59;
    };
    // Starts from the record just before the range, so calls over consecutive ranges find every
    // step-back exactly once.
    std::uint32_t last = store.packedTime(from - 1);
    bool lastValid = calendar(last);
    for (std::size_t i = from; i < to; ++i) {
        const std::uint32_t w = store.packedTime(i);
        const bool valid = calendar(w);
        // The top bit is left out of the packed comparison; when either word fails the check, the
        // two times themselves are compared.
        const bool back = valid && lastValid ? (w & 0x7FFFFFFFu) < (last & 0x7FFFFFFFu) : store.time(i) < store.time(i - 1);
        if (back) {
            // Past the cap, step-backs are no longer stored and only the flag records that there
            // were more.
            if (list.size() < kMaxListedStepBacks)
                list.push_back(i);
            else
                more = true;
        }
        last = w;
        lastValid = valid;
    }
}

void ChannelSummary::extend(const RecordStore& store)
{
    // A new store discards everything, including a failure from an earlier store.
    if (m_store != &store) {
        clear();
        m_store = &store;
    }
    // After a failure the summary stays empty for this store, with size() 0.
    if (m_failed)
        return;
    if (m_levels.empty() && !reserveFirstLevel(store)) {
        fail();
        return;
    }
    const std::size_t end = store.size();
    // Step-backs begin at m_size, the first record not yet examined.
    findStepBacks(store, m_size, end, m_stepBacks, m_moreStepBacks);
    // Whole blocks only; the records of an unfinished block are scanned directly.
    std::size_t done = m_levels[0].blocks() * kFanOut;
    while (done + kFanOut <= end) {
        float mn[kC], mx[kC];
        double sm[kC];
        startAccumulators(mn, mx, sm);
        scan(-1, done, done + kFanOut, mn, mx, sm);
        if (!closeBlock(0, mn, mx, sm)) {
            fail();
            return;
        }
        done += kFanOut;
    }
    m_size = end;
}

void ChannelSummary::beginBulk(const RecordStore& store)
{
    clear();
    m_store = &store;
    if (!reserveFirstLevel(store))
        fail();
}

void ChannelSummary::takeRecords(BulkPart& part, std::size_t from, std::size_t to)
{
    if (m_failed)
        return;
    // A part's first record is compared with the previous part in endBulk, where that part's last
    // record is known to be written.
    findStepBacks(*m_store, std::max(from, part.first + 1), to, part.stepBacks, part.moreStepBacks);
    Level& l = m_levels[0];
    // Each whole block in [from, to) is written straight into the reserved slots; parts cover
    // different records, so threads write different blocks.
    for (std::size_t b = from / kFanOut; b < to / kFanOut; ++b) {
        float* mn = l.mins.writable() + b * kC;
        float* mx = l.maxs.writable() + b * kC;
        double* sm = l.sums.writable() + b * kC;
        startAccumulators(mn, mx, sm);
        scan(-1, b * kFanOut, (b + 1) * kFanOut, mn, mx, sm);
    }
}

void ChannelSummary::endBulk(const std::vector<BulkPart>& parts)
{
    if (m_failed)
        return;
    for (const BulkPart& part : parts) {
        // Each part's first record against the last of the part before.
        findStepBacks(*m_store, part.first, std::min(part.first + 1, part.last), m_stepBacks, m_moreStepBacks);
        // kMaxListedStepBacks is never exceeded, so room cannot wrap below zero.
        const std::size_t room = kMaxListedStepBacks - m_stepBacks.size();
        const std::size_t take = std::min(room, part.stepBacks.size());
        m_stepBacks.insert(m_stepBacks.end(), part.stepBacks.begin(), part.stepBacks.begin() + static_cast<std::ptrdiff_t>(take));
        if (take < part.stepBacks.size() || part.moreStepBacks)
            m_moreStepBacks = true;
    }
    const std::size_t end = m_store->size();
    const std::size_t blocks = end / kFanOut;
    // Makes the blocks written in place count, in whole blocks of the final record count.
    m_levels[0].mins.setSize(blocks * kC);
    m_levels[0].maxs.setSize(blocks * kC);
    m_levels[0].sums.setSize(blocks * kC);
    // The coarser levels, cascading as an extend closes them.
    for (std::size_t g = 0; g < blocks / kFanOut; ++g) {
        float mn[kC], mx[kC];
        double sm[kC];
        startAccumulators(mn, mx, sm);
        // Level 1 is built from level 0 blocks, and closeBlock carries it on to the higher levels.
        scan(0, g * kFanOut, (g + 1) * kFanOut, mn, mx, sm);
        if (!closeBlock(1, mn, mx, sm)) {
            fail();
            return;
        }
    }
    m_size = end;
}

void ChannelSummary::fail()
{
    // The store is kept so the next extend for it sees the same store and returns at once instead
    // of clearing and retrying.
    const RecordStore* store = m_store;
    clear();
    m_store = store;
    m_failed = true;
}

namespace {

using namespace lanes;

// Folds n units into the accumulators: records (Records: 12 singles each, ordered before
// comparing, summed as they are) or blocks (minima, maxima and sums from their own arrays).
// The sums only when WithSums.
template <bool Records, bool WithSums>
void fold(const float* lows, const float* highs, const double* sumRows, std::size_t n, float* mins, float* maxs,
          double* sums)
{
    // Three four-lane float vectors hold the twelve channels, and six two-lane double vectors hold
    // their sums.
    F4 mn[3], mx[3];
    D2 sm[6];
    for (int k = 0; k < 3; ++k) {
        mn[k] = load(mins + 4 * k);
        mx[k] = load(maxs + 4 * k);
    }
    if constexpr (WithSums)
        for (int k = 0; k < 6; ++k)
            sm[k] = loadD(sums + 2 * k);
    for (std::size_t i = 0; i < n; ++i) {
        const float* lo = lows + i * kC;
        const float* hi = highs + i * kC;
        for (int k = 0; k < 3; ++k) {
            if constexpr (Records) {
                const F4 raw = load(lo + 4 * k);
                // Not-a-number becomes +infinity for min and max, but the raw values go into the
                // sums.
                const F4 v = ordered(raw);
                mn[k] = lanes::min(v, mn[k]);
                mx[k] = lanes::max(v, mx[k]);
                if constexpr (WithSums) {
                    // The four values are added as two halves into two double accumulators.
                    sm[2 * k] += low(raw);
                    sm[2 * k + 1] += high(raw);
                }
            } else {
                mn[k] = lanes::min(load(lo + 4 * k), mn[k]);
                mx[k] = lanes::max(load(hi + 4 * k), mx[k]);
            }
        }
        if constexpr (WithSums && !Records)
            for (int k = 0; k < 6; ++k)
                sm[k] += loadD(sumRows + i * kC + 2 * k);
    }
    for (int k = 0; k < 3; ++k) {
        store(mins + 4 * k, mn[k]);
        store(maxs + 4 * k, mx[k]);
    }
    if constexpr (WithSums)
        for (int k = 0; k < 6; ++k)
            storeD(sums + 2 * k, sm[k]);
}

} // namespace

void ChannelSummary::scan(int level, std::size_t from, std::size_t to, float* mins, float* maxs, double* sums) const
{
    if (from >= to)
        return;
    const std::size_t n = to - from;
    if (level < 0) {
        // Records are read as rows of kC singles from row(from) onward; the same pointer serves as
        // both lows and highs.
        const float* rows = m_store->row(from);
        if (sums)
            fold<true, true>(rows, rows, nullptr, n, mins, maxs, sums);
        else
            fold<true, false>(rows, rows, nullptr, n, mins, maxs, sums);
        return;
    }
    const Level& l = m_levels[static_cast<std::size_t>(level)];
    const float* bmn = l.mins.data() + from * kC;
    const float* bmx = l.maxs.data() + from * kC;
    if (sums)
        fold<false, true>(bmn, bmx, l.sums.data() + from * kC, n, mins, maxs, sums);
    else
        fold<false, false>(bmn, bmx, nullptr, n, mins, maxs, sums);
}

void ChannelSummary::rangeInto(std::size_t first, std::size_t last, float* mins, float* maxs, double* sums) const
{
    // Records beyond the summarised size are ignored, so an unfinished block is never read.
    last = std::min(last, m_size);
    if (first >= last)
        return;
    // Climb while a coarser unit fits inside what is left, scanning the ragged ends at each
    // level on the way up.
    std::size_t lo = first, hi = last; // in units of the current level
    int level = -1;
    while (static_cast<std::size_t>(level + 1) < m_levels.size()) {
        // For records 10 to 9999: up is 1 and down is 156; records 10 to 63 and 9984 to 9999 are
        // scanned, then level 0 continues with blocks 1 to 155.
        const std::size_t up = (lo + kFanOut - 1) / kFanOut, down = hi / kFanOut;
        // Stops once no whole coarser unit fits, or the coarser level lacks that many closed
        // blocks.
        if (up >= down || down > m_levels[static_cast<std::size_t>(level + 1)].blocks())
            break;
        scan(level, lo, up * kFanOut, mins, maxs, sums);
        scan(level, down * kFanOut, hi, mins, maxs, sums);
        lo = up;
        hi = down;
        ++level;
    }
    scan(level, lo, hi, mins, maxs, sums);
}

void ChannelSummary::range(std::size_t first, std::size_t last, std::array<ChannelRange, kChannelSlots>& out) const
{
    float mins[kC], maxs[kC];
    double sums[kC];
    startAccumulators(mins, maxs, sums);
    rangeInto(first, last, mins, maxs, sums);
    for (std::size_t c = 0; c < kC; ++c)
        out[c] = { mins[c], maxs[c], sums[c] };
}

void ChannelSummary::rangeMinMax(std::size_t first, std::size_t last, float* mins, float* maxs) const
{
    double unused[kC];
    startAccumulators(mins, maxs, unused);
    rangeInto(first, last, mins, maxs, nullptr);
}

ChannelRange ChannelSummary::range(int channel, std::size_t first, std::size_t last) const
{
    std::array<ChannelRange, kChannelSlots> all;
    range(first, last, all);
    // A channel outside 0 to 11 gets a zeroed ChannelRange.
    return channel >= 0 && channel < kChannelSlots ? all[static_cast<std::size_t>(channel)] : ChannelRange {};
}

} // namespace vx::viewer
