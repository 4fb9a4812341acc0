"""Writes every picture and animation file of the game's "./pics/" directory.

Formats follow how the game loads each file: keyed pictures (icon and wall
tile on black, door on white) are opaque with a plain key-colour background;
sprite frames carry their own transparency (GIF transparent index or PNG
alpha), since no key is set for them.
"""
import os

from . import fonts, scenery, sprites
from .draw import Canvas, save_gif_transparent, save_keyed, save_opaque, save_png

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# Animation name -> (frame files, milliseconds per frame).
ANIMATIONS = {
    "dragon.anim": ([f"dragon0{i}.gif" for i in range(1, 5)], 100),
    "alien.anim": ([f"alien0{i}.png" for i in range(1, 5)], 120),
    "bonus1000.anim": ([f"bonus0{i}.png" for i in range(1, 5)], 100),
    # Closed, then open: the game opens a chest with one step forward.
    "chest.anim": (["chest01.png", "chest02.png"], 100),
}


STILLS = ("door.gif", "stonefix.gif", "tolvenar_icon.png", "floor1.jpg", "floor2.jpg",
          "tl_menu.png", "arial256.gif")


def file_names():
    """Every file write_pics makes."""
    names = list(ANIMATIONS)
    for frames, _ in ANIMATIONS.values():
        names += frames
    return names + list(STILLS)


def _frame(size, draw, *args):
    c = Canvas(*size)
    draw(c, *args)
    return c.result()


def write_anim(path, frames, duration):
    """One "path duration" line per frame; the paths are relative to the
    game's working directory, as the game reads them."""
    with open(path, "w", newline="\n") as f:
        for name in frames:
            f.write(f"./pics/{name} {duration}\n")


def write_pics(pics):
    os.makedirs(pics, exist_ok=True)
    out = lambda name: os.path.join(pics, name)  # noqa: E731

    for i in range(4):
        save_gif_transparent(_frame((80, 80), sprites.draw_dragon, i), out(f"dragon0{i + 1}.gif"))
        save_png(_frame((70, 70), sprites.draw_alien, i), out(f"alien0{i + 1}.png"))
        save_png(_frame((50, 50), sprites.draw_bonus, i), out(f"bonus0{i + 1}.png"))
    save_png(_frame((60, 60), sprites.draw_chest, False), out("chest01.png"))
    save_png(_frame((60, 60), sprites.draw_chest, True), out("chest02.png"))
    for name, (frames, duration) in ANIMATIONS.items():
        write_anim(out(name), frames, duration)

    save_keyed(_frame((60, 90), sprites.draw_door), out("door.gif"), WHITE, "GIF")
    save_keyed(scenery.stone_tile().convert("RGBA"), out("stonefix.gif"), BLACK, "GIF")
    save_keyed(scenery.icon(), out("tolvenar_icon.png"), BLACK, "PNG")
    save_opaque(scenery.floor1(), out("floor1.jpg"), "JPEG", quality=90)
    save_opaque(scenery.floor2(), out("floor2.jpg"), "JPEG", quality=90)
    save_opaque(scenery.menu_picture(), out("tl_menu.png"), "PNG", optimize=True)
    fonts.write_score_font(out("arial256.gif"))
