"""The names table (content/names.table) and what every generator shares:
reading it, finding the tools, and failing with a message naming the source."""

import os
import shutil
import subprocess
import sys


class Entry:
    def __init__(self, kind, fields, line):
        self.kind = kind
        self.fields = fields
        self.line = line

    @property
    def name(self):
        return self.fields[0]

    def size(self, index):
        text = self.fields[index]
        try:
            width, height = (int(n) for n in text.split("x"))
        except ValueError:
            fail(f"names.table line {self.line}: \"{text}\" is not a <width>x<height> size")
        return width, height


KINDS = {"copy": 3, "picture": 2, "atlas": 2, "frame": 3, "sound": 1, "music": 1, "bitmapfont": 4}


def fail(message):
    print(f"content: {message}", file=sys.stderr)
    sys.exit(1)


def read(path):
    entries = []
    with open(path, encoding="utf-8") as table:
        for number, text in enumerate(table, 1):
            fields = text.split()
            if not fields or fields[0].startswith("#"):
                continue
            kind, rest = fields[0], fields[1:]
            if kind not in KINDS or len(rest) != KINDS[kind]:
                fail(f"{path} line {number}: not a table line: {text.strip()}")
            entries.append(Entry(kind, rest, number))
    return entries


def of_kind(entries, kind):
    return [e for e in entries if e.kind == kind]


def tool(program, package, source):
    """The path of program, or a failure naming the source that needs it."""
    found = shutil.which(program)
    if not found:
        fail(f"{source} needs {program}, which is not installed: install the Debian package {package} "
             "(tools/setup.sh does)")
    return found


def run(command, source):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{source}: {' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")


def output(root, name):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path
