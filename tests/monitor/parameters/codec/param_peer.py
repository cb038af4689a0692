#!/usr/bin/env python3
"""An independent reader of parameter files and download frames, using only struct.

  param_peer.py cfg FILE...     prints, per file, "--- FILE", then the header bytes, the size
                                and chosen fields
  param_peer.py frames FILE     FILE holds one frame per line in hex; prints each frame's
                                start register, register count, CRC check and registers
"""
import struct
import sys

COLOR_WORDS = [0x001F, 0x07E0, 0x07FF, 0xF800, 0xF81F, 0xFDA0, 0x000F, 0x03E0, 0x03EF,
               0x7800, 0xE01C, 0x7BE0]


def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def name_text(block, off, chars):
    return bytes(block[off + 2 * i] for i in range(chars)).rstrip(b"\0").decode("latin-1")


def formula_text(block, off, chars):
    out = bytearray()
    for j in range(chars // 2):
        out.append(block[off + 2 * j + 1])
        out.append(block[off + 2 * j])
    return bytes(out).rstrip(b"\0").decode("latin-1")


def cfg(path):
    data = open(path, "rb").read()
    print("size=%d" % len(data))
    print("header=%02x %02x %02x %02x" % tuple(data[16:20]))
    img = data[512:512 + 4320]
    word = lambda off: struct.unpack_from("<h", img, off)[0]
    print("record_onoff=%d" % word(276))
    print("display_mode=%d" % word(512))
    print("prefix=%s" % name_text(img, 688, 6))
    print("di1_ryt=%d" % struct.unpack_from("<i", img, 616 + 8)[0])
    print("di1_rcd=%d" % word(616 + 2))
    for k in (1, 2):
        b = 720 + 300 * (k - 1)
        print("ch%d_name=%s" % (k, name_text(img, b + 216, 10)))
        print("ch%d_unit=%s" % (k, name_text(img, b + 204, 6)))
        print("ch%d_color_word=0x%04X" % (k, struct.unpack_from("<H", img, b + 2)[0]))
        print("ch%d_range=%d" % (k, word(b + 4)))
        print("ch%d_user_max=%g" % (k, struct.unpack_from("<f", img, b + 16)[0]))
        hi, lo = img[b + 60:b + 62], img[b + 64:b + 66]
        print("ch%d_rjc=%g" % (k, struct.unpack("<f", bytes(lo) + bytes(hi))[0]))
        print("ch%d_rjc_source=%d" % (k, word(b + 58)))
        print("ch%d_alarm1_sv=%g" % (k, struct.unpack_from("<f", img, b + 92 + 16)[0]))
    if len(data) >= 5588:
        for i in range(6):
            rec = data[4832 + 126 * i:4832 + 126 * (i + 1)]
            print("formula%d=%s" % (i + 1, formula_text(rec, 0, 100)))
            print("mem%d=%s" % (i + 1, formula_text(rec, 100, 26)))


def frames(path):
    for line in open(path):
        f = bytes.fromhex(line.strip())
        if not f:
            continue
        ok = crc16(f[:-2]) == struct.unpack_from("<H", f, len(f) - 2)[0]
        addr, fn, first, count, nbytes = struct.unpack_from(">BBHHB", f, 0)
        regs = struct.unpack_from(">%dH" % count, f, 7)
        assert nbytes == 2 * count and len(f) == 9 + 2 * count
        print("%d %d %d %d %s %s" % (addr, fn, first, count, "crc-ok" if ok else "crc-bad",
                                     " ".join("%04X" % r for r in regs)))


if __name__ == "__main__":
    if sys.argv[1] == "cfg":
        for path in sys.argv[2:]:
            print("--- " + path)
            cfg(path)
    else:
        frames(sys.argv[2])
