"""The game screen's pictures: HUD plates, the pause panel, the dialog and the end windows.

Buttons are blank plates: their words are Text nodes of the screen, so they
read in the game's fonts."""

from draw import COLOURS, GOLD, INK, Canvas, mix, rgba, star_points
from shell import round_button

CREAM = (255, 246, 222)
PANEL_EDGE = (236, 214, 170)


def plate(width, height, match):
    """A cream plate with a soft inner edge, for the score, the mana points and the monsters bar."""
    c = Canvas(width, height)
    r = min(height / 2 - 2, 22)
    c.rounded((2, 4, width - 2, height - 2), r, fill=rgba(INK, 90), outline=None)
    c.rounded((2, 2, width - 2, height - 4), r, fill=rgba(CREAM), outline=INK)
    inner = c.layer()
    inner.rounded((8, height / 2, width - 8, height - 10), r * 0.6, fill=rgba(PANEL_EDGE, 150), outline=None)
    c.paste(inner, blur=1)
    return c.finish()


def panel(width, height, match):
    """A window: cream body, gold title band, ink outline and a drop shadow."""
    c = Canvas(width, height, ss=2)
    shadow = c.layer()
    shadow.rounded((10, 14, width - 6, height - 4), 28, fill=rgba(INK, 110), outline=None)
    c.paste(shadow, blur=4)
    c.rounded((6, 6, width - 10, height - 14), 28, fill=rgba(CREAM), outline=INK, scale=1.3)
    band = 64 if height > 300 else 0
    if band:
        c.rounded((20, 18, width - 24, 18 + band), 20, fill=rgba(GOLD[0]), outline=INK)
        gloss = c.layer()
        gloss.rounded((32, 24, width - 36, 18 + band * 0.45), 12, fill=rgba(GOLD[2], 170), outline=None)
        c.paste(gloss, blur=1)
    edge = c.layer()
    edge.rounded((22, 30 + band, width - 26, height - 30), 20, fill=None, outline=rgba(PANEL_EDGE), scale=1.2)
    c.paste(edge)
    return c.finish()


def shade(width, height, match):
    """The dim over the field while the game is paused or a window is open."""
    c = Canvas(width, height, ss=1)
    c.rounded((0, 0, width, height), 0, fill=rgba(INK, 150), outline=None)
    return c.finish()


def button_plate(width, height, match):
    """A caption button: gold, or green for the button that goes on playing."""
    body, shade_colour, light = GOLD if match.group(1) == "" else COLOURS["green"]
    c = Canvas(width, height)
    r = height / 2 - 4
    c.rounded((3, 7, width - 3, height - 2), r, fill=rgba(shade_colour), outline=INK)
    c.rounded((3, 3, width - 3, height - 7), r, fill=rgba(body), outline=INK)
    gloss = c.layer()
    gloss.rounded((14, 9, width - 14, height * 0.45), r * 0.5, fill=rgba(light, 180), outline=None)
    c.paste(gloss, blur=1)
    return c.finish()


def round_icon_button(width, height, match):
    """The HUD's round buttons: pause (two bars) and more mana (a plus)."""
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2 - 1.5, width / 2 - 3
    round_button(c, cx, cy, r, "yellow" if match.group(1) == "pause" else "green")
    w = r * 0.22
    if match.group(1) == "pause":
        for x in (cx - r * 0.32, cx + r * 0.32):
            c.rounded((x - w, cy - r * 0.45, x + w, cy + r * 0.45), w * 0.6, fill=rgba((255, 255, 255)), outline=INK)
    else:
        arm = r * 0.5
        c.polygon([(cx - w, cy - arm), (cx + w, cy - arm), (cx + w, cy - w), (cx + arm, cy - w), (cx + arm, cy + w),
                   (cx + w, cy + w), (cx + w, cy + arm), (cx - w, cy + arm), (cx - w, cy + w), (cx - arm, cy + w),
                   (cx - arm, cy - w), (cx - w, cy - w)], fill=rgba((255, 255, 255)), outline=INK)
    return c.finish()


def slot(width, height, match):
    """An empty place in the monsters bar: a faint star in a ring."""
    c = Canvas(width, height)
    cx, cy = width / 2, height / 2
    ring = c.layer()
    ring.circle(cx, cy, width / 2 - 3, fill=rgba(mix(PANEL_EDGE, INK, 0.15), 200), outline=rgba(INK, 160))
    ring.polygon(star_points(cx, cy, width * 0.3, width * 0.13), fill=rgba(CREAM, 220), outline=rgba(INK, 120),
                 scale=0.6)
    c.paste(ring)
    return c.finish()


PICTURES = [
    (r"data/game/plate\.png", plate),
    (r"data/game/(panel|window|dialog)\.png", panel),
    (r"data/game/shade\.png", shade),
    (r"data/game/button_plate(|_green)\.png", button_plate),
    (r"data/game/button_(pause|mana)\.png", round_icon_button),
    (r"data/game/slot\.png", slot),
]
FRAMES = []
