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
import struct
import sys

errors = []


def check(what, got, want):
    if got != want:
        errors.append(f"{what}: got {got!r}, want {want!r}")


def f32(text):
    return struct.unpack(">f", struct.pack(">f", float(text)))[0]


def packed_time(y, mo, d, h, mi, s):
    return s + 64 * mi + 4096 * h + 131072 * d + 4194304 * mo + 67108864 * ((y - 2000) % 32)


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

    sig, res14, model, sub, vmaj, vmin, res20 = struct.unpack_from(">14s2sBBBB12s", data, 0)
    check("signature", sig, b"VX300 LOG DATA")
    check("reserved 14-15", res14, b"\0\0")
    check("model code", model, want["model10"] // 10)
    check("model sub code", sub, want["model10"] % 10)
    check("map revision", (vmaj, vmin), map_revision(want["fw"]))
    check("reserved 20-31", res20, bytes(12))

    for k, ch in enumerate(want["channels"], start=1):
        off = 32 + 40 * (k - 1)
        r0, unit, smax, smin, name, dp, r27 = struct.unpack_from(">2s6sff10sB13s", data, off)
        mode = ch["unit_mode"]
        if mode == 5:
            want_unit = bytes.fromhex(ch["unit_name_hex"])[:6].ljust(6, b"\0")
        else:
            want_unit = UNITS.get(mode, b"").ljust(6, b"\0")
        check(f"ch{k} reserved 0-1", r0, b"\0\0")
        check(f"ch{k} unit", unit, want_unit)
        check(f"ch{k} scale max", smax, f32(ch["max"]))
        check(f"ch{k} scale min", smin, f32(ch["min"]))
        check(f"ch{k} name", name, bytes.fromhex(ch["name_hex"])[:10].ljust(10, b"\0"))
        check(f"ch{k} decimal point", dp, ch["dp"] if 0 <= ch["dp"] <= 255 else 0)
        check(f"ch{k} reserved 27-39", r27, bytes(13))

    for n, rec in enumerate(records):
        off = 512 + 64 * n
        (word,) = struct.unpack_from(">I", data, off)
        check(f"rec{n} time", word, packed_time(*rec["time"]))
        values = struct.unpack_from(">12f", data, off + 4)
        for k in range(12):
            check(f"rec{n} ch{k + 1} value", values[k], f32(rec["pv"][k]))
        s = rec["status"]
        st = data[off + 52: off + 64]
        check(f"rec{n} byte 52", st[0], s["bo7_12"] % 256)
        check(f"rec{n} byte 53", st[1], (s["bo7_12"] // 256 + 4 * (s["bo1_6"] % 4)) % 256)
        check(f"rec{n} byte 54", st[2], (s["bo1_6"] // 4) % 256)
        check(f"rec{n} byte 55", st[3], (s["sd_di"] % 4096) % 256)
        a14, relay, a912, a58 = struct.unpack_from("<HHHH", st, 4)
        check(f"rec{n} alarm 1-4", a14, s["alarm1_4"] % 65536)
        check(f"rec{n} relay", relay, s["relay"] % 65536)
        check(f"rec{n} alarm 9-12", a912, s["alarm9_12"] % 65536)
        check(f"rec{n} alarm 5-8", a58, s["alarm5_8"] % 65536)

    if errors:
        print("\n".join(errors))
        return 1
    print("all fields match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
