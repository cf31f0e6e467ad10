#!/usr/bin/env python3
"""Checks the levels of a program folder: the level design rules over
quobble-tool's `levels` and `levelfile`, and the greedy player's runs of
every level through the real game, several side by side: each Standard level
is won under seed 1 or, where the seeds before lose it, under seed 3 or 5,
and every run ends its level without a tap leaving it. Prints each fault and
exits with 1 if there is one.

usage: level_check.py --game QUOBBLE --tool QUOBBLE_TOOL --folder SCRATCH
       [--app-path DIR] [--frames N] [--jobs J] [--standard N,...]
       [--no-design] [--way-in LINES]

--standard plays only the Standard levels named; --way-in gives the script
lines, separated by ";", that lead a fresh player to the level map (the
game's own: out of the splash and the main menu)."""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))

from greedy_player import FRAMES_PER_SECOND, WAY_IN, Tool, play_all, read_all, run_faults  # noqa: E402
from level_design import design_faults  # noqa: E402

# The first seeds that together win every level of the game's set.
SEEDS = (1, 3, 5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--app-path")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--frames", type=int, default=10 * 60 * FRAMES_PER_SECOND)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--standard")
    parser.add_argument("--no-design", action="store_true")
    parser.add_argument("--way-in", default=";".join(WAY_IN))
    options = parser.parse_args()

    tool = Tool(options.tool, options.app_path)
    levels = tool.levels()
    if options.standard:
        chosen = {int(number) for number in options.standard.split(",")}
        levels = [level for level in levels if level.mode == "standard" and level.number in chosen]
    read_all(tool, levels, options.jobs)
    standard = [level for level in levels if level.mode == "standard"]
    zen = [level for level in levels if level.mode == "zen"]

    faults = [] if options.no_design else design_faults(standard, zen, tool)
    way_in = [line for line in options.way_in.split(";") if line.strip()]
    # A level is played again, under the next seed, only where the seeds
    # before lost it: every run of the sanitized game costs minutes.
    runs = []
    playing = levels
    for seed in SEEDS:
        runs += play_all(options.game, playing, [seed], options.frames, options.folder, options.jobs,
                         options.app_path, way_in)
        playing = [level for level in standard if not any(run.won for run in runs if run.level is level)]
    faults += run_faults(runs, options.frames)
    for level in standard:
        if not any(run.won for run in runs if run.level is level):
            faults.append(f"{level.label}: not won under seeds {' or '.join(map(str, SEEDS))}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
