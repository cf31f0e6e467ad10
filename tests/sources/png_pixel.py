#!/usr/bin/env python3
"""Prints the colour of pixels of a PNG file as the game's frames are
written (8-bit RGBA, not interlaced):

    png_pixel.py X Y [X Y ...] FILE

X Y count from the top-left corner; each pixel gives "R G B", each to the
nearest ten: the fixtures' colours are tens, and a driver's rounding of a
channel by one or two does not show. Several pixels go on one line, joined
by " | "."""

import struct
import sys
import zlib


def raw_rows(data):
    """The picture's width, height and its filtered rows as stored."""
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit("not an 8-bit RGBA picture")
    packed = bytearray()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            packed += data[at + 8:at + 8 + length]
        at += 12 + length
    return width, height, zlib.decompress(bytes(packed))


def unfiltered(width, height, raw):
    """Yields the rows of 4-byte pixels from the top, one at a time."""
    stride = width * 4
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + nearest[2]) & 255
        yield line
        previous = line


def rows(data):
    """The picture's width and its unfiltered rows of 4-byte pixels."""
    width, height, raw = raw_rows(data)
    return width, list(unfiltered(width, height, raw))


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    points = [(int(sys.argv[i]), int(sys.argv[i + 1])) for i in range(1, len(sys.argv) - 1, 2)]
    with open(sys.argv[-1], "rb") as picture:
        _, lines = rows(picture.read())
    print(" | ".join(" ".join(str(round(channel, -1)) for channel in lines[y][x * 4:x * 4 + 3]) for x, y in points))


if __name__ == "__main__":
    main()
