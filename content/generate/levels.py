"""Writes the level list and one file per level from content/levels.table:

    levels.py <levels.table> <output folder>

The table holds one block per level, in play order: a line
"level NAME TYPE BACKGROUND" and below it indented lines that set its
properties and place its shapes, scenery, water and cannons (the table's
head explains each). Positions are field pixels, y up, origin at the left-
bottom corner; the files frame the field 1:1 in the editor's frame (y down).
A line the generator does not understand stops it, naming the file and line."""

import os
import re
import sys

FIELD_WIDTH = 960
FIELD_HEIGHT = 640
COLOURS = {"red": 0, "yellow": 1, "blue": 2, "purple": 3, "orange": 4}
KINDS = ["Normal", "Starred", "IceCubePowerup", "DoubleIceCubePowerup", "SoapBubblePowerup",
         "DoubleSoapBubblePowerup", "LifePowerup", "LightningPowerup"]
CATEGORIES = ["land", "indestructible", "rock"]
TYPES = ["land", "water", "night"]
BACKGROUNDS = {"day": "BackgroundDay", "night": "BackgroundNight", "underwater": "BackgroundUnderwater"}
DECORATIONS = re.compile(r"^(?:(?:Tree|Island|SkyIsland)Symbol[1-9][0-9]*|Sun|Moon)$")
# Short keys of the table to the level file's property names; every value is a number.
PROPERTIES = {
    "goal": "starCountGoal", "max": "maxShapeCount", "energy": "levelEnergy", "gravity": "gravity",
    "three": "threeColors", "rock": "probabilityRock", "rock-growth": "probabilityRockGrowSpeed",
    "bubble": "probabilitySoapBubblePowerup", "bonus": "probabilityBonusColor",
    "bonus-growth": "probabilityBonusColorGrowSpeed", "fish": "probabilityFishSpawn",
    "water-rise": "waterLevelRaise", "water-up": "waterUpTime", "water-down": "waterDownTime",
    "water-transition": "waterUpTransitionTime", "drops": "initialDropCount", "parallel": "parallelStarCount",
    "damping": "linearDumping", "no-lightning": "disableLightning",
}
NAME = re.compile(r"^(std|zen)[0-9]{2,}$")
NUMBER = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")
# Without a cannon line a level shoots from above the whole field at its middle.
DEFAULT_CANNON = (180, 700, 600, 60, 1)
DEFAULT_DESTINATION = (120, 200, 720, 240)


class TableError(Exception):
    pass


def number(text):
    if not NUMBER.match(text):
        raise TableError(f"not a number: {text}")
    return float(text) if "." in text else int(text)


def numbers(arguments, count, usage):
    if len(arguments) != count:
        raise TableError(f"expected {usage}")
    return [number(a) for a in arguments]


