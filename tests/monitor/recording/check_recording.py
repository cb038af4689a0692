#!/usr/bin/env python3
"""Independent check of a recorded data file, using only struct and json.

    check_recording.py FILE EXPECT.json

EXPECT.json holds what the monitor grid held when the file was recorded, as the grid's
texts and numbers, not as bytes: the recorder's model code times ten and firmware text,
per channel the name and unit-name bytes (hex), unit mode, decimal places and display
limits, and per record the time, the 12 present-value texts and the status words. This
script works out every byte from the documented layout by itself and compares. Exit
status 0 when all fields match."""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from datafile_layout import (check, check_channel, check_header, check_status, f32,  # noqa: E402
                             packed_time, report)


def map_revision(fw):
    if fw == "":
        return 1, 8
    v = float(fw)
    if v >= 2.1:
        return 1, 8
    if v >= 1.16:
        return 1, 7
    return 1, 6


UNITS = {0: b"V", 1: b"mV", 2: b"%", 3: b"`C", 4: b"`F"}


def main():
    path, expect_path = sys.argv[1], sys.argv[2]
    data = open(path, "rb").read()
    want = json.load(open(expect_path))
    records = want["records"]
    check("file size", len(data), 512 + 64 * len(records))

    check_header(data, want["model10"] // 10, want["model10"] % 10, map_revision(want["fw"]))

    for k, ch in enumerate(want["channels"], start=1):
        mode = ch["unit_mode"]
        if mode == 5:
            want_unit = bytes.fromhex(ch["unit_name_hex"])[:6].ljust(6, b"\0")
        else:
            want_unit = UNITS.get(mode, b"").ljust(6, b"\0")
        check_channel(data, k, want_unit, f32(ch["max"]), f32(ch["min"]),
                      bytes.fromhex(ch["name_hex"])[:10].ljust(10, b"\0"),
                      ch["dp"] if 0 <= ch["dp"] <= 255 else 0)

    for n, rec in enumerate(records):
        off = 512 + 64 * n
        (word,) = struct.unpack_from(">I", data, off)
        check(f"rec{n} time", word, packed_time(*rec["time"]))
        values = struct.unpack_from(">12f", data, off + 4)
        for k in range(12):
            check(f"rec{n} ch{k + 1} value", values[k], f32(rec["pv"][k]))
        s = rec["status"]
        check_status(data, n, s["bo7_12"], s["bo1_6"], s["sd_di"], s["alarm1_4"] % 65536,
                     s["relay"] % 65536, s["alarm9_12"] % 65536, s["alarm5_8"] % 65536)

    return report()


if __name__ == "__main__":
    sys.exit(main())
