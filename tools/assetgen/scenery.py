"""Wall tile, floors, the menu picture and the window icon.

The wall tile is one chiselled stone block of 85 x 85, the size every level
layout assumes; rows and columns of it make the walls, and single blocks
are the stones the dragon pushes. Floors are muted so that the characters
stand out on them; the menu keeps its lower part (from y 520, where the
buttons and labels go) dark and plain.
"""
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .draw import Canvas, mix, shade
from . import sprites

TILE = 85


def _noise(size, sigma, seed):
    """Grey noise around 128, the same for every run."""
    rnd = random.Random(seed)
    img = Image.new("L", size)
    img.putdata([max(0, min(255, round(rnd.gauss(128, sigma)))) for _ in range(size[0] * size[1])])
    return img


def _texture(base_rgb, size, sigma, seed, blur=0.6):
    """A plain colour roughened by soft noise."""
    n = _noise(size, sigma, seed)
    if blur:
        n = n.filter(ImageFilter.GaussianBlur(blur))
    plain = Image.new("RGB", size, base_rgb)
    # Add (noise - 128) to every channel.
    up = n.point(lambda v: max(0, v - 128))
    down = n.point(lambda v: max(0, 128 - v))
    out = ImageChops.add(plain, Image.merge("RGB", (up, up, up)))
    return ImageChops.subtract(out, Image.merge("RGB", (down, down, down)))


# ---- wall tile -----------------------------------------------------------------

STONE = (138, 136, 146)
STONE_LIGHT = (196, 194, 204)
STONE_DARK = (62, 60, 70)
MORTAR = (84, 80, 88)


def stone_tile():
    """Opaque 85 x 85 block, no pure black anywhere (black is its key)."""
    img = _texture(STONE, (TILE, TILE), 10, seed=85)
    d = ImageDraw.Draw(img)
    # Bevel: light top and left, dark bottom and right, 5 px deep.
    bevel = 5
    for i in range(bevel):
        t = i / bevel
        d.line([(i, i), (TILE - 1 - i, i)], fill=mix(STONE_LIGHT, STONE, t))
        d.line([(i, i), (i, TILE - 1 - i)], fill=mix(STONE_LIGHT, STONE, t))
        d.line([(i, TILE - 1 - i), (TILE - 1 - i, TILE - 1 - i)], fill=mix(STONE_DARK, STONE, t))
        d.line([(TILE - 1 - i, i), (TILE - 1 - i, TILE - 1 - i)], fill=mix(STONE_DARK, STONE, t))
    # A one-pixel seam so neighbouring blocks read as separate stones.
    d.rectangle([0, 0, TILE - 1, TILE - 1], outline=MORTAR)
    # Chisel marks and a crack give the face some life.
    for (x0, y0, x1, y1) in ((14, 20, 24, 17), (58, 62, 70, 58), (20, 64, 27, 70), (62, 18, 66, 26)):
        d.line([(x0, y0), (x1, y1)], fill=shade(STONE, 0.72), width=1)
        d.line([(x0 + 1, y0 + 1), (x1 + 1, y1 + 1)], fill=shade(STONE, 1.18), width=1)
    crack = [(40, 6), (43, 18), (39, 28), (45, 37), (42, 46)]
    d.line(crack, fill=shade(STONE, 0.6), width=1)
    d.line([(x + 1, y) for x, y in crack], fill=shade(STONE, 1.15), width=1)
    return img


# ---- floors -----------------------------------------------------------------