class Level:
    def __init__(self, name, kind, background):
        if not NAME.match(name):
            raise TableError(f"level name must be std<NN> or zen<NN>: {name}")
        if kind not in TYPES:
            raise TableError(f"type must be one of {', '.join(TYPES)}: {kind}")
        if background not in BACKGROUNDS:
            raise TableError(f"background must be one of {', '.join(BACKGROUNDS)}: {background}")
        self.name, self.kind, self.background = name, kind, background
        self.zen = name.startswith("zen")
        self.properties = {}
        self.shapes = []
        self.decorations = []
        self.cannons = []
        self.destination = DEFAULT_DESTINATION
        self.water = None
        self.gravity_point = None

    def shape(self, kind, colour, x, y):
        if kind not in KINDS:
            raise TableError(f"shape kind must be one of {', '.join(KINDS)}: {kind}")
        if colour not in COLOURS:
            raise TableError(f"colour must be one of {', '.join(COLOURS)}: {colour}")
        name = f"{kind}{len(self.shapes) + 1}"
        self.shapes.append((name, x, y, f"shapes/monsters/plain/{kind}/{COLOURS[colour]}"))

    def field_object(self, category, index, x, y):
        name = f"{category.capitalize()}{len(self.shapes) + 1}"
        self.shapes.append((name, x, y, f"shapes/field/block/Object/{index}/{category}"))

    def read(self, command, arguments):
        if command == "set":
            if not arguments or len(arguments) % 2:
                raise TableError("expected set KEY VALUE [KEY VALUE...]")
            for key, value in zip(arguments[::2], arguments[1::2]):
                if key not in PROPERTIES:
                    raise TableError(f"unknown property: {key}")
                self.properties[PROPERTIES[key]] = number(value)
        elif command == "monster":
            if len(arguments) != 4:
                raise TableError("expected monster KIND COLOUR X Y")
            self.shape(arguments[0], arguments[1], *numbers(arguments[2:], 2, "monster KIND COLOUR X Y"))
        elif command == "row":
            if len(arguments) not in (5, 6):
                raise TableError("expected row KIND COLOUR[,COLOUR...] COUNT X Y [STEP]")
            count, x, y, *step = numbers(arguments[2:], len(arguments) - 2,
                                         "row KIND COLOUR[,COLOUR...] COUNT X Y [STEP]")
            step = step[0] if step else 80
            colours = arguments[1].split(",")
            for i in range(count):
                self.shape(arguments[0], colours[i % len(colours)], x + i * step, y)
        elif command == "object":
            if len(arguments) != 4 or arguments[0] not in CATEGORIES:
                raise TableError(f"expected object {'|'.join(CATEGORIES)} NUMBER X Y")
            self.field_object(arguments[0], *numbers(arguments[1:], 3, "object CATEGORY NUMBER X Y"))
        elif command == "objects":
            usage = f"objects {'|'.join(CATEGORIES)} NUMBER COUNT X Y [STEP]"
            if len(arguments) not in (5, 6) or arguments[0] not in CATEGORIES:
                raise TableError(f"expected {usage}")
            index, count, x, y, *step = numbers(arguments[1:], len(arguments) - 1, usage)
            step = step[0] if step else 80
            for i in range(count):
                self.field_object(arguments[0], index, x + i * step, y)
        elif command == "deco":
            if len(arguments) != 3 or not DECORATIONS.match(arguments[0]):
                raise TableError("expected deco TreeSymbolN|IslandSymbolN|SkyIslandSymbolN|Sun|Moon X Y")
            x, y = numbers(arguments[1:], 2, "deco SYMBOL X Y")
            part = "sky" if arguments[0] in ("Sun", "Moon") or arguments[0].startswith("Sky") else "land"
            self.decorations.append((part, arguments[0], x, y))
        elif command == "water":
            (self.water,) = numbers(arguments, 1, "water TOP")
        elif command == "gravity-point":
            self.gravity_point = numbers(arguments, 3, "gravity-point X Y STRENGTH")
        elif command == "cannon":
            self.cannons.append(numbers(arguments, 5, "cannon LEFT BOTTOM WIDTH HEIGHT WEIGHT"))
            if not self.cannons[-1][4] > 0:
                raise TableError("a cannon's weight must be above 0")
        elif command == "destination":
            self.destination = numbers(arguments, 4, "destination LEFT BOTTOM WIDTH HEIGHT")
        else:
            raise TableError(f"unknown command: {command}")

    def check(self):
        if "maxShapeCount" not in self.properties:
            raise TableError(f"level {self.name} sets no max")
        goal = self.properties.get("starCountGoal", 0)
        if self.zen != (goal == 0):
            raise TableError(f"level {self.name}: Zen levels have goal 0, Standard levels a goal above 0")


def text(value):
    return f"{value:g}" if isinstance(value, float) else str(value)


def item(name, left, bottom, width, height, asset, extra=""):
    """Field pixels (left-bottom corner, y up) to the editor's frame (top-left, y down)."""
    top = FIELD_HEIGHT - bottom - height
    return (f'\t\t\t\t<Item Name="{name}">\n'
            f'\t\t\t\t\t<Position><X>{text(left)}</X><Y>{text(top)}</Y></Position>\n'
            f'\t\t\t\t\t<Width>{text(width)}</Width><Height>{text(height)}</Height>\n'
            f'\t\t\t\t\t<asset_name>{asset}</asset_name>\n{extra}'
            f'\t\t\t\t</Item>\n')


def point(name, x, y, asset, extra=""):
    return item(name, x, y, 0, 0, asset, extra)


