#include "viewer/engine/ChannelSummary.h"

#include <algorithm>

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

void ChannelSummary::clear()
{
    m_store = nullptr;
    m_size = 0;
    m_lastTime = 0;
    m_levels.clear();
    m_stepBacks.clear();
}

std::size_t ChannelSummary::memoryBytes() const
{
    std::size_t bytes = m_stepBacks.capacity() * sizeof(std::size_t);
    for (const Level& l : m_levels)
        bytes += l.mins.capacity() * sizeof(float) * 2 + l.sums.capacity() * sizeof(double);
    return bytes;
}

void ChannelSummary::closeBlock(std::size_t level, const float* mins, const float* maxs, const double* sums)
{
    if (m_levels.size() <= level)
        m_levels.resize(level + 1);
    Level& l = m_levels[level];
    l.mins.insert(l.mins.end(), mins, mins + kC);
    l.maxs.insert(l.maxs.end(), maxs, maxs + kC);
    l.sums.insert(l.sums.end(), sums, sums + kC);
    const std::size_t n = l.blocks();
    if (n % kFanOut != 0)
        return;
    // kFanOut blocks of this level make one of the next.
    float mn[kC], mx[kC];
    double sm[kC];
    startAccumulators(mn, mx, sm);
    scan(static_cast<int>(level), n - kFanOut, n, mn, mx, sm);
    closeBlock(level + 1, mn, mx, sm);
}

void ChannelSummary::extend(const RecordStore& store)
{
    if (m_store != &store) {
        clear();
        m_store = &store;
    }
    if (m_levels.empty()) {
        m_levels.resize(1);
        const std::size_t blocks = store.capacity() / kFanOut + 1;
        m_levels[0].mins.reserve(blocks * kC);
        m_levels[0].maxs.reserve(blocks * kC);
        m_levels[0].sums.reserve(blocks * kC);
    }
    const std::size_t end = store.size();
    for (std::size_t i = m_size; i < end; ++i) {
        const double t = store.time(i);
        if (i > 0 && t < m_lastTime)
            m_stepBacks.push_back(i);
        m_lastTime = t;
    }
    // Whole blocks only; the records of an unfinished block are scanned directly.
    std::size_t done = m_levels[0].blocks() * kFanOut;
    while (done + kFanOut <= end) {
        float mn[kC], mx[kC];
        double sm[kC];
        startAccumulators(mn, mx, sm);
        scan(-1, done, done + kFanOut, mn, mx, sm);
        closeBlock(0, mn, mx, sm);
        done += kFanOut;
    }
    m_size = end;
}

void ChannelSummary::scan(int level, std::size_t from, std::size_t to, float* mins, float* maxs, double* sums) const
{
    if (level < 0) {
        for (std::size_t i = from; i < to; ++i) {
            for (std::size_t c = 0; c < kC; ++c) {
                const float raw = m_store->single(i, static_cast<int>(c));
                const float v = ordered(raw);
                mins[c] = std::min(mins[c], v);
                maxs[c] = std::max(maxs[c], v);
                sums[c] += raw;
            }
        }
        return;
    }
    const Level& l = m_levels[static_cast<std::size_t>(level)];
    for (std::size_t b = from; b < to; ++b) {
        const float* mn = l.mins.data() + b * kC;
        const float* mx = l.maxs.data() + b * kC;
        const double* sm = l.sums.data() + b * kC;
        for (std::size_t c = 0; c < kC; ++c) {
            mins[c] = std::min(mins[c], mn[c]);
            maxs[c] = std::max(maxs[c], mx[c]);
            sums[c] += sm[c];
        }
    }
}

void ChannelSummary::range(std::size_t first, std::size_t last, std::array<ChannelRange, kChannelSlots>& out) const
{
    float mins[kC], maxs[kC];
    double sums[kC];
    startAccumulators(mins, maxs, sums);
    last = std::min(last, m_size);
    if (first < last) {
        // Climb while a coarser unit fits inside what is left, scanning the ragged ends at
        // each level on the way up.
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
    for (std::size_t c = 0; c < kC; ++c)
        out[c] = { mins[c], maxs[c], sums[c] };
}

ChannelRange ChannelSummary::range(int channel, std::size_t first, std::size_t last) const
{
    std::array<ChannelRange, kChannelSlots> all;
    range(first, last, all);
    return channel >= 0 && channel < kChannelSlots ? all[static_cast<std::size_t>(channel)] : ChannelRange {};
}

} // namespace vx::viewer
