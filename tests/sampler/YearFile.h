// The input of the sampling benchmarks: a file of a recorder's year, 31.5 million records
// one second apart (2 GB), made once in the benchmark's temporary folder, which is removed
// at the end. VX_BENCH_RECORDS sets a smaller file.
#pragma once

#include "tests/support/BenchTempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

constexpr const char* kYearFolder = "vx_sampler_bench";

inline std::int64_t yearRecords()
{
    const char* text = std::getenv("VX_BENCH_RECORDS");
    return text ? std::atoll(text) : 31'536'000; // one year, one record a second
}

inline void putBE32(unsigned char* p, std::uint32_t w)
{
    p[0] = static_cast<unsigned char>(w >> 24);
    p[1] = static_cast<unsigned char>(w >> 16);
    p[2] = static_cast<unsigned char>(w >> 8);
    p[3] = static_cast<unsigned char>(w);
}

// Records one second apart from 1 January 2016, in the benchmark's temporary folder.
inline const std::filesystem::path& yearFile()
{
    static std::filesystem::path path;
    if (!path.empty())
        return path;
    const std::filesystem::path file = vx::test::benchTempFolder(kYearFolder) / "YEAR.VXG";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        std::abort();
    std::vector<unsigned char> block(512, 0);
    std::memcpy(block.data(), "VX300 LOG DATA", 14);
    std::fwrite(block.data(), 1, block.size(), out);
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 2016, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    block.assign(64 * 65536, 0);
    std::size_t used = 0;
    const std::int64_t n = yearRecords();
    for (std::int64_t k = 0; k < n; ++k) {
        unsigned char* rec = block.data() + used;
        putBE32(rec, static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26));
        for (int c = 0; c < 15; ++c)
            putBE32(rec + 4 + 4 * c, static_cast<std::uint32_t>(k * 31 + c));
        used += 64;
        if (used == block.size() || k + 1 == n) {
            if (std::fwrite(block.data(), 1, used, out) != used)
                std::abort();
            used = 0;
        }
        if (++s == 60 && (s = 0, ++mi == 60) && (mi = 0, ++h == 24)
            && (h = 0, ++d > kDays[mo - 1] + (mo == 2 && y % 4 == 0)) && (d = 1, ++mo == 13))
            mo = 1, ++y;
    }
    std::fclose(out);
    path = file;
    return path;
}

