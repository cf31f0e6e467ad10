"""The shell's pictures: splash logos, the menu and level-map atlases, profile
buttons, store items, achievements, tutorial frames and the mana bar."""

import math

from PIL import Image, ImageFilter, ImageFont, ImageOps

from creatures import creature
from draw import COLOURS, FONT_BOLD, GOLD, INK, WHITE, Canvas, mix, rgba, star_points
from field import bottle

CREAM = (255, 246, 222)

# Achievement emblems: a DejaVu glyph on a badge, by the achievement's name.
EMBLEMS = {
    "monsterfinger": "☝", "narrowescape": "⚠", "feedthefish": "♓", "rainbow": "❂", "massdiving": "⇊",
    "overboard": "☠", "shortnight": "☾", "quickdiver": "➘", "homelessmonsters": "⌂", "globalwarming": "☀",
    "letemfly": "✈", "moneybags": "$", "chainmaster": "∞", "chainlightnings": "⚡", "5050": "½",
    "blackjack": "♠", "epicfail": "✘", "aesthete": "✾", "kaleidoscope": "❖", "monstermafia": "⚔",
    "colormaniac": "✹", "zebra": "☰", "caviar": "⁂", "whowantstobeabillionaire": "♦", "icebaby": "❄",
    "titanic": "♒", "rustyanchor": "⚓", "scrapmetal": "⚙", "charmed": "♥", "hungryfish": "☋",
    "nerd": "π", "comethroughunscathed": "☘",
}
BADGES = ["red", "yellow", "blue", "purple", "orange", "green"]


def paste_scaled(c, image, box):
    """Pastes a finished picture into the canvas, scaled into box."""
    x0, y0, x1, y1 = (round(v * c.ss) for v in box)
    c.image.alpha_composite(image.resize((x1 - x0, y1 - y0), Image.LANCZOS), (x0, y0))


def greyed(image, opacity):
    """The picture in soft greys, for what is locked or switched off."""
    grey = ImageOps.grayscale(image).point(lambda v: round(80 + v * 0.45))
    return Image.merge("RGBA", (grey, grey, grey, image.getchannel("A").point(lambda a: round(a * opacity))))


def round_button(c, cx, cy, r, colour):
    body, shade, light = COLOURS[colour]
    c.circle(cx, cy + 3, r, fill=rgba(shade))
    c.circle(cx, cy, r, fill=rgba(body))
    gloss = c.layer()
    gloss.ellipse((cx - r * 0.6, cy - r * 0.8, cx + r * 0.3, cy - r * 0.3), fill=rgba(light, 190), outline=None)
    c.paste(gloss, blur=1)


def logo(width, height, match):
    c = Canvas(width, height, ss=2)
    if match.group(1) == "1":  # the game's title with its creatures
        colours = ["red", "yellow", "blue", "purple", "orange", "red", "blue"]
        face = ImageFont.truetype(FONT_BOLD, 84)
        word = "Quobble"
        x = (width - face.getlength(word) - 6 * 4) / 2
        for i, letter in enumerate(word):
            advance = face.getlength(letter)
            y = 100 + 8 * math.sin(i * 1.1)
            c.text((x + advance / 2, y + 4), letter, 84, fill=rgba(COLOURS[colours[i]][1]), stroke=1.6)
            c.text((x + advance / 2, y), letter, 84, fill=rgba(COLOURS[colours[i]][0]), stroke=1.6)
            x += advance + 4
        for colour, x, y, size in (("blue", 40, 150, 84), ("yellow", 198, 160, 76), ("purple", 350, 148, 86)):
            paste_scaled(c, creature(colour, "happy"), (x, y, x + size, y + size))
    else:  # the studio's mark
        c.circle(width / 2, 96, 64, fill=rgba(COLOURS["green"][0]))
        c.polygon([(width / 2 - 30, 118), (width / 2, 50), (width / 2 + 30, 118)], fill=rgba(CREAM))
        c.line([(width / 2, 58), (width / 2, 126)], scale=1.0)
        c.text((width / 2, 200), "tervane", 48, fill=rgba(CREAM), stroke=1.4)
    return c.finish()


