"""Draws every picture and atlas frame of the names table and packs the
atlases, writing each ".atlas" beside its picture with the frame rectangles.
python3 pictures.py <names.table> <output folder>"""

import concurrent.futures
import io
import os
import re
import sys

import table

SOURCE = "content/generate/pictures.py"
PADDING = 2  # transparent pixels between atlas frames, so filtering never bleeds

try:
    from PIL import Image

    import creatures
    import field
    import scenery
    import game_art
    import map_art
    import menu_art
    import shell
except ImportError as error:
    table.fail(f"{SOURCE} needs the Python imaging library ({error}): install the Debian package python3-pil "
               "(tools/setup.sh does)")

MODULES = [creatures, field, scenery, shell, menu_art, map_art, game_art]


def painter_of_picture(entry):
    for module in MODULES:
        for pattern, paint in module.PICTURES:
            match = re.fullmatch(pattern, entry.name)
            if match:
                return lambda w, h: paint(w, h, match)
    table.fail(f"{SOURCE} draws no picture named {entry.name} (names.table line {entry.line})")


def painter_of_frame(entry):
    atlas, frame = entry.fields[0], entry.fields[1]
    for module in MODULES:
        for atlas_pattern, frame_pattern, paint in module.FRAMES:
            if re.fullmatch(atlas_pattern, atlas) and re.fullmatch(frame_pattern, frame):
                return lambda w, h: paint(w, h, atlas, frame)
    table.fail(f"{SOURCE} draws no frame {frame} of {atlas} (names.table line {entry.line})")


def paint(job):
    """Runs in a worker: draws one picture or frame, answers its PNG bytes."""
    table_path, line, width, height = job
    entry = next(e for e in table.read(table_path) if e.line == line)
    painter = painter_of_picture(entry) if entry.kind == "picture" else painter_of_frame(entry)
    image = painter(width, height).convert("RGBA")
    if image.size != (width, height):
        table.fail(f"{SOURCE} drew {entry.name} {image.size[0]}x{image.size[1]}, not {width}x{height}")
    data = io.BytesIO()
    image.save(data, "PNG")
    return data.getvalue()


def next_power_of_two(value):
    power = 1
    while power < value:
        power *= 2
    return power


def pack(sizes):
    """Shelf packing, tallest first, into a power-of-two picture: answers the
    picture's size and each frame's (x, y) in the order of sizes."""
    area = sum((w + PADDING) * (h + PADDING) for w, h in sizes)
    width = next_power_of_two(max(max(w for w, _ in sizes) + PADDING, int(area ** 0.5)))
    places = [None] * len(sizes)
    x = y = shelf = 0
    for index in sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i)):
        w, h = sizes[index]
        if x + w > width:
            x, y, shelf = 0, y + shelf + PADDING, 0
        places[index] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return (width, next_power_of_two(y + shelf)), places


def write(root, name, data):
    with open(table.output(root, name), "wb") as out:
        out.write(data)


def main(table_path, root):
    entries = table.read(table_path)
    pictures = table.of_kind(entries, "picture")
    frames = table.of_kind(entries, "frame")
    atlases = table.of_kind(entries, "atlas")
    known = {a.name for a in atlases}
    for frame in frames:
        if frame.fields[0] not in known:
            table.fail(f"names.table line {frame.line}: frame of {frame.fields[0]}, which is no atlas of the table")
    for entry in pictures + frames:  # fail here, naming the line, before any work
        painter_of_picture(entry) if entry.kind == "picture" else painter_of_frame(entry)
    jobs = [(table_path, e.line) + e.size(1) for e in pictures] + [(table_path, e.line) + e.size(2) for e in frames]
    workers = min(4, os.cpu_count() or 1)
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        drawn = dict(zip([j[1] for j in jobs], pool.map(paint, jobs, chunksize=4)))
    for entry in pictures:
        write(root, entry.name, drawn[entry.line])
    for atlas in atlases:
        members = [f for f in frames if f.fields[0] == atlas.name]
        if not members:
            table.fail(f"names.table line {atlas.line}: atlas {atlas.name} has no frames")
        sizes = [f.size(2) for f in members]
        size, places = pack(sizes)
        sheet = Image.new("RGBA", size, (0, 0, 0, 0))
        lines = []
        for frame, (x, y), (w, h) in zip(members, places, sizes):
            sheet.paste(Image.open(io.BytesIO(drawn[frame.line])), (x, y))
            lines.append(f'  <Frame Name="{frame.fields[1]}" X="{x}" Y="{y}" Width="{w}" Height="{h}"/>')
        data = io.BytesIO()
        sheet.save(data, "PNG")
        picture = atlas.fields[1]
        write(root, picture, data.getvalue())
        source = picture.removesuffix(".png")
        text = "\n".join(['<?xml version="1.0" encoding="utf-8"?>', f'<Atlas TextureSrc="{source}">'] + lines
                         + ["</Atlas>", ""])
        write(root, atlas.name, text.encode("utf-8"))


if __name__ == "__main__":
    main(*sys.argv[1:])
