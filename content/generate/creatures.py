"""Creatures and the links between them. Each colour is also told apart by
what grows on top, by its pattern and by its face, so players who do not see
the colours can still tell them apart; the starred look adds a golden halo, a
star and sparkles."""

import math

from PIL import ImageChops

from draw import COLOURS, GOLD, INK, WHITE, Canvas, rgba, star_points

SIZE = 80
CX, CY, R = 40, 41, 32


def top(c, colour):
    body, shade, light = COLOURS[colour]
    if colour == "red":  # a tuft of three strands
        for dx, lean in ((-6, -5), (0, 0), (6, 5)):
            c.line([(CX + dx, CY - R + 4), (CX + dx + lean * 0.6, CY - R - 3), (CX + dx + lean, CY - R - 6)],
                   fill=INK, scale=1.3)
            c.line([(CX + dx, CY - R + 4), (CX + dx + lean * 0.6, CY - R - 3), (CX + dx + lean, CY - R - 6)],
                   fill=rgba(shade), scale=0.5)
    elif colour == "yellow":  # two round ears
        for dx in (-19, 19):
            c.circle(CX + dx, CY - R + 6, 7, fill=rgba(body))
            c.circle(CX + dx, CY - R + 6, 3, fill=rgba(shade), outline=None)
    elif colour == "blue":  # one antenna with a ball
        c.line([(CX, CY - R + 4), (CX + 2, CY - R - 2)], scale=1.0)
        c.circle(CX + 3, CY - R - 3, 4, fill=rgba(light))
    elif colour == "purple":  # two little horns
        for side in (-1, 1):
            base = CX + side * 13
            c.polygon([(base - side * 5, CY - R + 8), (base + side * 5, CY - R + 6), (base + side * 6, CY - R - 6)],
                      fill=rgba(light))
    elif colour == "orange":  # a leaf sprout
        c.line([(CX, CY - R + 3), (CX, CY - R - 3)], scale=1.0)
        c.polygon([(CX, CY - R - 2), (CX + 6, CY - R - 7), (CX + 13, CY - R - 5), (CX + 7, CY - R - 1)],
                  fill=(110, 190, 80, 255))


def pattern(c, colour):
    body, shade, light = COLOURS[colour]
    p = c.layer()
    if colour == "red":  # spots
        for x, y, r in ((CX - 20, CY + 4, 5), (CX + 21, CY + 2, 4), (CX - 12, CY + 20, 4), (CX + 14, CY + 19, 5)):
            p.circle(x, y, r, fill=rgba(shade), outline=None)
    elif colour == "yellow":  # stripes across the lower body
        for y in (CY + 12, CY + 22):
            p.ellipse((CX - R - 4, y - 4, CX + R + 4, y + 4), fill=rgba(shade), outline=None)
    elif colour == "blue":  # a pale wavy belly
        points = [(CX - R, CY + 10)]
        for i in range(13):
            x = CX - R + i * (2 * R / 12)
            points.append((x, CY + 8 + 3 * math.sin(i * 1.3)))
        points += [(CX + R, CY + R), (CX - R, CY + R)]
        p.polygon(points, fill=rgba(light), outline=None)
    elif colour == "purple":  # small stars
        for x, y, r in ((CX - 20, CY + 8, 5), (CX + 20, CY + 10, 5), (CX, CY + 24, 4.5), (CX - 8, CY - 20, 3.5)):
            p.polygon(star_points(x, y, r, r * 0.45), fill=rgba(light), outline=None)
    elif colour == "orange":  # tiger chevrons from both sides
        for y in (CY - 6, CY + 6, CY + 18):
            p.polygon([(CX - R - 2, y - 4), (CX - R + 12, y), (CX - R - 2, y + 4)], fill=rgba(shade), outline=None)
            p.polygon([(CX + R + 2, y - 4), (CX + R - 12, y), (CX + R + 2, y + 4)], fill=rgba(shade), outline=None)
    return p


