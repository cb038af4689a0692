/*
 * Reads a bitmap file into one packed block (a 40-byte information header, a colour table of
 * four-byte blue-green-red entries, then the pixel bits), turns that block into a QImage, and
 * draws it into a rectangle. ReadDibFile opens the file and has ReadDibHeaderFromFile build the
 * header and table, converting a 12-byte core header to the 40-byte form and leaving the file at
 * the bits. It then appends the bits itself. dibToImage and PrintDibFile read the header back
 * through GetDibHeader, which fills in a zero image size and colour count. The size caps are
 * checked both when reading and when converting.
 */
#include "viewer/app/print/DibFile.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vx::viewer::print {

namespace {

// Little-endian readers and writers, so every multi-byte field keeps the file's byte order
// whatever the host's order is.
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reads fields at their fixed offsets in the 40-byte information header, so the caller must supply
// at least 40 bytes. Signed fields are reinterpreted from their unsigned bits: a stored 0xFFFFFFFF
// height becomes -1.
DibHeader parse40(const std::uint8_t* h) {
    DibHeader d;
    d.size = le32(h);
    d.width = static_cast<std::int32_t>(le32(h + 4));
    d.height = static_cast<std::int32_t>(le32(h + 8));
    d.planes = le16(h + 12);
    d.bitCount = le16(h + 14);
    d.compression = le32(h + 16);
    d.sizeImage = le32(h + 20);
    d.xPelsPerMeter = static_cast<std::int32_t>(le32(h + 24));
    d.yPelsPerMeter = static_cast<std::int32_t>(le32(h + 28));
    d.clrUsed = le32(h + 32);
    d.clrImportant = le32(h + 36);
    return d;
}

// Writes the same offsets parse40 reads, so a block built with it reads back unchanged through
// GetDibHeader.
void store40(std::uint8_t* h, const DibHeader& d) {
    put32(h, d.size);
    put32(h + 4, static_cast<std::uint32_t>(d.width));
    put32(h + 8, static_cast<std::uint32_t>(d.height));
    put16(h + 12, d.planes);
    put16(h + 14, d.bitCount);
    put32(h + 16, d.compression);
    put32(h + 20, d.sizeImage);
    put32(h + 24, static_cast<std::uint32_t>(d.xPelsPerMeter));
    put32(h + 28, static_cast<std::uint32_t>(d.yPelsPerMeter));
    put32(h + 32, d.clrUsed);
    put32(h + 36, d.clrImportant);
}

// Row bytes times height, or 0 when it does not fit 32 bits (a damaged header).
std::uint32_t computedImageSize(const DibHeader& d) {
    // Each row is padded to four bytes. At 24 bits and width 10, (240+31)/32 = 8 words, so 32
    // bytes a row, and height 3 gives 96. A negative (top-down) height counts by its magnitude,
    // and working in 64 bits lets the overflow test see the true product.
    const std::uint64_t w = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(d.width)));
    const std::uint64_t h = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(d.height)));
    const std::uint64_t size = ((std::uint64_t(d.bitCount) * w + 31) / 32) * 4 * h;
    return size > std::numeric_limits<std::uint32_t>::max() ? 0 : static_cast<std::uint32_t>(size);
}

// Bitmaps beyond this are refused rather than allocated: a damaged header must not ask
// for gigabytes. The same bound holds for the picture made from the bits, at four bytes a
// pixel: a one-bit bitmap's bits are a thirty-second of its picture.
constexpr std::uint64_t kMaxImageBytes = 512ull * 1024 * 1024;

// Whether a header's sizes can be shown: a height of INT32_MIN has no positive row count,
// and a picture above the cap is not made at all.
bool pictureSizeAllowed(const DibHeader& d) {
    if (d.height == std::numeric_limits<std::int32_t>::min())
        return false;
    const std::uint64_t w = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(d.width)));
    const std::uint64_t h = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(d.height)));
    // The cap is inclusive: 16384 by 8192 pixels at four bytes is exactly 512 MB and passes, while
    // one more row fails.
    return w * h * 4 <= kMaxImageBytes;
}

} // namespace

