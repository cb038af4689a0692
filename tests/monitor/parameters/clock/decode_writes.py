#!/usr/bin/env python3
"""Decodes Modbus RTU function-16 requests given as hex texts, checking the CRC with a
bit-by-bit computation of its own; prints 'address register value...' per frame."""
import struct
import sys


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


for text in sys.argv[1:]:
    frame = bytes.fromhex(text)
    body, (crc,) = frame[:-2], struct.unpack("<H", frame[-2:])
    if crc16(body) != crc:
        sys.exit("bad CRC in " + text)
    address, function, register, count, nbytes = struct.unpack(">BBHHB", body[:7])
    if function != 16 or nbytes != 2 * count or len(body) != 7 + nbytes:
        sys.exit("not a write request: " + text)
    values = struct.unpack(">%dH" % count, body[7:])
    print(address, register, " ".join(str(v) for v in values))
