"""The level map's, stores' and like page's pictures: plates, panels and icons.
Words go on them as Text nodes, so none is baked in here."""

import math

from draw import COLOURS, GOLD, INK, LINE, WHITE, Canvas, rgba, star_points
from shell import CREAM, round_button

CREAM_SHADE = (226, 212, 180)
WOOD = ((196, 132, 74), (150, 96, 52))


def icon_button(width, height, colour):
    """A round button of the menus' look, its icon left to the caller."""
    c = Canvas(width, height)
    round_button(c, width / 2, height / 2 - 2, width / 2 - 6, colour)
    return c


def back_icon(c, cx, cy, r):
    c.polygon([(cx - r, cy), (cx - r * 0.1, cy - r * 0.8), (cx - r * 0.1, cy - r * 0.35), (cx + r * 0.85, cy - r * 0.35),
               (cx + r * 0.85, cy + r * 0.35), (cx - r * 0.1, cy + r * 0.35), (cx - r * 0.1, cy + r * 0.8)],
              fill=WHITE, scale=0.8)


def restore_icon(c, cx, cy, r):
    """A ring with an arrowhead at its open end: things come back."""
    start, end = 210, 480
    for scale, colour in ((3.4, INK), (1.8, WHITE)):
        grow = LINE * scale / 2  # an arc's width grows inwards from its box
        c.arc((cx - r - grow, cy - r - grow, cx + r + grow, cy + r + grow), start, end, fill=colour, scale=scale)
    a = math.radians(start)
    x, y = cx + r * math.cos(a), cy + r * math.sin(a)
    ahead, side = (math.sin(a), -math.cos(a)), (math.cos(a), math.sin(a))
    c.polygon([(x + ahead[0] * r * 0.6, y + ahead[1] * r * 0.6),
               (x + side[0] * r * 0.45, y + side[1] * r * 0.45), (x - side[0] * r * 0.45, y - side[1] * r * 0.45)],
              fill=WHITE, scale=0.8)


def bag_icon(c, cx, cy, r):
    c.arc((cx - r * 0.45, cy - r * 1.05, cx + r * 0.45, cy - r * 0.15), 180, 360, scale=2.4)
    c.arc((cx - r * 0.45, cy - r * 1.05, cx + r * 0.45, cy - r * 0.15), 180, 360, fill=WHITE, scale=1.0)
    c.polygon([(cx - r * 0.85, cy - r * 0.55), (cx + r * 0.85, cy - r * 0.55), (cx + r, cy + r * 0.8),
               (cx - r, cy + r * 0.8)], fill=WHITE, scale=0.8)
    c.polygon(star_points(cx, cy + r * 0.15, r * 0.45, r * 0.2), fill=rgba(GOLD[0]), scale=0.6)


def heart_points(cx, cy, r):
    points = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * r / 17, cy - y * r / 17 - r * 0.1))
    return points


def bubble_icon(c, cx, cy, r):
    """A speech bubble with three dots: say something."""
    c.polygon([(cx - r * 0.5, cy + r * 0.35), (cx - r * 0.75, cy + r * 0.95), (cx - r * 0.05, cy + r * 0.4)], fill=WHITE,
              scale=0.8)
    c.rounded((cx - r, cy - r * 0.75, cx + r, cy + r * 0.5), r * 0.4, fill=WHITE, scale=0.8)
    c.draw.rectangle(c.s(cx - r * 0.6, cy + r * 0.3, cx - r * 0.15, cy + r * 0.44), fill=WHITE)
    for dx in (-0.5, 0, 0.5):
        c.circle(cx + dx * r, cy - r * 0.12, r * 0.13, fill=INK, outline=None)


ICONS = {
    "back": ("blue", back_icon),
    "restore": ("green", restore_icon),
    "store": ("orange", bag_icon),
    "post": ("blue", bubble_icon),
    "rate": ("yellow", lambda c, cx, cy, r: c.polygon(star_points(cx, cy + r * 0.08, r * 1.05, r * 0.45),
                                                        fill=WHITE, scale=0.8)),
    "share": ("red", lambda c, cx, cy, r: c.polygon(heart_points(cx, cy, r), fill=WHITE, scale=0.8)),
}


