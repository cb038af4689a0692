#!/usr/bin/env python3
"""Draws the alarm-type pictures ARM00.BMP .. ARM15.BMP that the alarm page shows.

Usage: draw_alarm_pictures.py OUTPUT_FOLDER

Each picture is a 24-bit Windows bitmap, 160 x 100 pixels: the type number in the top left
corner and a small sketch of what the type watches (a level, a band, a second channel, a
rate of change, a broken sensor). Only the standard library is used.
"""
import os
import struct
import sys

W, H = 160, 100
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (170, 170, 170)
RED = (220, 0, 0)
BLUE = (0, 0, 200)
GREEN = (0, 150, 0)
PINK = (255, 215, 215)

# 3 x 5 digits and the few letters the pictures use.
GLYPHS = {
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"], '3': ["111", "001", "111", "001", "111"],
    '4': ["101", "101", "111", "001", "001"], '5': ["111", "100", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"], '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"], '9': ["111", "101", "111", "001", "111"],
    'T': ["111", "010", "010", "010", "010"], 'Y': ["101", "101", "010", "010", "010"],
    'P': ["111", "101", "111", "100", "100"], 'E': ["111", "100", "111", "100", "111"],
    'O': ["111", "101", "101", "101", "111"], 'F': ["111", "100", "111", "100", "100"],
    ' ': ["000", "000", "000", "000", "000"],
}


class Canvas:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, dash=0):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            self.dot(x, y, c)
            self.dot(x, y + 1, c)

    def text(self, x, y, s, c, scale=2):
        for ch in s:
            g = GLYPHS[ch]
            for r, row in enumerate(g):
                for k, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, c)
            x += 4 * scale

    def bmp(self):
        row_bytes = W * 3
        pad = (4 - row_bytes % 4) % 4
        body = bytearray()
        for y in range(H - 1, -1, -1):
            for (r, g, b) in self.px[y]:
                body += bytes((b, g, r))
            body += b"\0" * pad
        header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        return header + info + bytes(body)


def axes(c):
    c.line(20, 90, 150, 90, BLACK)
    c.line(20, 25, 20, 90, BLACK)


def curve(c, points, colour):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, colour)


def draw(t):
    c = Canvas()
    c.rect(0, 0, W - 1, 0, GREY)
    c.rect(0, H - 1, W - 1, H - 1, GREY)
    c.rect(0, 0, 0, H - 1, GREY)
    c.rect(W - 1, 0, W - 1, H - 1, GREY)
    c.text(4, 4, "TYPE %02d" % t, BLACK)
    if t == 0:
        c.text(100, 50, "OFF", GREY, 3)
        return c
    axes(c)
    wave = [(22, 75), (50, 70), (75, 45), (100, 40), (125, 62), (148, 70)]
    if t in (3, 4):                      # a band between two levels
        c.rect(22, 45, 148, 65, PINK if t == 4 else WHITE)
        c.line(22, 45, 148, 45, RED, 4)
        c.line(22, 65, 148, 65, RED, 4)
        curve(c, wave, BLUE)
    elif t in (5, 6):                    # against a second channel
        curve(c, wave, BLUE)
        curve(c, [(22, 60), (148, 55)], GREEN)
        c.line(100, 40, 100, 57, RED)
    elif 7 <= t <= 10:                   # rate of change, up (7, 9) or down (8, 10)
        up = (t - 7) % 2 == 0
        pts = [(22, 80), (90, 72), (120, 35), (148, 30)] if up else [(22, 35), (90, 42), (120, 78), (148, 82)]
        curve(c, pts, BLUE)
        c.line(90, 72 if up else 42, 120, 72 if up else 42, RED, 3)
        c.line(120, 72 if up else 42, 120, 35 if up else 78, RED, 3)
    elif t == 15:                        # broken or open sensor
        curve(c, wave[:3], BLUE)
        c.line(75, 45, 75, 28, RED)
        c.line(75, 28, 148, 28, RED)
        for i in range(6):
            c.line(60 + i, 20 + i, 70 - i, 30 - i, RED)
    else:                                # a single level, crossed upwards or downwards
        high = t % 2 == 1
        level = 55
        c.line(22, level, 148, level, RED, 4)
        if high:
            c.rect(22, 25, 148, level - 2, PINK)
        else:
            c.rect(22, level + 2, 148, 88, PINK)
        curve(c, wave if high else [(x, 120 - y) for (x, y) in wave], BLUE)
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for t in range(16):
        data = draw(t).bmp()
        path = os.path.join(out, "ARM%02d.BMP" % t)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
