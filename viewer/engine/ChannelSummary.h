// A summary of the loaded records built once while they are read: for blocks of 64
// records, and for blocks of 64 such blocks, and so on, the minimum, maximum and sum of
// every channel. With it the minimum, maximum or sum of any stretch of records costs a few
// hundred steps however long the stretch is, so a picture of the whole file (one stretch
// per pixel column) or an interval statistic never walks every record.
//
// It also notes where the record times step back (a record earlier than the one before),
// so that the stretches of records in time order can be searched by time.
//
// Values are the records' singles. In minimum and maximum a not-a-number value counts as
// +infinity (the curves draw it where they draw +infinity); sums take values as they are.
#pragma once

#include "viewer/engine/RecordModel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::viewer {

struct ChannelRange {
    float min = 0, max = 0;
    double sum = 0;
};

class ChannelSummary {
public:
    static constexpr std::size_t kFanOut = 64; // records per first-level block, blocks per higher block

    // Forgets everything; the next extend starts from record 0 of its store.
    void clear();
    // Takes in the records of the store that are not covered yet (called as the load
    // appends them, and once more at its end). The store must outlive the summary's use.
    void extend(const RecordStore& store);
    // A whole load at once, its records decoded by several threads, each taking a stretch
    // of the store (a part) in order. beginBulk comes before the first record is written
    // (the store has its final capacity); takeRecords as each thread has written records
    // [from, to) of its part (from a multiple of kFanOut, the part's earlier records taken
    // before), from any thread, each part by one thread; endBulk once every part is taken
    // whole, with the parts in record order, from the thread that called beginBulk. The
    // result is the one extend gives.
    struct BulkPart {
        std::size_t first = 0, last = 0;
        std::vector<std::size_t> stepBacks; // after the part's first record
        bool moreStepBacks = false;
    };
    void beginBulk(const RecordStore& store);
    void takeRecords(BulkPart& part, std::size_t from, std::size_t to);
    void endBulk(const std::vector<BulkPart>& parts);

    // Records covered (0 when the summary could not get its memory; the pictures then
    // walk the records themselves).
    std::size_t size() const { return m_size; }

    // Minimum, maximum and sum of every channel over records first .. last - 1
    // (first < last <= size()).
    void range(std::size_t first, std::size_t last, std::array<ChannelRange, kChannelSlots>& out) const;
    // The same for one channel.
    ChannelRange range(int channel, std::size_t first, std::size_t last) const;
    // Minimum and maximum only, of every channel (mins and maxs hold 12 values each).
    void rangeMinMax(std::size_t first, std::size_t last, float* mins, float* maxs) const;

    // Changes with every clear: tells a picture worked out from the summary that the data
    // it was made from is gone.
    std::uint64_t generation() const { return m_generation; }

    // Indices r (ascending) whose time is earlier than that of record r - 1; at most
    // kMaxListedStepBacks of them (a damaged file may step back at every other record),
    // and moreStepBacks() tells that there are more.
    static constexpr std::size_t kMaxListedStepBacks = 65536;
    const std::vector<std::size_t>& stepBacks() const { return m_stepBacks; }
    bool moreStepBacks() const { return m_moreStepBacks; }
    // The record times, in order, never step back.
    bool timesAscending() const { return m_stepBacks.empty(); }

    // Bytes the summary takes.
    std::size_t memoryBytes() const;

    // A value as minimum and maximum see it.
    static float ordered(float v) { return v != v ? kInfinity : v; }

private:
    static constexpr float kInfinity = __builtin_huge_valf();

    // A growing array in memory of its own from the system (large pages where offered):
    // the summary of a large file is tens of megabytes written once, block by block.
    template <class T>
    class BlockArray {
    public:
        BlockArray() = default;
        BlockArray(BlockArray&& other) noexcept { swap(other); }
        BlockArray& operator=(BlockArray&& other) noexcept
        {
            BlockArray tmp(std::move(other));
            swap(tmp);
            return *this;
        }
        ~BlockArray();
        // False when the memory cannot be had (the array is then as it was).
        bool reserve(std::size_t n);
        bool append(const T* values, std::size_t n)
        {
            if (m_size + n > m_capacity && !reserve(std::max<std::size_t>(2 * m_capacity, m_size + n)))
                return false;
            for (std::size_t i = 0; i < n; ++i)
                m_data[m_size + i] = values[i];
            m_size += n;
            return true;
        }
        const T* data() const { return m_data; }
        // Slots below the capacity written in place; setSize then counts them in.
        T* writable() { return m_data; }
        void setSize(std::size_t n) { m_size = n; }
        std::size_t size() const { return m_size; }
        std::size_t capacity() const { return m_capacity; }

    private:
        void swap(BlockArray& o) noexcept
        {
            std::swap(m_data, o.m_data);
            std::swap(m_size, o.m_size);
            std::swap(m_capacity, o.m_capacity);
            std::swap(m_mapped, o.m_mapped);
        }
        T* m_data = nullptr;
        std::size_t m_size = 0, m_capacity = 0, m_mapped = 0;
    };

    struct Level {
        BlockArray<float> mins, maxs; // block * 12 + channel
        BlockArray<double> sums;
        std::size_t blocks() const { return mins.size() / kChannelSlots; }
    };

    // Room in the first level for every block of the store; false when it cannot be had.
    bool reserveFirstLevel(const RecordStore& store);
    // Adds to list the records i in [from, to) whose time is earlier than that of i - 1,
    // up to kMaxListedStepBacks of them (more tells of the others).
    static void findStepBacks(const RecordStore& store, std::size_t from, std::size_t to,
                              std::vector<std::size_t>& list, bool& more);
    // False when the summary's memory cannot be had.
    bool closeBlock(std::size_t level, const float* mins, const float* maxs, const double* sums);
    // Gives up the summary for this load (its memory could not be had).
    void fail();
    // Adds units [from, to) of a level (level -1: records) to the accumulators (sums may
    // be null when only the extremes are wanted).
    void scan(int level, std::size_t from, std::size_t to, float* mins, float* maxs, double* sums) const;
    void rangeInto(std::size_t first, std::size_t last, float* mins, float* maxs, double* sums) const;

    const RecordStore* m_store = nullptr;
    std::uint64_t m_generation = 0;
    std::size_t m_size = 0;
    bool m_failed = false;
    bool m_moreStepBacks = false;
    std::vector<Level> m_levels;
    std::vector<std::size_t> m_stepBacks;
};

} // namespace vx::viewer
