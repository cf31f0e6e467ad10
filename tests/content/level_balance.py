"""How balance is checked: the greedy player's runs of every level under
seeds 1-5, the rules on W (the winning seeds of a Standard level), and the
table of the levels with their results."""

import statistics

SEEDS = range(1, 6)
BACKGROUNDS = ["day", "night", "underwater"]


def wins(runs, level):
    return [run for run in runs if run.level is level and run.end == ["won", "goal"]]


def run_faults(runs, frames):
    faults = []
    for run in runs:
        if run.end is None:
            faults.append(f"{run.level.label} seed {run.seed}: no end within {frames} frames")
        elif run.level.mode == "zen" and run.end[0] != "lost":
            faults.append(f"{run.level.label} seed {run.seed}: a Zen level must end lost, not {' '.join(run.end)}")
    return faults


def mean(values):
    return statistics.fmean(values) if values else 0.0


def thirds(values):
    third = len(values) // 3
    return values[:third], values[third:len(values) - third], values[len(values) - third:]


def won_faults(standard, runs):
    faults = []
    for level in standard:
        won = len(wins(runs, level))
        if won == 0:
            faults.append(f"{level.label}: not won under seeds 1-5")
        elif level.number <= 3 and won < len(SEEDS):
            faults.append(f"{level.label}: won under {won} of seeds 1-5, not all")
    return faults


def curve_faults(standard, runs):
    """W falls by thirds, and the goals rise."""
    faults = []
    w = [len(wins(runs, level)) for level in standard]
    first, middle, last = (mean(part) for part in thirds(w))
    if not first >= middle >= last:
        faults.append(f"mean W by thirds {first:.2f}, {middle:.2f}, {last:.2f} does not fall")
    if not (last <= 3.5 and last < first):
        faults.append(f"the last third's mean W {last:.2f} is above 3.5 or not below the first's {first:.2f}")
    goals = [level.param("star-goal") for level in standard]
    first_goal, _, last_goal = (mean(part) for part in thirds(goals))
    if not last_goal > first_goal:
        faults.append(f"the last third's mean goal {last_goal:.2f} is not above the first's {first_goal:.2f}")
    return faults


def table(standard, zen, runs):
    """The closing table, in Markdown."""
    lines = ["| level | type | background | goal | energy | colours | W | winning seeds | median win frame |",
             "|---|---|---|---|---|---|---|---|---|"]
    for level in standard + zen:
        won = wins(runs, level)
        number = level.number if level.mode == "standard" else f"zen {level.number}"
        median = f"{statistics.median(run.frame for run in won):g}" if won else "-"
        seeds = " ".join(str(run.seed) for run in won) or "-"
        w = len(won) if level.mode == "standard" else "-"
        lines.append(f"| {number} | {level.type} | {BACKGROUNDS[int(level.param('background'))]} | "
                     f"{level.param('star-goal'):g} | {level.param('level-energy'):g} | "
                     f"{3 if level.param('three-colours') else 4} | {w} | {seeds} | {median} |")
    return "\n".join(lines) + "\n"
