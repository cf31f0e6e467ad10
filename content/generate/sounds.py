"""The effects: one sox command line each, 22050 Hz, 16-bit, mono.
python3 sounds.py <names.table> <output folder>"""

import concurrent.futures
import sys

import table

SOURCE = "content/generate/sounds.py"

# sox effect chains after "-n <file>"; ":" starts the next chain, whose sound
# follows the previous one. -R keeps sox's noise and dither the same every run.
EFFECTS = {
    # A short wooden tick with a bright top.
    "button_click": "synth 0.05 sine 1400 sine 2900 fade q 0.002 0.05 0.045 vol 0.6",
    # A rising water drop.
    "bubble_pop": "synth 0.11 sine 380-1500 fade q 0.004 0.11 0.07 vol 0.8",
    # Two bright plucks, a fifth apart.
    "group_removed": "synth 0.09 pluck E5 vol 0.7 : synth 0.22 pluck B5 fade 0 0.22 0.16 vol 0.7",
    # Crackling ice over a falling drip.
    "ice_meltdown": "synth 0.55 pinknoise sine 1200-500 highpass 900 tremolo 23 80 fade q 0.01 0.55 0.3 vol 0.45",
    # A rising major arpeggio ending on a held chord.
    "level_complete": "synth 0.12 pluck C5 : synth 0.12 pluck E5 : synth 0.12 pluck G5 : "
                      "synth 0.7 pluck C6 pluck E6 pluck G5 fade 0 0.7 0.5 vol 0.8",
    # A falling minor line, slower and softer.
    "level_lost": "synth 0.25 triangle G4 fade q 0.01 0.25 0.05 vol 0.6 : synth 0.25 triangle E4 fade q 0.01 0.25 0.05 vol 0.6 : "
                  "synth 0.7 triangle C4 triangle D#4 fade q 0.01 0.7 0.6 vol 0.6",
    # A crack and a rumbling tail.
    "lightning_strike": "synth 0.06 whitenoise fade q 0.001 0.06 0.05 vol 0.9 : "
                        "synth 0.8 brownnoise lowpass 1500 fade q 0.01 0.8 0.65 vol 0.9",
    # A bright two-note chime upwards.
    "monster_collected": "synth 0.08 sine 880 fade q 0.003 0.08 0.02 vol 0.6 : synth 0.3 sine 1320 sine 1760 fade q 0.003 0.3 0.26 vol 0.6",
    # A sparkling upward sweep with a tremble.
    "monster_evolved": "synth 0.5 square 300-1200 lowpass 2500 tremolo 12 60 fade q 0.02 0.5 0.2 vol 0.35 : "
                       "synth 0.3 pluck A6 fade 0 0.3 0.25 vol 0.6",
    # A sad falling whistle.
    "monster_died": "synth 0.55 sine 900-220 tremolo 7 40 fade q 0.02 0.55 0.25 vol 0.7",
    # A rising power sweep.
    "power_up": "synth 0.4 sine 400-1600 sine 600-2400 tremolo 18 50 fade q 0.01 0.4 0.12 vol 0.6",
    # A low double buzz: no.
    "remove_failed": "synth 0.1 square 140 lowpass 900 fade q 0.005 0.1 0.02 vol 0.45 : synth 0.04 sine 20 vol 0 : "
                     "synth 0.14 square 120 lowpass 900 fade q 0.005 0.14 0.05 vol 0.45",
    # Bell-like plucks with a little room.
    "achievement_unlock": "synth 0.1 pluck G5 : synth 0.1 pluck C6 : synth 0.9 pluck E6 pluck C6 fade 0 0.9 0.6 reverb 40 vol 0.8",
}


def main(table_path, root):
    sox = table.tool("sox", "sox", SOURCE)
    entries = table.of_kind(table.read(table_path), "sound")
    commands = []
    for entry in entries:
        base = entry.name.rsplit("/", 1)[-1].removesuffix(".wav")
        if base not in EFFECTS:
            table.fail(f"{SOURCE} has no sox line for {entry.name} (names.table line {entry.line})")
        commands.append([sox, "-R", "-n", "-r", "22050", "-b", "16", "-c", "1", table.output(root, entry.name)]
                        + EFFECTS[base].split())
    with concurrent.futures.ThreadPoolExecutor() as pool:
        list(pool.map(lambda c: table.run(c, SOURCE), commands))


if __name__ == "__main__":
    main(*sys.argv[1:])
