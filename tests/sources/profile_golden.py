#!/usr/bin/env python3
"""Writes the profile files the profile tests compare with, from the file
layout alone: fresh.dat, a fresh player over a level list whose levels are
locked as --locked says, every_field.dat, with every field away from its
default, the reserved ones included, cut.dat, every_field.dat cut
within the mana-danger hints, first.settings, the settings file that makes
the first player current, windowed/profile0.dat, a fresh player who
plays in a window, and gap/profile0.dat and gap/profile2.dat, the players
Ada and Cal (333 points) with no file between them.

usage: profile_golden.py OUT_DIR --locked 0,1,1,0"""

import argparse
import os
import struct

ACHIEVEMENTS = [
    "MonsterFinger", "NarrowEscape", "FeedTheFish", "Rainbow", "MassDiving", "Overboard",
    "ShortNight", "QuickDiver", "HomelessMonsters", "GlobalWarming", "LetemFly", "Moneybags",
    "ChainMaster", "ChainLightnings", "5050", "BlackJack", "EpicFail", "Aesthete",
    "Kaleidoscope", "MonsterMafia", "ColorManiac", "Zebra", "Caviar",
    "WhoWantstoBeaBillionaire", "IceBaby", "Titanic", "RustyAnchor", "ScrapMetal", "Charmed",
    "HungryFish", "Nerd", "ComeThroughUnscathed",
]
CHECKS = {"GlobalWarming": 100, "LetemFly": 200}


def text(value):
    data = value.encode("utf-8")
    return struct.pack("<i", len(data)) + data


def profile(name="Player", game_complete=0, effects_volume=1.0, music_volume=1.0,
            system_cursor=0, effects_on=1, music_on=1, ints=(0, 0, 0, 0, 0, 0), zen=0,
            reserved_bytes=(0, 0, 0), reserved_int=0, levels=(), full_screen=1, achieved=()):
    out = text("v3") + text(name)
    out += struct.pack("<BffBBB", game_complete, effects_volume, music_volume, system_cursor,
                       effects_on, music_on)
    out += struct.pack("<6i", *ints)
    out += struct.pack("<B3Bi", zen, *reserved_bytes, reserved_int)
    out += struct.pack("<i", len(levels))
    for locked, score in levels:
        out += struct.pack("<Bi", locked, score)
    out += struct.pack("<Bi", full_screen, len(ACHIEVEMENTS))
    for achievement in ACHIEVEMENTS:
        out += text(achievement)
        out += struct.pack("<Bi", 1 if achievement in achieved else 0, CHECKS.get(achievement, 0))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--locked", required=True)
    arguments = parser.parse_args()
    locked = [int(flag) for flag in arguments.locked.split(",")]
    os.makedirs(arguments.out, exist_ok=True)
    fresh = profile(levels=[(flag, 0) for flag in locked])
    assert len(fresh) == 686 + 5 * len(locked)
    every = profile(name="Bob", game_complete=1, effects_volume=0.25, music_volume=0.5,
                    system_cursor=1, effects_on=0, music_on=0,
                    ints=(600000, 70000, 12345, 3, -7, 2), zen=1, reserved_bytes=(9, 0x80, 0xff),
                    reserved_int=0x12345678,
                    levels=[(1 - flag, 1000 * (i + 1)) for i, flag in enumerate(locked)],
                    full_screen=0, achieved=("MonsterFinger", "LetemFly", "ComeThroughUnscathed"))
    windowed = profile(levels=[(flag, 0) for flag in locked], full_screen=0)
    ada = profile(name="Ada", levels=[(flag, 0) for flag in locked])
    cal = profile(name="Cal", ints=(0, 0, 333, 0, 0, 0), levels=[(flag, 0) for flag in locked])
    for folder in ("windowed", "gap"):
        os.makedirs(os.path.join(arguments.out, folder), exist_ok=True)
    for name, data in (("fresh.dat", fresh), ("every_field.dat", every), ("cut.dat", every[:40]),
                       ("first.settings", struct.pack("<i", 0)),
                       (os.path.join("windowed", "profile0.dat"), windowed),
                       (os.path.join("gap", "profile0.dat"), ada), (os.path.join("gap", "profile2.dat"), cal)):
        with open(os.path.join(arguments.out, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
