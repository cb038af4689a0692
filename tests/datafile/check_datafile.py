#!/usr/bin/env python3
"""Independent reader of the data-file layout, using only struct.

Runs the sample writer (path in argv[1]) into a temporary file, decodes every field with
struct from the documented layout, and compares with the values the writer is told to
store (see WriteSample.cpp). Exit status 0 when every field matches."""
import os
import struct
import subprocess
import sys
import tempfile

errors = []


def check(what, got, want):
    if got != want:
        errors.append(f"{what}: got {got!r}, want {want!r}")


def packed_time(y, mo, d, h, mi, s):
    return s + 64 * mi + 4096 * h + 131072 * d + 4194304 * mo + 67108864 * ((y - 2000) % 32)


def f32(x):
    return struct.unpack(">f", struct.pack(">f", x))[0]


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "SAMPLE_01.VXG")
        subprocess.run([writer, path], check=True)
        data = open(path, "rb").read()

    records = 3
    check("file size", len(data), 512 + 64 * records)

    sig, res14, model, sub, vmaj, vmin, res20 = struct.unpack_from(">14s2sBBBB12s", data, 0)
    check("signature", sig, b"VX300 LOG DATA")
    check("reserved 14-15", res14, b"\0\0")
    check("model code", model, 2)
    check("model sub code", sub, 0)
    check("version", (vmaj, vmin), (1, 8))
    check("reserved 20-31", res20, bytes(12))

    for k in range(1, 13):
        off = 32 + 40 * (k - 1)
        r0, unit, smax, smin, name, dp, r27 = struct.unpack_from(">2s6sff10sB13s", data, off)
        want_unit = ("U%d" % k).encode().ljust(6, b"\0")
        want_name = b"ABCDEFGHIJ" if k == 10 else ("Chan%d" % k).encode().ljust(10, b"\0")
        check(f"ch{k} reserved 0-1", r0, b"\0\0")
        check(f"ch{k} unit", unit, want_unit)
        check(f"ch{k} scale max", smax, f32(100.0 * k))
        check(f"ch{k} scale min", smin, f32(-1.5 * k))
        check(f"ch{k} name", name, want_name)
        check(f"ch{k} decimal point", dp, k % 5)
        check(f"ch{k} reserved 27-39", r27, bytes(13))

    times = [(2014, 3, 7, 9, 5, 30), (2014, 3, 7, 9, 6, 30), (2031, 12, 31, 23, 59, 59)]
    for n in range(records):
        off = 512 + 64 * n
        (word,) = struct.unpack_from(">I", data, off)
        check(f"rec{n} time word", word, packed_time(*times[n]))
        fields = (2000 + (word >> 26 & 31), word >> 22 & 15, word >> 17 & 31,
                  word >> 12 & 31, word >> 6 & 63, word & 63)
        check(f"rec{n} time fields", fields, times[n])
        check(f"rec{n} bit 31", word >> 31, 0)
        values = struct.unpack_from(">12f", data, off + 4)
        for k in range(1, 13):
            want = -1000.0 if (n == 1 and k == 12) else f32(n * 100 + k * 1.25)
            check(f"rec{n} ch{k} value", values[k - 1], want)

        bo712, bo16, sddi = 0x0100 + n, 0x0005 + n, 0x1A0 + n
        alarm14, relay, alarm912, alarm58 = 0x1111 * (n + 1), 0x0F0F + n, 0x2222 + n, 0xABCD + n
        st = data[off + 52: off + 64]
        check(f"rec{n} byte 52", st[0], bo712 % 256)
        check(f"rec{n} byte 53", st[1], (bo712 // 256 + 4 * (bo16 % 4)) % 256)
        check(f"rec{n} byte 54", st[2], (bo16 // 4) % 256)
        check(f"rec{n} byte 55", st[3], (sddi % 4096) % 256)
        words = struct.unpack_from("<HHHH", st, 4)
        check(f"rec{n} alarm 1-4", words[0], alarm14)
        check(f"rec{n} relay", words[1], relay)
        check(f"rec{n} alarm 9-12", words[2], alarm912)
        check(f"rec{n} alarm 5-8", words[3], alarm58)

    if errors:
        print("\n".join(errors))
        return 1
    print("all fields match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
