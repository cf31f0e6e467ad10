"""What the level design must achieve, over the levels as quobble-tool reads
them. Each check returns the faults it finds, one sentence each."""

import re

DAY, NIGHT, UNDERWATER = 0, 1, 2
TYPE_OF_BACKGROUND = {NIGHT: "night", UNDERWATER: "water"}
# Placed shapes by a part of their asset: the stone's, block's and rock's
# category, or the monster's kind.
PLACED = ["land", "indestructible", "rock", "IceCubePowerup", "DoubleIceCubePowerup", "SoapBubblePowerup",
          "DoubleSoapBubblePowerup", "LifePowerup", "LightningPowerup", "Starred"]
# A decoration symbol and the picture it shows.
PICTURES = [(re.compile(r"TreeSymbol([0-9]+)$"), "data/decorations/tree{}.png"),
            (re.compile(r"SkyIslandSymbol([0-9]+)$"), "data/decorations/sky_island{}.png"),
            (re.compile(r"(?<!Sky)IslandSymbol([0-9]+)$"), "data/decorations/island{}.png")]
# The decorations that belong to the sky.
SKY = re.compile(r"^(?:SkyIslandSymbol[0-9]+|Sun|Moon)$")


def has_water(level):
    return level.param("water-level") > 0 and level.param("background") in (DAY, NIGHT)


def placed(level, what):
    return sum(what in asset.split("/") for asset in level.shapes)


def named(level, what):
    return [asset for asset in level.decorations if asset.endswith("/" + what)]


def need(faults, condition, fault):
    if not condition:
        faults.append(fault)


def count_and_list(standard, zen):
    faults = []
    need(faults, len(standard) >= 21, f"{len(standard)} Standard levels, fewer than 21")
    need(faults, len(zen) >= 5, f"{len(zen)} Zen levels, fewer than 5")
    seen = {}
    for level in standard + zen:
        if level.text in seen:
            faults.append(f"{level.label} ({level.file}) is the same level as {seen[level.text]}")
        seen.setdefault(level.text, f"{level.label} ({level.file})")
        free = level.mode == "zen" or level.number == 1
        need(faults, level.free == free, f"{level.label}: Free must be {'true' if free else 'false'}")
        need(faults, level.param("maximum-shape-count") > 0, f"{level.label}: no maximum shape count")
        need(faults, level.cannons > 0, f"{level.label}: no cannon with a weight above 0")
        wanted = TYPE_OF_BACKGROUND.get(level.param("background"))
        # Where fish swim the map shows water, even at night.
        swimming = level.type == "water" and level.param("fish-interval") >= 0
        need(faults, wanted is None or level.type == wanted or swimming,
             f"{level.label}: type {level.type}, not {wanted}")
    return faults


def backgrounds(standard):
    faults = []
    for level in standard[:3]:
        need(faults, level.param("background") == DAY and level.param("three-colours") == 1,
             f"{level.label}: not a day level with three colours")
    for background, name in ((NIGHT, "night"), (UNDERWATER, "underwater")):
        count = sum(level.param("background") == background for level in standard)
        need(faults, count >= 3, f"{count} {name} Standard levels, fewer than 3")
    for i in range(len(standard) - 3):
        row = {level.param("background") for level in standard[i:i + 4]}
        need(faults, len(row) > 1, f"levels {i + 1}-{i + 4} share one background")
    return faults


def water_and_fish(standard):
    faults = []
    wet = [level for level in standard if has_water(level)]
    need(faults, len(wet) >= 3, f"{len(wet)} Standard levels with water, fewer than 3")
    need(faults, any(level.param("water-rise") > 1 and level.param("water-up-time") > 0
                     and level.param("water-down-time") > 0 for level in wet), "no level's water cycles")
    need(faults, any(level.param("water-up-transition-time") > 1 for level in wet), "no level's water rises steadily")
    fishy = [level for level in standard if level.param("fish-interval") >= 0]
    need(faults, any(level.type == "water" for level in fishy), "no level has swimming fish")
    need(faults, any(level.type != "water" for level in fishy), "no level has jumping fish")
    return faults


def shapes(standard):
    faults = []
    for what in PLACED:
        need(faults, any(placed(level, what) for level in standard), f"no level places {what}")
    need(faults, any(placed(level, "LightningPowerup") >= 3 for level in standard),
         "no level places three LightningPowerup")
    need(faults, any(level.param("soap-bubble-probability") > 0 for level in standard), "no level shoots bubbles")
    need(faults, any(level.param("rock-probability") > 0 or level.param("rock-growth") > 0 for level in standard),
         "no level shoots rocks")
    bonus = [level for level in standard
             if level.param("bonus-colour-probability") > 0 or level.param("bonus-colour-growth") > 0]
    need(faults, len(bonus) >= 3, f"{len(bonus)} levels shoot the bonus colour, fewer than 3")
    need(faults, any(level.param("star-goal") >= 5 for level in bonus),
         "no level shooting the bonus colour has a goal of 5 or more")
    return faults


def physics(levels):
    faults = []
    need(faults, any(level.param("gravity-point-strength") != 0 for level in levels), "no level has a gravity point")
    need(faults, any(level.param("gravity") != 10 for level in levels), "no level has a gravity other than 10")
    return faults


def scenery(standard, tool):
    faults = []
    for level in standard:
        background = level.param("background")
        if background == NIGHT:
            starred = placed(level, "Starred")
            need(faults, starred >= level.param("star-goal"),
                 f"{level.label}: a night level with {starred} starred monsters for a goal of "
                 f"{level.param('star-goal'):g}")
            need(faults, named(level, "Moon") and not named(level, "Sun"), f"{level.label}: a night level needs "
                 "a Moon and no Sun")
        elif background == DAY:
            need(faults, named(level, "Sun"), f"{level.label}: a day level without a Sun")
        need(faults, level.decorations, f"{level.label}: no decorations")
    symbols = {asset.split("/")[-1] for level in standard for asset in level.decorations}
    for symbol in sorted(symbols):
        for pattern, picture in PICTURES:
            match = pattern.search(symbol)
            if match:
                need(faults, tool.has(picture.format(match.group(1))), f"{symbol} has no picture")
    return faults


def underwater_sky(levels):
    """Under the sea there is no sky: no sky island, sun or moon."""
    faults = []
    for level in levels:
        if level.param("background") == UNDERWATER:
            sky = [asset for asset in level.decorations if SKY.match(asset.split("/")[-1])]
            need(faults, not sky, f"{level.label}: an underwater level with sky decorations: {', '.join(sky)}")
    return faults


def zen_levels(zen):
    faults = []
    for level in zen:
        need(faults, level.param("star-goal") == 0, f"{level.label}: a star goal other than 0")
    need(faults, any(has_water(level) for level in zen), "no Zen level has water on a day or night background")
    need(faults, len({level.param("background") for level in zen}) >= 2, "the Zen levels use only one background")
    return faults


def design_faults(standard, zen, tool):
    return (count_and_list(standard, zen) + backgrounds(standard) + water_and_fish(standard) + shapes(standard)
            + physics(standard + zen) + scenery(standard, tool) + underwater_sky(standard + zen) + zen_levels(zen))
