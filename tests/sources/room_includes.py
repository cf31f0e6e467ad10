#!/usr/bin/env python3
"""The game's rooms depend one way: a file includes only headers of its own
room and the rooms below it, and a room's library names only rooms below it
(sources/README.md). Prints every file or library that reaches up; fails if
any does.

usage: room_includes.py <sources folder>
"""
import os
import re
import sys

# Each room and the rooms it stands on; it may reach these and all below
# them. The achievements and the tutorial stand side by side over the play.
STANDS_ON = {"kit": [], "profiles": ["kit"], "play": ["profiles"], "achievements": ["play"], "tutorial": ["play"],
             "screen": ["achievements", "tutorial"], "menus": ["screen"], "app": ["menus"], "headless": ["app"]}
# The program is built over the application and the headless run beside it.
PROGRAM = os.path.join("app", "src", "main.cpp")
TARGETS = {"quobble_kit": "kit", "quobble_profiles": "profiles", "quobble_play": "play",
           "quobble_achievements": "achievements", "quobble_tutorial": "tutorial", "quobble_screen": "screen",
           "quobble_menus": "menus", "quobble_app": "app", "quobble_headless_run": "headless",
           "quobble_headless": "headless", "quobble_png": "headless"}
INCLUDE = re.compile(r'\s*#\s*include\s*"quobble/([a-z_]+)/[a-z0-9_]+\.h"')


def below(room):
    reached = set()
    for lower in STANDS_ON.get(room, []):
        reached |= {lower} | below(lower)
    return reached


def reaches(room, other):
    return other in STANDS_ON and (other == room or other in below(room))


def upward_includes(sources):
    found = []
    for folder, _, names in os.walk(sources):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, sources)
            if relative == PROGRAM:
                continue
            room = relative.split(os.sep)[0]
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match and not reaches(room, match.group(1)):
                        found.append(f"{relative}:{number}: room {room} includes {line.strip()}")
    return found


def upward_links(sources):
    found = []
    for folder, _, names in os.walk(sources):
        if "CMakeLists.txt" not in names:
            continue
        path = os.path.join(folder, "CMakeLists.txt")
        with open(path, encoding="utf-8") as text:
            cmake = text.read()
        for target, body in re.findall(r"norv_library\((quobble_\w+)(.*?)\)", cmake, re.S):
            room = TARGETS[target]
            for named in re.findall(r"\bquobble_\w+", body):
                if named in TARGETS and not reaches(room, TARGETS[named]):
                    found.append(f"{os.path.relpath(path, sources)}: {target} ({room}) links {named}")
    return found


def main():
    sources = sys.argv[1]
    found = upward_includes(sources) + upward_links(sources)
    for line in found:
        print(line)
    if found:
        return 1
    print("every room reaches only the rooms below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
