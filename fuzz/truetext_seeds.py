#!/usr/bin/python3
# Writes the seed fonts of the truetext fuzz target: tiny TrueType and CFF
# fonts drawn here (boxes and wedges), with a kerning pair, plus truncated
# copies. Needs Debian's python3-fonttools; run once, the seeds are kept.
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0, table__k_e_r_n

GLYPHS = {
    ".notdef": [(50, 0), (450, 0), (450, 700), (50, 700)],
    "space": [],
    "A": [(0, 0), (250, 700), (500, 0)],
    "V": [(0, 700), (250, 0), (500, 700)],
    "one": [(200, 0), (300, 0), (300, 700), (200, 700)],
    "two": [(50, 0), (450, 0), (450, 350), (50, 700)],
    "g": [(50, -200), (450, -200), (450, 500), (50, 500)],
}
CMAP = {0x20: "space", 0x41: "A", 0x56: "V", 0x31: "one", 0x32: "two", 0x67: "g", 0x3001: "one"}


def draw(pen, points):
    if points:
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()


def build(cff):
    builder = FontBuilder(1000, isTTF=not cff)
    builder.setupGlyphOrder(list(GLYPHS))
    builder.setupCharacterMap(CMAP)
    metrics = {name: (500, 0) for name in GLYPHS}
    if cff:
        strings = {}
        for name, points in GLYPHS.items():
            pen = T2CharStringPen(500, None)
            draw(pen, points)
            strings[name] = pen.getCharString()
        builder.setupCFF("Seed", {"FullName": "Seed"}, strings, {})
    else:
        glyphs = {}
        for name, points in GLYPHS.items():
            pen = TTGlyphPen(None)
            draw(pen, points)
            glyphs[name] = pen.glyph()
        builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Seed", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    if not cff:
        kern = table__k_e_r_n()
        kern.version = 0
        subtable = KernTable_format_0()
        subtable.version, subtable.coverage, subtable.format = 0, 1, 0
        subtable.kernTable = {("A", "V"): -120}
        kern.kernTables = [subtable]
        builder.font["kern"] = kern
    return builder.font


def save(font, path):
    font.save(path)
    with open(path, "rb") as file:
        return file.read()


folder = sys.argv[1]
for name, cff in (("seed.ttf", False), ("seed.otf", True)):
    data = save(build(cff), f"{folder}/{name}")
    with open(f"{folder}/{name}.cut", "wb") as file:
        file.write(data[: len(data) // 2])
