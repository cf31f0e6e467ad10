#!/usr/bin/env python3
"""Plays the script headless three times on the game's own data.pak, by a
player of 0, 5,000 and 99,999 mana points, and reads the last frames back:
the points plate, however far the points stretch it, leaves the mana bar, the
"+" bottle button and the score plate drawn exactly as with 0 points, and the
room between the bar and the button shows the points; and no creature's ink
outline reaches the window's bottom rows, so the ones resting on the floor
are drawn whole.

usage: hud_frames.py QUOBBLE SCRIPT WIDTHxHEIGHT FRAME"""

import os
import subprocess
import sys
import tempfile

# The pictures' and profiles' helpers are shared by the test folders.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from png_pixel import rows  # noqa: E402
from profile_golden import profile  # noqa: E402

POINTS = (0, 5000, 99999)
# Field pixels, y up: left, bottom, right, top.
CONTROLS = {
    "mana bar": (36, 588, 248, 624),
    "ManaButton": (331, 582, 379, 630),
    "score plate": (395, 581, 545, 631),
}
ROOM = (248, 586, 331, 626)
FIELD_WIDTH, FIELD_HEIGHT = 960, 640
# Rows above the bottom edge that only the ground may reach, and how dark
# (the sum of the channels) the creatures' outline ink is drawn.
BOTTOM_ROWS = 4
INK = 260


def frame(quobble, script, desktop, last, points):
    """The last frame's rows, played by a player of those points."""
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "home", "tervane", "quobble")
        os.makedirs(folder)
        with open(os.path.join(folder, "profile0.dat"), "wb") as file:
            file.write(profile(ints=(0, 0, points, 0, 0, 0), levels=[(0, 0)] * 30, full_screen=0))
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"))
        frames = os.path.join(work, "png")
        run = subprocess.run([quobble, "--desktop", desktop, "--script", script, "--frames", last,
                              "--png-every", last, frames], env=environment, capture_output=True, check=False)
        if run.returncode != 0:
            sys.exit(f"{points} points: the game ended with status {run.returncode}\n{run.stderr.decode()}")
        with open(os.path.join(frames, f"frame-{int(last):06d}.png"), "rb") as file:
            return rows(file.read())


def area(picture, box):
    """The pixels of a field box, the field centred in the window."""
    width, lines = picture
    left, bottom, right, top = box
    inset = (width - FIELD_WIDTH) // 2
    return [bytes(line[(inset + left) * 4:(inset + right) * 4])
            for line in lines[FIELD_HEIGHT - top:FIELD_HEIGHT - bottom]]


def main():
    quobble, script, desktop, last = sys.argv[1:5]
    pictures = {points: frame(quobble, script, desktop, last, points) for points in POINTS}
    for points in POINTS[1:]:
        for name, box in CONTROLS.items():
            same = area(pictures[points], box) == area(pictures[0], box)
            print(f"{points} points: {name} {'clear' if same else 'covered'}")
        shown = area(pictures[points], ROOM) != area(pictures[0], ROOM)
        print(f"{points} points: {'shown' if shown else 'not shown'} between the bar and the button")
    _, lines = pictures[0]
    inked = sum(1 for line in lines[-BOTTOM_ROWS:] for x in range(0, len(line), 4) if sum(line[x:x + 3]) < INK)
    print(f"bottom {BOTTOM_ROWS} rows: {inked} ink pixels")


if __name__ == "__main__":
    main()
