#!/usr/bin/env python3
"""Checks the level set: enough Standard and Zen levels, each on a board of
its own (its own cannons and aim area, or its own placed objects), no two
the same, enough levels with their own cannons and aim areas, every setting
of a level file used by some level, and a comment saying what each board is
about. Reads the table and the level files generated from it. Prints each
fault and exits with 1 if there is one.

usage: level_set.py TABLE LEVELS [--standard N] [--zen N] [--cannons N]
                    [--aims N]

LEVELS is the folder of levels.list and the level files; the counts are the
least the set needs (25 Standard, 5 Zen, 10 with their own cannons, 8 with
their own aim area)."""

import argparse
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "generate"))

from levels import DEFAULT_CANNON, DEFAULT_DESTINATION, FIELD_HEIGHT, KINDS, PROPERTIES  # noqa: E402

OBJECTS = ["land", "indestructible", "rock"]


def number(text):
    return float(text)


def rectangle(item):
    """An item's rectangle in field pixels, y up, as the table gives it."""
    left = number(item.findtext("Position/X"))
    top = number(item.findtext("Position/Y"))
    width, height = number(item.findtext("Width")), number(item.findtext("Height"))
    return (left, FIELD_HEIGHT - top - height, width, height)


def custom(element):
    """The numeric custom properties of an element."""
    found = {}
    for property_ in element.findall("CustomProperties/Property"):
        try:
            found[property_.get("Name")] = number(property_.findtext("string", ""))
        except ValueError:
            pass
    return found


class Board:
    """What a level file places and sets."""

    def __init__(self, name, path):
        self.name = name
        root = ElementTree.parse(path).getroot()
        items = {layer.get("Name"): layer.findall("Items/Item") for layer in root.findall("Layers/Layer")}
        cannons = items.get("Cannons", [])
        self.destination = next((rectangle(i) for i in cannons if i.get("Name") == "DefaultDestination"), None)
        self.cannons = tuple(sorted(rectangle(i) + (custom(i).get("weight", 0),)
                                    for i in cannons if "Cannon" in i.get("Name")))
        self.objects = tuple(sorted((i.findtext("asset_name"),) + rectangle(i)[:2] for i in items.get("Shapes", [])))
        self.water = bool(items.get("Water"))
        self.gravity_points = [custom(i).get("gravity", 0) for i in items.get("Boundaries", [])
                               if i.get("Name") == "GravityPoint"]
        self.properties = custom(root)
        self.background = next((p.findtext("string") for p in root.findall("CustomProperties/Property")
                                if p.get("Name") == "backgroundType"), "BackgroundDay")

    def places(self, part):
        return any(part in asset.split("/") for asset, *_ in self.objects)

    def set(self, key):
        return self.properties.get(key, 0)

    @property
    def aim(self):
        return tuple(self.destination or ())

    @property
    def own_cannons(self):
        default = tuple(map(float, DEFAULT_CANNON))
        return self.cannons != (default,)

    @property
    def own_aim(self):
        return self.destination is not None and self.destination != tuple(map(float, DEFAULT_DESTINATION))


def read_list(folder):
    root = ElementTree.parse(os.path.join(folder, "levels.list")).getroot()
    return [(element.tag, element.get("FileName")) for element in root]


def commented(table):
    """The levels of the table, each with whether a comment line follows its
    level line."""
    comments = {}
    current = None
    with open(table, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            if words[:1] == ["level"] and not line[0].isspace():
                current = words[1]
                comments[current] = False
            elif current and line[:1].isspace() and line.strip().startswith("#"):
                comments[current] = True
    return comments


# Each setting a level file has, as a question to its board, by name.
SETTINGS = [(f"placed {kind}", lambda b, k=kind: b.places(k)) for kind in KINDS] + \
    [(f"placed {part}", lambda b, p=part: b.places(p)) for part in OBJECTS] + [
    ("a growing rock chance", lambda b: b.set("probabilityRockGrowSpeed") > 0),
    ("water with a rising and falling tide", lambda b: b.water and b.set("waterLevelRaise") != 0
     and b.set("waterUpTime") > 0 and b.set("waterDownTime") > 0),
    ("underwater", lambda b: b.background == "BackgroundUnderwater"),
    ("night", lambda b: b.background == "BackgroundNight"),
    ("fish", lambda b: "probabilityFishSpawn" in b.properties and b.set("probabilityFishSpawn") >= 0),
    ("initial drops", lambda b: b.set("initialDropCount") > 0),
    ("parallel stars", lambda b: b.set("parallelStarCount") > 0),
    ("damping", lambda b: b.set("linearDumping") > 0),
    ("no lightning", lambda b: b.set("disableLightning") != 0),
    ("three colours", lambda b: b.set("threeColors") != 0),
    ("a pulling gravity point", lambda b: any(strength > 0 for strength in b.gravity_points)),
    ("a pushing gravity point", lambda b: any(strength < 0 for strength in b.gravity_points)),
    ("bonus colours growing", lambda b: b.set("probabilityBonusColorGrowSpeed") > 0),
] + [(f"the property {key}", lambda b, k=key: k in b.properties) for key in sorted(set(PROPERTIES.values()))]


def faults_of(table, folder, least):
    faults = []
    listed = read_list(folder)
    boards = [Board(name, os.path.join(folder, f"{name}.xml")) for _, name in listed]
    standard = sum(tag == "Level" for tag, _ in listed)
    zen = sum(tag == "Zen" for tag, _ in listed)
    if standard < least.standard:
        faults.append(f"{standard} Standard levels, fewer than {least.standard}")
    if zen < least.zen:
        faults.append(f"{zen} Zen levels, fewer than {least.zen}")

    seen = {}
    for board in boards:
        whole = (board.cannons, board.aim, board.objects)
        if whole in seen:
            faults.append(f"{board.name} has the same board as {seen[whole]}")
        seen.setdefault(whole, board.name)
        own_cannons = (board.own_cannons or board.own_aim) and sum(
            (b.cannons, b.aim) == (board.cannons, board.aim) for b in boards) == 1
        own_objects = board.objects and sum(b.objects == board.objects for b in boards) == 1
        if not (own_cannons or own_objects):
            faults.append(f"{board.name} has no board of its own: neither its own cannons and aim area nor its "
                          "own placed objects")

    cannons = sum(board.own_cannons for board in boards)
    if cannons < least.cannons:
        faults.append(f"{cannons} levels have cannons other than the default one, fewer than {least.cannons}")
    aims = sum(board.own_aim for board in boards)
    if aims < least.aims:
        faults.append(f"{aims} levels have an aim area of their own, fewer than {least.aims}")
    for setting, used in SETTINGS:
        if not any(used(board) for board in boards):
            faults.append(f"no level uses {setting}")
    for name, has_comment in commented(table).items():
        if not has_comment:
            faults.append(f"{name}: no comment says what its board is about")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("levels")
    parser.add_argument("--standard", type=int, default=25)
    parser.add_argument("--zen", type=int, default=5)
    parser.add_argument("--cannons", type=int, default=10)
    parser.add_argument("--aims", type=int, default=8)
    least = parser.parse_args()
    faults = faults_of(least.table, least.levels, least)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
