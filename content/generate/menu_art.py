"""The main menu's, splash's, leaderboards' and credits' pictures: button
plates, round icon buttons, windows, the slider's track and head, and the
menu's logo. Captions are not baked in: the screens write them with Text nodes
over the plates."""

import math

from PIL import ImageFont

from creatures import creature
from draw import COLOURS, FONT_BOLD, GOLD, INK, WHITE, Canvas, mix, rgba, star_points
from shell import CREAM, paste_scaled, round_button

# Plate colours by picture name: body and the darker rim below it.
PLATES = {"button_play": "green", "button": "blue"}


def plate(width, height, match):
    """A wide rounded plate with a rim below and a gloss above."""
    body, shade, light = COLOURS[PLATES[match.group(1)]]
    c = Canvas(width, height)
    radius = (height - 12) / 2
    c.rounded((3, 8, width - 3, height - 3), radius, fill=rgba(shade))
    c.rounded((3, 3, width - 3, height - 9), radius, fill=rgba(body))
    gloss = c.layer()
    gloss.rounded((radius, 8, width - radius, height / 2 - 4), (height / 2 - 12) / 2, fill=rgba(light, 170),
                  outline=None)
    c.paste(gloss, blur=1)
    return c.finish()


def panel(width, height, match):
    """A cream window with a gold band at its top, for titles."""
    c = Canvas(width, height)
    c.rounded((4, 10, width - 4, height - 4), 28, fill=rgba(mix(CREAM, INK, 0.25)))
    c.rounded((4, 4, width - 4, height - 10), 28, fill=rgba(CREAM))
    band = c.layer()
    band.rounded((4, 4, width - 4, 84), 28, fill=rgba(GOLD[0]), outline=None)
    band.draw.rectangle(band.s(4, 56, width - 4, 84), fill=rgba(GOLD[0]))
    inside = c.layer()
    inside.rounded((6, 6, width - 6, height - 12), 26, fill=WHITE, outline=None)
    c.clip_paste(band, inside)
    c.line([(8, 84), (width - 8, 84)], scale=0.8)
    c.rounded((4, 4, width - 4, height - 10), 28)
    return c.finish()


def sheet(width, height, match):
    """A cream sheet without a title band, for long texts."""
    c = Canvas(width, height)
    c.rounded((4, 10, width - 4, height - 4), 28, fill=rgba(mix(CREAM, INK, 0.25)))
    c.rounded((4, 4, width - 4, height - 10), 28, fill=rgba(CREAM))
    return c.finish()


def name_field(width, height, match):
    """A blue box for the name being typed (white letters)."""
    c = Canvas(width, height)
    c.rounded((3, 3, width - 3, height - 3), 12, fill=rgba(mix(COLOURS["blue"][0], (255, 255, 255), 0.25)))
    c.rounded((8, 7, width - 8, 12), 3, fill=rgba(COLOURS["blue"][2], 160), outline=None)
    return c.finish()


def shade(width, height, match):
    """The ink, half see-through: dims what lies behind an open window."""
    c = Canvas(width, height, ss=1)
    c.draw.rectangle((0, 0, width, height), fill=rgba(INK, 140))
    return c.finish()


def track(width, height, match):
    c = Canvas(width, height)
    c.rounded((3, 3, width - 3, height - 3), (height - 6) / 2, fill=rgba(mix(CREAM, INK, 0.35)))
    c.rounded((8, height / 2 - 2, width - 8, height / 2 + 1), 2, fill=rgba(mix(CREAM, INK, 0.55)), outline=None)
    return c.finish()


def head(width, height, match):
    """The slider's knob: a round gold creature-like bead with a notch."""
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2, width / 2 - 4
    body, shade_colour, light = GOLD
    c.circle(cx, cy + 2, r, fill=rgba(shade_colour))
    c.circle(cx, cy, r, fill=rgba(body))
    c.line([(cx, cy - r * 0.45), (cx, cy + r * 0.45)], scale=1.0)
    gloss = c.layer()
    gloss.ellipse((cx - r * 0.6, cy - r * 0.8, cx + r * 0.2, cy - r * 0.35), fill=rgba(light, 190), outline=None)
    c.paste(gloss, blur=1)
    return c.finish()


