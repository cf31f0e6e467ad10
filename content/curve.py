#!/usr/bin/env python3
"""Measures the levels' curve and the economy: the greedy player through the
real game over seeds 1 to 5, every level side by side. Prints the table of
the levels, then each rule with its verdict, and ends with 1 if one fails.

usage: curve.py --game QUOBBLE --tool QUOBBLE_TOOL [--app-path DIR]
                [--frames N] [--jobs J] [--folder SCRATCH] [--levels L,...]

The game and the tool read the same content (the data.pak beside them, or
DIR). A run stops at its level's end; FRAMES (default 10 minutes) bounds a
level that does not end. --levels plays only the levels named (a number for
a Standard level, "zenN" for a Zen level) and prints their table alone: the
rules hold for the whole set."""

import argparse
import math
import os
import statistics
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from greedy_player import FRAMES_PER_SECOND, Tool, play_all, read_all, run_faults

SEEDS = range(1, 6)
NIGHT = 1
BACKGROUNDS = ["day", "night", "underwater"]


class Figures:
    """One level's runs in figures. Turns and score count the won runs of a
    Standard level (the ended runs of a Zen level, which ends lost); the
    duration counts every run."""

    def __init__(self, level, runs):
        self.level = level
        self.runs = runs
        counted = [run for run in runs if (run.won if level.mode == "standard" else run.end)]
        self.wins = sum(run.won for run in runs)
        self.losses = len(runs) - self.wins
        self.turns = statistics.median(run.turns for run in counted) if counted else None
        self.score = statistics.median(run.score for run in counted) if counted else 0
        self.seconds = statistics.median(run.seconds for run in runs)
        # A level nobody won takes its turns over every run, for the rank
        # and as a night level's neighbour.
        self.rank_turns = self.turns if self.turns is not None else statistics.median(run.turns for run in runs)
        self.effort = self.losses + self.rank_turns


