"""Field objects and effects: bubbles, ice cubes, bottles, blocks, rocks,
stones, the lightning bolt, the bomb and the fish."""

import math
import random
import re

from draw import COLOURS, GOLD, INK, WHITE, Canvas, rgba, star_points


def number(frame):
    return int(re.search(r"\d+", frame).group())


def bubble(width, height, match):
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2, width / 2 - 3
    body = c.layer()
    body.circle(cx, cy, r, fill=(190, 230, 255, 60), outline=None)
    body.circle(cx, cy, r - 3, fill=None, outline=(150, 210, 250, 110), scale=2.0)
    c.paste(body, blur=1)
    c.circle(cx, cy, r, outline=(70, 130, 190, 230), scale=0.8)
    c.arc((cx - r + 7, cy - r + 7, cx + r - 7, cy + r - 7), 200, 250, fill=(255, 255, 255, 230), scale=1.6)
    c.circle(cx + r * 0.45, cy + r * 0.5, 4, fill=(255, 255, 255, 170), outline=None)
    sheen = c.layer()
    sheen.arc((cx - r + 4, cy - r + 4, cx + r - 4, cy + r - 4), 20, 80, fill=(255, 190, 240, 120), scale=1.5)
    c.paste(sheen, blur=1)
    return c.finish()


def ice_cube(width, height, match):
    c = Canvas(width, height)
    m = 4
    c.rounded((m, m, width - m, height - m), 14, fill=(200, 238, 255, 120), outline=None)
    facet = c.layer()
    facet.polygon([(m + 6, m + 6), (width - m - 6, m + 6), (width - m - 18, m + 20), (m + 18, m + 20)],
                  fill=(255, 255, 255, 110), outline=None)
    facet.polygon([(m + 6, height - m - 6), (m + 18, height - m - 20), (width - m - 18, height - m - 20),
                   (width - m - 6, height - m - 6)], fill=(120, 190, 230, 90), outline=None)
    c.paste(facet, blur=1.5)
    c.rounded((m, m, width - m, height - m), 14, outline=(60, 120, 170, 240))
    c.line([(m + 14, m + 10), (m + 30, m + 10)], fill=(255, 255, 255, 230), scale=1.2)
    c.line([(m + 10, m + 14), (m + 10, m + 28)], fill=(255, 255, 255, 230), scale=1.2)
    c.line([(width - 26, height - 30), (width - 36, height - 20), (width - 30, height - 14)],
           fill=(255, 255, 255, 160), scale=0.6)
    return c.finish()


def bottle(width, height, match):
    c = Canvas(width, height)
    cx = width / 2
    glass = [(cx - 6, 12), (cx + 6, 12), (cx + 7, 22), (width - 5, 32), (width - 5, height - 8),
             (width - 10, height - 4), (10, height - 4), (5, height - 8), (5, 32), (cx - 7, 22)]
    c.polygon(glass, fill=(210, 240, 255, 110), outline=None)
    potion = c.layer()
    potion.draw.rectangle(potion.s(0, 34, width, height), fill=(70, 170, 255, 230))
    potion.draw.rectangle(potion.s(0, 34, width, 38), fill=(150, 220, 255, 255))
    shape = c.layer()
    shape.polygon(glass, fill=WHITE, outline=None)
    c.clip_paste(potion, shape)
    bubbles = c.layer()
    for x, y, r in ((cx - 6, 46, 2.5), (cx + 5, 52, 2), (cx + 1, 42, 1.5)):
        bubbles.circle(x, y, r, fill=(255, 255, 255, 200), outline=None)
    c.paste(bubbles)
    c.polygon(glass, outline=INK)
    c.rounded((cx - 7, 3, cx + 7, 14), 3, fill=(176, 118, 70, 255))
    shine = c.layer()
    shine.line([(10, 36), (10, height - 12)], fill=(255, 255, 255, 200), scale=1.0)
    c.paste(shine)
    c.polygon(star_points(cx, height - 17, 6, 2.6), fill=rgba(GOLD[0]), scale=0.5)
    return c.finish()


