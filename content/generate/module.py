"""The danger theme: an Extended Module ("Extended Module: ", ".xm") written
field by field. Six channels (bass, lead, arpeggio, kick, snare, hat), five
patterns in A minor at 140 beats a minute, seven instruments whose samples
sox makes and whose volume envelopes shape every note.
python3 module.py <names.table> <output folder>"""

import os
import struct
import sys
import tempfile

import table

SOURCE = "content/generate/module.py"
RATE = 16726       # sample rate of every sample: twice 8363 Hz, so relative note 12 plays it at its own pitch
PERIOD = 128       # samples in one cycle of a looped instrument (RATE / 128 = 130.67 Hz, C3 two cents flat)
KEY_OFF = 97
ROWS = 64
SPEED, TEMPO = 6, 140
CHANNELS = 6
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def note(name, octave):
    return 12 * octave + NAMES.index(name) + 1


class Instrument:
    def __init__(self, name, sox_effects, base_note, loop_cycles=0, envelope=(), sustain=None, fadeout=0,
                 volume=64, panning=128):
        self.name, self.sox_effects, self.loop_cycles = name, sox_effects, loop_cycles
        self.base_note = base_note      # the note at which the sample sounds as made
        self.envelope, self.sustain, self.fadeout = envelope, sustain, fadeout
        self.volume, self.panning = volume, panning
        self.data = b""


# Looped instruments are made at RATE / PERIOD Hz (C3) and loop whole cycles
# at their end; drums are one-shot and made at the pitch they play at C-4.
INSTRUMENTS = [
    Instrument("bass", f"synth 0.6 sawtooth {RATE / PERIOD} lowpass 900 lowpass 900", note("C", 3), 8,
               envelope=[(0, 0), (2, 64), (12, 44), (30, 36)], sustain=3, fadeout=2400, panning=128),
    Instrument("lead", f"synth 0.6 square {RATE / PERIOD} lowpass 2400", note("C", 3), 8,
               envelope=[(0, 0), (3, 56), (20, 40), (60, 32)], sustain=3, fadeout=1200, volume=44, panning=96),
    Instrument("arp", f"synth 0.6 triangle {RATE / PERIOD} sine {2 * RATE / PERIOD}", note("C", 3), 8,
               envelope=[(0, 64), (8, 20), (16, 0)], fadeout=4000, volume=48, panning=170),
    Instrument("kick", "synth 0.3 sine 160-40 fade q 0.002 0.3 0.25", note("C", 4),
               envelope=[(0, 64), (10, 40), (20, 0)], volume=64),
    Instrument("snare", "synth 0.25 whitenoise lowpass 6000 highpass 800 fade q 0.001 0.25 0.22", note("C", 4),
               envelope=[(0, 64), (6, 30), (14, 0)], volume=46, panning=140),
    Instrument("hat", "synth 0.06 whitenoise highpass 7000 fade q 0.001 0.06 0.05", note("C", 4),
               envelope=[(0, 64), (3, 0)], volume=30, panning=110),
    Instrument("stab", f"synth 0.5 sawtooth {RATE / PERIOD} sawtooth {RATE / PERIOD * 1.5} lowpass 1800 "
                       "fade q 0.002 0.5 0.4", note("C", 3),
               envelope=[(0, 64), (6, 40), (24, 0)], volume=40, panning=128),
]
BASS, LEAD, ARP, KICK, SNARE, HAT, STAB = range(1, 8)

# One bar of 16 rows per chord; a pattern is four bars.
CHORDS = {"Am": ("A", "C", "E"), "F": ("F", "A", "C"), "G": ("G", "B", "D"), "E": ("E", "G#", "B"),
          "Dm": ("D", "F", "A")}
PROGRESSIONS = [["Am", "F", "G", "E"], ["Am", "Dm", "E", "Am"]]
# Lead phrases: (row, degree in the chord or None for key-off, octave offset)
PHRASES = [
    [(0, 0, 1), (3, 2, 0), (6, 1, 0), (8, 0, 1), (12, 2, 0), (14, None, 0)],
    [(0, 2, 0), (2, 1, 0), (4, 0, 0), (8, 1, 1), (10, 0, 1), (12, 2, 0), (15, None, 0)],
    [(0, 0, 1), (4, 0, 1), (6, 2, 1), (8, 1, 1), (11, 0, 1), (14, None, 0)],
]


def cell(n=0, instrument=0, volume=None, effect=0, parameter=0):
    return (n, instrument, volume, effect, parameter)


def pattern(progression, parts, phrase_shift=0):
    rows = [[None] * CHANNELS for _ in range(ROWS)]
    for bar, chord_name in enumerate(progression):
        chord = CHORDS[chord_name]
        root = chord[0]
        first = bar * 16
        if "bass" in parts:  # eighths on the root, the octave on the offbeat of beat 4
            for step in range(8):
                octave = 2 if NAMES.index(root) >= NAMES.index("E") else 3
                rows[first + step * 2][0] = cell(note(root, octave + (step == 7)), BASS)
                rows[first + step * 2 + 1][0] = cell(KEY_OFF)
        if "lead" in parts:
            phrase = PHRASES[(bar + phrase_shift) % len(PHRASES)]
            for row, degree, lift in phrase:
                if degree is None:
                    rows[first + row][1] = cell(KEY_OFF)
                else:
                    name = chord[degree]
                    rows[first + row][1] = cell(note(name, 4 + lift), LEAD, effect=4 if row == 8 else 0,
                                                parameter=0x43 if row == 8 else 0)
        if "arp" in parts:  # sixteenths up and down the chord
            for step in range(16):
                degree = [0, 1, 2, 1][step % 4]
                rows[first + step][2] = cell(note(chord[degree], 5), ARP, volume=0x10 + (40 if step % 4 == 0 else 26))
        if "stab" in parts:
            rows[first][2] = cell(note(root, 4), STAB)
        if "kick" in parts:
            for row in (0, 4, 8, 10, 12):
                rows[first + row][3] = cell(note("C", 4), KICK)
        if "snare" in parts:
            for row in (4, 12):
                rows[first + row][4] = cell(note("C", 4), SNARE)
            if bar == 3:
                for row in (13, 14, 15):
                    rows[first + row][4] = cell(note("C", 4), SNARE, volume=0x10 + 24 + row)
        if "hat" in parts:
            for row in range(0, 16, 2):
                rows[first + row][5] = cell(note("C", 4), HAT, volume=0x10 + (40 if row % 4 == 2 else 22))
    return rows