def eye(c, x, y, r, frame, look=(1, 1)):
    if frame == "blink":
        c.arc((x - r, y - r * 0.6, x + r, y + r * 0.8), 20, 160, scale=0.9)
    elif frame == "happy":
        c.arc((x - r, y - r * 0.4, x + r, y + r * 1.6), 200, 340, scale=0.9)
    else:
        c.circle(x, y, r, fill=WHITE, scale=0.8)
        c.circle(x + look[0] * r * 0.25, y + look[1] * r * 0.2, r * 0.5, fill=INK, outline=None)
        c.circle(x + look[0] * r * 0.25 - r * 0.18, y - r * 0.2, r * 0.17, fill=WHITE, outline=None)


def face(c, colour, frame):
    body, shade, light = COLOURS[colour]
    mouth_fill = (120, 30, 50, 255)
    if colour == "red":  # two round eyes and a wide open smile
        eye(c, CX - 11, CY - 6, 7, frame)
        eye(c, CX + 11, CY - 6, 7, frame)
        grin = 9 if frame == "happy" else 7
        c.draw.chord(c.s(CX - 11, CY + 2 - grin / 2, CX + 11, CY + 6 + grin), 0, 180, fill=mouth_fill,
                     outline=INK, width=c.line_width(0.9))
        c.ellipse((CX - 4, CY + 7 + grin / 2, CX + 4, CY + 6 + grin), fill=(240, 110, 120, 255), outline=None)
    elif colour == "yellow":  # eyes close together, a small round mouth and blushing cheeks
        eye(c, CX - 7, CY - 7, 6, frame)
        eye(c, CX + 7, CY - 7, 6, frame)
        cheeks = c.layer()
        cheeks.circle(CX - 19, CY + 4, 4, fill=(250, 140, 110, 200), outline=None)
        cheeks.circle(CX + 19, CY + 4, 4, fill=(250, 140, 110, 200), outline=None)
        c.paste(cheeks)
        r = 5 if frame == "happy" else 3.5
        c.circle(CX, CY + 9, r, fill=mouth_fill, scale=0.9)
    elif colour == "blue":  # one big eye and a small smile
        eye(c, CX, CY - 7, 12, frame)
        c.arc((CX - 8, CY + 2, CX + 8, CY + 14 if frame == "happy" else CY + 12), 20, 160, scale=0.9)
    elif colour == "purple":  # sleepy lids and two fangs
        for x in (CX - 11, CX + 11):
            eye(c, x, CY - 5, 7, frame)
            if frame == "base":
                c.draw.chord(c.s(x - 7, CY - 12, x + 7, CY + 2), 180, 360, fill=rgba(shade), outline=INK,
                             width=c.line_width(0.8))
        c.line([(CX - 9, CY + 9), (CX - 3, CY + 12), (CX + 3, CY + 9), (CX + 9, CY + 12)], scale=0.9)
        for x in (CX - 5, CX + 3):
            c.polygon([(x, CY + 11), (x + 3, CY + 11), (x + 1.5, CY + 16)], fill=WHITE, scale=0.5)
    elif colour == "orange":  # eyebrows and a toothy grin
        eye(c, CX - 11, CY - 5, 6.5, frame)
        eye(c, CX + 11, CY - 5, 6.5, frame)
        c.line([(CX - 18, CY - 15), (CX - 6, CY - 13)], scale=1.0)
        c.line([(CX + 18, CY - 15), (CX + 6, CY - 13)], scale=1.0)
        h = 9 if frame == "happy" else 7
        c.rounded((CX - 12, CY + 4, CX + 12, CY + 4 + h), 3, fill=WHITE, scale=0.9)
        for x in (CX - 4, CX + 4):
            c.line([(x, CY + 5), (x, CY + 3 + h)], scale=0.5)


