// Decoding speed of a large data file: 1,000,000 records (about 61 MB).
#include "datafile/DataFile.h"
#include "tests/support/BenchTemp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vx::datafile;

namespace {

// The generated file is recordOffset(kRecords) = 512 + 64 × 1,000,000 = 64,000,512 bytes.
constexpr std::uint64_t kRecords = 1'000'000;

// Builds the whole file in memory: a fresh header for the twelve-channel model with names CH1, CH2
// and so on, then one record per second, with values and status words that change with n so that
// records differ.
std::vector<std::uint8_t> makeFileBytes()
{
    std::vector<std::uint8_t> bytes(recordOffset(kRecords));
    DataFileHeader h = DataFileHeader::make();
    h.modelCode = Model12Ch;
    for (int k = 0; k < kChannels; ++k)
        h.channels[static_cast<std::size_t>(k)].setName("CH" + std::to_string(k + 1));
    encodeHeader(h, std::span<std::uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    DataRecord r;
    for (std::uint64_t n = 0; n < kRecords; ++n) {
        const auto s = static_cast<int>(n % 86400);
        // s is the second of the day, and the day advances every 86400 records from March 7;
        // 1,000,000 records reach day 18 (n / 86400 is at most 11), so the % 20 never wraps.
        // Example: n = 90000 gives 2014-03-08 01:00:00.
        r.time = PackedTime::pack({2014, 3, 7 + static_cast<int>(n / 86400) % 20, s / 3600, s / 60 % 60, s % 60});
        for (int k = 0; k < kChannels; ++k)
            r.values[static_cast<std::size_t>(k)] = static_cast<float>(n % 1000) * 0.5f + static_cast<float>(k);
        r.status = packStatus({static_cast<std::uint32_t>(n), 3, 0, 0, 0, 0, 0});
        encodeRecord(r, std::span<std::uint8_t, kRecordSize>(bytes.data() + recordOffset(n), kRecordSize));
    }
    return bytes;
}

// The generated file on disk, removed when the program ends.
struct SampleFile {
    std::filesystem::path path;
    SampleFile()
    {
        // The process id in the name keeps concurrent runs from writing the same temporary file.
        path = std::filesystem::temp_directory_path() / ("vx_bench_" + std::to_string(::getpid()) + ".VXG");
        vx::test::removeWhenDone(path);
        const auto bytes = makeFileBytes();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~SampleFile()
    {
        std::error_code ec;
        // The error_code overload keeps a file that is already gone from throwing in the
        // destructor.
        std::filesystem::remove(path, ec);
    }
};

const SampleFile& sampleFile()
{
    // Function-local static: the file is generated on the first call only, and
    // BM_ReadAndDecodeFile calls this before its timed loop, so generation is never timed.
    static const SampleFile file;
    return file;
}

struct Decoded {
    DataFileHeader header;
    std::vector<DataRecord> records;
};

Decoded decodeAll(const std::vector<std::uint8_t>& bytes)
{
    Decoded d;
    d.header = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    // recordCount ignores a trailing partial record, so only whole 64-byte records after the
    // 512-byte header are decoded.
    const std::uint64_t n = recordCount(bytes.size());
    d.records.resize(n);
    for (std::uint64_t i = 0; i < n; ++i)
        d.records[i] = decodeRecord(std::span<const std::uint8_t, kRecordSize>(bytes.data() + recordOffset(i), kRecordSize));
    return d;
}

// Read the whole file and decode header and every record.
void BM_ReadAndDecodeFile(benchmark::State& state)
{
    const auto& file = sampleFile();
    for (auto _ : state) {
        std::ifstream in(file.path, std::ios::binary);
        // Each iteration opens, sizes, allocates and reads anew, so file reading and fresh memory
        // are part of the measured time.
        const auto size = std::filesystem::file_size(file.path);
        std::vector<std::uint8_t> bytes(size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        Decoded d = decodeAll(bytes);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping the decoded records as
        // unused.
        benchmark::DoNotOptimize(d.records.data());
        benchmark::ClobberMemory();
    }
    // Items are records, and bytes are the whole file with its header, per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordOffset(kRecords)));
}
BENCHMARK(BM_ReadAndDecodeFile)->Unit(benchmark::kMillisecond);

// Decode only, from bytes already in memory.
void BM_DecodeRecordsInMemory(benchmark::State& state)
{
    // Built once, on the first run of this benchmark, and kept for later runs, outside the timed
    // loop.
    static const std::vector<std::uint8_t> bytes = makeFileBytes();
    for (auto _ : state) {
        Decoded d = decodeAll(bytes);
        benchmark::DoNotOptimize(d.records.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordOffset(kRecords)));
}
BENCHMARK(BM_DecodeRecordsInMemory)->Unit(benchmark::kMillisecond);

// Decode only, into a record array that already exists: the decoding cost without the
// cost of fresh memory (page faults dominate the two above).
void BM_DecodeRecordsIntoExistingArray(benchmark::State& state)
{
    static const std::vector<std::uint8_t> bytes = makeFileBytes();
    // Allocated once before the loop, so each iteration only overwrites records that already
    // exist.
    std::vector<DataRecord> records(kRecords);
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < kRecords; ++i)
            records[i] = decodeRecord(std::span<const std::uint8_t, kRecordSize>(bytes.data() + recordOffset(i), kRecordSize));
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordOffset(kRecords)));
}
BENCHMARK(BM_DecodeRecordsIntoExistingArray)->Unit(benchmark::kMillisecond);

} // namespace