def eye_frame(width, height, atlas, frame):
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2, width / 2 - 4
    c.circle(cx, cy, r, fill=WHITE)
    look = {"eye_left": -9, "eye_right": 9}.get(frame, 0)
    if frame != "eye_closed":
        iris = c.layer()
        iris.circle(cx + look, cy + 2, 14, fill=rgba(COLOURS["blue"][0]), outline=None)
        iris.circle(cx + look, cy + 2, 7, fill=INK, outline=None)
        iris.circle(cx + look - 4, cy - 3, 3, fill=WHITE, outline=None)
        disc = c.layer()
        disc.circle(cx, cy, r - 1, fill=WHITE, outline=None)
        c.clip_paste(iris, disc)
    if frame in ("eye_half", "eye_closed"):
        lid = c.layer()
        bottom = cy + 2 if frame == "eye_half" else cy + r
        lid.draw.rectangle(lid.s(0, 0, width, bottom), fill=rgba(COLOURS["purple"][0]))
        disc = c.layer()
        disc.circle(cx, cy, r, fill=WHITE, outline=None)
        c.clip_paste(lid, disc)
        c.line([(cx - r + 3, bottom if frame == "eye_half" else cy), (cx + r - 3, bottom if frame == "eye_half" else cy)])
    c.circle(cx, cy, r)
    return c.finish()


def corner_arrows(c, cx, cy, inward):
    for sx in (-1, 1):
        for sy in (-1, 1):
            far = (cx + sx * 24, cy + sy * 24)
            near = (cx + sx * 10, cy + sy * 10)
            tip, tail = (near, far) if inward else (far, near)
            c.line([tail, tip], fill=WHITE, scale=1.4)
            c.line([(tip[0], tip[1] - sy * 9 * (1 if inward else -1)), tip,
                    (tip[0] - sx * 9 * (1 if inward else -1), tip[1])], fill=WHITE, scale=1.4)


def menu_frame(width, height, atlas, frame):
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2 - 2, width / 2 - 6
    off = frame.endswith("_off")
    if frame.startswith("button_fullscreen"):
        round_button(c, cx, cy, r, "blue")
        corner_arrows(c, cx, cy, inward=off)
    else:
        round_button(c, cx, cy, r, "gray" if off else "purple")
        c.arc((cx - 28, cy - 28, cx + 28, cy + 28), 120, 400, fill=WHITE, scale=2.2)
        sleeper = creature("purple", "blink")
        paste_scaled(c, greyed(sleeper, 1.0) if off else sleeper, (cx - 20, cy - 20, cx + 20, cy + 20))
        if off:
            c.rounded((cx - 9, cy + 10, cx + 9, cy + 26), 3, fill=rgba(GOLD[0]), scale=0.8)
            c.arc((cx - 6, cy + 1, cx + 6, cy + 17), 180, 360, scale=1.0)
    return c.finish()


def profile_button(width, height, match):
    selected = match.group(1) == "select"
    c = Canvas(width, height)
    c.rounded((3, 6, width - 3, height - 3), 18, fill=rgba(GOLD[1] if selected else (200, 190, 170)))
    c.rounded((3, 3, width - 3, height - 7), 18, fill=rgba(GOLD[0] if selected else CREAM))
    if selected:
        c.polygon(star_points(34, height / 2 - 2, 16, 7), fill=WHITE, scale=0.8)
    else:
        c.circle(34, height / 2 - 2, 10, fill=(230, 222, 204, 255), scale=0.8)
    return c.finish()


def level_frame(width, height, atlas, frame):
    c = Canvas(width, height)
    if frame in ("level_unlocked", "level_unavailable"):
        cx, cy, r = width / 2, height / 2 - 2, width / 2 - 6
        round_button(c, cx, cy, r, "orange" if frame == "level_unlocked" else "gray")
        if frame == "level_unavailable":
            c.arc((cx - 11, cy - 22, cx + 11, cy + 2), 180, 360, scale=1.6)
            c.rounded((cx - 16, cy - 10, cx + 16, cy + 16), 4, fill=rgba(GOLD[0]))
            c.circle(cx, cy + 2, 3.5, fill=INK, outline=None)
        return c.finish()
    kind = frame.removeprefix("level_select_")
    cx, cy, r = width / 2, height / 2, width / 2 - 3
    back = {"land": "green", "water": "blue", "night": "purple"}[kind]
    c.circle(cx, cy, r, fill=rgba(COLOURS[back][0]))
    if kind == "land":
        c.polygon([(7, cy + 10), (cx - 3, cy - 9), (cx + 4, cy + 2), (cx + 8, cy - 4), (width - 7, cy + 10)], fill=WHITE, scale=0.5)
    elif kind == "water":
        for dy in (-5, 5):
            c.line([(8 + i, cy + dy + 3 * math.sin(i / 4)) for i in range(0, width - 15, 2)], fill=WHITE, scale=0.8)
    else:
        c.circle(cx, cy, 10, fill=rgba(CREAM), outline=None)
        c.circle(cx + 5, cy - 4, 9, fill=rgba(COLOURS[back][0]), outline=None)
    c.circle(cx, cy, r)
    return c.finish()


