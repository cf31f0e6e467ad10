#!/usr/bin/env python3
"""Times the game's start up to its first frame, headless, over several runs:

    first_frame_time.py [--runs N] [--cores LIST] GAME [GAME...]

Each run starts GAME (such as build/release/bin/quobble) with
SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy, a fresh XDG_DATA_HOME and
"--frames 1", so it draws one frame and ends as a confirmed close does. The
first frame is done when the first line of frame 1 comes out (the close's
saves), the run when the process has ended; the page faults are the run's
minor ones, which depend far less on the machine's load than the times do.
Several games take turns run by run, so a change in the machine's load
falls on each alike. With --cores the games run pinned by taskset."""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_frame_line(line):
    words = line.split()
    return (len(words) > 1 and words[1] == "1") or (words[:1] == ["exit"])


def run_once(game, cores):
    data = tempfile.mkdtemp(prefix="first_frame_")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=data)
    command = (["taskset", "-c", cores] if cores else []) + [game, "--frames", "1"]
    faults_before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt
    start = time.monotonic()
    first = None
    try:
        with subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True) as process:
            for line in process.stdout:
                if first is None and first_frame_line(line):
                    first = time.monotonic() - start
            status = process.wait()
        end = time.monotonic() - start
    finally:
        shutil.rmtree(data, ignore_errors=True)
    if status != 0 or first is None:
        sys.exit(f"{game} ended with status {status} before its first frame")
    faults = resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt - faults_before
    return first, end, faults


def spread(values, scale=1000):
    return (f"median {statistics.median(values) * scale:6.0f}  min {min(values) * scale:6.0f}"
            f"  max {max(values) * scale:6.0f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cores", default="")
    parser.add_argument("games", nargs="+")
    options = parser.parse_args()
    results = {game: [] for game in options.games}
    for _ in range(options.runs):
        for game in options.games:
            results[game].append(run_once(game, options.cores))
    for game, runs in results.items():
        first, end, faults = zip(*runs)
        print(game)
        print(f"  first frame ms  {spread(first)}")
        print(f"  whole run ms    {spread(end)}")
        print(f"  page faults     {spread(faults, 1)}")


if __name__ == "__main__":
    main()
