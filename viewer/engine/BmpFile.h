// The graph as a .bmp file: a packed device-independent bitmap (40-byte information
// header, no colour table at 32 bits per pixel, rows bottom-up padded to 4 bytes) and the
// writer that puts the 14-byte file header in front of it. Written by hand so the bytes are
// ours: the preview file and Graph Save both use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::viewer {

// Packed bitmap of 32-bit pixels. `pixels` holds `height` rows top-down of `width` values
// 0xAARRGGBB (red in bits 16-23); the alpha byte is not kept. Empty for a size of 0 or
// a pixel buffer that is too short.
std::vector<std::uint8_t> BitmapToDib(int width, int height, const std::uint32_t* pixels, std::size_t count);

// Writes "BM", the file size, the pixel-data offset (14 + 40 + colour table) and the whole
// block. False for an empty block or a file that cannot be written; a failed write leaves
// no partial file behind.
bool WriteBmpFile(const std::string& path, const std::vector<std::uint8_t>& dib);

// The whole file of WriteBmpFile(path, BitmapToDib(width, height, ...)) written straight
// from rows top-down `stride` values apart (stride >= width), without a packed copy of the
// picture in memory. False, leaving no file behind, where those two would fail.
bool WriteBitmapFile(const std::string& path, int width, int height, const std::uint32_t* pixels,
                     std::size_t stride);

// Graph Save's name: the chosen path with ".BMP" appended, always.
std::string graphSaveName(const std::string& chosen);

} // namespace vx::viewer
