#!/usr/bin/python3
"""Writes one small picture of every kind the engine reads, in the variants
that take other paths through the readers, to tests/graphics/data/samples:
PNG with ancillary chunks (text, compressed text, chromaticities, gamma,
time, resolution), interlaced PNG, JPEG, progressive JPEG, GIF and BMP. The
picture tests cut them at every length.
    /usr/bin/python3 tools/make_picture_samples.py
"""
import io
import os
import struct
import zlib

from PIL import Image, ImageDraw, PngImagePlugin

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "graphics", "data", "samples")
W, H = 24, 18


def picture():
    img = Image.new("RGB", (W, H), (30, 60, 90))
    d = ImageDraw.Draw(img)
    for x in range(W):
        d.line([(x, 0), (x, 5)], fill=(x * 10, 255 - x * 10, 128))
    d.ellipse([3, 7, 14, 16], fill=(240, 200, 20), outline=(255, 255, 255))
    d.rectangle([16, 8, 22, 15], fill=(200, 30, 60))
    return img


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def interlaced_png(img):
    """Adam7-interlaced RGB PNG (Pillow writes no interlaced PNG)."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    px = img.load()
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, W, dx)
        for y in range(y0, H, dy):
            if len(xs) == 0:
                continue
            raw += b"\0" + b"".join(bytes(px[x, y]) for x in xs)
    ihdr = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"tEXt", b"Comment\0interlaced sample")
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"tEXt", b"Author\0after the image data")
            + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    img = picture()
    info = PngImagePlugin.PngInfo()
    info.add_text("Title", "Tolvenar picture sample")
    info.add_text("Comment", "cut at every length by the picture tests " * 4, zip=True)
    info.add(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000))
    info.add(b"tIME", struct.pack(">HBBBBB", 2026, 1, 2, 3, 4, 5))
    buf = io.BytesIO()
    img.save(buf, "PNG", pnginfo=info, gamma=0.45455, dpi=(72, 72))
    files = {
        "ancillary.png": buf.getvalue(),
        "interlaced.png": interlaced_png(img),
    }
    for name, kwargs in (("baseline.jpg", {}), ("progressive.jpg", {"progressive": True})):
        b = io.BytesIO()
        img.save(b, "JPEG", quality=85, **kwargs)
        files[name] = b.getvalue()
    for name, fmt in (("sample.gif", "GIF"), ("sample.bmp", "BMP")):
        b = io.BytesIO()
        (img.convert("P", palette=Image.ADAPTIVE, colors=16) if fmt == "GIF" else img).save(b, fmt)
        files[name] = b.getvalue()
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
