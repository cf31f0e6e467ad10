#!/usr/bin/env python3
"""Writes the program folder of the HUD benchmark:

    make_hud_bench_folder.py OUT

The game screen's unit-test folder (make_game_screen.py), with its labels
drawn in the score font (which gains "/" for the mana label) and one level:
ten starred monsters and twenty plain ones standing still, a star goal of
ten, full mana."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "sources", "fixtures", "game_screen"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "tools", "fixtures", "playfield"))
import make_game_screen  # noqa: E402
from make_tool_playfield import level, monster, starred  # noqa: E402

COLOURS = ["red", "yellow", "blue", "purple"]
# The HUD's texts that show numbers.
FONT_LABELS = ["score_label", "added_score", "ManaLabel", "ManaPointsLabel"]
FONT = "data/fonts/score.symdict"


def hud_level():
    """Ten starred monsters in a row above two rows of ten plain ones."""
    shapes = [starred(COLOURS[i % 4], 120 + 80 * i, 450) for i in range(10)]
    for row in range(2):
        shapes += [monster(COLOURS[(i + row) % 4], 120 + 80 * i, 150 + 120 * row) for i in range(10)]
    return level(shapes, starCountGoal=10)


def rewrite(path, edit):
    with open(path, encoding="utf-8") as text:
        content = edit(text.read())
    with open(path, "w", encoding="utf-8") as text:
        text.write(content)


def with_fonts(scene):
    for name in FONT_LABELS:
        scene = scene.replace(f'<Text Name="{name}"', f'<Text Name="{name}" Font="{FONT}"')
    return scene


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    make_game_screen.main()
    rewrite(os.path.join(out, "data/game/game.scene"), with_fonts)
    rewrite(os.path.join(out, FONT), lambda text: text.replace('Value="+0123456789,"', 'Value="+0123456789,/"'))
    with open(os.path.join(out, "data/levels/hud.xml"), "w", encoding="utf-8") as text:
        text.write(hud_level())
    with open(os.path.join(out, "data/levels/levels.list"), "w", encoding="utf-8") as text:
        text.write('<Levels>\n\t<Level Number="1" FileName="hud" Free="true"/>\n</Levels>\n')


if __name__ == "__main__":
    main()