def chain(width, height, match):
    """Four links across the button, from corner to corner."""
    c = Canvas(width, height)
    for i in range(4):
        x, y = 19 + i * 19.5, 19 + i * 19.5
        colour = (200, 206, 218, 255) if i % 2 else (150, 156, 170, 255)
        box = (x - 10, y - 17, x + 10, y + 17) if i % 2 else (x - 17, y - 10, x + 17, y + 10)
        c.rounded(box, 9, fill=None, outline=INK, scale=2.6)
        c.rounded(box, 9, fill=None, outline=colour, scale=1.2)
    return c.finish()


def dot(width, height, match):
    c = Canvas(width, height)
    active = match.group(1) is not None
    c.circle(width / 2, height / 2, width / 2 - 3, fill=rgba(GOLD[0] if active else (200, 200, 210)), scale=0.8)
    return c.finish()


def arrow(width, height, match):
    c = Canvas(width, height)
    points = [(width - 8, 8), (14, height / 2), (width - 8, height - 8), (width - 20, height / 2)]
    c.polygon([(x, y + 3) for x, y in points], fill=rgba(GOLD[1]))
    c.polygon(points, fill=rgba(GOLD[0]))
    image = c.finish()
    return ImageOps.mirror(image) if match.group(1) == "right" else image


def pointer(width, height, match):
    c = Canvas(width, height)
    # Tip at the left-top corner, inside the outline so it is not cut off.
    points = [(2, 2), (2, height - 6), (width * 0.32, height * 0.7), (width * 0.56, height - 2),
              (width * 0.7, height * 0.9), (width * 0.5, height * 0.62), (width - 6, height * 0.62)]
    c.polygon(points, fill=rgba(WHITE), scale=0.7)
    return c.finish()


def purchase(width, height, match):
    n = int(match.group(1))
    c = Canvas(width, height)
    c.circle(width / 2, height / 2, width / 2 - 6, fill=rgba(CREAM))
    glass = bottle(44, 60, None)
    if n == 1:  # unlocks Zen
        c.arc((24, 24, width - 24, height - 24), 110, 390, fill=rgba(COLOURS["purple"][0]), scale=3.0)
        paste_scaled(c, creature("purple", "blink"), (40, 40, 88, 88))
    elif n == 6:  # endless mana
        paste_scaled(c, glass, (42, 20, 86, 80))
        c.text((width / 2, 98), "∞", 40, fill=rgba(COLOURS["blue"][0]), stroke=1.0)
    else:  # ever more bottles
        count = n - 1
        for i in range(count):
            x = width / 2 - 22 * (count - 1) / 2 + i * 22 - 22 + 2
            y = 34 + (i % 2) * 8
            paste_scaled(c, glass, (x, y, x + 40, y + 55))
        if n == 5:
            c.polygon(star_points(98, 30, 14, 6), fill=rgba(GOLD[0]), scale=0.8)
    c.circle(width / 2, height / 2, width / 2 - 6)
    return c.finish()


def achievement_frame(width, height, match):
    c = Canvas(width, height)
    c.rounded((4, 4, width - 4, height - 4), 22, fill=rgba(GOLD[1]))
    c.rounded((8, 8, width - 8, height - 8), 18, fill=rgba(GOLD[0]), outline=None)
    hole = c.layer()
    hole.rounded((16, 16, width - 16, height - 16), 12, fill=WHITE, outline=None)
    c.image.putalpha(Image.composite(Image.new("L", c.image.size, 0), c.image.getchannel("A"), hole.image.getchannel("A")))
    c.rounded((16, 16, width - 16, height - 16), 12, fill=None)
    for x, y in ((10, 10), (width - 10, 10), (10, height - 10), (width - 10, height - 10)):
        c.polygon(star_points(x, y, 7, 3), fill=WHITE, scale=0.5)
    return c.finish()


def achievement(width, height, match):
    name, off = match.group(1), match.group(2) is not None
    index = list(EMBLEMS).index(name)
    colour = BADGES[index % len(BADGES)]
    c = Canvas(width, height)
    cx, cy = width / 2, height / 2
    c.polygon(star_points(cx, cy, width / 2 - 3, width / 2 - 11, 12, -90 + index * 7), fill=rgba(GOLD[0]))
    round_button(c, cx, cy, width / 2 - 14, colour)
    c.text((cx, cy + 2), EMBLEMS[name], 40, fill=WHITE, stroke=1.0)
    image = c.finish()
    return greyed(image, 0.8) if off else image


