#!/usr/bin/env python3
"""Checks the levels of a program folder: the level design rules over
quobble-tool's `levels` and `levelfile`, and the balance rules over the
greedy player's runs of every level under seeds 1-5, several at a time.
Prints each fault and exits with 1 if there is one.

usage: level_check.py --tool QUOBBLE_TOOL --scene SCENE --folder SCRATCH
       [--app-path DIR] [--frames N] [--jobs J] [--standard N,...]
       [--no-design] [--table FILE]

--standard plays only the Standard levels named and checks only that each
is won and ends; --table writes the closing table of every level played."""

import argparse
import os
import sys

from level_balance import SEEDS, curve_faults, run_faults, table, won_faults
from level_design import design_faults
from level_tool import Tool, play_all, read_all


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--app-path")
    parser.add_argument("--scene", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--frames", type=int, default=57600)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--standard")
    parser.add_argument("--no-design", action="store_true")
    parser.add_argument("--table")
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
    os.makedirs(options.folder, exist_ok=True)
    runs = play_all(tool, levels, SEEDS, options.scene, options.frames, options.folder, options.jobs)
    faults += run_faults(runs, options.frames) + won_faults(standard, runs)
    if not options.standard:
        faults += curve_faults(standard, runs)
    if options.table:
        with open(options.table, "w") as out:
            out.write(table(standard, zen, runs))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
