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


def _ink(font):
    """Highest top, lowest bottom (relative to the baseline) and widest ink
    over all printable glyphs."""
    boxes = [font.getbbox(chr(c), anchor="ls") for c in range(256) if printable(c)]
    return (min(b[1] for b in boxes), max(b[3] for b in boxes),
            max(b[2] - b[0] for b in boxes))


def _fitting_font(path, cell):
    """The largest size whose every glyph's ink fits the cell."""
    best = None
    for size in range(4, cell + 2):
        font = ImageFont.truetype(path, size)
        top, bottom, widest = _ink(font)
        if bottom - top <= cell and widest <= cell:
            best = font
    return best


def glyph_sheet(path, side):
    """A greyscale picture side x side: white glyphs on pure black."""
    cell = side // 16
    font = _fitting_font(path, cell)
    top, bottom, _ = _ink(font)
    baseline = (cell - (bottom - top)) // 2 - top
    sheet = Image.new("L", (side, side), 0)
    for code in range(256):
        if not printable(code):
            continue
        ch = chr(code)
        left, _, right, _ = font.getbbox(ch, anchor="ls")
        # Centre the ink, not the advance: the cell is the glyph's whole width.
        x0 = (cell - (right - left)) // 2 - left
        # Draw into a cell-sized picture so nothing spills into a neighbour.
        glyph = Image.new("L", (cell, cell), 0)
        ImageDraw.Draw(glyph).text((x0, baseline), ch, font=font, fill=255, anchor="ls")
        sheet.paste(glyph, ((code % 16) * cell, (code // 16) * cell))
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
        sheet = glyph_sheet(VERA, side)
        name = f"{out_dir}/vera{side}.gif"
        save_keyed_black(sheet, name)
        written.append(name)
    return written


def write_score_font(path):
    save_transparent_index(glyph_sheet(DEJAVU_SANS, 256), path)
    return [path]
