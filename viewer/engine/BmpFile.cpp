/*
 * Builds uncompressed 32-bit BMP data from pixel values whose low three bytes are blue, green and
 * red. BitmapToDib makes an in-memory DIB, a 40-byte info header followed by bottom-up rows.
 * WriteBmpFile adds the 14-byte file header to such a DIB and writes it with stdio.
 * WriteBitmapFile writes both headers and the rows straight from a strided buffer through POSIX
 * calls. Both writers remove the path when any step fails.
 */
#include "viewer/engine/BmpFile.h"

#include "datafile/FileWrite.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::viewer {

namespace {

// The put and get helpers store and read little-endian regardless of host byte order.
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

// Stored pixels must be little-endian, so big-endian hosts swap bytes.
std::uint32_t littleEndian(std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return v;
    else
        return __builtin_bswap32(v);
}

} // namespace

std::vector<std::uint8_t> BitmapToDib(int width, int height, const std::uint32_t* pixels, std::size_t count) {
    // Returns empty for non-positive sizes, null pixels, fewer than width × height values, or an
    // image too large for the 32-bit size field with 54 header bytes.
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return {};
    const std::uint64_t pixelCount = std::uint64_t(width) * std::uint64_t(height);
    if (count < pixelCount)
        return {};
    // Rows pad to 4 bytes; at 32 bits that is always width × 4: width 3 gives (96 + 31) / 32 × 4 =
    // 12.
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
        // A positive height means bottom-up storage, so DIB row y takes source row height − 1 − y.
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
    // The pixel offset counts the info header plus 4 bytes per palette entry. A zero count at 8
    // bits or fewer means 2^bits entries: 8 bits gives 14 + 40 + 1024 = 1078. Above 8 bits there
    // is no palette.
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
    // Flush and close run even after a failed write, so the stream is always closed.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

bool WriteBitmapFile(const std::string& path, int width, int height, const std::uint32_t* pixels,
                     std::size_t stride) {
    // stride counts pixels per source row and must cover the width.
    if (width <= 0 || height <= 0 || pixels == nullptr || stride < std::size_t(width))
        return false;
    // 32 bits a pixel: rows need no padding.
    const std::uint64_t rowBytes = std::uint64_t(width) * 4;
    const std::uint64_t imageSize = rowBytes * std::uint64_t(height);
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - 54)
        return false;
    std::vector<std::uint8_t> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    put32(header, 2, static_cast<std::uint32_t>(54 + imageSize));
    put32(header, 10, 54);
    put32(header, 14, 40);
    put32(header, 18, static_cast<std::uint32_t>(width));
    put32(header, 22, static_cast<std::uint32_t>(height));
    put16(header, 26, 1);
    put16(header, 28, 32);
    put32(header, 34, static_cast<std::uint32_t>(imageSize));

    // The file is written over in place rather than emptied first: its pages stay in the
    // system's cache instead of being dropped and allocated anew for every page printed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = datafile::writeFully(fd, header.data(), header.size());
    // Rows bottom-up, a few at a time through one small buffer. A pixel's bytes B G R and a
    // zero byte are the value without its alpha byte, stored little-endian.
    const std::size_t rowsPerChunk = std::max<std::size_t>(1, (std::size_t(1) << 16) / rowBytes);
    std::vector<std::uint32_t> chunk(rowsPerChunk * std::size_t(width));
    int y = height - 1;
    while (ok && y >= 0) {
        std::uint32_t* dst = chunk.data();
        // The last chunk may be partly filled; n counts only the pixels placed.
        for (std::size_t k = 0; k < rowsPerChunk && y >= 0; ++k, --y) {
            const std::uint32_t* src = pixels + std::size_t(y) * stride;
            for (int x = 0; x < width; ++x)
                dst[x] = littleEndian(src[x] & 0x00FFFFFFu);
            dst += width;
        }
        const std::size_t n = static_cast<std::size_t>(dst - chunk.data());
        ok = datafile::writeFully(fd, chunk.data(), n * sizeof(std::uint32_t));
    }
    // A longer old file is cut to size (a device or pipe has no size to cut).
    struct stat st {};
    ok = ok && ::fstat(fd, &st) == 0;
    if (ok && S_ISREG(st.st_mode) && st.st_size != static_cast<off_t>(54 + imageSize))
        ok = ::ftruncate(fd, static_cast<off_t>(54 + imageSize)) == 0;
    // The descriptor is always closed, and any failure removes the path.
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

// The extension is appended unconditionally: "graph" becomes "graph.BMP".
std::string graphSaveName(const std::string& chosen) { return chosen + ".BMP"; }

} // namespace vx::viewer
