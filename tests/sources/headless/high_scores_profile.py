#!/usr/bin/env python3
"""Writes OUT_DIR/profile0.dat: a player who has seen the game-complete
screen, with COUNT level records, each unlocked at the highest score the file
layout holds, so every total of them is far beyond int.

usage: high_scores_profile.py OUT_DIR COUNT"""

import os
import sys

# The pictures' and profiles' helpers are shared by the test folders.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from profile_golden import profile  # noqa: E402

INT_MAX = 2**31 - 1


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "profile0.dat"), "wb") as file:
        file.write(profile(game_complete=1, levels=[(0, INT_MAX)] * count, full_screen=0))


if __name__ == "__main__":
    main()
