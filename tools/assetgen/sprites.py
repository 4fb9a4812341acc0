"""The game's characters and objects, drawn in design units of their final
picture size. Each draw_* takes a Canvas, so the same drawing serves the
sprite, the menu picture and the window icon.

Sizes the levels rely on: dragon 80 x 80 with its body inside the 60 x 60
box 10 px in from each edge, alien 70 x 70, bonus 50 x 50, chest 60 x 60,
door 60 x 90.
"""
import math

from .draw import star_points

# ---- dragon ------------------------------------------------------------------
DRAGON_GREEN = (84, 178, 66, 255)
DRAGON_DARK = (26, 74, 30, 255)
DRAGON_BELLY = (240, 222, 130, 255)
DRAGON_WING = (46, 132, 96, 255)
DRAGON_WING_RIB = (24, 84, 58, 255)
DRAGON_HORN = (250, 236, 190, 255)
DRAGON_EYE = (255, 196, 20, 255)      # amber iris: no other picture uses it
PUPIL = (24, 20, 30, 255)
WHITE_EYE = (250, 250, 244, 255)

# Wing-tip heights of the four flap frames: up, level, down, level.
WING_TIPS = (6, 20, 36, 20)


def _wing(c, tip_y, side):
    """One bat wing from the shoulder; side -1 is the left wing."""
    sx, sy = 40 + side * 11, 40           # shoulder
    tx = 40 + side * 37                   # tip, out in the picture's margin
    low = sy + 12
    pts = [(sx, sy - 4), (40 + side * 24, (sy + tip_y) / 2 - 6), (tx, tip_y)]
    # Scalloped trailing edge back to the body.
    for i, f in enumerate((0.72, 0.45, 0.2)):
        x = sx + (tx - sx) * f
        y = tip_y + (low - tip_y) * (1 - f) + (8 if i % 2 == 0 else 2)
        pts.append((x, y))
    pts.append((sx, low))
    c.polygon(pts, fill=DRAGON_WING, outline=DRAGON_DARK, width=1.6)
    for f in (0.72, 0.45):
        x = sx + (tx - sx) * f
        y = tip_y + (low - tip_y) * (1 - f) + 6
        c.line([(sx, sy - 2), (x, y)], DRAGON_WING_RIB, width=1.1)


def draw_dragon(c, frame=0):
    tip = WING_TIPS[frame % 4]
    _wing(c, tip, -1)
    _wing(c, tip, +1)
    # Tail curling out to the right, behind the body.
    c.line([(50, 62), (60, 66), (66, 60), (67, 53)], DRAGON_DARK, width=6.2)
    c.line([(50, 62), (60, 66), (66, 60), (67, 53)], DRAGON_GREEN, width=3.6)
    c.polygon([(64, 54), (67, 46), (71, 55)], fill=(230, 90, 60, 255), outline=DRAGON_DARK, width=1.2)
    # Feet, body, belly.
    for fx in (31, 49):
        c.ellipse(fx, 66, 6.5, 4, fill=DRAGON_GREEN, outline=DRAGON_DARK, width=1.4)
        for t in (-3, 0, 3):
            c.circle(fx + t, 69, 1.1, fill=DRAGON_HORN)
    c.ellipse(40, 52, 16, 15, fill=DRAGON_GREEN, outline=DRAGON_DARK, width=1.8)
    c.ellipse(40, 55, 9.5, 10.5, fill=DRAGON_BELLY, outline=(170, 150, 70, 255), width=1)
    for y in (50, 55, 60):
        c.line([(33, y), (47, y)], (205, 180, 90, 255), width=0.9)
    # Little arms.
    for side in (-1, 1):
        c.ellipse(40 + side * 13, 54, 3.6, 5.5, fill=DRAGON_GREEN, outline=DRAGON_DARK, width=1.3)
    draw_dragon_head(c)


def draw_dragon_head(c):
    """Head centred near (40, 28); fits inside 20..60 x 10..44."""
    # Horns and ear frills first: the head covers their roots.
    for side in (-1, 1):
        c.polygon([(40 + side * 8, 18), (40 + side * 15, 8), (40 + side * 14, 20)],
                  fill=DRAGON_HORN, outline=DRAGON_DARK, width=1.2)
        c.polygon([(40 + side * 15, 24), (40 + side * 21, 19), (40 + side * 18, 30)],
                  fill=DRAGON_WING, outline=DRAGON_DARK, width=1.2)
    c.ellipse(40, 28, 17, 14, fill=DRAGON_GREEN, outline=DRAGON_DARK, width=1.8)
    c.ellipse(40, 35, 10, 6.5, fill=(150, 214, 120, 255), outline=DRAGON_DARK, width=1.2)
    c.ellipse(36.5, 34, 1.3, 1.1, fill=DRAGON_DARK)
    c.ellipse(43.5, 34, 1.3, 1.1, fill=DRAGON_DARK)
    c.line([(35, 38.5), (40, 39.5), (45, 38.5)], DRAGON_DARK, width=1.0)
    for side in (-1, 1):
        ex = 40 + side * 7
        c.ellipse(ex, 25, 5, 5.5, fill=WHITE_EYE, outline=DRAGON_DARK, width=1.2)
        c.circle(ex + side * 0.5, 25.5, 3.1, fill=DRAGON_EYE)
        c.circle(ex + side * 0.5, 25.5, 1.6, fill=PUPIL)
        c.circle(ex - 1.2, 23.6, 0.9, fill=(255, 255, 255, 255))


