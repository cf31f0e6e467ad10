"""The contact sheet: a scene showing every picture and atlas frame of the
names table, each fitted into a square cell, one block of rows per folder in
table order, for quobble-tool render to draw.
python3 contact_sheet.py <names.table> <scene file>
Prints the frame size the scene is laid out for (<width>x<height>)."""

import os
import sys

import table

SOURCE = "content/generate/contact_sheet.py"
COLUMNS = 16
CELL = 100
FIT = 88  # the largest side of a shown item; the rest of the cell is gap
BACKDROP = "0.42 0.47 0.53"


def items(entries):
    """(folder, attributes, width, height) for every picture and frame."""
    pictures = {}
    shown = []
    for entry in entries:
        if entry.kind == "picture":
            width, height = entry.size(1)
            base = entry.name.rsplit(".", 1)[0]
            shown.append((os.path.dirname(entry.name), f'Src="{base}"', width, height))
        elif entry.kind == "atlas":
            pictures[entry.name] = entry.fields[1]
        elif entry.kind == "frame":
            atlas, frame = entry.fields[0], entry.fields[1]
            if atlas not in pictures:
                table.fail(f"{SOURCE}: names.table line {entry.line}: frame of {atlas}, which no atlas line names")
            width, height = entry.size(2)
            shown.append((os.path.dirname(atlas), f'Atlas="{atlas}" Frame="{frame}"', width, height))
    return shown


def layout(shown):
    """Cells (column, row) from the top, a new row at each new folder."""
    cells = []
    column, row, folder = 0, -1, None
    for item in shown:
        if item[0] != folder or column == COLUMNS:
            column, row, folder = 0, row + 1, item[0]
        cells.append((column, row, item))
        column += 1
    return cells, row + 1


def main():
    if len(sys.argv) != 3:
        table.fail(f"usage: {SOURCE} <names.table> <scene file>")
    shown = items(table.read(sys.argv[1]))
    cells, rows = layout(shown)
    width, height = COLUMNS * CELL, rows * CELL
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Made by content/generate/contact_sheet.py: one unit a pixel, the origin at the left-bottom. -->",
             "<Scene>",
             f'  <CameraParallel Name="Camera" Width="{width}" Height="{height}" NearPlane="1" FarPlane="1000" '
             f'Position="{width // 2} {height // 2} -500"/>',
             # A parallel camera keeps only the nearer half of its box: from
             # 1 to 500.5 in front of it, z -499 to 0.5 here, and a larger z
             # lies nearer. At z 10 the backdrop would be clipped; it stays at
             # the sprites' depth, 0.
             f'  <Plane Name="Backdrop" Position="-1 -1 0" Scale="{width + 2} {height + 2} 1">',
             f'    <Shader><Material Diffuse="{BACKDROP}" Emissive="{BACKDROP}"/></Shader>',
             "  </Plane>"]
    for column, row, (_, attributes, w, h) in cells:
        scale = min(1.0, FIT / max(w, h))
        x = column * CELL + CELL // 2
        y = height - row * CELL - CELL // 2
        lines.append(f'  <Sprite {attributes} Position="{x} {y} 0" '
                     f'Width="{max(1, round(w * scale))}" Height="{max(1, round(h * scale))}"/>')
    lines.append("</Scene>")
    with open(sys.argv[2], "w", encoding="utf-8") as scene:
        scene.write("\n".join(lines) + "\n")
    print(f"{width}x{height}")


if __name__ == "__main__":
    main()
