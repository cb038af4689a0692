#!/usr/bin/python3
"""Draws the five icons of the live views' status strip and writes them as 32 x 32,
32-bit Windows icon files into the folder given on the command line:

  SoundON.ico   loudspeaker with sound waves (an alarm is on)
  SoundOFF.ico  loudspeaker crossed out (no alarm)
  MEM00.ico     grey storage cylinder with a red stroke (no memory card)
  MEM01.ico     blue storage cylinder (card in, not recording)
  MEM02.ico     green storage cylinder with a red dot (card in, recording)

Only the standard library: shapes are tested per pixel with 4 x 4 sub-samples.
"""
import math
import os
import struct
import sys

SIZE = 32
SUB = 4


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def polygon(pts):
    return lambda x, y: inside_polygon(x, y, pts)


def ring_arc(cx, cy, r, width, a0, a1):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(-(y - cy), x - cx))
        return abs(d - r) <= width / 2 and a0 <= a <= a1
    return f


def stroke(x0, y0, x1, y1, width):
    def f(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return f


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def render(layers):
    """layers: list of (shape, (r, g, b)) painted in order; returns rows of RGBA."""
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for py in range(SIZE):
        for px in range(SIZE):
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if shape(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB):
                            cover += 1
                if cover:
                    k = cover / (SUB * SUB)
                    r = r * (1 - k) + colour[0] * k
                    g = g * (1 - k) + colour[1] * k
                    b = b * (1 - k) + colour[2] * k
                    a = a * (1 - k) + 255 * k
            if a > 0:
                # Straight (not premultiplied) colour, as icon files keep it.
                pixels[py][px] = (int(r / (a / 255) + 0.5) if a else 0, int(g / (a / 255) + 0.5) if a else 0,
                                  int(b / (a / 255) + 0.5) if a else 0, int(a + 0.5))
    return pixels


def clamp(v):
    return max(0, min(255, v))


def ico_bytes(pixels):
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b, a in row:
            xor += bytes((clamp(b), clamp(g), clamp(r), clamp(a)))
    mask_stride = ((SIZE + 31) // 32) * 4
    and_mask = bytes(mask_stride * SIZE)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + and_mask
    icondir = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


SPEAKER = union(rect(5, 12, 12, 21), polygon([(11, 12), (19, 4), (19, 28), (11, 21)]))
WAVES = union(ring_arc(18, 16, 6, 2.2, -50, 50), ring_arc(18, 16, 11, 2.2, -50, 50))
CROSS = union(stroke(21, 11, 29, 21, 2.8), stroke(29, 11, 21, 21, 2.8))


def cylinder(body, top):
    return [
        (union(rect(5, 8, 27, 25), ellipse(16, 25, 11, 4.5)), (40, 40, 40)),
        (union(rect(6, 8, 26, 25), ellipse(16, 25, 10, 3.5)), body),
        (ellipse(16, 8, 11, 4.5), (40, 40, 40)),
        (ellipse(16, 8, 10, 3.5), top),
    ]


ICONS = {
    'SoundON.ico': [(SPEAKER, (48, 48, 48)), (WAVES, (0, 0, 0))],
    'SoundOFF.ico': [(SPEAKER, (48, 48, 48)), (CROSS, (200, 0, 0))],
    'MEM00.ico': cylinder((150, 150, 150), (200, 200, 200)) + [(stroke(4, 28, 28, 4, 3), (220, 0, 0))],
    'MEM01.ico': cylinder((40, 90, 200), (120, 160, 240)),
    'MEM02.ico': cylinder((30, 150, 60), (120, 210, 140)) + [(ellipse(16, 18, 4.5, 4.5), (230, 0, 0))],
}


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: draw_icons.py OUTPUT_FOLDER')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, layers in ICONS.items():
        data = ico_bytes(render(layers))
        path = os.path.join(out, name)
        tmp = path + '.tmp'
        with open(tmp, 'wb') as f:
            f.write(data)
        os.replace(tmp, path)


if __name__ == '__main__':
    main()