def button(width, height, match):
    colour, icon = ICONS[match.group(1)]
    c = icon_button(width, height, colour)
    icon(c, width / 2, height / 2 - 2, width * 0.22)
    return c.finish()


def plate(width, height, match):
    """A cream plate with a shaded lip: cards, panels and the score plate."""
    radius = min(22, height / 2 - 4)
    c = Canvas(width, height)
    c.rounded((3, 6, width - 3, height - 3), radius, fill=rgba(CREAM_SHADE))
    c.rounded((3, 3, width - 3, height - 7), radius, fill=rgba(CREAM))
    if match.group(1) == "card":  # a band the price tag sits on
        band = c.layer()
        band.rounded((14, height - 58, width - 14, height - 18), 14, fill=rgba(CREAM_SHADE, 150), outline=None)
        c.paste(band)
    return c.finish()


def price_tag(width, height, match):
    c = Canvas(width, height)
    c.rounded((3, 6, width - 3, height - 3), height / 2 - 4, fill=rgba(GOLD[1]))
    c.rounded((3, 3, width - 3, height - 7), height / 2 - 4, fill=rgba(GOLD[0]))
    gloss = c.layer()
    gloss.rounded((16, 8, width - 16, 14), 3, fill=rgba(GOLD[2], 200), outline=None)
    c.paste(gloss, blur=1)
    return c.finish()


def like_badge(width, height, match):
    c = Canvas(width, height)
    round_button(c, width / 2, height / 2 - 1, width / 2 - 4, "red")
    c.polygon(heart_points(width / 2, height / 2, width * 0.26), fill=WHITE, scale=0.6)
    return c.finish()


def lock_cover(width, height, match):
    """A locked level's grey disc, to lie over its button and under its number."""
    return icon_button(width, height, "gray").finish()


def lock_badge(width, height, match):
    """A padlock on a small dark disc, where an open level shows its type."""
    c = Canvas(width, height)
    cx, cy = width / 2, height / 2
    c.circle(cx, cy, width / 2 - 3, fill=rgba(COLOURS["gray"][1]))
    c.arc((cx - 7, cy - 13, cx + 7, cy + 1), 180, 360, fill=WHITE, scale=0.9)
    c.rounded((cx - 10, cy - 5, cx + 10, cy + 11), 3, fill=rgba(GOLD[0]), scale=0.7)
    c.circle(cx, cy + 3, 2.2, fill=INK, outline=None)
    return c.finish()


def sign(width, height, match):
    """A wooden signpost the map's "more levels" words stand on."""
    c = Canvas(width, height)
    c.rounded((width / 2 - 6, height * 0.45, width / 2 + 6, height - 3), 3, fill=rgba(WOOD[1]))
    c.rounded((4, 6, width - 4, height * 0.58), 8, fill=rgba(WOOD[1]))
    c.rounded((4, 3, width - 4, height * 0.58 - 4), 8, fill=rgba(WOOD[0]))
    grain = c.layer()
    for x in (width * 0.18, width * 0.82):
        grain.circle(x, height * 0.29, 2.5, fill=rgba(WOOD[1]), outline=None)
    c.paste(grain)
    return c.finish()


PICTURES = [
    (r"data/(?:levelselect|store|like)/button_(\w+)\.png", button),
    (r"data/store/(card|panel)\.png", plate),
    (r"data/levelselect/(score)_plate\.png", plate),
    (r"data/store/price_tag\.png", price_tag),
    (r"data/store/like_badge\.png", like_badge),
    (r"data/levelselect/more_sign\.png", sign),
    (r"data/levelselect/lock_cover\.png", lock_cover),
    (r"data/levelselect/lock_badge\.png", lock_badge),
]
FRAMES = []