def _flagstones(size, cell, base, grout, seed, variation):
    rnd = random.Random(seed)
    w, h = size
    img = _texture(base, size, 9, seed=seed)
    d = ImageDraw.Draw(img, "RGBA")
    for row in range(0, h // cell + 1):
        offset = (cell // 2) * (row % 2)
        for col in range(-1, w // cell + 1):
            x0, y0 = col * cell + offset, row * cell
            tint = rnd.uniform(-variation, variation)
            colour = tuple(max(0, min(255, round(v * (1 + tint)))) for v in base)
            d.rectangle([x0 + 2, y0 + 2, x0 + cell - 3, y0 + cell - 3], fill=colour + (110,))
            d.line([(x0 + 2, y0 + 2), (x0 + cell - 3, y0 + 2)], fill=shade(base, 1.12) + (120,))
            d.line([(x0 + 2, y0 + cell - 3), (x0 + cell - 3, y0 + cell - 3)], fill=shade(base, 0.8) + (120,))
    for row in range(0, h // cell + 1):
        y = row * cell
        d.rectangle([0, y - 1, w, y + 1], fill=grout)
        offset = (cell // 2) * (row % 2)
        for col in range(-1, w // cell + 2):
            x = col * cell + offset
            d.rectangle([x - 1, y, x + 1, y + cell], fill=grout)
    return img


def floor1():
    """Warm sandstone flags."""
    return _flagstones((1024, 768), 64, (112, 98, 78), (72, 62, 50), seed=1, variation=0.07)


def floor2():
    """Cool slate tiles in a diamond pattern, for the second level."""
    w, h = 1024, 768
    base = (62, 82, 92)
    img = _texture(base, (w, h), 8, seed=2)
    d = ImageDraw.Draw(img, "RGBA")
    step = 48
    rnd = random.Random(22)
    for j in range(-1, h // (step // 2) + 2):
        for i in range(-1, w // step + 2):
            cx = i * step + (step // 2) * (j % 2)
            cy = j * (step // 2)
            t = rnd.uniform(-0.08, 0.08)
            colour = tuple(max(0, min(255, round(v * (1 + t)))) for v in base)
            pts = [(cx, cy - step // 2 + 2), (cx + step // 2 - 2, cy), (cx, cy + step // 2 - 2), (cx - step // 2 + 2, cy)]
            d.polygon(pts, fill=colour + (140,), outline=(40, 54, 62, 255))
    return img


# ---- menu picture --------------------------------------------------------------

def menu_picture():
    w, h = 1024, 900
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    top, horizon, low = (18, 24, 64), (58, 44, 92), (12, 12, 24)
    for y in range(h):
        if y < 470:
            colour = mix(top, horizon, (y / 470) ** 1.6)
        else:
            colour = mix((26, 22, 40), low, min(1.0, (y - 470) / 120))
        d.line([(0, y), (w, y)], fill=colour)
    rnd = random.Random(7)
    for _ in range(170):
        x, y = rnd.randrange(w), rnd.randrange(0, 420)
        b = rnd.randrange(120, 256)
        r = 1 if rnd.random() < 0.85 else 2
        d.ellipse([x - r + 1, y - r + 1, x + r - 1, y + r - 1], fill=(b, b, min(255, b + 20)))
    # Moon.
    # Crescent moon: a disc with a second disc cut out of its mask.
    moon = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(moon)
    md.ellipse([850, 220, 920, 290], fill=255)
    md.ellipse([869, 214, 939, 284], fill=0)
    img.paste((236, 232, 200), mask=moon)
    # Mountains and the castle ridge on the horizon.
    ridge_far = [(0, 430), (90, 360), (170, 400), (260, 330), (350, 395), (450, 350), (560, 410),
                 (660, 340), (760, 390), (860, 320), (960, 380), (1024, 350), (1024, 480), (0, 480)]
    d.polygon(ridge_far, fill=(44, 36, 72))
    ridge_near = [(0, 460), (120, 420), (230, 450), (330, 410), (470, 455), (600, 425), (720, 460),
                  (840, 415), (940, 450), (1024, 430), (1024, 500), (0, 500)]
    d.polygon(ridge_near, fill=(30, 26, 50))
    d.rectangle([0, 470, w, 520], fill=(26, 22, 40))
    for y in range(470, 520):
        d.line([(0, y), (w, y)], fill=mix((30, 26, 50), (24, 20, 36), (y - 470) / 50))

    # Title, then the hero in front of the hills.
    c = Canvas(w, 520, background=(0, 0, 0, 0), ss=2)
    c.text(512 + 5, 105 + 6, "TOLVENAR", 118, (10, 8, 20, 200))
    c.text(512, 105, "TOLVENAR", 118, (255, 204, 60, 255), stroke=4, stroke_fill=(120, 56, 8, 255))
    c.text(512, 190, "a dragon's quest", 30, (200, 190, 230, 255))
    hero = Canvas(300, 300, ss=2, scale=300 / 80)
    sprites.draw_dragon(hero, 0)
    c.paste(hero, 512 - 150, 205)
    for x, y in ((250, 380), (790, 360)):
        coin = Canvas(70, 70, ss=2, scale=70 / 50)
        sprites.draw_bonus(coin, 1)
        c.paste(coin, x - 35, y - 35)
    layer = c.result()
    img.paste(layer, (0, 0), layer)
    return img


# ---- window icon ---------------------------------------------------------------

def icon():
    """32 x 32 dragon head on pure black (the key); nothing inside is pure black."""
    c = Canvas(32, 32, scale=32 / 44, dx=-18, dy=-3)
    sprites.draw_dragon_head(c)
    return c.result()
