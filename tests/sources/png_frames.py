#!/usr/bin/env python3
"""Says whether frames the game wrote show art (8-bit RGBA PNG files):

    png_frames.py FILE [FILE ...]

Each file gives "NAME: 64 colours or more", or "NAME: N colours" when it has
fewer; then "all different", or "NAME same as NAME" for each pair whose
pixels are the same. The game's writer filters rows by their pixels alone,
so two frames have the same pixels exactly when their stored rows are the
same."""

import os
import sys

from png_pixel import raw_rows, unfiltered

ENOUGH = 64


def colours(width, height, raw):
    """The number of colours, counted up to ENOUGH: a frame of art has them
    in its first rows, so the rest need not be unfiltered."""
    seen = set()
    for line in unfiltered(width, height, raw):
        seen.update(bytes(line[i:i + 3]) for i in range(0, len(line), 4))
        if len(seen) >= ENOUGH:
            break
    return len(seen)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    stored = {}
    for path in sys.argv[1:]:
        with open(path, "rb") as picture:
            width, height, raw = raw_rows(picture.read())
        name = os.path.basename(path)
        count = colours(width, height, raw)
        print(f"{name}: {ENOUGH} colours or more" if count >= ENOUGH else f"{name}: {count} colours")
        stored[name] = (width, height, raw)
    names = list(stored)
    same = [(a, b) for i, a in enumerate(names) for b in names[i + 1:] if stored[a] == stored[b]]
    for a, b in same:
        print(f"{a} same as {b}")
    if not same:
        print("all different")


if __name__ == "__main__":
    main()