# ---- alien -------------------------------------------------------------------
ALIEN_BODY = (156, 70, 200, 255)
ALIEN_DARK = (60, 20, 84, 255)
ALIEN_LIGHT = (206, 140, 236, 255)
ALIEN_IRIS = (228, 34, 52, 255)       # red eye: no other picture uses it
ALIEN_GLOW = (170, 255, 60, 255)


def draw_alien(c, frame=0):
    phase = frame * math.pi / 2
    # Antennae with glowing tips that pulse from frame to frame.
    for side in (-1, 1):
        sway = 2.5 * math.sin(phase + side)
        tip = (35 + side * 13 + sway, 7)
        c.line([(35 + side * 6, 20), (35 + side * 10 + sway / 2, 12), tip], ALIEN_DARK, width=2.2)
        r = 3.4 + (1.0 if (frame + (side > 0)) % 2 else 0.0)
        c.circle(tip[0], tip[1], r, fill=ALIEN_GLOW, outline=ALIEN_DARK, width=1.0)
    # Wriggling tentacles under the dome.
    for i, bx in enumerate((19, 28, 42, 51)):
        w = 4 * math.sin(phase + i * 1.7)
        pts = [(bx, 46), (bx + w * 0.5, 54), (bx - w, 61), (bx + w * 0.3, 66)]
        c.line(pts, ALIEN_DARK, width=6.0)
        c.line(pts, ALIEN_BODY, width=3.6)
    # Dome body.
    c.ellipse(35, 36, 24, 20, fill=ALIEN_BODY, outline=ALIEN_DARK, width=1.8)
    c.ellipse(29, 27, 10, 6, fill=ALIEN_LIGHT)
    for sx, sy in ((17, 42), (52, 41), (24, 49), (46, 49)):
        c.circle(sx, sy, 2.2, fill=(120, 44, 160, 255))
    # One big eye.
    c.ellipse(35, 36, 11, 10, fill=WHITE_EYE, outline=ALIEN_DARK, width=1.4)
    look = 2.0 * math.sin(phase)
    c.circle(35 + look, 37, 6, fill=ALIEN_IRIS)
    c.circle(35 + look, 37, 2.8, fill=PUPIL)
    c.circle(33 + look, 34.5, 1.3, fill=(255, 255, 255, 255))
    # Grin.
    c.line([(28, 50), (35, 53), (42, 50)], ALIEN_DARK, width=1.4)


# ---- point bonus -------------------------------------------------------------
GOLD = (255, 206, 44, 255)
GOLD_DARK = (150, 96, 6, 255)
GOLD_RIM = (222, 160, 20, 255)


def draw_bonus(c, frame=0):
    c.circle(25, 25, 22, fill=GOLD_RIM, outline=GOLD_DARK, width=1.6)
    c.circle(25, 25, 17.5, fill=GOLD, outline=(200, 138, 16, 255), width=1.2)
    c.ellipse(19, 17, 8, 4.5, fill=(255, 236, 150, 255))
    c.text(25, 26, "1000", 10.5, (140, 80, 0, 255))
    # A glint travels round the rim.
    a = math.radians(-135 + 90 * frame)
    gx, gy = 25 + 19 * math.cos(a), 25 + 19 * math.sin(a)
    c.polygon(star_points(gx, gy, 6.5, 1.5, n=4, rot=0), fill=(255, 255, 236, 255))


# ---- chest -------------------------------------------------------------------
WOOD = (168, 98, 42, 255)
WOOD_DARK = (70, 36, 14, 255)
WOOD_LIGHT = (196, 128, 62, 255)
BAND = (236, 186, 52, 255)
INSIDE = (52, 26, 12, 255)