def creature(colour, frame, starred=False):
    body, shade, light = COLOURS[colour]
    c = Canvas(SIZE, SIZE)
    if starred:
        halo = c.layer()
        halo.circle(CX, CY, R + 4, fill=rgba(GOLD[0], 230), outline=None)
        c.paste(halo, blur=2.5)
    top(c, colour)
    silhouette = c.layer()
    silhouette.circle(CX, CY, R, fill=WHITE, outline=None)
    fill = c.layer()
    fill.circle(CX, CY, R, fill=rgba(body), outline=None)
    fill.ellipse((CX - R - 6, CY + 4, CX + R + 6, CY + R + 18), fill=rgba(shade), outline=None)
    fill.paste(pattern(fill, colour))
    gloss = fill.layer()
    gloss.ellipse((CX - 22, CY - 27, CX - 2, CY - 14), fill=rgba(light, 200), outline=None)
    fill.paste(gloss, blur=1.2)
    c.clip_paste(fill, silhouette)
    c.circle(CX, CY, R, outline=rgba(GOLD[1]) if starred else INK, scale=1.3 if starred else 1.0)
    if starred:
        c.circle(CX, CY, R + 1.5, outline=INK, scale=0.5)
    face(c, colour, frame)
    if starred:
        c.polygon(star_points(CX, CY + 22, 9, 4), fill=rgba(GOLD[0]), scale=0.8)
        for x, y, r in ((CX - 30, CY - 24, 5), (CX + 31, CY - 20, 4), (CX + 30, CY + 26, 3.5)):
            c.polygon(star_points(x, y, r, r * 0.35, 4, -90), fill=WHITE, scale=0.4)
    return c.finish()


def monster_frame(width, height, atlas, frame):
    """normal_bpry / normal_orange frames are "<colour>[_blink|_happy]";
    monster_<colour> frames are "star[_blink|_happy]"."""
    look = frame.split("_", 1)[1] if "_" in frame else "base"
    if atlas.startswith("data/monsters/monster_"):
        return creature(atlas.rsplit("_", 1)[1].removesuffix(".atlas"), look, starred=True)
    return creature(frame.split("_")[0], look)


def link(width, height, atlas, frame):
    """A soft connector: a rounded tube, narrower in its middle."""
    body, shade, light = COLOURS[frame.lower()]
    c = Canvas(width, height)
    h = height / 2
    waist = []
    steps = 24
    for i in range(steps + 1):
        x = h + (width - 2 * h) * i / steps
        pinch = 1.4 * math.sin(math.pi * i / steps)
        waist.append((x, h - (h - 1.5) + pinch))
    lower = [(x, height - y) for x, y in reversed(waist)]
    shape = c.layer()
    shape.polygon(waist + lower, fill=WHITE, outline=None)
    shape.circle(h, h, h - 1.5, fill=WHITE, outline=None)
    shape.circle(width - h, h, h - 1.5, fill=WHITE, outline=None)
    fill = c.layer()
    fill.draw.rectangle((0, 0, width * c.ss, height * c.ss), fill=rgba(body))
    fill.draw.rectangle((0, h * c.ss, width * c.ss, height * c.ss), fill=rgba(shade))
    fill.line([(h, h - 2), (width - h, h - 2)], fill=rgba(light), scale=0.6)
    c.clip_paste(fill, shape)
    outline = c.layer()
    outline.polygon(waist + lower, fill=None, outline=INK, scale=0.8)
    edge = outline.layer()
    edge.circle(h, h, h - 1.5, fill=None, outline=INK, scale=0.8)
    edge.circle(width - h, h, h - 1.5, fill=None, outline=INK, scale=0.8)
    outline.paste(edge)
    inner = c.layer()
    inner.polygon(waist + lower, fill=WHITE, outline=None)
    inner.circle(h, h, h - 1.5 - 0.8 * 1.5, fill=WHITE, outline=None)
    inner.circle(width - h, h, h - 1.5 - 0.8 * 1.5, fill=WHITE, outline=None)
    # only the outer contour of the union stays inked
    keep = ImageChops.subtract(outline.image.getchannel("A"), inner.image.getchannel("A"))
    ink = outline.image.copy()
    ink.putalpha(keep)
    c.image.alpha_composite(ink)
    return c.finish()


FRAMES = [
    (r"data/monsters/(normal_bpry|normal_orange|monster_\w+)\.atlas", r"\w+", monster_frame),
    (r"data/shapes/links\.atlas", r"\w+", link),
]
PICTURES = []
