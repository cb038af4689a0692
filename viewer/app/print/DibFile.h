// Reading a .bmp file for printing: the file header (optional), an information or core
// header, the colour table and the pixel bits, as one packed block (40-byte header, colour
// table of 4-byte entries, bits), and stretching it into a box on a page.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace vx::viewer::print {

struct DibHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t compression = 0, sizeImage = 0;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0, clrImportant = 0;
};

using DibBlock = std::vector<std::uint8_t>;

std::uint16_t GetDibColorCount(const DibHeader& header);
std::uint16_t GetDibPaletteBytes(const DibHeader& header);
// The block's header, completed (image size, colours used). False for an empty block.
bool GetDibHeader(const DibBlock& block, DibHeader& header);

// Header and colour table from the file's current position; a file without the 14-byte
// file header is read as a bare bitmap. On success the position is at the pixel bits.
// None for a header of a height of INT32_MIN or of a picture above 512 MB at four bytes a
// pixel, as for any damaged header.
std::optional<DibBlock> ReadDibHeaderFromFile(std::FILE* file);
// The complete packed bitmap of a file (a short read of the bits leaves zeros).
std::optional<DibBlock> ReadDibFile(const QString& path);

// The block as an image; a null image when its bits cannot be shown or its sizes are
// refused as above.
QImage dibToImage(const DibBlock& block);

// Loads the file and stretches the whole bitmap into the box, ignoring its proportions.
// False, with nothing drawn, when the file cannot be loaded.
bool PrintDibFile(QPainter& painter, const QRect& box, const QString& path);

} // namespace vx::viewer::print
