#!/usr/bin/env python3
"""Independent reader and writer of the suite's grid file, from its byte layout alone.

  grid_file_peer.py dump FILE    prints the grid file as canonical lines
  grid_file_peer.py write FILE   writes a small grid file built by hand
Pictures are not handled (the test grids carry none)."""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("short file")
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values if len(values) > 1 else values[0]

    def string(self):
        n = self.take(">I")
        if n == 0xFFFFFFFF:
            return ""
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        return raw.decode("utf-16-be")


def show(text):
    return text.replace("\0", "<NUL>")


def dump(path):
    r = Reader(open(path, "rb").read())
    assert r.data[:6] == b"VXGRID", "magic"
    r.pos = 6
    assert r.take(">HI") == (0x1A0A, 1), "version"
    rows, cols, hrows, hcols = r.take(">iiii")
    chv, rhv, editable = r.take(">???")
    dback, dfore = r.take(">II")
    odd_even = r.take(">?")
    colours = r.take(">IIII")
    dwidth, dheight = r.take(">dd")
    print(f"size {rows} {cols} {hrows} {hcols} headers {int(chv)} {int(rhv)} editable {int(editable)}")
    print(f"default {dback:06x} {dfore:06x} {dwidth:g} {dheight:g}")
    if odd_even:
        print("oddeven " + " ".join(f"{c:06x}" for c in colours))
    for _ in range(r.take(">I")):
        c, width, hidden = r.take(">id?")
        print(f"column {c} {width:g} {int(hidden)}")
    for _ in range(r.take(">I")):
        row, hb, back, hf, fore, height, hidden = r.take(">i?I?Id?")
        print(f"row {row} back {back:06x}" if hb else f"row {row} back -", end="")
        print(f" fore {fore:06x}" if hf else " fore -", end="")
        print(f" height {height:g} hidden {int(hidden)}")
    for _ in range(r.take(">I")):
        row, col = r.take(">ii")
        text = r.string()
        flags, kind = r.take(">BB")
        line = f"cell {row} {col} [{show(text)}] type {kind}"
        if flags & 1:
            line += f" back {r.take('>I'):06x}"
        if flags & 2:
            line += f" fore {r.take('>I'):06x}"
        if flags & 4:
            items = [show(r.string()) for _ in range(r.take(">I"))]
            line += " items " + "|".join(items)
        if flags & 8:
            raise ValueError("pictures are not handled here")
        if flags & 16:
            line += " locked"
        print(line)
    for _ in range(r.take(">I")):
        print("span %d %d %d %d" % r.take(">iiii"))
    assert r.take(">I") == 0x56584745, "end mark"
    assert r.pos == len(r.data), "trailing bytes"


def qstring(text):
    raw = text.encode("utf-16-be")
    return struct.pack(">I", len(raw)) + raw


def write(path):
    out = bytearray(b"VXGRID")
    out += struct.pack(">HI", 0x1A0A, 1)
    out += struct.pack(">iiii", 2, 3, 2, 1)            # rows, columns, header rows, header columns
    out += struct.pack(">???", True, True, False)      # headers shown, not editable
    out += struct.pack(">II", 0xFFFFFF, 0x000000)
    out += struct.pack(">?IIII", True, 0xC0FFC0, 0, 0xFFFFFF, 0)
    out += struct.pack(">dd", 12.0, 12.0)
    out += struct.pack(">I", 1) + struct.pack(">id?", 2, 4.87, True)
    out += struct.pack(">I", 1) + struct.pack(">i?I?Id?", 2, True, 0x0000FF, False, 0, -1.0, False)
    cells = [
        (0, 1, "CH 1", 0, 0, b""),
        (-1, 1, "ALM1", 0, 0, b""),
        (1, 0, "ON/OFF", 0, 0, b""),
        (1, 1, "1", 1, 0, struct.pack(">I", 0x00FF00)),
        (2, 3, "A\0B", 0, 0, b""),
        (1, 3, "Dash", 4, 2, struct.pack(">I", 2) + qstring("Solid") + qstring("Dash")),
    ]
    out += struct.pack(">I", len(cells))
    for row, col, text, flags, kind, extra in cells:
        out += struct.pack(">ii", row, col) + qstring(text) + struct.pack(">BB", flags, kind) + extra
    out += struct.pack(">I", 1) + struct.pack(">iiii", 0, 1, 1, 3)
    out += struct.pack(">I", 0x56584745)
    open(path, "wb").write(out)


if __name__ == "__main__":
    {"dump": dump, "write": write}[sys.argv[1]](sys.argv[2])
