"""Skies, clouds, islands, trees, sun, moon and the tileable water strips."""

import math
import random

from PIL import Image

from draw import COLOURS, INK, WHITE, Canvas, mix, rgba, vertical_gradient

GRASS = ((112, 196, 84), (72, 150, 66))
EARTH = ((176, 124, 82), (130, 88, 62))


def hills(c, width, base, colour, seed, amplitude, bumps):
    pick = random.Random(seed)
    phases = [pick.uniform(0, 6.28) for _ in range(3)]
    points = [(0, c.height)]
    for i in range(0, 97):
        x = width * i / 96
        y = base - amplitude * (0.6 * math.sin(x / width * bumps * 6.28 + phases[0])
                                + 0.4 * math.sin(x / width * bumps * 13 + phases[1]))
        points.append((x, y))
    points.append((width, c.height))
    c.polygon(points, fill=rgba(colour), outline=None)
    c.line(points[1:-1], fill=rgba(mix(colour, INK, 0.35)), scale=0.8)


def sky(width, height, match):
    kind = match.group(1) or ""
    c = Canvas(width, height, ss=2)
    pick = random.Random(len(kind) + 3)
    if kind == "_night":
        c.image.alpha_composite(vertical_gradient(c.image.width, c.image.height,
                                                  [(0, (18, 22, 58, 255)), (0.7, (52, 48, 110, 255)), (1, (80, 64, 130, 255))]))
        stars = c.layer()
        for _ in range(140):
            x, y, r = pick.uniform(0, width), pick.uniform(0, height * 0.7), pick.choice([0.8, 1.0, 1.4, 2.0])
            stars.circle(x, y, r, fill=(255, 250, 220, pick.randrange(140, 256)), outline=None)
        c.paste(stars)
        hills(c, width, height - 120, (46, 56, 96), 4, 30, 2)
        hills(c, width, height - 60, (34, 40, 74), 5, 18, 3)
    elif kind == "_underwater":
        c.image.alpha_composite(vertical_gradient(c.image.width, c.image.height,
                                                  [(0, (90, 206, 226, 255)), (0.6, (30, 130, 170, 255)), (1, (16, 80, 120, 255))]))
        rays = c.layer()
        for i in range(6):
            x = 80 + i * 170 + pick.uniform(-30, 30)
            rays.polygon([(x, 0), (x + 40, 0), (x - 60, height), (x - 160, height)], fill=(255, 255, 255, 40), outline=None)
        c.paste(rays, blur=8)
        weeds = c.layer()
        for i in range(14):
            x = pick.uniform(0, width)
            top = height - pick.uniform(90, 200)
            points = [(x + 8 * math.sin(t / 14), height - 30 - (height - 30 - top) * t / 40) for t in range(41)]
            weeds.line(points, fill=rgba(mix(COLOURS["green"][1], (16, 80, 120), 0.4)), scale=2.2)
        c.paste(weeds)
        hills(c, width, height - 36, (224, 200, 140), 6, 10, 2)
        bubbles = c.layer()
        for _ in range(40):
            x, y, r = pick.uniform(0, width), pick.uniform(0, height - 60), pick.uniform(2, 7)
            bubbles.circle(x, y, r, fill=(255, 255, 255, 40), outline=(255, 255, 255, 140), scale=0.4)
        c.paste(bubbles)
    else:
        c.image.alpha_composite(vertical_gradient(c.image.width, c.image.height,
                                                  [(0, (92, 170, 236, 255)), (0.75, (180, 226, 250, 255)), (1, (220, 242, 250, 255))]))
        far = c.layer()
        for _ in range(7):
            x, y = pick.uniform(0, width), pick.uniform(40, height * 0.45)
            for k in range(4):
                far.circle(x + k * 26 - 40, y + (k % 2) * 6, 26 - abs(k - 1.5) * 5, fill=(255, 255, 255, 110), outline=None)
        c.paste(far, blur=3)
        hills(c, width, height - 130, (150, 206, 150), 1, 26, 2)
        hills(c, width, height - 70, GRASS[0], 2, 16, 3)
    return c.finish()


def cloud(width, height, match):
    n = int(match.group(1))
    pick = random.Random(n * 11)
    c = Canvas(width, height)
    puffs = []
    count = 4 + n % 3
    for i in range(count):
        x = 30 + (width - 60) * i / (count - 1)
        r = pick.uniform(22, 34) + 10 * math.sin(math.pi * i / (count - 1))
        puffs.append((x, height - 12 - r * 0.8, r))
    outline = c.layer()
    for x, y, r in puffs:
        outline.circle(x, y, r + 1.5, fill=rgba((150, 180, 210)), outline=None)
    outline.rounded((14, height - 40, width - 14, height - 6), 17, fill=rgba((150, 180, 210)), outline=None)
    c.paste(outline)
    for x, y, r in puffs:
        c.circle(x, y, r - 1, fill=WHITE, outline=None)
    c.rounded((16, height - 38, width - 16, height - 8), 15, fill=WHITE, outline=None)
    c.rounded((16, height - 22, width - 16, height - 8), 7, fill=(226, 238, 250, 255), outline=None)
    return c.finish()


