#!/usr/bin/env python3
"""Writes the splash picture: a neutral 631 x 631 RGBA PNG (a rounded card
with a soft shadow, transparent outside), with no text or mark of anyone.

    python3 tools/make-splash/generate.py ui/main/resources/splash.png
"""
import struct
import sys
import zlib

SIZE = 631


def pixel(x, y):
    # Distance outside a rounded square of radius 60, inset 40 pixels.
    inset, radius = 40, 60
    lo, hi = inset + radius, SIZE - 1 - inset - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    d = (dx * dx + dy * dy) ** 0.5 - radius
    if d <= 0:
        # The card: a calm vertical gradient from blue-grey to white.
        t = y / (SIZE - 1)
        r = int(70 + (235 - 70) * t)
        g = int(96 + (240 - 96) * t)
        b = int(128 + (245 - 128) * t)
        return r, g, b, 255
    if d < 24:
        # The shadow fades to nothing over 24 pixels.
        a = int(90 * (1 - d / 24) ** 2)
        return 0, 0, 0, a
    return 0, 0, 0, 0


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "splash.png"
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
