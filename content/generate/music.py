"""The main theme: a 64 s tune in C major rendered by sox, track by track
(lead, pad, bass, drums), mixed to stereo and encoded with lame as a 44.1 kHz
128 kbit/s MP3 that loops without a click: it starts and ends at silence.
python3 music.py <names.table> <output folder>"""

import concurrent.futures
import os
import random
import sys
import tempfile

import table

SOURCE = "content/generate/music.py"
RATE = "44100"
BEAT = 0.5  # 120 beats a minute, four to the bar
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

# Four sections of eight bars: 32 bars, 64 s.
CHORDS = {
    "C": ["C", "E", "G"], "G": ["G", "B", "D"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"],
    "Em": ["E", "G", "B"], "Dm": ["D", "F", "A"],
}
SECTIONS = [
    ["C", "G", "Am", "F", "C", "G", "F", "G"],
    ["Am", "F", "C", "G", "Am", "F", "G", "G"],
    ["C", "G", "Am", "F", "C", "G", "F", "G"],
    ["F", "G", "Em", "Am", "Dm", "G", "C", "C"],
]
SCALE = ["C", "D", "E", "G", "A"]  # the lead keeps to the major pentatonic

# Lead rhythms, in eighths; None rests.
RHYTHMS = [
    [2, 1, 1, 2, 2], [1, 1, 1, 1, 2, None, 1], [3, 1, 2, 2], [2, 2, 1, 1, 1, 1],
    [1, 1, 2, 1, 1, 2], [4, 2, 2], [2, None, 1, 1, 2, 1], [1, 1, 1, 1, 4],
]


def frequency(name, octave):
    return 440.0 * 2 ** ((NAMES.index(name) + 12 * (octave + 1) - 69) / 12)


def silence(seconds):
    return f"synth {seconds:g} sine 1 vol 0"


def lead(chords):
    """Chord tones on strong eighths, pentatonic steps between, one motif per
    bar from a fixed sequence so every build plays the same tune."""
    pick = random.Random(23)
    chains, degree = [], 2
    for bar, chord in enumerate(chords):
        rhythm = RHYTHMS[(bar * 5 + bar // 8) % len(RHYTHMS)]
        if bar % 8 == 7:
            rhythm = [2, 2, 4]  # each section ends on a held note
        for index, length in enumerate(rhythm):
            seconds = (length or 1) * BEAT / 2
            if length is None:
                chains.append(silence(seconds))
                continue
            if index == 0 or length >= 3:
                tones = CHORDS[chord]
                name = tones[pick.randrange(len(tones))]
                degree = SCALE.index(name) if name in SCALE else degree
            else:
                degree = max(0, min(len(SCALE) * 2 - 1, degree + pick.choice([-1, 1, 1, 2, -2])))
                name = SCALE[degree % len(SCALE)]
            octave = 5 + degree // len(SCALE) if name in SCALE else 5
            chains.append(f"synth {seconds:g} pluck {frequency(name, octave):.3f} "
                          f"fade q 0.004 {seconds:g} {min(seconds, 0.12):g}")
    return chains


def pad(chords):
    return [f"synth {4 * BEAT:g} " + " ".join(f"triangle {frequency(n, 4):.3f}" for n in CHORDS[c])
            + f" lowpass 1400 tremolo 4 15 fade q 0.15 {4 * BEAT:g} 0.25" for c in chords]


def bass(chords):
    chains = []
    for chord in chords:
        root, fifth = CHORDS[chord][0], CHORDS[chord][2]
        for name in [root, root, fifth, root]:
            octave = 2 if NAMES.index(name) >= NAMES.index("E") else 3
            chains.append(f"synth {BEAT:g} sawtooth {frequency(name, octave):.3f} lowpass 500 "
                          f"fade q 0.005 {BEAT:g} 0.2")
    return chains


def drums(chords):
    kick = f"synth {BEAT / 2:g} sine 130-45 fade q 0.001 {BEAT / 2:g} 0.2"
    snare = f"synth {BEAT / 2:g} whitenoise highpass 1500 fade q 0.001 {BEAT / 2:g} 0.22 vol 0.5"
    hat = f"synth 0.06 whitenoise highpass 7000 fade q 0.001 0.06 0.05 vol 0.35 pad 0 {BEAT / 2 - 0.06:g}"
    bar = [kick, hat, snare, hat, kick, kick, snare, hat]
    chains = []
    for index, _ in enumerate(chords):
        # The first and last bars are quiet, so the loop starts and ends softly.
        chains += [silence(BEAT / 2)] * 8 if index in (0, len(chords) - 1) else bar
    return chains


def render(sox, chains, path):
    command = [sox, "-R", "-n", "-r", RATE, "-b", "16", "-c", "1", path]
    for number, chain in enumerate(chains):
        if number:
            command.append(":")
        command += chain.split()
    table.run(command, SOURCE)


def main_theme(sox, lame, path):
    chords = [c for section in SECTIONS for c in section]
    seconds = len(chords) * 4 * BEAT
    with tempfile.TemporaryDirectory() as work:
        tracks = {name: os.path.join(work, name + ".wav") for name in ["lead", "pad", "bass", "drums"]}
        makers = {"lead": lead, "pad": pad, "bass": bass, "drums": drums}
        with concurrent.futures.ThreadPoolExecutor() as pool:
            list(pool.map(lambda name: render(sox, makers[name](chords), tracks[name]), tracks))
        mixed = os.path.join(work, "mixed.wav")
        # lead left of centre, pad right, bass and drums in the middle.
        table.run([sox, "-R", "-M", tracks["lead"], tracks["pad"], tracks["bass"], tracks["drums"], "-b", "16", mixed,
                   "remix", "1v0.5,2v0.2,3v0.45,4v0.4", "1v0.3,2v0.35,3v0.45,4v0.4",
                   "reverb", "25", "50", "60", "trim", "0", f"{seconds:g}",
                   "fade", "q", "0.02", f"{seconds:g}", "0.35", "gain", "-n", "-1"], SOURCE)
        table.run([lame, "--quiet", "-b", "128", "-q", "2", "--noreplaygain", mixed, path], SOURCE)


def main(table_path, root):
    for entry in table.of_kind(table.read(table_path), "music"):
        if entry.name.endswith(".mp3"):
            main_theme(table.tool("sox", "sox", SOURCE), table.tool("lame", "lame", SOURCE),
                       table.output(root, entry.name))
        elif not entry.name.endswith(".xm"):  # modules are module.py's
            table.fail(f"{SOURCE} makes \".mp3\" and module.py \".xm\" themes, not {entry.name} "
                       f"(names.table line {entry.line})")


if __name__ == "__main__":
    main(*sys.argv[1:])
