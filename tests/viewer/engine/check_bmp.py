#!/usr/bin/env python3
"""Reads a 32-bit .bmp file with struct alone and checks it against the pattern the test
wrote: pixel (x, y) from the top has red 40x, green 100y, blue 7."""
import struct
import sys

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
magic, size, r1, r2, offset = struct.unpack_from("<2sIHHI", data, 0)
assert magic == b"BM", magic
assert size == len(data), (size, len(data))
assert (r1, r2) == (0, 0)
assert offset == 54, offset
hsize, w, h, planes, bpp, comp, isize, xr, yr, used, imp = struct.unpack_from("<IiiHHIIiiII", data, 14)
assert (hsize, w, h, planes, bpp, comp) == (40, width, height, 1, 32, 0), (hsize, w, h, planes, bpp, comp)
row = ((width * 32 + 31) // 32) * 4
assert isize == row * height, isize
assert (xr, yr, used, imp) == (0, 0, 0, 0)
for y in range(height):
    line = offset + (height - 1 - y) * row
    for x in range(width):
        b, g, r, z = struct.unpack_from("<BBBB", data, line + 4 * x)
        assert (r, g, b, z) == (x * 40, y * 100, 7, 0), (x, y, r, g, b, z)
print("ok")