def logo(width, height, match):
    """The game's name in the creatures' colours; the first "o" is left as a
    white ring where the menu's blinking eye sits."""
    c = Canvas(width, height, ss=2)
    colours = ["red", "yellow", None, "blue", "purple", "orange", "red"]
    size = 96
    face = ImageFont.truetype(FONT_BOLD, size)
    word = "Quobble"
    gap = 4
    total = sum(face.getlength(letter) for letter in word) + gap * (len(word) - 1)
    x = (width - total) / 2
    for i, letter in enumerate(word):
        advance = face.getlength(letter)
        y = height / 2 + 6 + 6 * math.sin(i * 1.1)
        if colours[i] is None:  # the eye's place: a ring as wide as the letter
            r = advance / 2 - 2
            c.circle(x + advance / 2, y + 14, r, fill=rgba(COLOURS["purple"][1]), scale=1.6)
            c.circle(x + advance / 2, y + 10, r, fill=rgba(COLOURS["purple"][0]), scale=1.6)
        else:
            c.text((x + advance / 2, y + 5), letter, size, fill=rgba(COLOURS[colours[i]][1]), stroke=1.6)
            c.text((x + advance / 2, y), letter, size, fill=rgba(COLOURS[colours[i]][0]), stroke=1.6)
        x += advance + gap
    return c.finish()


def symbol(c, name, cx, cy, s):
    """A white symbol of about 2s across, centred, outlined in ink."""
    def shape(points):
        c.polygon(points, fill=WHITE, scale=0.8)

    if name == "store":  # a coin with a star
        c.circle(cx, cy, s, fill=rgba(GOLD[0]), scale=0.9)
        c.polygon(star_points(cx, cy, s * 0.6, s * 0.26), fill=WHITE, scale=0.6)
    elif name == "leaderboard":  # three steps of a podium
        w = s * 0.62
        for i, h in enumerate((1.1, 1.7, 0.7)):
            left = cx - 1.5 * w + i * w
            c.rounded((left, cy + s - h * s, left + w, cy + s), 2, fill=WHITE, scale=0.8)
    elif name == "achievements":  # a trophy
        c.rounded((cx - s * 0.7, cy - s, cx + s * 0.7, cy + s * 0.15), s * 0.35, fill=rgba(GOLD[0]), scale=0.8)
        c.rounded((cx - s * 0.15, cy + s * 0.1, cx + s * 0.15, cy + s * 0.65), 2, fill=rgba(GOLD[0]), scale=0.8)
        c.rounded((cx - s * 0.55, cy + s * 0.6, cx + s * 0.55, cy + s * 0.95), 3, fill=rgba(GOLD[0]), scale=0.8)
    elif name == "credits":  # the letter i in a speech bubble
        c.rounded((cx - s, cy - s * 0.85, cx + s, cy + s * 0.6), s * 0.4, fill=WHITE, scale=0.8)
        c.text((cx, cy - s * 0.12), "i", s * 1.25, fill=rgba(COLOURS["blue"][0]), outline=None)
    elif name == "close":  # a cross
        for a in (45, 135):
            dx, dy = s * math.cos(math.radians(a)), s * math.sin(math.radians(a))
            c.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], fill=INK, scale=3.4)
            c.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], fill=WHITE, scale=2.0)
    elif name == "sound":  # a speaker and two waves
        shape([(cx - s, cy - s * 0.35), (cx - s * 0.5, cy - s * 0.35), (cx, cy - s * 0.85), (cx, cy + s * 0.85),
               (cx - s * 0.5, cy + s * 0.35), (cx - s, cy + s * 0.35)])
        for r in (0.45, 0.85):
            c.arc((cx - s * r + s * 0.2, cy - s * r, cx + s * r + s * 0.2, cy + s * r), -50, 50, fill=WHITE, scale=1.2)
    elif name == "cursor":  # a pointer
        shape([(cx - s * 0.55, cy - s), (cx - s * 0.55, cy + s * 0.55), (cx - s * 0.15, cy + s * 0.2),
               (cx + s * 0.15, cy + s * 0.9), (cx + s * 0.4, cy + s * 0.75), (cx + s * 0.1, cy + s * 0.05),
               (cx + s * 0.6, cy + s * 0.05)])
    elif name == "like":  # a heart
        heart = [(cx + s * 16 * math.sin(t) ** 3 / 17,
                  cy - s * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) / 17)
                 for t in (i * math.pi / 30 for i in range(60))]
        c.polygon(heart, fill=rgba(COLOURS["red"][0]), scale=0.8)
    elif name == "gift":  # a box with a ribbon
        c.rounded((cx - s * 0.85, cy - s * 0.3, cx + s * 0.85, cy + s * 0.9), 3, fill=rgba(COLOURS["red"][0]),
                  scale=0.8)
        c.rounded((cx - s, cy - s * 0.65, cx + s, cy - s * 0.2), 3, fill=rgba(COLOURS["red"][0]), scale=0.8)
        c.rounded((cx - s * 0.18, cy - s * 0.65, cx + s * 0.18, cy + s * 0.9), 1, fill=rgba(GOLD[0]), scale=0.6)
        c.ellipse((cx - s * 0.7, cy - s * 1.05, cx, cy - s * 0.62), fill=rgba(GOLD[0]), scale=0.6)
        c.ellipse((cx, cy - s * 1.05, cx + s * 0.7, cy - s * 0.62), fill=rgba(GOLD[0]), scale=0.6)
    elif name == "moregames":  # two creatures side by side
        paste_scaled(c, creature("yellow", "happy"), (cx - s * 1.1, cy - s * 0.7, cx + s * 0.1, cy + s * 0.5))
        paste_scaled(c, creature("red", "happy"), (cx - s * 0.1, cy - s * 0.4, cx + s * 1.1, cy + s * 0.8))
    elif name == "subscribe":  # an envelope
        c.rounded((cx - s, cy - s * 0.65, cx + s, cy + s * 0.65), 3, fill=WHITE, scale=0.8)
        c.line([(cx - s + 2, cy - s * 0.6), (cx, cy + s * 0.1), (cx + s - 2, cy - s * 0.6)], scale=0.8)
    elif name == "more":  # an arrow pointing up; the open roll-out turns it down
        shape([(cx, cy - s), (cx + s * 0.9, cy), (cx + s * 0.35, cy), (cx + s * 0.35, cy + s),
               (cx - s * 0.35, cy + s), (cx - s * 0.35, cy), (cx - s * 0.9, cy)])
    elif name == "gear":  # a cog
        teeth = []
        for i in range(32):
            a = math.radians(i * 360 / 32)
            r = s if i % 4 in (0, 1) else s * 0.72
            teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.polygon(teeth, fill=WHITE, scale=0.8)
        c.circle(cx, cy, s * 0.3, fill=rgba(COLOURS["gray"][0]), scale=0.8)