def island(width, height, match, floating=False):
    n = int(match.group(1))
    pick = random.Random(n * 13 + floating)
    c = Canvas(width, height)
    top = 34 if floating else 30
    under = [(10, top + 8)]
    for i in range(1, 10):
        x = 10 + (width - 20) * i / 10
        depth = (height - 8 - top) * math.sin(math.pi * i / 10) ** (0.8 if floating else 0.5)
        under.append((x + pick.uniform(-6, 6), top + 8 + depth * pick.uniform(0.7, 1.0)))
    under.append((width - 10, top + 8))
    c.polygon(under, fill=rgba(EARTH[0]))
    strata = c.layer()
    strata.polygon(under, fill=None, outline=rgba(EARTH[1]), scale=3)
    c.paste(strata, 0.5)
    for _ in range(5):
        x, y = pick.uniform(width * 0.3, width * 0.7), pick.uniform(top + 20, top + 40)
        c.circle(x, y, pick.uniform(3, 6), fill=rgba(EARTH[1]), outline=None)
    c.rounded((4, top - 8, width - 4, top + 16), 12, fill=rgba(GRASS[0]))
    c.rounded((8, top + 6, width - 8, top + 14), 4, fill=rgba(GRASS[1]), outline=None)
    for _ in range(6):
        x = pick.uniform(20, width - 20)
        c.line([(x, top - 6), (x - 3, top - 14)], fill=rgba(GRASS[1]), scale=0.7)
        c.line([(x + 4, top - 6), (x + 6, top - 13)], fill=rgba(GRASS[1]), scale=0.7)
    if floating:
        fall = c.layer()
        fall.line([(width * 0.62, top + 14), (width * 0.62, height - 4)], fill=(160, 220, 255, 220), scale=2)
        c.paste(fall)
    else:
        for i in range(3):
            x = pick.uniform(30, width - 30)
            c.circle(x, top - 10, 4, fill=rgba([(255, 120, 140), (255, 220, 90), (250, 250, 255)][i]), scale=0.6)
    return c.finish()


def sky_island(width, height, match):
    return island(width, height, match, floating=True)


def tree(width, height, match):
    n = int(match.group(1))
    c = Canvas(width, height)
    cx = width / 2
    trunk = (150, 100, 64, 255)
    if n == 2:  # a fir
        c.rounded((cx - 9, height - 50, cx + 9, height - 4), 4, fill=trunk)
        for i, (w, y) in enumerate(((62, height - 44), (50, height - 90), (36, height - 134))):
            c.polygon([(cx - w, y), (cx + w, y), (cx, y - 70)], fill=rgba(mix(GRASS[1], (30, 90, 60), 0.4 + 0.1 * i)))
    elif n == 3:  # a palm
        c.line([(cx + 8, height - 4), (cx + 2, height - 80), (cx - 8, height - 140)], fill=INK, scale=4.5)
        c.line([(cx + 8, height - 4), (cx + 2, height - 80), (cx - 8, height - 140)], fill=trunk, scale=2.5)
        crown = (cx - 8, height - 140)
        for a, length in ((-165, 62), (-125, 54), (-60, 54), (-15, 62), (25, 50), (155, 50)):
            r = math.radians(a)
            upper, lower = [], []
            for i in range(11):
                t = i / 10
                x = crown[0] + length * t * math.cos(r)
                y = crown[1] + length * t * math.sin(r) + 26 * t * t
                w = 9 * math.sin(math.pi * t)
                upper.append((x - w * math.sin(r), y + w * math.cos(r) - w))
                lower.append((x + w * math.sin(r), y - w * math.cos(r) + w * 0.3))
            c.polygon(upper + lower[::-1], fill=rgba(GRASS[0] if a % 2 else GRASS[1]))
        c.circle(cx - 4, height - 132, 6, fill=(150, 100, 50, 255), scale=0.7)
    else:  # a round leafy tree with fruit
        c.rounded((cx - 11, height - 90, cx + 11, height - 4), 5, fill=trunk)
        for x, y, r in ((cx - 32, height - 110, 34), (cx + 32, height - 112, 34), (cx, height - 140, 44)):
            c.circle(x, y, r, fill=rgba(GRASS[0]))
        c.circle(cx, height - 118, 40, fill=rgba(GRASS[0]), outline=None)
        for x, y in ((cx - 30, height - 100), (cx + 20, height - 150), (cx + 34, height - 100)):
            c.circle(x, y, 6, fill=rgba(COLOURS["red"][0]), scale=0.7)
    return c.finish()


