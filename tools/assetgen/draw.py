"""A small vector canvas and the savers for the engine's picture formats.

Shapes are drawn at several times the final size and averaged down, which
gives clean anti-aliased edges without any drawing library beyond Pillow.
Coordinates are in final pixels (floats welcome).
"""
import math

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4
BOLD_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def mix(c1, c2, t):
    """Colour between c1 (t = 0) and c2 (t = 1)."""
    return tuple(round(a + (b - a) * t) for a, b in zip(c1, c2))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour."""
    if f <= 1:
        return tuple(round(v * f) for v in c[:3]) + tuple(c[3:])
    return mix(c[:3], (255, 255, 255), f - 1) + tuple(c[3:])


class Canvas:
    """width x height final pixels; drawing coordinates are design units,
    mapped as (x + dx) * scale so one drawing serves several sizes."""

    def __init__(self, width, height, background=(0, 0, 0, 0), ss=SUPERSAMPLE, scale=1.0, dx=0.0, dy=0.0):
        self.width, self.height, self.ss = width, height, ss
        self.k, self.dx, self.dy = scale * ss, dx, dy
        self.img = Image.new("RGBA", (width * ss, height * ss), background)
        self.draw = ImageDraw.Draw(self.img)

    def _xy(self, x, y):
        return ((x + self.dx) * self.k, (y + self.dy) * self.k)

    def _p(self, pts):
        return [self._xy(x, y) for x, y in pts]

    def _w(self, width):
        return max(1, round(width * self.k))

    def _box(self, x0, y0, x1, y1):
        a, b = self._xy(x0, y0)
        c, d = self._xy(x1, y1)
        return [a, b, c, d]

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=1.0):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        self.draw.ellipse(box, fill=fill, outline=outline, width=self._w(width) if outline else 0)

    def circle(self, cx, cy, r, fill=None, outline=None, width=1.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def polygon(self, pts, fill=None, outline=None, width=1.0):
        p = self._p(pts)
        if fill is not None:
            self.draw.polygon(p, fill=fill)
        if outline is not None:
            self.draw.line(p + [p[0]], fill=outline, width=self._w(width), joint="curve")
            r = self._w(width) / 2
            for x, y in p:
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=outline)

    def line(self, pts, color, width=1.0, round_ends=True):
        p = self._p(pts)
        self.draw.line(p, fill=color, width=self._w(width), joint="curve")
        if round_ends:
            r = self._w(width) / 2
            for x, y in (p[0], p[-1]):
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=color)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0.0):
        box = self._box(x0, y0, x1, y1)
        box[2] -= 1
        box[3] -= 1
        self.draw.rounded_rectangle(box, radius=radius * self.k, fill=fill,
                                    outline=outline, width=self._w(width) if outline else 0)

    def pieslice(self, cx, cy, r, start, end, fill):
        self.draw.pieslice(self._box(cx - r, cy - r, cx + r, cy + r), start, end, fill=fill)

    def text(self, cx, cy, s, size, fill, font_path=BOLD_SANS, stroke=0, stroke_fill=None):
        font = ImageFont.truetype(font_path, round(size * self.k))
        self.draw.text(self._xy(cx, cy), s, font=font, fill=fill, anchor="mm",
                       stroke_width=round(stroke * self.k), stroke_fill=stroke_fill)

    def paste(self, other, x, y):
        """Lays another canvas' drawing over this one at (x, y) final pixels
        (both canvases must share the supersampling factor)."""
        self.img.alpha_composite(other.img, (round(x * self.ss), round(y * self.ss)))

    def result(self):
        return self.img.reduce(self.ss) if self.ss > 1 else self.img.copy()


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---- savers ----------------------------------------------------------------

def hard_alpha(img, threshold=128):
    """Every pixel either fully opaque or fully clear (GIF and colour keys
    know nothing in between)."""
    img = img.copy()
    img.putalpha(img.getchannel("A").point(lambda a: 255 if a >= threshold else 0))
    return img


def _avoid(img_rgb, colour):
    """Nudges pixels of exactly this colour off it, so a colour key or the
    transparent colour only hits the background."""
    nudged = tuple(v + 1 if v < 128 else v - 1 for v in colour)
    out = img_rgb.copy()
    out.paste(nudged, mask=_equal_mask(img_rgb, colour))
    return out


def _equal_mask(img_rgb, colour):
    """L mask: 255 where the pixel is exactly the colour."""
    bands = img_rgb.split()
    masks = [b.point(lambda v, c=c: 255 if v == c else 0) for b, c in zip(bands, colour)]
    m = masks[0]
    for other in masks[1:]:
        m = Image.composite(other, Image.new("L", m.size, 0), m)
    return m


def _palette_image(rgb, colours):
    """Adaptive palette of at most `colours` entries, no dithering."""
    return rgb.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def save_gif_transparent(img, path):
    """GIF whose clear pixels are the transparent index 255."""
    img = hard_alpha(img)
    clear = img.getchannel("A").point(lambda a: 255 if a == 0 else 0)
    rgb = img.convert("RGB")
    # Clear pixels take a colour of the picture so they cost no palette entry.
    opaque_colour = max(rgb.getcolors(rgb.width * rgb.height), key=lambda c: c[0])[1]
    rgb.paste(opaque_colour, mask=clear)
    p = _palette_image(rgb, 255)
    pal = p.getpalette()[:255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    p.putpalette(pal + [255, 0, 255])
    p.paste(255, mask=clear)
    p.save(path, format="GIF", transparency=255, optimize=False)


def save_keyed(img, path, key, fmt):
    """Picture on a plain key-colour background that the game keys out; no
    pixel of the drawing has exactly the key colour."""
    img = hard_alpha(img)
    clear = img.getchannel("A").point(lambda a: 255 if a == 0 else 0)
    rgb = _avoid(img.convert("RGB"), key)
    if fmt == "GIF":
        p = _palette_image(rgb, 255)
        pal = p.getpalette()[:255 * 3]
        pal += [0] * (255 * 3 - len(pal))
        # Quantizing may have averaged some entries onto the key.
        for i in range(255):
            if tuple(pal[3 * i:3 * i + 3]) == tuple(key):
                pal[3 * i:3 * i + 3] = [v + 1 if v < 128 else v - 1 for v in key]
        p.putpalette(pal + list(key))
        p.paste(255, mask=clear)
        p.save(path, format="GIF", optimize=False)
    else:
        rgb.paste(tuple(key), mask=clear)
        rgb.save(path, format=fmt)


def save_png(img, path):
    img.save(path, format="PNG", optimize=True)


def save_opaque(img, path, fmt, **kw):
    img.convert("RGB").save(path, format=fmt, **kw)
