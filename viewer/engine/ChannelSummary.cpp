#include "viewer/engine/ChannelSummary.h"

#include <algorithm>
#include <sys/mman.h>

namespace vx::viewer {

namespace {

constexpr std::size_t kC = kChannelSlots;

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
    if (m_data)
        ::munmap(m_data, m_mapped);
}

template <class T>
bool ChannelSummary::BlockArray<T>::reserve(std::size_t n)
{
    if (n <= m_capacity)
        return true;
    const std::size_t bytes = (n * sizeof(T) + 4095) & ~std::size_t { 4095 };
    void* p = m_data ? ::mremap(m_data, m_mapped, bytes, MREMAP_MAYMOVE)
                     : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    ::madvise(p, bytes, MADV_HUGEPAGE);
    m_data = static_cast<T*>(p);
    m_mapped = bytes;
    m_capacity = bytes / sizeof(T);
    return true;
}

template class ChannelSummary::BlockArray<float>;
template class ChannelSummary::BlockArray<double>;

void ChannelSummary::clear()
{
    ++m_generation;
    m_store = nullptr;
    m_size = 0;
    m_lastWord = 0;
    m_lastValid = false;
    m_levels.clear();
    m_stepBacks.clear();
    m_moreStepBacks = false;
    m_failed = false;
}

std::size_t ChannelSummary::memoryBytes() const
{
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
    if (!l.mins.append(mins, kC) || !l.maxs.append(maxs, kC) || !l.sums.append(sums, kC))
        return false;
    const std::size_t n = l.blocks();
    if (n % kFanOut != 0)
        return true;
    // kFanOut blocks of this level make one of the next.
    float mn[kC], mx[kC];
    double sm[kC];
    startAccumulators(mn, mx, sm);
    scan(static_cast<int>(level), n - kFanOut, n, mn, mx, sm);
    return closeBlock(level + 1, mn, mx, sm);
}

void ChannelSummary::extend(const RecordStore& store)
{
    if (m_store != &store) {
        clear();
        m_store = &store;
    }
    if (m_failed)
        return;
    if (m_levels.empty()) {
        m_levels.resize(1);
        const std::size_t blocks = store.capacity() / kFanOut + 1;
        // Room for the whole load at once; what is never written costs no memory.
        if (!m_levels[0].mins.reserve(blocks * kC) || !m_levels[0].maxs.reserve(blocks * kC)
            || !m_levels[0].sums.reserve(blocks * kC)) {
            fail();
            return;
        }
    }
    const std::size_t end = store.size();
    // Two calendar times compare as their packed words do (the fields are stored from the
    // year down to the second); only a word that is no calendar time (time 0.0) needs the
    // times themselves.
    const double* days = packedTimeDayTable();
    auto calendar = [days](std::uint32_t w) {
        return days[(w >> 17) & 0x3FFF] >= 0.0 && ((w >> 12) & 31) <= 23 && ((w >> 6) & 63) <= 59 && (w & 63) <= 59;
    };
    for (std::size_t i = m_size; i < end; ++i) {
        const std::uint32_t w = store.packedTime(i);
        const bool valid = calendar(w);
        if (i > 0) {
            const bool back = valid && m_lastValid ? (w & 0x7FFFFFFFu) < (m_lastWord & 0x7FFFFFFFu)
                                                   : store.time(i) < store.time(i - 1);
            if (back) {
                if (m_stepBacks.size() < kMaxListedStepBacks)
                    m_stepBacks.push_back(i);
                else
                    m_moreStepBacks = true;
            }
        }
        m_lastWord = w;
        m_lastValid = valid;
    }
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

void ChannelSummary::fail()
{
    const RecordStore* store = m_store;
    clear();
    m_store = store;
    m_failed = true;
}

void ChannelSummary::scan(int level, std::size_t from, std::size_t to, float* mins, float* maxs, double* sums) const
{
    if (from >= to)
        return;
    // Local accumulators: the compiler keeps them in registers (the outputs might alias
    // the data for all it knows).
    float mn[kC], mx[kC];
    double sm[kC];
    for (std::size_t c = 0; c < kC; ++c) {
        mn[c] = mins[c];
        mx[c] = maxs[c];
        sm[c] = sums ? sums[c] : 0.0;
    }
    if (level < 0) {
        for (std::size_t i = from; i < to; ++i) {
            const float* row = m_store->row(i);
            for (std::size_t c = 0; c < kC; ++c) {
                const float v = ordered(row[c]);
                mn[c] = v < mn[c] ? v : mn[c];
                mx[c] = v > mx[c] ? v : mx[c];
            }
            if (sums)
                for (std::size_t c = 0; c < kC; ++c)
                    sm[c] += row[c];
        }
    } else {
        const Level& l = m_levels[static_cast<std::size_t>(level)];
        for (std::size_t b = from; b < to; ++b) {
            const float* bmn = l.mins.data() + b * kC;
            const float* bmx = l.maxs.data() + b * kC;
            for (std::size_t c = 0; c < kC; ++c) {
                mn[c] = bmn[c] < mn[c] ? bmn[c] : mn[c];
                mx[c] = bmx[c] > mx[c] ? bmx[c] : mx[c];
            }
            if (sums) {
                const double* bsm = l.sums.data() + b * kC;
                for (std::size_t c = 0; c < kC; ++c)
                    sm[c] += bsm[c];
            }
        }
    }
    for (std::size_t c = 0; c < kC; ++c) {
        mins[c] = mn[c];
        maxs[c] = mx[c];
        if (sums)
            sums[c] = sm[c];
    }
}

void ChannelSummary::rangeInto(std::size_t first, std::size_t last, float* mins, float* maxs, double* sums) const
{
    last = std::min(last, m_size);
    if (first >= last)
        return;
    // Climb while a coarser unit fits inside what is left, scanning the ragged ends at each
    // level on the way up.
    std::size_t lo = first, hi = last; // in units of the current level
    int level = -1;
    while (static_cast<std::size_t>(level + 1) < m_levels.size()) {
        const std::size_t up = (lo + kFanOut - 1) / kFanOut, down = hi / kFanOut;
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
    return channel >= 0 && channel < kChannelSlots ? all[static_cast<std::size_t>(channel)] : ChannelRange {};
}

} // namespace vx::viewer