def sun(width, height, match):
    c = Canvas(width, height)
    cx, cy = width / 2, height / 2
    glow = c.layer()
    glow.circle(cx, cy, 48, fill=(255, 230, 120, 160), outline=None)
    c.paste(glow, blur=6)
    for i in range(12):
        a = math.radians(i * 30)
        length = 66 if i % 2 else 58
        c.polygon([(cx + 40 * math.cos(a - 0.16), cy + 40 * math.sin(a - 0.16)),
                   (cx + length * math.cos(a), cy + length * math.sin(a)),
                   (cx + 40 * math.cos(a + 0.16), cy + 40 * math.sin(a + 0.16))], fill=(255, 196, 60, 255), scale=0.8)
    c.circle(cx, cy, 40, fill=(255, 214, 72, 255))
    c.circle(cx - 14, cy - 6, 4, fill=INK, outline=None)
    c.circle(cx + 14, cy - 6, 4, fill=INK, outline=None)
    c.arc((cx - 14, cy - 6, cx + 14, cy + 16), 30, 150, scale=1.0)
    cheeks = c.layer()
    cheeks.circle(cx - 24, cy + 8, 5, fill=(255, 150, 100, 180), outline=None)
    cheeks.circle(cx + 24, cy + 8, 5, fill=(255, 150, 100, 180), outline=None)
    c.paste(cheeks)
    return c.finish()


def moon(width, height, match):
    c = Canvas(width, height)
    cx, cy, r = width / 2, height / 2, width / 2 - 10
    glow = c.layer()
    glow.circle(cx, cy, r + 6, fill=(255, 250, 210, 120), outline=None)
    c.paste(glow, blur=5)
    disc = c.layer()
    disc.circle(cx, cy, r, fill=(250, 244, 210, 255), outline=None)
    bite = c.layer()
    bite.circle(cx + r * 0.55, cy - r * 0.3, r * 0.9, fill=WHITE, outline=None)
    crescent = Image.composite(Image.new("RGBA", disc.image.size, (0, 0, 0, 0)), disc.image, bite.image.getchannel("A"))
    c.image.alpha_composite(crescent)
    for x, y, rr in ((cx - r * 0.6, cy + r * 0.2, 6), (cx - r * 0.3, cy + r * 0.6, 4), (cx - r * 0.7, cy - r * 0.3, 3)):
        c.circle(x, y, rr, fill=(222, 214, 176, 255), outline=None)
    edge = c.layer()
    edge.circle(cx, cy, r, fill=None, outline=INK)
    edge_image = Image.composite(Image.new("RGBA", edge.image.size, (0, 0, 0, 0)), edge.image, bite.image.getchannel("A"))
    c.image.alpha_composite(edge_image)
    inner = c.layer()
    inner.circle(cx + r * 0.55, cy - r * 0.3, r * 0.9, fill=None, outline=INK)
    c.clip_paste(inner, disc)
    c.circle(cx - r * 0.45, cy - r * 0.05, 2.5, fill=INK, outline=None)
    c.arc((cx - r * 0.75, cy + r * 0.05, cx - r * 0.25, cy + r * 0.45), 40, 140, scale=0.8)
    return c.finish()


def water(width, height, match):
    """Tiles left to right: every wave is a whole number of periods."""
    n = int(match.group(1))
    tone = [(70, 170, 230), (50, 140, 210), (36, 110, 190)][n - 1]
    c = Canvas(width, height)
    waves = 2 + n
    crest = [(x, 12 + 5 * math.sin(2 * math.pi * waves * x / width + n)) for x in range(0, width + 1, 2)]
    body = crest + [(width, height), (0, height)]
    c.polygon(body, fill=rgba(tone, 190), outline=None)
    c.line(crest, fill=(235, 250, 255, 255), scale=1.0)
    foam = c.layer()
    foam.line([(x, y + 5) for x, y in crest], fill=rgba(mix(tone, (255, 255, 255), 0.45), 200), scale=1.5)
    c.paste(foam, blur=1)
    return c.finish()


PICTURES = [
    (r"data/decorations/main_bg(_night|_underwater)?\.png", sky),
    (r"data/decorations/cloud(\d+)\.png", cloud),
    (r"data/decorations/island(\d+)\.png", island),
    (r"data/decorations/sky_island(\d+)\.png", sky_island),
    (r"data/decorations/tree(\d+)\.png", tree),
    (r"data/decorations/sun\.png", sun),
    (r"data/decorations/moon\.png", moon),
    (r"data/decorations/water(\d+)\.png", water),
]
FRAMES = []
