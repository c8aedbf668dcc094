#!/usr/bin/env python3
"""Writes the header/footer definition files the print tests read, byte by
byte from the file layout (not through the program's own writer):

  PrnHead-default.dat   what a new header component saves (version 1.02)
  PrnHead-v102.dat      edited cells, line flags and margin (version 1.02)
  PrnHead-v101.dat      the same cells in version 1.01 (no descriptions)
  PrnHead-v100.dat      the same cells in version 1.00 (int32-prefixed font names)

Usage: make_prnhead.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def short_string(text):
    b = text.encode("cp1252")[:255]
    return bytes([len(b)]) + b + b"\0" * (255 - len(b))


def cell(version, number, name="MS Sans Serif", size=8, style=0, width=5.0, wrap=1, clip=0, auto=None,
         shades=0xFFFFFF, pct=0, adj=0, text="", frames=((0, 1),) * 4):
    if auto is None:
        auto = 1 if number % 3 == 2 else 0
    out = b""
    if version < 1.01:
        nb = name.encode("cp1252")
        out += struct.pack("<i", len(nb)) + nb
    else:
        out += short_string(name)
    out += struct.pack("<ibdBBBIiB", size, style, width, wrap, clip, auto, shades, pct, adj)
    out += short_string(text)
    if version >= 1.02:
        out += short_string("Cellno. %d" % number)
    for on, w in frames:
        out += struct.pack("<Bi", on, w)
    return out


def edited_cells(version, page):
    cells = []
    for k in range(1, 10):
        kw = {}
        if k == 1:
            kw = dict(name="Arial", size=10, style=1 | 4, text="%Navn% æøå" if page == 0 else "Næste",
                      frames=((1, 2), (0, 1), (1, 3), (0, 1)))
        elif k == 3:
            kw = dict(adj=1, text="%Dato%", pct=25, shades=0xBFBFBF, width=4.25)
        elif k == 5:
            kw = dict(adj=2, wrap=0, clip=1, auto=0, text="Side %Side% / %Sider ialt%")
        cells.append(cell(version, k, **kw))
    return cells


def write(path, version, grids, lines1, lines2, margin):
    data = struct.pack("<d", version)
    for g in grids:
        data += struct.pack("<i", len(g)) + b"".join(g)
    data += bytes(lines1) + bytes(lines2) + bytes([margin])
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    default = [cell(1.02, k) for k in range(1, 10)]
    write(os.path.join(out, "PrnHead-default.dat"), 1.02, [default, default], [0, 0, 0], [0, 0, 0], 0)
    for v, name in ((1.02, "v102"), (1.01, "v101"), (1.00, "v100")):
        write(os.path.join(out, "PrnHead-%s.dat" % name), v, [edited_cells(v, 0), edited_cells(v, 1)],
              [1, 0, 1], [0, 1, 0], 1)


if __name__ == "__main__":
    main()