def tutorial_frame(width, height, atlas, frame):
    """Nine slices of a cream box with an ink border LINE wide at its outer
    edge, and the tails that point from its bottom edge."""
    c = Canvas(width, height)
    fill = rgba(CREAM)
    if frame == "fill":
        c.draw.rectangle(c.s(0, 0, width, height), fill=fill)
    elif frame.startswith("corner"):
        right, top = frame[6] == "R", frame[7] == "T"
        cx = 0 if right else width
        cy = height if top else 0
        r = width  # its ink ring lies on the sides' ink, flush with the outer edge
        c.circle(cx, cy, r, fill=fill)
    elif frame.startswith("side"):
        side = frame[4]
        c.draw.rectangle(c.s(0, 0, width, height), fill=fill)
        edge = {"B": (0, height - 3, width, height), "T": (0, 0, width, 3),
                "L": (0, 0, 3, height), "R": (width - 3, 0, width, height)}[side]
        c.draw.rectangle(c.s(*edge), fill=INK)
    else:  # a tail: below a strip like sideB, a point at the lower left
        band = 24 - 3
        tip = (4, height - 3)
        c.draw.rectangle(c.s(0, 0, width, band), fill=fill)
        c.draw.rectangle(c.s(0, band, width, band + 3), fill=INK)
        c.polygon([(6, band - 2), (width * 0.55, band - 2), tip], fill=fill, outline=None)
        c.line([(width * 0.55, band + 1.5), tip, (6, band + 1.5)])
        c.draw.rectangle(c.s(7, band - 2, width * 0.55 - 2, band + 1), fill=fill)
    return c.finish()


def spotlight(width, height, match):
    """Dark around a soft clear disc; fade is the dark alone, for the sides."""
    dark = (10, 12, 30, 170)
    c = Canvas(width, height, ss=1)
    c.draw.rectangle((0, 0, width, height), fill=dark)
    if match.group(1) == "circle":
        hole = c.layer()
        hole.circle(width / 2, height / 2, width / 2 - 14, fill=WHITE, outline=None)
        mask = hole.image.getchannel("A").filter(ImageFilter.GaussianBlur(6))
        c.image.putalpha(Image.composite(Image.new("L", c.image.size, 0), c.image.getchannel("A"), mask))
    return c.finish()


def mana_frame(width, height, atlas, frame):
    c = Canvas(width, height)
    if frame == "mana_frame":
        c.rounded((2, 2, width - 2, height - 2), height / 2 - 2, fill=(40, 50, 80, 120))
        c.rounded((6, 5, width - 6, 11), 3, fill=(255, 255, 255, 120), outline=None)
        return c.finish()
    danger = frame.endswith("danger")
    top, bottom = ((255, 120, 90), (200, 40, 50)) if danger else ((120, 220, 255), (40, 120, 220))
    liquid = c.layer()
    for y in range(height):
        liquid.draw.rectangle(liquid.s(0, y, width, y + 1), fill=rgba(mix(top, bottom, y / height)))
    for x in range(14, width - 10, 26):
        liquid.circle(x, height / 2 + 3 * math.sin(x), 3, fill=rgba(mix(top, (255, 255, 255), 0.6)), outline=None)
    liquid.rounded((8, 3, width - 8, 8), 2, fill=rgba(mix(top, (255, 255, 255), 0.5)), outline=None)
    shape = c.layer()
    shape.rounded((0, 0, width, height), height / 2, fill=WHITE, outline=None)
    c.clip_paste(liquid, shape)
    return c.finish()


PICTURES = [
    (r"data/splash/logo(\d)\.png", logo),
    (r"data/profilemenu/button_profile_(select|unselect)\.png", profile_button),
    (r"data/levelselect/chain\.png", chain),
    (r"data/levelselect/dot(_active)?\.png", dot),
    (r"data/levelselect/arrow_(left|right)\.png", arrow),
    (r"data/store/purchase(\d)\.png", purchase),
    (r"data/achievements/achievement_frame\.png", achievement_frame),
    (r"data/achievements/screen/(\w+?)(_off)?\.png", achievement),
    (r"data/tutorials/(circle|fade)\.png", spotlight),
    (r"data/cursor/pointer\.png", pointer),
]
FRAMES = [
    (r"data/mainmenu/logo_eye\.atlas", r"eye_\w+", eye_frame),
    (r"data/mainmenu/menu\.atlas", r"button_\w+", menu_frame),
    (r"data/levelselect/levelselect\.atlas", r"level_\w+", level_frame),
    (r"data/tutorials/frame\.atlas", r"\w+", tutorial_frame),
    (r"data/game/manabar\.atlas", r"mana_\w+", mana_frame),
]