# The colour of each icon's round plate.
ICONS = {"store": "orange", "leaderboard": "yellow", "achievements": "purple", "credits": "blue", "close": "red",
         "sound": "blue", "cursor": "blue", "like": "red", "gift": "green", "moregames": "yellow",
         "subscribe": "purple"}


def icon_button(width, height, match):
    """A round plate with its symbol, like the menu atlas' buttons."""
    name = match.group(1)
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2 - 2, width / 2 - 6
    round_button(c, cx, cy, r, ICONS[name])
    symbol(c, name, cx, cy + 2, r * 0.5)
    return c.finish()


def round_plate(width, height, match):
    """A round plate without a symbol: the roll-out buttons put a turning one
    over it."""
    c = Canvas(width, height)
    round_button(c, width / 2, height / 2 - 2, width / 2 - 6, "gray")
    return c.finish()


def rollout_icon(width, height, match):
    c = Canvas(width, height)
    symbol(c, match.group(1), width / 2, height / 2, width / 2 - 4)
    return c.finish()


PICTURES = [
    (r"data/mainmenu/(button_play|button)\.png", plate),
    (r"data/mainmenu/panel(_tall)?\.png", panel),
    (r"data/mainmenu/sheet\.png", sheet),
    (r"data/mainmenu/name_field\.png", name_field),
    (r"data/mainmenu/shade\.png", shade),
    (r"data/mainmenu/slider_track\.png", track),
    (r"data/mainmenu/slider_head\.png", head),
    (r"data/mainmenu/logo\.png", logo),
    (r"data/mainmenu/icon_(\w+)\.png", icon_button),
    (r"data/mainmenu/round_plate\.png", round_plate),
    (r"data/mainmenu/rollout_(more|gear)\.png", rollout_icon),
]
FRAMES = []
