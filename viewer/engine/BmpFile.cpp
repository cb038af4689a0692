#include "viewer/engine/BmpFile.h"

#include <cstdio>
#include <limits>

#include <unistd.h>

namespace vx::viewer {

namespace {

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

} // namespace

std::vector<std::uint8_t> BitmapToDib(int width, int height, const std::uint32_t* pixels, std::size_t count) {
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return {};
    const std::uint64_t pixelCount = std::uint64_t(width) * std::uint64_t(height);
    if (count < pixelCount)
        return {};
    const std::uint64_t rowBytes = ((std::uint64_t(width) * 32 + 31) / 32) * 4;
    const std::uint64_t imageSize = rowBytes * std::uint64_t(height);
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - 54)
        return {};
    std::vector<std::uint8_t> dib(40 + imageSize, 0);
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<std::uint32_t>(width));
    put32(dib, 8, static_cast<std::uint32_t>(height));
    put16(dib, 12, 1);
    put16(dib, 14, 32);
    put32(dib, 16, 0);
    put32(dib, 20, static_cast<std::uint32_t>(imageSize));
    // resolutions, colours used and important stay 0
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + std::size_t(height - 1 - y) * std::size_t(width);
        std::uint8_t* dst = dib.data() + 40 + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];
            dst[4 * x + 0] = static_cast<std::uint8_t>(p);       // blue
            dst[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);  // green
            dst[4 * x + 2] = static_cast<std::uint8_t>(p >> 16); // red
            dst[4 * x + 3] = 0;
        }
    }
    return dib;
}

bool WriteBmpFile(const std::string& path, const std::vector<std::uint8_t>& dib) {
    if (dib.size() < 40)
        return false;
    const std::uint32_t headerSize = get32(dib, 0);
    const std::uint16_t bits = static_cast<std::uint16_t>(dib[14] | dib[15] << 8);
    std::uint32_t entries = get32(dib, 32);
    if (entries == 0 && bits <= 8)
        entries = 1u << bits;
    if (bits > 8)
        entries = 0;
    std::vector<std::uint8_t> fileHeader(14, 0);
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    put32(fileHeader, 2, static_cast<std::uint32_t>(14 + dib.size()));
    put32(fileHeader, 10, 14 + headerSize + 4 * entries);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(fileHeader.data(), 1, fileHeader.size(), f) == fileHeader.size() &&
              std::fwrite(dib.data(), 1, dib.size(), f) == dib.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

std::string graphSaveName(const std::string& chosen) { return chosen + ".BMP"; }

} // namespace vx::viewer
