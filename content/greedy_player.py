"""The greedy player through the real game: each level played by `quobble
--seed S --script` from a fresh profile, tapping the longest chain every half
second, several runs side by side; and the levels as quobble-tool reads
them. Shared by content/curve.py and the content test of the levels."""

import concurrent.futures
import os
import shutil
import signal
import subprocess
import tempfile
from dataclasses import dataclass, field

# The greedy player taps the longest chain every half second.
TAP_EVERY = 32
FRAMES_PER_SECOND = 64
DESKTOP = "320x200"
# From a fresh profile: the splash left, the main menu left for the level
# map, where the level is chosen and started at START.
WAY_IN = ["2 exit Exit", "40 exit Game"]
START = 70


@dataclass
class Level:
    mode: str  # "standard" or "zen"
    number: int
    file: str
    type: str
    free: bool
    text: str = ""  # the levelfile output, whole
    params: dict = field(default_factory=dict)  # key -> list of numbers
    shapes: list = field(default_factory=list)  # assets
    cannons: int = 0
    decorations: list = field(default_factory=list)  # assets

    def param(self, key):
        return self.params[key][0]

    @property
    def label(self):
        return f"level {self.number}" if self.mode == "standard" else f"zen level {self.number}"


class Tool:
    def __init__(self, program, app_path=None):
        self.command = [program] + (["--app-path", app_path] if app_path else [])

    def checked(self, *arguments):
        done = subprocess.run(self.command + list(arguments), capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"quobble-tool {' '.join(arguments)} failed with status {done.returncode}:\n"
                             f"{done.stderr}")
        return done.stdout

    def has(self, name):
        done = subprocess.run(self.command + ["cat", name], capture_output=True)
        return done.returncode == 0 and done.stdout != b""

    def levels(self):
        found = []
        for line in self.checked("levels").splitlines():
            words = line.split()
            if words[0] == "level":
                found.append(Level(words[1], int(words[2]), words[3], words[4], words[5] == "1"))
        return found

    def read_file(self, level):
        level.text = self.checked("levelfile", f"data/levels/{level.file}.xml")
        for line in level.text.splitlines():
            words = line.split()
            if words[0] == "param":
                level.params[words[1]] = [float(word) for word in words[2:]]
            elif words[0] == "shape":
                level.shapes.append(words[4])
            elif words[0] == "cannon" and float(words[2]) > 0:
                level.cannons += 1
            elif words[0] == "decoration":
                level.decorations.append(words[6])


def read_all(tool, levels, jobs):
    """Every level's file, JOBS processes at a time."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(tool.read_file, levels))


@dataclass
class Run:
    level: Level
    seed: int
    start: int = None  # the frame the level started, or None
    end: str = None  # "won" or "lost", or None when the level did not end
    score: int = 0
    turns: int = 0
    frame: int = 0  # the level's last frame: its end, else the run's last
    left: list = field(default_factory=list)  # "screen" lines while the level ran
    status: int = 0
    error: str = ""

    @property
    def won(self):
        return self.end == "won"

    @property
    def seconds(self):
        return (self.frame - self.start) / FRAMES_PER_SECOND if self.start is not None else 0.0


def write_script(path, level, frames, way_in):
    """The way in, the level chosen and started, then a tap every half
    second for FRAMES frames."""
    zen = " zen" if level.mode == "zen" else ""
    lines = way_in + [f"{START} choose {level.number}{zen}", f"{START} exit Game"]
    lines += [f"{frame} tap-chain" for frame in range(START + TAP_EVERY, START + frames + 1, TAP_EVERY)]
    with open(path, "w") as script:
        script.write("\n".join(lines) + "\n")


def read_line(run, words):
    """Takes one line of the run into RUN; True once the level is over or
    left, so the run can stop there."""
    # Every line but the last ("exit CODE") names its frame second; what
    # comes after the level is over is the run's end.
    if len(words) < 3 or not words[1].isdigit() or run.end or run.left:
        return False
    frame = int(words[1])
    if words[0] == "level" and words[2] == "start" and run.start is None:
        run.start = run.frame = frame
    elif run.start is None:
        return False
    elif words[0] == "level" and words[2] == "end":
        run.end, run.score, run.turns, run.frame = words[3], int(words[4]), int(words[5]), frame
        return True
    elif words[0] == "screen" and not (frame == run.start and words[2] == "GameScreen"):
        # The level's own screen comes in its start frame; any other one
        # means a tap left the level.
        run.left.append(" ".join(words))
        run.frame = frame
        return True
    else:
        run.frame = frame
    return False


def play(game, level, seed, frames, folder, app_path=None, way_in=WAY_IN):
    """One run of the level under the seed, stopped at the level's end."""
    work = tempfile.mkdtemp(prefix=f"{level.mode}{level.number}-{seed}-", dir=folder)
    try:
        script = os.path.join(work, "greedy.script")
        write_script(script, level, frames, way_in)
        command = [game] + (["--app-path", app_path] if app_path else [])
        command += ["--desktop", DESKTOP, "--seed", str(seed), "--script", script]
        # Headless, silent and in a home of its own, whatever the caller's
        # desktop: a measurement opens no window.
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"), SDL_VIDEODRIVER="offscreen",
                           SDL_AUDIODRIVER="dummy")
        run = Run(level, seed)
        log = os.path.join(work, "log")
        with open(log, "w") as errors, subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, text=True,
                                                        env=environment) as process:
            stopped = False
            for line in process.stdout:
                if read_line(run, line.split()) and not stopped:
                    # The system's request to end: the game saves and ends.
                    process.send_signal(signal.SIGTERM)
                    stopped = True
            run.status = process.wait()
        if run.status != 0:
            with open(log) as errors:
                lines = errors.read().strip().splitlines()
            run.error = lines[-1] if lines else ""
        return run
    finally:
        shutil.rmtree(work, ignore_errors=True)


def play_all(game, levels, seeds, frames, folder, jobs, app_path=None, way_in=WAY_IN):
    """Every level under every seed, JOBS runs at a time, in order."""
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(play, game, level, seed, frames, folder, app_path, way_in)
                for level in levels for seed in seeds]
        return [run.result() for run in runs]


def run_faults(runs, frames):
    """What no run may do: fail, leave its level, stay open or (Zen) end won."""
    faults = []
    for run in runs:
        name = f"{run.level.label} seed {run.seed}"
        if run.status != 0:
            faults.append(f"{name}: the game ended with status {run.status}: {run.error}")
        elif run.start is None:
            faults.append(f"{name}: the level never started")
        elif run.left:
            faults.append(f"{name}: a tap left the level: {run.left[0]}")
        elif run.end is None:
            faults.append(f"{name}: no end within {frames} frames")
        elif run.level.mode == "zen" and run.end != "lost":
            faults.append(f"{name}: a Zen level must end lost, not {run.end}")
    return faults
