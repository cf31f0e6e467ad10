"""The levels as quobble-tool prints them: the list, each level file, and the
greedy player's runs."""

import concurrent.futures
import os
import subprocess
from dataclasses import dataclass, field

# The greedy player taps the longest chain every half second.
TAP_EVERY = 32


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

    def run(self, *arguments):
        done = subprocess.run(self.command + list(arguments), capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr

    def checked(self, *arguments):
        status, out, err = self.run(*arguments)
        if status != 0:
            raise SystemExit(f"quobble-tool {' '.join(arguments)} failed with status {status}:\n{err}")
        return out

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


@dataclass
class Run:
    level: Level
    seed: int
    end: list  # the words after "end F", or None when the run stays open
    frame: int


def greedy_script(path, frames):
    with open(path, "w") as script:
        for frame in range(TAP_EVERY, frames + 1, TAP_EVERY):
            script.write(f"{frame} tap-chain\n")


def play(tool, level, seed, scene, frames, script):
    arguments = ["level", str(level.number), "--scene", scene, "--seed", str(seed), "--frames", str(frames),
                 "--script", script, "--until-end"]
    if level.mode == "zen":
        arguments.insert(2, "--zen")
    output = tool.checked(*arguments)
    for line in output.splitlines():
        words = line.split()
        if words[0] == "end":
            return Run(level, seed, words[2:], int(words[1]))
    return Run(level, seed, None, frames)


def read_all(tool, levels, jobs):
    """Every level's file, JOBS processes at a time."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(tool.read_file, levels))


def play_all(tool, levels, seeds, scene, frames, folder, jobs):
    """Every level under every seed, JOBS processes at a time."""
    script = os.path.join(folder, "greedy.script")
    greedy_script(script, frames)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(play, tool, level, seed, scene, frames, script) for level in levels for seed in seeds]
        return [run.result() for run in runs]