def indestructible(width, height, match):
    c = Canvas(width, height)
    m = 4
    c.rounded((m, m, width - m, height - m), 8, fill=(104, 112, 128, 255))
    stripes = c.layer()
    for i in range(-4, 8):
        x = i * 16
        stripes.polygon([(x, height - 20), (x + 8, height - 20), (x + 20, height - 8), (x + 12, height - 8)],
                        fill=(245, 190, 40, 255), outline=None)
    band = c.layer()
    band.draw.rectangle(band.s(m + 2, height - 20, width - m - 2, height - 8), fill=WHITE)
    c.clip_paste(stripes, band)
    c.rounded((m + 6, m + 6, width - m - 6, height - 26), 5, fill=(140, 148, 164, 255), scale=0.7)
    c.line([(m + 12, m + 12), (width - m - 24, m + 12)], fill=(210, 216, 228, 255), scale=0.8)
    for x, y in ((m + 7, m + 7), (width - m - 7, m + 7), (m + 7, height - m - 7), (width - m - 7, height - m - 7)):
        c.circle(x, y, 3, fill=(200, 206, 218, 255), scale=0.5)
    return c.finish()


def blob(cx, cy, r, points, seed, rough=0.18):
    pick = random.Random(seed)
    return [(cx + r * (1 - rough * pick.random()) * math.cos(2 * math.pi * i / points),
             cy + r * (1 - rough * pick.random()) * math.sin(2 * math.pi * i / points)) for i in range(points)]


def rock(width, height, match):
    c = Canvas(width, height)
    outline = blob(width / 2, height / 2, width / 2 - 4, 11, 5)
    c.polygon(outline, fill=(128, 124, 130, 255), outline=None)
    shade = c.layer()
    shade.ellipse((0, height / 2 + 2, width, height + 30), fill=(90, 86, 96, 255), outline=None)
    shape = c.layer()
    shape.polygon(outline, fill=WHITE, outline=None)
    c.clip_paste(shade, shape)
    c.polygon(blob(width / 2 - 8, height / 2 - 10, 12, 7, 9), fill=(170, 166, 172, 255), outline=None)
    c.polygon(outline)
    c.line([(width / 2 + 6, height / 2 - 8), (width / 2 + 12, height / 2 + 2), (width / 2 + 8, height / 2 + 12)],
           scale=0.7)
    c.line([(width / 2 - 16, height / 2 + 10), (width / 2 - 8, height / 2 + 16)], scale=0.7)
    return c.finish()


def stone(width, height, match):
    """Stones up to 10 are mossy field stones (they link green); the ones
    above are grey granite (they link grey)."""
    n = int(match.group(1))
    mossy = n <= 10
    pick = random.Random(n)
    c = Canvas(width, height)
    outline = blob(width / 2, height / 2, width / 2 - 4, 9 + n % 4, 100 + n, 0.12)
    base = [(156, 134, 104), (140, 126, 112), (150, 140, 120), (132, 120, 100)][n % 4] if mossy else (150, 154, 164)
    c.polygon(outline, fill=rgba(base), outline=None)
    shape = c.layer()
    shape.polygon(outline, fill=WHITE, outline=None)
    detail = c.layer()
    detail.ellipse((0, height / 2 + 6, width, height + 30), fill=rgba(tuple(v - 34 for v in base)), outline=None)
    if mossy:
        for _ in range(3):
            x, y = pick.uniform(10, width - 10), pick.uniform(6, height / 2)
            detail.ellipse((x - 12, y - 7, x + 12, y + 7), fill=rgba(COLOURS["green"][1]), outline=None)
            detail.ellipse((x - 8, y - 6, x + 6, y + 2), fill=rgba(COLOURS["green"][0]), outline=None)
    else:
        for _ in range(14):
            x, y = pick.uniform(8, width - 8), pick.uniform(8, height - 8)
            detail.circle(x, y, 1.6, fill=(90, 92, 104, 255), outline=None)
    c.clip_paste(detail, shape)
    c.polygon(outline)
    shine = c.layer()
    shine.arc((14, 12, width - 14, height - 12), 200, 250, fill=(255, 255, 255, 150), scale=1.0)
    c.paste(shine)
    return c.finish()