def _chest_box(c):
    c.rect(7, 30, 53, 55, fill=WOOD, outline=WOOD_DARK, width=1.6, radius=2)
    for y in (38, 46):
        c.line([(9, y), (51, y)], (140, 78, 30, 255), width=0.9, round_ends=False)
    for x in (13, 47):
        c.rect(x - 2.5, 30, x + 2.5, 55, fill=BAND, outline=GOLD_DARK, width=0.9)


def draw_chest(c, is_open=False):
    if not is_open:
        _chest_box(c)
        # Rounded lid.
        c.rect(6, 14, 54, 32, fill=WOOD_LIGHT, outline=WOOD_DARK, width=1.6, radius=7)
        c.line([(8, 30), (52, 30)], WOOD_DARK, width=1.2)
        for x in (13, 47):
            c.rect(x - 2.5, 15, x + 2.5, 30, fill=BAND, outline=GOLD_DARK, width=0.9)
        # The lock: a gold plate with a keyhole.
        c.rect(25, 25, 35, 37, fill=BAND, outline=GOLD_DARK, width=1.0, radius=2)
        c.circle(30, 30, 1.8, fill=INSIDE)
        c.polygon([(29, 30), (31, 30), (31.6, 34), (28.4, 34)], fill=INSIDE)
        return
    # Open: the lid stands up behind, treasure shows inside.
    c.polygon([(8, 6), (52, 6), (55, 27), (5, 27)], fill=WOOD_DARK, outline=WOOD_DARK, width=1.4)
    c.polygon([(11, 9), (49, 9), (51, 25), (9, 25)], fill=(110, 60, 26, 255))
    for x in (14, 46):
        c.polygon([(x - 2.5, 7), (x + 2.5, 7), (x + 2.8, 26), (x - 2.8, 26)], fill=BAND)
    c.rect(7, 24, 53, 33, fill=INSIDE, outline=WOOD_DARK, width=1.2)
    for cx, cy in ((16, 26), (23, 24), (30, 25), (37, 23), (44, 26), (20, 29), (34, 29), (41, 29), (27, 28)):
        c.circle(cx, cy, 3.6, fill=GOLD, outline=GOLD_DARK, width=0.8)
    c.polygon([(28, 17), (33, 17), (35, 21), (30.5, 26), (26, 21)], fill=(60, 210, 240, 255),
              outline=(20, 90, 120, 255), width=0.8)
    _chest_box(c)
    c.rect(25, 30, 35, 38, fill=BAND, outline=GOLD_DARK, width=1.0, radius=2)
    for gx, gy in ((18, 14), (42, 12)):
        c.polygon(star_points(gx, gy, 4.5, 1.1, n=4, rot=0), fill=(255, 250, 210, 255))


# ---- exit door ---------------------------------------------------------------
DOOR_WOOD = (126, 72, 34, 255)
DOOR_DARK = (54, 28, 12, 255)
FRAME_STONE = (132, 130, 140, 255)
EXIT_GREEN = (40, 220, 96, 255)


def draw_door(c):
    # Stone arch frame.
    c.rect(2, 16, 58, 90, fill=FRAME_STONE, outline=(70, 68, 78, 255), width=1.4)
    c.ellipse(30, 26, 28, 24, fill=FRAME_STONE, outline=(70, 68, 78, 255), width=1.4)
    c.rect(3.5, 26, 56.5, 89, fill=FRAME_STONE)
    # The door leaf.
    c.rect(9, 28, 51, 90, fill=DOOR_WOOD, outline=DOOR_DARK, width=1.4)
    c.ellipse(30, 30, 21, 19, fill=DOOR_WOOD, outline=DOOR_DARK, width=1.4)
    c.rect(10.4, 30, 49.6, 89, fill=DOOR_WOOD)
    for x in (19.5, 30, 40.5):
        c.line([(x, 14 if x == 30 else 17), (x, 89)], DOOR_DARK, width=1.0, round_ends=False)
    for y in (42, 74):
        c.rect(9.5, y - 2.2, 50.5, y + 2.2, fill=(72, 72, 80, 255))
        for x in (13, 26, 34, 47):
            c.circle(x, y, 1.0, fill=(170, 170, 180, 255))
    c.circle(44, 59, 3.2, outline=BAND, width=1.4)
    c.circle(44, 55.5, 1.4, fill=BAND)
    # Green exit lamp over the arch.
    c.circle(30, 7, 5.5, fill=EXIT_GREEN, outline=(10, 90, 40, 255), width=1.2)
    c.circle(28.5, 5.5, 1.6, fill=(200, 255, 210, 255))
    # Arrow on the door: this way out.
    c.polygon([(22, 60), (32, 60), (32, 55), (40, 63), (32, 71), (32, 66), (22, 66)],
              fill=EXIT_GREEN, outline=(10, 90, 40, 255), width=1.0)