def ranks(values):
    """Ranks from 1, ties sharing their mean rank."""
    order = sorted(range(len(values)), key=lambda i: values[i])
    result = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            result[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return result


def spearman(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    mx, my = statistics.fmean(rx), statistics.fmean(ry)
    covariance = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    spread = math.sqrt(sum((a - mx) ** 2 for a in rx) * sum((b - my) ** 2 for b in ry))
    return covariance / spread if spread else 0.0


def table(figures):
    lines = ["| level | background | seed wins | winning seeds | median turns | median score | median duration |",
             "|---|---|---|---|---|---|---|"]
    for f in figures:
        standard = f.level.mode == "standard"
        name = f.level.number if standard else f"zen {f.level.number}"
        seeds = " ".join(str(run.seed) for run in f.runs if run.won) or "-"
        turns = f"{f.turns:g}" if f.turns is not None else "-"
        lines.append(f"| {name} | {BACKGROUNDS[int(f.level.param('background'))]} | "
                     f"{f'{f.wins}/{len(f.runs)}' if standard else '-'} | {seeds if standard else '-'} | "
                     f"{turns} | {f.score:g} | {f.seconds:.1f} s |")
    return "\n".join(lines)


def rule(verdicts, passed, text):
    verdicts.append((passed, text))


def curve_rules(standard, verdicts):
    unwon = [f.level.number for f in standard if f.wins == 0]
    rule(verdicts, not unwon, "every Standard level is won by a seed"
         + (f": not levels {', '.join(map(str, unwon))}" if unwon else ""))
    first = [f"{f.level.number} ({f.wins}/5)" for f in standard[:5] if f.losses]
    rule(verdicts, not first, "levels 1-5 are won by every seed" + (f": not {', '.join(first)}" if first else ""))
    last = standard[-5:]
    never_lost = [f.level.number for f in last if f.losses == 0]
    lost = sum(f.losses for f in last)
    rule(verdicts, not never_lost, "each of the last five levels is lost by a seed"
         + (f": not levels {', '.join(map(str, never_lost))}" if never_lost else ""))
    rule(verdicts, lost >= 8, f"the last five levels lose {lost} of {sum(len(f.runs) for f in last)} runs "
         "(at least 8)")
    rho = spearman([f.level.number for f in standard], [f.effort for f in standard])
    rule(verdicts, rho >= 0.5, f"Spearman of level number and losses plus median turns to win: {rho:.2f} "
         "(at least 0.5)")
    for i, f in enumerate(standard):
        if f.level.param("background") != NIGHT or f.turns is None:
            continue
        neighbours = [n.rank_turns for n in standard[max(i - 1, 0):i] + standard[i + 1:i + 2]]
        floor = statistics.median(neighbours) - 5
        rule(verdicts, f.turns >= floor, f"night level {f.level.number} is won in {f.turns:g} turns "
             f"(at least {floor:g}: its neighbours' median less 5)")
    minutes = sum(f.seconds for f in standard) / 60
    rule(verdicts, minutes >= 25, f"the Standard set takes {minutes:.1f} minutes of level time (at least 25)")


def economy_rules(tool, standard, verdicts):
    balance = ElementTree.fromstring(tool.checked("cat", "data/balance.xml"))
    price = float(balance.find("./Property[@Name='ZenPrice']").get("Value"))
    scores = sorted((f.score for f in standard), reverse=True)
    total = sum(scores)
    # Half of the levels, rounded up, and the best ones: the player who wins
    # only half of them must still fall short.
    half = sum(scores[:math.ceil(len(scores) / 2)])
    rule(verdicts, price <= total, f"ZenPrice {price:g} is at most the median scores' total {total:g}")
    rule(verdicts, half < price, f"the best half's median scores, {half:g}, stay below ZenPrice {price:g}")
    boards = ElementTree.fromstring(tool.checked("cat", "data/leaderboards/leaderboards.xml"))
    records = [float(record.get("Score")) for record in boards.findall("./StandardMode/Record")]
    lowest_level = min((f.score for f in standard if f.wins), default=0)
    rule(verdicts, bool(records) and min(records) < lowest_level,
         f"the lowest Standard record {min(records, default=0):g} is below the smallest median score of a won "
         f"level {lowest_level:g}")
    rule(verdicts, bool(records) and max(records) > total,
         f"the highest Standard record {max(records, default=0):g} is above the greedy total {total:g}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--app-path")
    parser.add_argument("--frames", type=int, default=10 * 60 * FRAMES_PER_SECOND)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--folder", default=tempfile.gettempdir())
    parser.add_argument("--levels")
    options = parser.parse_args()

    tool = Tool(options.tool, options.app_path)
    levels = tool.levels()
    if options.levels:
        chosen = set(options.levels.split(","))
        levels = [level for level in levels
                  if (str(level.number) if level.mode == "standard" else f"zen{level.number}") in chosen]
    read_all(tool, levels, options.jobs)
    runs = play_all(options.game, levels, SEEDS, options.frames, options.folder, options.jobs, options.app_path)
    figures = [Figures(level, [run for run in runs if run.level is level]) for level in levels]
    standard = [f for f in figures if f.level.mode == "standard"]
    print(table(figures))
    faults = run_faults(runs, options.frames)
    if options.levels:
        # A chosen few hold no rule of the set, but a run that failed is no figure.
        for fault in faults:
            print(fault)
        return 1 if faults else 0
    print()

    verdicts = []
    rule(verdicts, not faults, "every run ends its level without leaving it"
         + "".join(f"\n    {fault}" for fault in faults))
    curve_rules(standard, verdicts)
    economy_rules(tool, standard, verdicts)
    for passed, text in verdicts:
        print(f"{'pass' if passed else 'FAIL'}  {text}")
    failed = sum(not passed for passed, _ in verdicts)
    print(f"\n{failed} of {len(verdicts)} rules fail" if failed else f"\nall {len(verdicts)} rules hold")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
