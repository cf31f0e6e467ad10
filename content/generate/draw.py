"""The look every picture shares: one palette, one line weight, and drawing
on a supersampled canvas that is smoothed down to the picture's size."""

import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

INK = (42, 34, 56, 255)  # every outline
LINE = 3                 # outline width in pixels at scale 1
WHITE = (255, 255, 255, 255)

# Creature colours: body, shade (lower half), light (highlight).
COLOURS = {
    "red": ((232, 74, 74), (190, 44, 60), (255, 160, 150)),
    "yellow": ((247, 200, 52), (222, 158, 30), (255, 236, 150)),
    "blue": ((62, 144, 226), (38, 98, 186), (150, 205, 255)),
    "purple": ((156, 94, 214), (112, 60, 170), (212, 170, 245)),
    "orange": ((244, 140, 48), (210, 96, 30), (255, 196, 130)),
    "gray": ((150, 156, 168), (110, 114, 128), (205, 210, 220)),
    "green": ((98, 186, 84), (60, 140, 62), (176, 230, 150)),
}
GOLD = ((255, 206, 64), (222, 150, 20), (255, 240, 170))
SKY = (126, 196, 240)

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    """Draws at ss times the size; finish() smooths down to width x height."""

    def __init__(self, width, height, ss=4):
        self.width, self.height, self.ss = width, height, ss
        self.image = Image.new("RGBA", (width * ss, height * ss), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def s(self, *values):
        return [v * self.ss for v in values]

    def line_width(self, scale=1.0):
        return max(1, round(LINE * scale * self.ss))

    def ellipse(self, box, fill=None, outline=INK, scale=1.0):
        self.draw.ellipse(self.s(*box), fill=fill, outline=outline,
                          width=self.line_width(scale) if outline else 0)

    def circle(self, cx, cy, r, fill=None, outline=INK, scale=1.0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, scale)

    def polygon(self, points, fill=None, outline=INK, scale=1.0):
        pts = [(x * self.ss, y * self.ss) for x, y in points]
        self.draw.polygon(pts, fill=fill)
        if outline:
            self.draw.line(pts + pts[:1], fill=outline, width=self.line_width(scale), joint="curve")

    def line(self, points, fill=INK, scale=1.0):
        pts = [(x * self.ss, y * self.ss) for x, y in points]
        self.draw.line(pts, fill=fill, width=self.line_width(scale), joint="curve")
        r = self.line_width(scale) / 2
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def arc(self, box, start, end, fill=INK, scale=1.0):
        self.draw.arc(self.s(*box), start, end, fill=fill, width=self.line_width(scale))

    def rounded(self, box, radius, fill=None, outline=INK, scale=1.0):
        self.draw.rounded_rectangle(self.s(*box), radius * self.ss, fill=fill, outline=outline,
                                    width=self.line_width(scale) if outline else 0)

    def text(self, xy, text, size, fill=WHITE, outline=INK, font=FONT_BOLD, anchor="mm", stroke=1.0):
        face = ImageFont.truetype(font, round(size * self.ss))
        self.draw.text(self.s(*xy), text, font=face, fill=fill, anchor=anchor,
                       stroke_width=self.line_width(stroke) if outline else 0, stroke_fill=outline)

    def layer(self):
        """A fresh transparent layer of the canvas' size, to be pasted back."""
        return Canvas(self.width, self.height, self.ss)

    def paste(self, layer, alpha=1.0, blur=0):
        image = layer.image
        if blur:
            image = image.filter(ImageFilter.GaussianBlur(blur * self.ss))
        if alpha < 1.0:
            image = image.copy()
            image.putalpha(image.getchannel("A").point(lambda a: round(a * alpha)))
        self.image.alpha_composite(image)

    def clip_paste(self, layer, mask_layer):
        """Pastes layer only where mask_layer is drawn (by its alpha)."""
        image = layer.image.copy()
        alpha = Image.composite(image.getchannel("A"), Image.new("L", image.size, 0), mask_layer.image.getchannel("A"))
        image.putalpha(alpha)
        self.image.alpha_composite(image)

    def finish(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def vertical_gradient(width, height, stops):
    """An RGBA picture whose colour runs through stops [(t, (r, g, b, a))]."""
    column = Image.new("RGBA", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                k = (t - t0) / max(1e-9, t1 - t0)
                column.putpixel((0, y), tuple(round(c0[i] + (c1[i] - c0[i]) * k) for i in range(4)))
                break
    return column.resize((width, height))


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    result = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result
