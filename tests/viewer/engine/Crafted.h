// Data files built byte by byte for the engine tests, straight from the documented layout
// (512-byte header, 64-byte records, big-endian time word and singles), without the
// project's own data-file writer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace crafted {

using Bytes = std::vector<std::uint8_t>;

// Writes the most significant byte first, so 0x01020304 lands as 01 02 03 04, the order the layout
// gives for the time word and for each single.
inline void putBE32(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Packs the fields as seconds from bit 0, minutes from bit 6, hour from bit 12, day from bit 17,
// month from bit 22 and years past 2000 from bit 26, with no range check. A month of 13 still fits
// its four bits and an hour of 24 its five, which is how tests build words that are no calendar
// time.
inline std::uint32_t word(int y, int mo, int d, int h, int mi, int s)
{
    return static_cast<std::uint32_t>(s | mi << 6 | h << 12 | d << 17 | mo << 22 | (y - 2000) << 26);
}

// Slots of the header past the channels passed get these defaults: no name, no unit, scale 0 to
// 100.
struct Channel {
    std::string name;
    std::string unit;
    float scaleMax = 100.0f;
    float scaleMin = 0.0f;
};

// Builds 512 zero bytes with the signature at offset 0 and the model byte at 16. Twelve 40-byte
// channel slots follow from offset 32, filling the header exactly (32 + 12 * 40 = 512). In each
// slot the unit starts at +2, the big-endian scale maximum and minimum sit at +8 and +12, and the
// name starts at +16.
inline Bytes header(std::uint8_t model, const std::vector<Channel>& channels = {})
{
    Bytes h(512, 0);
    const std::string sig = "VX300 LOG DATA";
    std::copy(sig.begin(), sig.end(), h.begin());
    h[16] = model;
    for (std::size_t k = 0; k < 12; ++k) {
        std::uint8_t* b = h.data() + 32 + 40 * k;
        const Channel c = k < channels.size() ? channels[k] : Channel {};
        std::copy(c.unit.begin(), c.unit.end(), b + 2);
        putBE32(b + 8, std::bit_cast<std::uint32_t>(c.scaleMax));
        putBE32(b + 12, std::bit_cast<std::uint32_t>(c.scaleMin));
        std::copy(c.name.begin(), c.name.end(), b + 16);
    }
    return h;
}

// Appends one 64-byte record holding the time word at 0 and up to 12 singles from offset 4.
// Channels with no value stay zero and values past the twelfth are dropped. Bytes 52 to 63 each
// hold their own offset as filler.
inline void addRecord(Bytes& file, std::uint32_t time, const std::vector<float>& values)
{
    const std::size_t at = file.size();
    file.resize(at + 64, 0);
    putBE32(file.data() + at, time);
    for (std::size_t c = 0; c < values.size() && c < 12; ++c)
        putBE32(file.data() + at + 4 + 4 * c, std::bit_cast<std::uint32_t>(values[c]));
    for (int i = 52; i < 64; ++i)
        file[at + i] = static_cast<std::uint8_t>(i);
}

inline void write(const std::filesystem::path& path, const Bytes& bytes)
{
    // Truncates any earlier file, so calling this again on a path replaces what a list has already
    // probed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vx-viewer-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer and creates the folder, so each TempDir gets a
        // folder of its own.
        path = ::mkdtemp(pattern.data());
    }
    // Removes the folder and every file a test wrote into it.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

} // namespace crafted