def custom(properties, tabs):
    inner = "".join(f'{chr(9) * (tabs + 1)}<Property Name="{key}"><string>{text(value)}</string></Property>\n'
                    for key, value in properties)
    return f'{chr(9) * tabs}<CustomProperties>\n{inner}{chr(9) * tabs}</CustomProperties>\n'


def layer(name, items):
    return f'\t\t<Layer Name="{name}">\n\t\t\t<Items>\n{"".join(items)}\t\t\t</Items>\n\t\t</Layer>\n'


def level_file(level):
    boundaries = [item("BoundariesRectangle", 0, 0, FIELD_WIDTH, FIELD_HEIGHT, "frame/frame/frame")]
    if level.gravity_point:
        x, y, strength = level.gravity_point
        boundaries.append(point("GravityPoint", x, y, "gravity/point/point", custom([("gravity", strength)], 5)))
    layers = layer("Boundaries", boundaries)
    cannons = [item("DefaultDestination", *level.destination, "cannon/dest/dest")]
    for index, (left, bottom, width, height, weight) in enumerate(level.cannons or [DEFAULT_CANNON], 1):
        cannons.append(item(f"Cannon{index}", left, bottom, width, height, "cannon/cannon/cannon",
                            custom([("weight", weight)], 5)))
    layers += layer("Cannons", cannons)
    if level.shapes:
        layers += layer("Shapes", [point(name, x, y, asset) for name, x, y, asset in level.shapes])
    if level.water is not None:
        layers += layer("Water", [item("WaterRectangle", 0, 0, FIELD_WIDTH, level.water, "water/water/water")])
    for part, name in (("land", "LandDecorations"), ("sky", "SkyDecorations")):
        records = [point(f"{symbol}{i}", x, y, f"deco/{part}/{symbol}")
                   for i, (where, symbol, x, y) in enumerate(level.decorations, 1) if where == part]
        if records:
            layers += layer(name, records)
    properties = list(level.properties.items()) + [("backgroundType", BACKGROUNDS[level.background])]
    return f'<?xml version="1.0" encoding="utf-8"?>\n<Level>\n\t<Layers>\n{layers}\t</Layers>\n{custom(properties, 1)}</Level>\n'


def level_list(levels):
    lines = []
    counts = {False: 0, True: 0}
    for level in levels:
        counts[level.zen] += 1
        element = "Zen" if level.zen else "Level"
        free = "true" if level.zen or counts[False] == 1 else "false"
        lines.append(f'\t<{element} Number="{counts[level.zen]}" FileName="{level.name}" Type="{level.kind}" '
                     f'Free="{free}"/>\n')
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!-- Written by content/generate/levels.py from '
            f'content/levels.table. -->\n<Levels>\n{"".join(lines)}</Levels>\n')


def read_table(path):
    levels = []
    names = set()
    with open(path, encoding="utf-8") as table:
        for number_, line in enumerate(table, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            try:
                if words[0] == "level" and not line[0].isspace():
                    if len(words) != 4:
                        raise TableError("expected level NAME TYPE BACKGROUND")
                    if levels:
                        levels[-1].check()
                    if words[1] in names:
                        raise TableError(f"level {words[1]} twice")
                    names.add(words[1])
                    levels.append(Level(*words[1:]))
                elif not line[0].isspace() or not levels:
                    raise TableError("a level's lines are indented below its level line")
                else:
                    levels[-1].read(words[0], words[1:])
            except TableError as error:
                raise TableError(f"{path}:{number_}: {error}") from None
    if not levels:
        raise TableError(f"{path}: no level")
    try:
        levels[-1].check()
    except TableError as error:
        raise TableError(f"{path}: {error}") from None
    return levels


def write(path, contents):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(contents)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        levels = read_table(sys.argv[1])
    except (TableError, OSError) as error:
        sys.exit(f"levels.py: {error}")
    folder = os.path.join(sys.argv[2], "data", "levels")
    write(os.path.join(folder, "levels.list"), level_list(levels))
    for level in levels:
        write(os.path.join(folder, f"{level.name}.xml"), level_file(level))


if __name__ == "__main__":
    main()