def bolt(width, height, atlas, frame):
    """A jagged bolt across the frame; each frame its own jags."""
    pick = random.Random(number(frame) * 7)
    points = [(2, height / 2)]
    for i in range(1, 8):
        points.append((i * (width - 4) / 8 + 2, height / 2 + pick.uniform(-height / 2 + 6, height / 2 - 6)))
    points.append((width - 2, height / 2))
    c = Canvas(width, height)
    glow = c.layer()
    glow.line(points, fill=(120, 200, 255, 200), scale=4)
    c.paste(glow, blur=3)
    c.line(points, fill=(255, 240, 120, 255), scale=2)
    c.line(points, fill=WHITE, scale=0.8)
    return c.finish()


def bomb(width, height, atlas, frame):
    frame = number(frame)
    c = Canvas(width, height)
    cx, cy, r = width / 2 - 2, height / 2 + 4, 19
    c.line([(cx + 10, cy - 14), (cx + 16, cy - 21), (cx + 21, cy - 19)], fill=(150, 110, 70, 255), scale=1.2)
    c.rounded((cx + 5, cy - 20, cx + 14, cy - 12), 2, fill=(90, 96, 110, 255), scale=0.8)
    c.circle(cx, cy, r, fill=(52, 54, 70, 255))
    shine = c.layer()
    shine.ellipse((cx - 12, cy - 13, cx - 2, cy - 5), fill=(140, 146, 170, 200), outline=None)
    c.paste(shine)
    sparks = c.layer()
    sx, sy = cx + 22, cy - 20
    for i in range(8):
        a = math.radians(i * 45 + frame * 20)
        length = 5 + 2 * ((i + frame) % 2)
        sparks.line([(sx, sy), (sx + length * math.cos(a), sy + length * math.sin(a))],
                    fill=(255, 200, 60, 255), scale=0.6)
    sparks.circle(sx, sy, 2.5 + frame % 2, fill=(255, 250, 200, 255), outline=None)
    c.paste(sparks)
    return c.finish()


def fish(width, height, atlas, frame):
    """Faces left with its mouth at the lower left, near (-33, -27) from the
    centre with y up, where the fish takes what it eats."""
    frame = number(frame)
    c = Canvas(width, height)
    cx, cy = width / 2, height / 2
    angle = math.radians(-30)

    def at(x, y):  # fish space (x along the body, nose at -) to picture space
        return (cx + x * math.cos(angle) - y * math.sin(angle), cy + x * math.sin(angle) + y * math.cos(angle))

    sway = 5 if frame == 1 else -5
    tail = [at(26, 0), at(40, -12 + sway), at(36, 0), at(40, 12 + sway)]
    body = [at(34 * math.cos(t) * (1 if math.cos(t) > 0 else 1.12), 15 * math.sin(t))
            for t in [i * 2 * math.pi / 40 for i in range(40)]]
    c.polygon(tail, fill=(255, 150, 90, 255))
    fin = [at(-2, -15), at(10, -25), at(14, -13)]
    c.polygon(fin, fill=(255, 150, 90, 255))
    c.polygon(body, fill=(255, 190, 80, 255))
    stripes = c.layer()
    for x in (-10, 4, 18):
        stripes.polygon([at(x - 3, -20), at(x + 3, -20), at(x + 3, 20), at(x - 3, 20)], fill=WHITE, outline=None)
    shape = c.layer()
    shape.polygon(body, fill=WHITE, outline=None)
    c.clip_paste(stripes, shape)
    c.polygon(body, fill=None)
    ex, ey = at(-24, -4)
    c.circle(ex, ey, 5, fill=WHITE, scale=0.7)
    c.circle(ex - 1.5, ey - 0.5, 2.5, fill=INK, outline=None)
    mx, my = at(-37, 4)
    c.circle(mx, my, 3, fill=(140, 40, 60, 255), scale=0.7)
    return c.finish()


PICTURES = [
    (r"data/shapes/bubble\.png", bubble),
    (r"data/shapes/ice_cube\.png", ice_cube),
    (r"data/shapes/bottle\.png", bottle),
    (r"data/shapes/indestructible\.png", indestructible),
    (r"data/shapes/gray\.png", rock),
    (r"data/stones/stone(\d+)\.png", stone),
]
FRAMES = [
    (r"data/shapes/lightning\.atlas", r"bolt\d+", bolt),
    (r"data/shapes/bomb\.atlas", r"bomb\d+", bomb),
    (r"data/shapes/fish\.atlas", r"fish\d+", fish),
]
