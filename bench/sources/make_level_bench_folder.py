#!/usr/bin/env python3
"""Writes the program folder of the level benchmark:

    make_level_bench_folder.py OUT

The playfield of "quobble-tool level"'s tests, with a field as wide as the
game's (960 pixels, scale 1) and three times as tall, so that a pile of 300
monsters fits below its top, and its levels, each with no mana (so no
margin at the top) and no cannons: those 300 monsters of four colours in
staggered rows, falling onto the floor; a grid of linked monsters with a
bomb; 250 monsters on one spot."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "tools", "fixtures", "playfield"))
import make_tool_playfield as playfield  # noqa: E402

WIDTH = 960
HEIGHT = 1920
STEP = 72
ROWS = 24
COLOURS = ["red", "yellow", "blue", "purple"]


def colours():
    """Colours as a cannon draws them: the engine's generator seeded with 1,
    modulo 4."""
    state = 1
    while True:
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        yield COLOURS[((state >> 16) & 0x7FFF) % len(COLOURS)]


def pile():
    """Rows of 13 and 12 monsters by turns, half a step apart, 300 in all."""
    shapes = []
    colour = colours()
    for row in range(ROWS):
        odd = row % 2
        for column in range(13 - odd):
            shapes.append(playfield.monster(next(colour), 48 + STEP * column + odd * STEP // 2, 40 + STEP * row))
    return shapes


def grid():
    """12 columns 80 pixels apart, 25 rows 76 apart: close enough to link,
    too far on the diagonal; the bomb near the middle."""
    shapes = []
    for row in range(25):
        for column in range(12):
            kind = "LightningPowerup" if (row, column) == (12, 6) else "Normal"
            shapes.append(playfield.monster("red", 40 + 80 * column, 40 + 76 * row, kind))
    return shapes


def heap():
    """250 red monsters on one spot, low in the field: every pair is near
    enough to link."""
    return [playfield.monster("red", 480, 300) for _ in range(250)]


def world():
    return (f'<World Gravity="0 -10" PixelsInMeter="30" VelocityIterations="8" PositionIterations="3">\n'
            f'\t<Box Name="Floor" Size="{WIDTH + 200} 100">\n\t\t<Position Value="{WIDTH / 2:g} -50"/>\n\t</Box>\n'
            f'\t<Box Name="LeftWall" Size="100 {3 * HEIGHT}">\n\t\t<Position Value="-50 {HEIGHT}"/>\n\t</Box>\n'
            f'\t<Box Name="RightWall" Size="100 {3 * HEIGHT}">\n\t\t<Position Value="{WIDTH + 50} {HEIGHT}"/>\n'
            f'\t</Box>\n</World>\n')


def files():
    out = playfield.files()
    del out["data/sizes.xml"]
    out["data/default.camera"] = (f'<Camera>\n\t<CameraParallel Width="{WIDTH}" Height="{HEIGHT}" NearPlane="1" '
                                  f'FarPlane="2000" Position="{WIDTH / 2:g} {HEIGHT / 2:g} -500"/>\n</Camera>\n')
    out["data/main.world"] = world()
    out["data/levels/pile.xml"] = playfield.level(pile(), frame_height=HEIGHT, gravity=10, levelEnergy=0)
    out["data/levels/lightning.xml"] = playfield.level(grid(), frame_height=HEIGHT, levelEnergy=0)
    out["data/levels/heap.xml"] = playfield.level(heap(), frame_height=HEIGHT, gravity=10, levelEnergy=0)
    out["data/levels/levels.list"] = ('<Levels>\n\t<Level Number="1" FileName="pile" Free="true"/>\n'
                                      '\t<Level Number="2" FileName="lightning" Free="true"/>\n'
                                      '\t<Level Number="3" FileName="heap" Free="true"/>\n</Levels>\n')
    return out


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    playfield.make_playfield.write_files(sys.argv[1], files())
