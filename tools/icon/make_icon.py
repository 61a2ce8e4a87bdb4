#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Tirasol's icon: a white flag bearing a red disc, on a grey pole.

    python3 tools/icon/make_icon.py

Writes app/tirasol.png (32 x 32, a 16-colour palette: the window's icon) and
packaging/icons/tirasol-48.png, -64.png and -128.png (full colour, for the
desktop's icon theme). Needs nothing but Python's standard library, so the
icon can always be redrawn.
"""

import math
import struct
import zlib
from pathlib import Path

# The drawing is laid out on a 32 x 32 grid; larger sizes scale it.
GRID = 32.0
POLE_LEFT, POLE_RIGHT, POLE_TOP, POLE_BOTTOM = 4.0, 7.0, 4.0, 31.0
KNOB_X, KNOB_Y, KNOB_RADIUS = 5.5, 3.2, 2.2
FLAG_LEFT, FLAG_RIGHT, FLAG_TOP, FLAG_BOTTOM = 7.0, 30.0, 5.0, 20.0
FLAG_BORDER = 1.0
# The disc is three fifths of the flag's height across, in its middle.
DISC_X = (FLAG_LEFT + FLAG_RIGHT) / 2
DISC_Y = (FLAG_TOP + FLAG_BOTTOM) / 2
DISC_RADIUS = 0.3 * (FLAG_BOTTOM - FLAG_TOP)

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
RED = (200, 16, 46, 255)
BORDER = (128, 128, 128, 255)
POLE_LIGHT = (208, 208, 208, 255)
POLE_MID = (160, 160, 160, 255)
POLE_DARK = (104, 104, 104, 255)


def colour_at(x, y):
    """The colour of the drawing at a point of the grid, topmost shape first."""
    if math.hypot(x - DISC_X, y - DISC_Y) <= DISC_RADIUS:
        return RED
    if FLAG_LEFT <= x < FLAG_RIGHT and FLAG_TOP <= y < FLAG_BOTTOM:
        inside = (FLAG_LEFT + FLAG_BORDER <= x < FLAG_RIGHT - FLAG_BORDER
                  and FLAG_TOP + FLAG_BORDER <= y < FLAG_BOTTOM - FLAG_BORDER)
        return WHITE if inside else BORDER
    if math.hypot(x - KNOB_X, y - KNOB_Y) <= KNOB_RADIUS:
        # Lit from the upper left, like the pole.
        return POLE_LIGHT if (x - KNOB_X) + (y - KNOB_Y) < -0.8 else POLE_MID
    if POLE_LEFT <= x < POLE_RIGHT and POLE_TOP <= y < POLE_BOTTOM:
        band = (x - POLE_LEFT) / (POLE_RIGHT - POLE_LEFT)
        return POLE_LIGHT if band < 1 / 3 else POLE_MID if band < 2 / 3 else POLE_DARK
    return CLEAR


def render(size, samples=8):
    """Rows of premultiplied RGBA floats, each pixel averaged over samples^2 points."""
    scale = GRID / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour_at((px + (sx + 0.5) / samples) * scale,
                                           (py + (sy + 0.5) / samples) * scale)
                    total[0] += r * a / 255
                    total[1] += g * a / 255
                    total[2] += b * a / 255
                    total[3] += a
            n = samples * samples
            row.append(tuple(c / n for c in total))
        rows.append(row)
    return rows


def blend(top, bottom, amount):
    """top over bottom, with top weighted by amount (0 to 1), straight RGBA."""
    pa = [c * top[3] / 255 for c in top[:3]]
    pb = [c * bottom[3] / 255 for c in bottom[:3]]
    alpha = top[3] * amount + bottom[3] * (1 - amount)
    if alpha == 0:
        return CLEAR
    rgb = [(x * amount + y * (1 - amount)) * 255 / alpha for x, y in zip(pa, pb)]
    return tuple(round(c) for c in rgb) + (round(alpha),)


# The small icon's 16 colours: the plain ones and the in-between shades that
# soften the disc's rim and the knob's curve.
PALETTE = [
    CLEAR, WHITE, RED, BORDER, POLE_LIGHT, POLE_MID, POLE_DARK,
    blend(RED, WHITE, 0.25), blend(RED, WHITE, 0.5), blend(RED, WHITE, 0.75),
    blend(POLE_MID, CLEAR, 0.33), blend(POLE_MID, CLEAR, 0.67),
    blend(POLE_LIGHT, CLEAR, 0.5), blend(POLE_DARK, CLEAR, 0.5),
    blend(BORDER, WHITE, 0.5),
]
assert len(PALETTE) <= 16


def nearest_index(pixel):
    def premultiplied(colour):
        return tuple(c * colour[3] / 255 for c in colour[:3]) + (colour[3],)
    targets = [premultiplied(c) for c in PALETTE]
    return min(range(len(PALETTE)),
               key=lambda i: sum((p - t) ** 2 for p, t in zip(pixel, targets[i])))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, colour_type, bit_depth, raw_rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    data = b"".join(b"\x00" + row for row in raw_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


def indexed_png(size):
    rows = render(size)
    raw = []
    for row in rows:
        indexes = [nearest_index(p) for p in row] + [0]
        raw.append(bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, size, 2)))
    plte = b"".join(bytes(c[:3]) for c in PALETTE)
    trns = bytes(c[3] for c in PALETTE)
    return png(size, size, 3, 4, raw, chunk(b"PLTE", plte) + chunk(b"tRNS", trns))


def rgba_png(size):
    raw = []
    for row in render(size):
        out = bytearray()
        for r, g, b, a in row:
            if a == 0:
                out += b"\x00\x00\x00\x00"
            else:
                out += bytes(min(255, round(c * 255 / a)) for c in (r, g, b)) + bytes([round(a)])
        raw.append(bytes(out))
    return png(size, size, 6, 8, raw)


def main():
    root = Path(__file__).resolve().parents[2]
    (root / "app" / "tirasol.png").write_bytes(indexed_png(32))
    themed = root / "packaging" / "icons"
    themed.mkdir(parents=True, exist_ok=True)
    for size in (48, 64, 128):
        (themed / f"tirasol-{size}.png").write_bytes(rgba_png(size))


if __name__ == "__main__":
    main()