PATTERNS = [
    pattern(PROGRESSIONS[0], {"bass", "kick", "hat"}),                                   # 0: the pulse
    pattern(PROGRESSIONS[0], {"bass", "lead", "kick", "snare", "hat"}),                  # 1: the tune
    pattern(PROGRESSIONS[1], {"bass", "lead", "kick", "snare", "hat", "stab"}, 1),       # 2: the turn
    pattern(PROGRESSIONS[0], {"bass", "arp", "hat"}),                                    # 3: the break
    pattern(PROGRESSIONS[1], {"bass", "lead", "arp", "kick", "snare", "hat"}, 2),        # 4: all at once
]
ORDER = [0, 1, 2, 1, 3, 4, 2, 4]
RESTART = 1


def text(value, size):
    return value.encode("ascii").ljust(size, b"\0")


def header():
    data = b"Extended Module: " + text("Quobble danger", 20) + b"\x1a" + text("content/generate", 20)
    data += struct.pack("<HIHHHHHHHH", 0x0104, 276, len(ORDER), RESTART, CHANNELS, len(PATTERNS),
                        len(INSTRUMENTS), 1, SPEED, TEMPO)
    return data + bytes(ORDER).ljust(256, b"\0")


def packed(rows):
    data = bytearray()
    for row in rows:
        for entry in row:
            if entry is None:
                data.append(0x80)
                continue
            n, instrument, volume, effect, parameter = entry
            fields = [(0x01, n), (0x02, instrument), (0x04, volume), (0x08, effect), (0x10, parameter)]
            present = [(bit, value) for bit, value in fields if value]
            data.append(0x80 | sum(bit for bit, _ in present))
            data += bytes(value for _, value in present)
    return struct.pack("<IBHH", 9, 0, len(rows), len(data)) + bytes(data)


def instrument_bytes(instrument):
    points = list(instrument.envelope) + [(0, 0)] * (12 - len(instrument.envelope))
    envelope = b"".join(struct.pack("<HH", x, y) for x, y in points)
    kind = 1 | (2 if instrument.sustain is not None else 0)
    samples = len(instrument.data) // 2
    loop_start = samples - instrument.loop_cycles * PERIOD if instrument.loop_cycles else 0
    loop_length = instrument.loop_cycles * PERIOD
    body = text(instrument.name, 22) + bytes([0]) + struct.pack("<HI", 1, 40) + bytes(96)
    body += envelope + bytes(48)
    body += bytes([len(instrument.envelope), 0, instrument.sustain or 0, 0, 0, 0, 0, 0, kind, 0, 0, 0, 0, 0])
    body += struct.pack("<H", instrument.fadeout) + bytes(22)
    head = struct.pack("<I", 4 + len(body)) + body
    sample = struct.pack("<IIIBbBBbB", len(instrument.data), loop_start * 2, loop_length * 2, instrument.volume, 0,
                         0x10 | (1 if instrument.loop_cycles else 0), instrument.panning,
                         note("C", 4) + 12 - instrument.base_note, 0) + text(instrument.name, 22)
    return head + sample + delta(instrument.data)


def delta(data):
    values = struct.unpack(f"<{len(data) // 2}h", data)
    previous, out = 0, []
    for value in values:
        out.append((value - previous + 32768) % 65536 - 32768)
        previous = value
    return struct.pack(f"<{len(out)}h", *out)


def make_samples(sox):
    with tempfile.TemporaryDirectory() as work:
        for instrument in INSTRUMENTS:
            path = os.path.join(work, instrument.name + ".raw")
            table.run([sox, "-R", "-n", "-r", str(RATE), "-b", "16", "-c", "1", "-e", "signed-integer", path]
                      + instrument.sox_effects.split() + ["gain", "-n", "-1"], SOURCE)
            with open(path, "rb") as raw:
                data = raw.read()
            if instrument.loop_cycles:  # whole cycles, so the loop is seamless
                data = data[:len(data) // (2 * PERIOD) * 2 * PERIOD]
            instrument.data = data


def write(path, sox):
    make_samples(sox)
    data = header() + b"".join(packed(p) for p in PATTERNS) + b"".join(instrument_bytes(i) for i in INSTRUMENTS)
    with open(path, "wb") as out:
        out.write(data)


def main(table_path, root):
    for entry in table.of_kind(table.read(table_path), "music"):
        if entry.name.endswith(".xm"):
            write(table.output(root, entry.name), table.tool("sox", "sox", SOURCE))


if __name__ == "__main__":
    main(*sys.argv[1:])
