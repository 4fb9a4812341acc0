"""Bitmap-font pictures: 256 glyphs in a 16 x 16 grid of equal cells.

The glyph of code c sits in column c % 16, row c // 16. Codes are Latin-1;
the control ranges 0-31 and 127-159 stay empty. Every glyph is centred in
its cell on a common baseline, so the proportional TrueType font reads well
as the fixed-width font the engine draws.
"""
from PIL import Image, ImageDraw, ImageFont

VERA = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf"
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Grey levels below this are dropped to the background: a faint halo of
# near-black pixels looks like dirt once black is see-through.
FAINT = 40


def printable(code):
    return 32 <= code <= 126 or 160 <= code <= 255


def _fitting_font(path, cell):
    """The largest size whose line height fits the cell and whose widest
    glyph fits its width."""
    best = None
    for size in range(4, cell + 1):
        font = ImageFont.truetype(path, size)
        ascent, descent = font.getmetrics()
        widest = max(font.getlength(chr(c)) for c in range(256) if printable(c))
        if ascent + descent <= cell and widest <= cell:
            best = font
    return best


def glyph_sheet(path, side, antialias=True):
    """A greyscale picture side x side: white glyphs on pure black."""
    cell = side // 16
    font = _fitting_font(path, cell)
    ascent, descent = font.getmetrics()
    top = (cell - (ascent + descent)) // 2
    sheet = Image.new("L", (side, side), 0)
    draw = ImageDraw.Draw(sheet)
    if not antialias:
        draw.fontmode = "1"
    for code in range(256):
        if not printable(code):
            continue
        ch = chr(code)
        left = (cell - font.getlength(ch)) / 2
        x = (code % 16) * cell
        y = (code // 16) * cell
        # Draw into a cell-sized picture so nothing spills into a neighbour.
        glyph = Image.new("L", (cell, cell), 0)
        gd = ImageDraw.Draw(glyph)
        if not antialias:
            gd.fontmode = "1"
        gd.text((round(left), top), ch, font=font, fill=255, anchor="la")
        sheet.paste(glyph, (x, y))
    return sheet.point(lambda v: 0 if v < FAINT else v)


def _grey_palette():
    pal = []
    for v in range(256):
        pal += [v, v, v]
    return pal


def save_keyed_black(sheet, path):
    """GIF whose black is the background; the loader keys it out."""
    img = sheet.convert("P")
    img.putpalette(_grey_palette())
    img.save(path, format="GIF", optimize=False)


def save_transparent_index(sheet, path):
    """GIF whose background is the transparent index (index 0)."""
    img = sheet.convert("P")
    img.putpalette(_grey_palette())
    img.save(path, format="GIF", optimize=False, transparency=0)


VERA_SIDES = (128, 256, 512, 1024)
VERA_NAMES = tuple(f"vera{side}.gif" for side in VERA_SIDES)


def write_vera_fonts(out_dir):
    written = []
    for side in VERA_SIDES:
        # The smallest cells are too small for grey edges to help.
        sheet = glyph_sheet(VERA, side, antialias=side > 128)
        name = f"{out_dir}/vera{side}.gif"
        save_keyed_black(sheet, name)
        written.append(name)
    return written


def write_score_font(path):
    save_transparent_index(glyph_sheet(DEJAVU_SANS, 256), path)
    return [path]
