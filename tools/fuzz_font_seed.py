#!/usr/bin/env python3
"""Writes a tiny TrueType font (a few outlined glyphs, a character map, pair
kerning) to standard output: a small seed for the TrueType fuzz target, which
mutates a 1 kB file far faster than a real font. With --bdf, a tiny bitmap
font (BDF, a few glyphs of one strike) instead; with --bdf-tall-strike, the
same glyphs in a damaged strike that claims to be 32767 pixels tall (the
test fixture tests/graphics/data/fonts/tall-strike.bdf).
    python3 tools/fuzz_font_seed.py > seed.ttf
    python3 tools/fuzz_font_seed.py --bdf > seed.bdf
    python3 tools/fuzz_font_seed.py --bdf-tall-strike > tall-strike.bdf
"""
import struct
import sys


def simple_glyph(contours):
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes([1] * len(points))  # on-curve, 16-bit deltas
    dx = dy = b""
    px = py = 0
    for x, y in points:
        dx += struct.pack(">h", x - px)
        dy += struct.pack(">h", y - py)
        px, py = x, y
    data += dx + dy
    return data + b"\0" * (-len(data) % 4)


def box(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


# (code, advance, contours); glyph 0 is the missing-glyph box.
GLYPHS = [
    (None, 500, [box(50, 0, 450, 700), box(100, 50, 400, 650)[::-1]]),
    (ord("A"), 600, [[(0, 0), (300, 700), (600, 0)]]),
    (ord("H"), 650, [box(60, 0, 160, 700), box(490, 0, 590, 700), box(160, 300, 490, 400)]),
    (ord("V"), 600, [[(0, 700), (300, 0), (600, 700)]]),
    (ord("j"), 250, [box(-80, -200, 120, 500), box(20, 580, 120, 680)]),
    (0xE9, 550, [box(40, 0, 510, 500), box(200, 560, 350, 720)]),
]


def table_directory(tables):
    tags = sorted(tables)
    n = len(tags)
    power = 1
    while power * 2 <= n:
        power *= 2
    head = struct.pack(">IHHHH", 0x00010000, n, power * 16, power.bit_length() - 1, n * 16 - power * 16)
    offset = 12 + 16 * n
    entries = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        checksum = sum(struct.unpack(">%dI" % ((len(data) + 3) // 4), data + b"\0" * (-len(data) % 4))) & 0xFFFFFFFF
        entries += struct.pack(">4sIII", tag.encode(), checksum, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return head + entries + body


def font():
    glyf = b""
    loca = [0]
    hmtx = b""
    for _, advance, contours in GLYPHS:
        glyf += simple_glyph(contours)
        loca.append(len(glyf))
        hmtx += struct.pack(">Hh", advance, min(x for c in contours for x, _ in c))
    n = len(GLYPHS)
    coded = sorted((code, index) for index, (code, _, _) in enumerate(GLYPHS) if code is not None)
    segments = [(code, code, (index - code) & 0xFFFF) for code, index in coded] + [(0xFFFF, 0xFFFF, 1)]
    count = len(segments)
    power = 1
    while power * 2 <= count:
        power *= 2
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * count, 0, count * 2, power * 2, power.bit_length() - 1,
                      count * 2 - power * 2)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + struct.pack(">H", 0)
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">H", s[2]) for s in segments)
    sub += b"".join(struct.pack(">H", 0) for _ in segments)
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    index_of = {code: index for code, index in coded}
    pairs = sorted([(index_of[ord("A")], index_of[ord("V")], -120), (index_of[ord("V")], index_of[ord("A")], -120)])
    kern_sub = struct.pack(">HHHHHHH", 0, 14 + 6 * len(pairs), 1, len(pairs), 12, 1, 0)
    kern_sub += b"".join(struct.pack(">HHh", *p) for p in pairs)
    kern = struct.pack(">HH", 0, 1) + kern_sub
    tables = {
        "head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 3, 1000, 0, 0,
                            -80, -200, 650, 720, 0, 8, 2, 1, 0),
        "hhea": struct.pack(">Ihhh" + "H" + "hhhhhh" + "hhhhh" + "H", 0x00010000, 800, -200, 0, 650, -80, 0, 650,
                            1, 0, 0, 0, 0, 0, 0, 0, n),
        "maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, 12, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        "hmtx": hmtx,
        "loca": b"".join(struct.pack(">I", o) for o in loca),
        "glyf": glyf,
        "cmap": cmap,
        "kern": kern,
    }
    return table_directory(tables)


# (code, rows of the 6 x 8 cell as bit strings, top row first); one row per
# line of the bitmap, the descent below row 7.
BITMAP_GLYPHS = [
    (ord("A"), ["001000", "010100", "100010", "100010", "111110", "100010", "100010", "000000"]),
    (ord("g"), ["000000", "000000", "011110", "100010", "100010", "011110", "000010", "011100"]),
    (ord("j"), ["000100", "000000", "001100", "000100", "000100", "000100", "100100", "011000"]),
    (0xE9, ["000100", "001000", "011100", "100010", "111110", "100000", "011100", "000000"]),
]


def bitmap_font(ascent=7, descent=1):
    lines = [
        "STARTFONT 2.1",
        "FONT -misc-seed-medium-r-normal--8-80-75-75-c-60-iso10646-1",
        "SIZE 8 75 75",
        "FONTBOUNDINGBOX 6 8 0 -1",
        "STARTPROPERTIES 2",
        "FONT_ASCENT %d" % ascent,
        "FONT_DESCENT %d" % descent,
        "ENDPROPERTIES",
        "CHARS %d" % len(BITMAP_GLYPHS),
    ]
    for code, rows in BITMAP_GLYPHS:
        lines += ["STARTCHAR c%d" % code, "ENCODING %d" % code, "SWIDTH 750 0", "DWIDTH 6 0", "BBX 6 8 0 -1",
                  "BITMAP"]
        lines += ["%02X" % (int(row, 2) << 2) for row in rows]
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    return ("\n".join(lines) + "\n").encode()


if __name__ == "__main__":
    kinds = {"--bdf": bitmap_font, "--bdf-tall-strike": lambda: bitmap_font(ascent=32766, descent=1)}
    sys.stdout.buffer.write(kinds[sys.argv[1]]() if sys.argv[1:] else font())
