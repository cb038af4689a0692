// Writes a data file with known contents for the independent Python reader
// (check_datafile.py), which computes the same values from the rules below on its own.
//
// Header: model code 2 (12 channels), revision 1.08; channel k (1-12): unit "U<k>",
// name "Chan<k>" (channel 10 gets the ten-character "ABCDEFGHIJ"), decimal point k mod 5,
// limits 100 k and -1.5 k.
// Record n (0-2): time 2014-03-07 09:05:30 plus n minutes (record 2 in 2031-12-31 23:59:59),
// value of channel k = n * 100 + k * 1.25 (channel 12 of record 1 is -1000),
// status words BO(7-12) = 0x0100 + n, BO(1-6) = 0x0005 + n, SD_DI = 0x1A0 + n,
// ALARM(1-4) = 0x1111 * (n + 1), RELAY = 0x0F0F + n, ALARM(9-12) = 0x2222 + n,
// ALARM(5-8) = 0xABCD + n.
#include "datafile/DataFile.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace vx::datafile;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    DataFileHeader h = DataFileHeader::make();
    h.modelCode = Model12Ch;
    h.versionMajor = 1;
    h.versionMinor = 8;
    for (int k = 1; k <= kChannels; ++k) {
        ChannelBlock& b = h.channels[static_cast<std::size_t>(k - 1)];
        b.setUnit("U" + std::to_string(k));
        b.setName(k == 10 ? std::string("ABCDEFGHIJ") : "Chan" + std::to_string(k));
        b.decimalPoint = static_cast<std::uint8_t>(k % 5);
        b.scaleMax = 100.0f * static_cast<float>(k);
        b.scaleMin = -1.5f * static_cast<float>(k);
    }
    const int kRecords = 3;
    std::vector<std::uint8_t> file(recordOffset(kRecords));
    encodeHeader(h, std::span<std::uint8_t, kHeaderSize>(file.data(), kHeaderSize));
    for (int n = 0; n < kRecords; ++n) {
        DataRecord r;
        r.time = n < 2 ? PackedTime::pack({2014, 3, 7, 9, 5 + n, 30}) : PackedTime::pack({2031, 12, 31, 23, 59, 59});
        for (int k = 1; k <= kChannels; ++k)
            r.values[static_cast<std::size_t>(k - 1)] = static_cast<float>(n * 100 + k * 1.25);
        if (n == 1)
            r.values[11] = -1000.0f;
        const auto u = static_cast<std::uint32_t>(n);
        r.status = packStatus({0x0100 + u, 0x0005 + u, 0x1A0 + u, 0x1111 * (u + 1), 0x0F0F + u, 0x2222 + u, 0xABCD + u});
        encodeRecord(r, std::span<std::uint8_t, kRecordSize>(file.data() + recordOffset(static_cast<std::uint64_t>(n)), kRecordSize));
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
