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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from datafile_layout import (check, check_channel, check_header, check_status, f32,  # noqa: E402
                             packed_time, report)


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "SAMPLE_01.VXG")
        subprocess.run([writer, path], check=True)
        data = open(path, "rb").read()

    records = 3
    check("file size", len(data), 512 + 64 * records)

    check_header(data, 2, 0, (1, 8))

    for k in range(1, 13):
        want_unit = ("U%d" % k).encode().ljust(6, b"\0")
        want_name = b"ABCDEFGHIJ" if k == 10 else ("Chan%d" % k).encode().ljust(10, b"\0")
        check_channel(data, k, want_unit, f32(100.0 * k), f32(-1.5 * k), want_name, k % 5)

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
        check_status(data, n, bo712, bo16, sddi, alarm14, relay, alarm912, alarm58)

    return report()


if __name__ == "__main__":
    sys.exit(main())