std::uint16_t GetDibColorCount(const DibHeader& header) {
    // A core header (size 12) has no colours-used field, so its count always comes from the bit
    // depth. Otherwise a nonzero clrUsed wins, cut to its low 16 bits, so 0x10002 yields 2.
    if (header.size != 12 && header.clrUsed != 0)
        return static_cast<std::uint16_t>(header.clrUsed & 0xFFFFu);
    // Only 1, 4 and 8 bits use a palette. 16, 24, 32 and any other depth give no entries.
    switch (header.bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::uint16_t GetDibPaletteBytes(const DibHeader& header) {
    // Core headers store 3-byte triples and information headers 4-byte quads, so 256 colours take
    // 768 or 1024 bytes.
    return static_cast<std::uint16_t>(GetDibColorCount(header) * (header.size == 12 ? 3 : 4));
}

bool GetDibHeader(const DibBlock& block, DibHeader& header) {
    // Only the byte count is checked. The size field is not validated, and a block of 1 to 39
    // bytes is refused as well.
    if (block.size() < 40)
        return false;
    header = parse40(block.data());
    // A header whose size field is 12 is returned exactly as parsed, without the size and colour
    // completion.
    if (header.size != 12) {
        if (header.sizeImage == 0)
            header.sizeImage = computedImageSize(header);
        if (header.clrUsed == 0)
            header.clrUsed = GetDibColorCount(header);
    }
    return true;
}

std::optional<DibBlock> ReadDibHeaderFromFile(std::FILE* f) {
    if (f == nullptr)
        return std::nullopt;
    // Kept so that a file without the "BM" signature can be reread from here as a bare header, and
    // because the bits offset counts from this point.
    const long start = std::ftell(f);
    std::uint8_t fileHeader[14];
    if (std::fread(fileHeader, 1, 14, f) != 14)
        return std::nullopt;
    std::uint32_t bitsOffset = 0;
    // Bytes 10-13 of the 14-byte file header hold the offset of the bits. Zero means no seek is
    // done afterwards.
    if (fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        bitsOffset = le32(fileHeader + 10);
    } else {
        std::fseek(f, start, SEEK_SET);
    }
    std::uint8_t raw[40];
    if (std::fread(raw, 1, 40, f) != 40)
        return std::nullopt;
    DibHeader d = parse40(raw);
    // A core header keeps 16-bit width, height, planes and bit count at offsets 4, 6, 8 and 10 of
    // the 40 bytes just read. Its palette size comes from a scratch header, so a stray clrUsed
    // value cannot affect it.
    if (d.size == 12) {
        DibHeader core;
        core.size = 12;
        core.bitCount = le16(raw + 10);
        const std::uint16_t count = GetDibColorCount(core);
        d.size = 40;
        d.width = le16(raw + 4);
        d.height = le16(raw + 6);
        d.planes = le16(raw + 8);
        d.bitCount = le16(raw + 10);
        d.compression = 0;
        d.sizeImage = 0;
        d.xPelsPerMeter = d.yPelsPerMeter = 0;
        d.clrUsed = d.clrImportant = count;
        // Forty bytes were read for a twelve-byte header, so stepping back 28 leaves the file at
        // the core colour table.
        std::fseek(f, -28, SEEK_CUR);
        if (!pictureSizeAllowed(d))
            return std::nullopt;
        if (d.sizeImage == 0)
            d.sizeImage = computedImageSize(d);
        // The block is zero-filled, so the fourth byte of each converted entry stays 0.
        DibBlock block(40 + std::size_t(count) * 4, 0);
        store40(block.data(), d);
        std::vector<std::uint8_t> rgb(std::size_t(count) * 3);
        if (!rgb.empty() && std::fread(rgb.data(), 1, rgb.size(), f) != rgb.size())
            return std::nullopt;
        // Each 3-byte triple becomes a 4-byte entry in the same byte order, matching the
        // information-header table.
        for (std::size_t i = 0; i < count; ++i) {
            block[40 + 4 * i + 0] = rgb[3 * i + 0];
            block[40 + 4 * i + 1] = rgb[3 * i + 1];
            block[40 + 4 * i + 2] = rgb[3 * i + 2];
        }
        // Without an offset, the file stays right after the table, and the bits are read from
        // there.
        if (bitsOffset != 0)
            std::fseek(f, start + static_cast<long>(bitsOffset), SEEK_SET);
        return block;
    }
    // Header sizes other than 12 and 40 are refused.
    if (d.size != 40 || !pictureSizeAllowed(d))
        return std::nullopt;
    if (d.sizeImage == 0)
        d.sizeImage = computedImageSize(d);
    if (d.clrUsed == 0)
        d.clrUsed = GetDibColorCount(d);
    // A colour count above 65535 is capped, and only the capped number of entries is allocated and
    // read. clrUsed in the stored header keeps its uncapped value.
    const std::uint16_t count = static_cast<std::uint16_t>(std::min<std::uint32_t>(d.clrUsed, 0xFFFF));
    DibBlock block(40 + std::size_t(count) * 4, 0);
    store40(block.data(), d);
    // The 4-byte entries are read straight into place after the header.
    if (count > 0 && std::fread(block.data() + 40, 1, std::size_t(count) * 4, f) != std::size_t(count) * 4)
        return std::nullopt;
    if (bitsOffset != 0)
        std::fseek(f, start + static_cast<long>(bitsOffset), SEEK_SET);
    return block;
}

std::optional<DibBlock> ReadDibFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    std::FILE* f = std::fopen(name.constData(), "rb");
    if (f == nullptr)
        return std::nullopt;
    std::optional<DibBlock> block = ReadDibHeaderFromFile(f);
    if (block) {
        DibHeader d;
        GetDibHeader(*block, d);
        // sizeImage is the header's own field when nonzero, otherwise the computed padded size.
        // Above the cap the whole block is dropped and none is returned.
        if (d.sizeImage > kMaxImageBytes) {
            block.reset();
        } else {
            const std::size_t bitsAt = block->size();
            block->resize(bitsAt + d.sizeImage, 0);
            // A short read leaves the rest of the bits zero.
            std::size_t got = 0;
            // The bits are read in 32 KB pieces until sizeImage bytes have arrived or fread
            // returns nothing.
            while (got < d.sizeImage) {
                const std::size_t n = std::fread(block->data() + bitsAt + got, 1,
                                                 std::min<std::size_t>(32768, d.sizeImage - got), f);
                if (n == 0)
                    break;
                got += n;
            }
        }
    }
    std::fclose(f);
    return block;
}

QImage dibToImage(const DibBlock& block) {
    DibHeader d;
    // Only uncompressed bitmaps with positive width and nonzero height pass. GetDibHeader also
    // refuses blocks under 40 bytes, so block.size() - 40 below cannot wrap.
    if (!GetDibHeader(block, d) || d.compression != 0 || d.width <= 0 || d.height == 0 || !pictureSizeAllowed(d))
        return {};
    const int w = d.width;
    const bool topDown = d.height < 0;
    const int h = topDown ? -d.height : d.height;
    // Either side above 32767 is refused, even when the byte cap would allow it.
    if (w > 32767 || h > 32767)
        return {};
    const std::size_t tableBytes = std::size_t(GetDibColorCount(d)) * 4;
    const std::size_t rowBytes = ((std::size_t(d.bitCount) * std::size_t(w) + 31) / 32) * 4;
    // A table claimed larger than the block is cut to the bytes actually present. paletteColour
    // draws indices past it as black.
    const std::size_t bitsAt = 40 + std::min<std::size_t>(tableBytes, block.size() - 40);
    // The block must hold every padded row, or no image is made.
    if (block.size() < bitsAt + rowBytes * std::size_t(h))
        return {};
    const std::uint8_t* table = block.data() + 40;
    const std::size_t entries = (bitsAt - 40) / 4;
    auto paletteColour = [&](std::size_t i) -> QRgb {
        if (i >= entries)
            return qRgb(0, 0, 0);
        // Table entries are stored blue, green, red, so bytes 2, 1 and 0 supply red, green and
        // blue.
        return qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i + 0]);
    };
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // A bottom-up bitmap stores the last image row first, so output row 0 reads stored row
        // h-1. A negative height stores the rows top to bottom.
        const std::uint8_t* row = block.data() + bitsAt + std::size_t(topDown ? y : h - 1 - y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (d.bitCount) {
            case 1:
                // Pixels start at the high bit: x = 10 reads byte 1, shifted right by 5.
                out[x] = paletteColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Even pixels take the high nibble and odd pixels the low one.
                out[x] = paletteColour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
                break;
            case 8:
                out[x] = paletteColour(row[x]);
                break;
            case 16: {
                const std::uint16_t v = le16(row + 2 * x);
                // Five bits per channel with red at bit 10, each stretched to 0-255: 31 gives 255
                // and 16 gives 131.
                out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32:
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            // Any other depth abandons the partly filled image and returns a null one.
            default:
                return {};
            }
        }
    }
    return image;
}

bool PrintDibFile(QPainter& painter, const QRect& box, const QString& path) {
    std::optional<DibBlock> block = ReadDibFile(path);
    if (!block)
        return false;
    QImage image = dibToImage(*block);
    // A null image from an uncompressed bitmap counts as success. Only a compressed one is decoded
    // a second time, straight from the file.
    if (image.isNull()) {
        DibHeader d;
        GetDibHeader(*block, d);
        if (d.compression == 0)
            return true; // loads without pixels and draws nothing
        // Run-length encoded bitmaps are decoded by Qt's own reader.
        image = QImage(path, "BMP");
        if (image.isNull())
            return false;
    }
    // drawImage scales the image to the box's width and height independently.
    painter.drawImage(box, image);
    return true;
}

} // namespace vx::viewer::print
