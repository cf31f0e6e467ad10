#!/usr/bin/env python3
"""Checks how the content's scenes lie over one another and look alike, over
the authored files below a data folder. Prints each fault, one sentence
each, and exits with 1 if there is one.

usage: scene_check.py DATA

- Every tutorial hint (data/tutorials/*.scene) lies in front of the game
  screen's HUD and behind every node of its pause shade, pause panel and
  dialog, so that the pause covers it.
- Every screen's "ButtonBack" is drawn alike: one picture and size, with no
  caption, and one hit rectangle."""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

# The parts a hint box builds nearer than its own position: its text and
# arrow.
BOX_PARTS_NEARER = 0.1
PAUSE_LAYER = ("Pause", "Options", "YesNoDialog")


def depth(element):
    position = element.get("Position")
    return float(position.split()[2]) if position else 0.0


def depths(element, base=0.0):
    """Yields (element, world depth) of the element and everything below it."""
    here = base + depth(element)
    yield element, here
    for child in element:
        yield from depths(child, here)


def named(root, name):
    for element, at in depths(root):
        if element.get("Name") == name:
            return element, at - depth(element)
    return None, 0.0


def hint_faults(data):
    faults = []
    game = ElementTree.parse(os.path.join(data, "game", "game.scene")).getroot()
    hud, hud_base = named(game, "Hud")
    if hud is None:
        return ["data/game/game.scene has no \"Hud\""]
    behind = hud_base + depth(hud)
    pause = []
    for name in PAUSE_LAYER:
        element, base = named(game, name)
        if element is None:
            faults.append(f"data/game/game.scene has no \"{name}\"")
            continue
        pause += [(name if part is element else f"{name}'s {part.get('Name')}", at)
                  for part, at in depths(element, base) if part.get("Name")]
    for path in sorted(glob.glob(os.path.join(data, "tutorials", "*.scene"))):
        scene = f"data/tutorials/{os.path.basename(path)}"
        for element, at in depths(ElementTree.parse(path).getroot()):
            if element.tag not in ("TutorialNode", "TutorialCircle"):
                continue
            nearest = at - BOX_PARTS_NEARER if element.tag == "TutorialNode" else at
            what = f"{scene}: \"{element.get('Name')}\" at depth {at:g}"
            if not at < behind:
                faults.append(f"{what} is not in front of the HUD at {behind:g}")
            covering = [(part_at, part) for part, part_at in pause if not part_at < nearest]
            if covering:
                part_at, part = max(covering)
                faults.append(f"{what} is not behind {part} at {part_at:g}")
    return faults


def back_button_faults(data):
    looks = {}
    rectangles = {}
    for path in sorted(glob.glob(os.path.join(data, "**", "*"), recursive=True)):
        name = os.path.relpath(path, os.path.dirname(data))
        if path.endswith(".scene"):
            for element in ElementTree.parse(path).getroot().iter("Sprite"):
                if element.get("Name") == "ButtonBack":
                    look = (element.get("Src"), element.get("Width"), element.get("Height"),
                            "with a caption" if len(element) else "")
                    looks.setdefault(look, []).append(name)
        elif path.endswith((".screen", ".controls")):
            for element in ElementTree.parse(path).getroot().iter("Button"):
                if element.get("Name") == "ButtonBack":
                    rectangle = element.find("HitTest/Rectangle")
                    value = rectangle.get("Value") if rectangle is not None else "none"
                    rectangles.setdefault(value, []).append(name)
    faults = []
    if len(looks) > 1:
        faults.append("\"ButtonBack\" is drawn in {} ways: {}".format(len(looks), "; ".join(
            f"{' '.join(part for part in look if part)} in {', '.join(files)}" for look, files in looks.items())))
    if len(rectangles) > 1:
        faults.append("\"ButtonBack\" has {} hit rectangles: {}".format(len(rectangles), "; ".join(
            f"{value} in {', '.join(files)}" for value, files in rectangles.items())))
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = hint_faults(sys.argv[1]) + back_button_faults(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
