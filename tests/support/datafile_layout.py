"""The data-file layout as the independent Python readers of the tests check it, using
only struct: a 512-byte header (signature, model, map revision, 12 channel blocks of 40
bytes from byte 32) and 64-byte records (big-endian packed time and 12 singles, then the
status bytes). Every mismatch is collected; report() prints them and gives the exit status."""
import struct

errors = []


def check(what, got, want):
    if got != want:
        errors.append(f"{what}: got {got!r}, want {want!r}")


def report():
    if errors:
        print("\n".join(errors))
        return 1
    print("all fields match")
    return 0


def f32(x):
    """The single nearest to a number (or a number's text), as a Python float."""
    return struct.unpack(">f", struct.pack(">f", float(x)))[0]


def packed_time(y, mo, d, h, mi, s):
    return s + 64 * mi + 4096 * h + 131072 * d + 4194304 * mo + 67108864 * ((y - 2000) % 32)


def check_header(data, model, sub, version):
    sig, res14, got_model, got_sub, vmaj, vmin, res20 = struct.unpack_from(">14s2sBBBB12s", data, 0)
    check("signature", sig, b"VX300 LOG DATA")
    check("reserved 14-15", res14, b"\0\0")
    check("model code", got_model, model)
    check("model sub code", got_sub, sub)
    check("map revision", (vmaj, vmin), version)
    check("reserved 20-31", res20, bytes(12))


def check_channel(data, k, unit, scale_max, scale_min, name, dp):
    """Channel block k (1-12); unit and name as the padded bytes, scales as singles."""
    off = 32 + 40 * (k - 1)
    r0, got_unit, smax, smin, got_name, got_dp, r27 = struct.unpack_from(">2s6sff10sB13s", data, off)
    check(f"ch{k} reserved 0-1", r0, b"\0\0")
    check(f"ch{k} unit", got_unit, unit)
    check(f"ch{k} scale max", smax, scale_max)
    check(f"ch{k} scale min", smin, scale_min)
    check(f"ch{k} name", got_name, name)
    check(f"ch{k} decimal point", got_dp, dp)
    check(f"ch{k} reserved 27-39", r27, bytes(13))


def check_status(data, n, bo7_12, bo1_6, sd_di, alarm1_4, relay, alarm9_12, alarm5_8):
    """Record n's bytes 52-63 from the recorder's status words."""
    off = 512 + 64 * n
    st = data[off + 52: off + 64]
    check(f"rec{n} byte 52", st[0], bo7_12 % 256)
    check(f"rec{n} byte 53", st[1], (bo7_12 // 256 + 4 * (bo1_6 % 4)) % 256)
    check(f"rec{n} byte 54", st[2], (bo1_6 // 4) % 256)
    check(f"rec{n} byte 55", st[3], (sd_di % 4096) % 256)
    a14, got_relay, a912, a58 = struct.unpack_from("<HHHH", st, 4)
    check(f"rec{n} alarm 1-4", a14, alarm1_4)
    check(f"rec{n} relay", got_relay, relay)
    check(f"rec{n} alarm 9-12", a912, alarm9_12)
    check(f"rec{n} alarm 5-8", a58, alarm5_8)
