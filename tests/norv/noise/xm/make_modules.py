#!/usr/bin/env python3
"""Writes small tracker modules ("Extended Module" files), one per feature,
into the folder given as the only argument. Everything is built field by field
here; samples are synthesised."""

import math
import os
import struct
import sys


def delta(values, bits):
    """Delta-codes sample values as the file stores them."""
    out = bytearray()
    previous = 0
    mask = 0xFF if bits == 8 else 0xFFFF
    for value in values:
        d = (value - previous) & mask
        out += struct.pack('<B' if bits == 8 else '<H', d)
        previous = value
    return bytes(out)


class Sample:
    def __init__(self, name='', values=(), bits=8, loop=0, loop_start=0, loop_length=0, volume=64,
                 finetune=0, panning=128, relative_note=0, raw=None):
        self.name, self.values, self.bits = name, list(values), bits
        self.loop, self.loop_start, self.loop_length = loop, loop_start, loop_length
        self.volume, self.finetune, self.panning, self.relative_note = volume, finetune, panning, relative_note
        self.raw = raw

    def data(self):
        return self.raw if self.raw is not None else delta(self.values, self.bits)

    def header(self):
        unit = 2 if self.bits == 16 else 1
        kind = self.loop | (16 if self.bits == 16 else 0)
        return struct.pack('<IIIBbBBbB22s', len(self.data()), self.loop_start * unit, self.loop_length * unit,
                           self.volume, self.finetune, kind, self.panning, self.relative_note, 0,
                           self.name.encode())


class Envelope:
    def __init__(self, points=(), sustain=0, loop_start=0, loop_end=0, kind=0):
        self.points, self.sustain, self.loop_start, self.loop_end, self.kind = list(points), sustain, loop_start, loop_end, kind

    def point_bytes(self):
        padded = self.points + [(0, 0)] * (12 - len(self.points))
        return b''.join(struct.pack('<HH', x, y) for x, y in padded[:12])


class Instrument:
    def __init__(self, name='', samples=(), note_map=None, volume_envelope=None, panning_envelope=None, fadeout=0,
                 header_size=None):
        self.name, self.samples = name, list(samples)
        self.note_map = note_map or [0] * 96
        self.volume_envelope = volume_envelope or Envelope()
        self.panning_envelope = panning_envelope or Envelope()
        self.fadeout, self.header_size = fadeout, header_size

    def bytes(self):
        name = self.name.encode().ljust(22, b'\0')
        if not self.samples:
            size = self.header_size or 29
            return struct.pack('<I22sBH', size, name, 0, 0) + b'\0' * (size - 29)
        v, p = self.volume_envelope, self.panning_envelope
        body = struct.pack('<I', 40) + bytes(self.note_map) + v.point_bytes() + p.point_bytes()
        body += struct.pack('<BBBBBBBBBB', len(v.points), len(p.points), v.sustain, v.loop_start, v.loop_end,
                            p.sustain, p.loop_start, p.loop_end, v.kind, p.kind)
        body += struct.pack('<BBBBH', 0, 0, 0, 0, self.fadeout) + b'\0' * 22
        size = self.header_size or 29 + len(body)
        head = struct.pack('<I22sBH', size, name, 0, len(self.samples))
        out = head + body
        return out + b''.join(s.header() for s in self.samples) + b''.join(s.data() for s in self.samples)


class Pattern:
    def __init__(self, rows=64, cells=None, empty=False):
        self.rows, self.cells, self.empty = rows, dict(cells or {}), empty

    def bytes(self, channels):
        data = bytearray()
        if not self.empty:
            for row in range(self.rows):
                for channel in range(channels):
                    note, instrument, volume, effect, parameter = self.cells.get((row, channel), (0, 0, 0, 0, 0))
                    fields = [note, instrument, volume, effect, parameter]
                    flags = sum(1 << i for i, f in enumerate(fields) if f)
                    data.append(0x80 | flags)
                    data += bytes(f for f in fields if f)
        return struct.pack('<IBHH', 9, 0, self.rows, len(data)) + bytes(data)


class Module:
    def __init__(self, name='', channels=2, linear=True, speed=6, tempo=125, restart=0, order=(0,),
                 patterns=(), instruments=(), ident=b'Extended Module: '):
        self.name, self.channels, self.linear, self.speed, self.tempo = name, channels, linear, speed, tempo
        self.restart, self.order = restart, list(order)
        self.patterns, self.instruments, self.ident = list(patterns), list(instruments), ident

    def bytes(self):
        head = self.ident + self.name.encode().ljust(20, b'\0') + b'\x1a' + b'norv generator'.ljust(20, b'\0')
        head += struct.pack('<HIHHHHHHHH', 0x104, 276, len(self.order), self.restart, self.channels,
                            len(self.patterns), len(self.instruments), 1 if self.linear else 0, self.speed,
                            self.tempo)
        head += bytes(self.order).ljust(256, b'\0')
        return head + b''.join(p.bytes(self.channels) for p in self.patterns) + \
            b''.join(i.bytes() for i in self.instruments)


def sine(frequency, rate, count, amplitude):
    return [int(round(amplitude * math.sin(2 * math.pi * frequency * i / rate))) for i in range(count)]


def square(count, period, amplitude):
    return [amplitude if (i // (period // 2)) % 2 == 0 else -amplitude for i in range(count)]


def everywhere(sample_number=0):
    return [sample_number] * 96


def tone_instrument(name='Tone', bits=16, **kw):
    # One second at 8363 Hz holds exactly 440 cycles, so the loop is seamless.
    amplitude = 20000 if bits == 16 else 100
    values = sine(440, 8363, 8363, amplitude)
    return Instrument(name, [Sample('Sine', values, bits, loop=1, loop_start=0, loop_length=8363, **kw)],
                      everywhere())


def modules():
    m = {}
    # Loader features.
    squares = [Sample('Square8', square(256, 32, 90), 8, loop=1, loop_start=64, loop_length=128),
               Sample('Square16', square(300, 50, 9000), 16, loop=2, loop_start=10, loop_length=200, finetune=-16,
                      relative_note=12)]
    m['notes'] = Module('Notes', channels=4, patterns=[
        Pattern(16, {(0, 0): (49, 1, 0x50, 0, 0), (0, 1): (61, 2, 0, 0, 0), (4, 0): (97, 0, 0, 0, 0)}),
        Pattern(32, empty=True)], order=[0, 1, 0], instruments=[
        Instrument('Square', squares[:1], everywhere()), Instrument('Square16', squares[1:], everywhere()),
        Instrument('Empty')])
    m['advanced'] = Module('Advanced', ident=b'Advanced Module: ', patterns=[Pattern(8)],
                           instruments=[Instrument('Square', squares[:1], everywhere())])
    m['empty_pattern'] = Module('Empty pattern', patterns=[Pattern(20, empty=True)], instruments=[])
    m['no_samples'] = Module('No samples', patterns=[Pattern(8, {(0, 0): (49, 1, 0, 0, 0)})],
                             instruments=[Instrument('Nothing', header_size=263), Instrument('Nothing either')])
    m['delta'] = Module('Delta', patterns=[Pattern(4)], instruments=[
        Instrument('Raw', [Sample('Bytes', bits=8, raw=bytes([10, 5, 0xFD]))], everywhere())])
    m['override'] = Module('Override', patterns=[Pattern(4, {(0, 0): (49, 1, 0, 0, 0)})], instruments=[
        Instrument('Piano  ', [Sample(' C4', square(100, 10, 50), 8, loop=1, loop_start=20, loop_length=40)],
                   everywhere())])
    m['loops'] = Module('Loops', channels=3, patterns=[
        Pattern(64, {(0, 0): (49, 1, 0, 0, 0), (0, 1): (49, 2, 0, 0, 0), (0, 2): (49, 3, 0, 0, 0)})], instruments=[
        Instrument('None', [Sample('n', square(400, 20, 60), 8, loop=0, loop_start=100, loop_length=50)],
                   everywhere()),
        Instrument('Forward', [Sample('f', square(400, 20, 60), 8, loop=1, loop_start=100, loop_length=50)],
                   everywhere()),
        Instrument('PingPong', [Sample('p', square(400, 20, 6000), 16, loop=2, loop_start=100, loop_length=50)],
                   everywhere())])
    # Pitch: 440 Hz at note 49, 880 Hz at note 61.
    for linear in (True, False):
        m['sine_' + ('linear' if linear else 'amiga')] = Module(
            'Sine', linear=linear, patterns=[Pattern(32, {(0, 0): (49, 1, 0, 0, 0), (16, 0): (61, 1, 0, 0, 0)})],
            instruments=[tone_instrument()])
    # Player features, one row effect each on a held tone.
    def effect(name, cells, rows=16, **kw):
        m[name] = Module(name, patterns=[Pattern(rows, cells)], instruments=[tone_instrument()], **kw)
    effect('volume_slide', {(0, 0): (49, 1, 0x50, 10, 0x0F)})
    effect('tempo', {(0, 0): (49, 1, 0, 15, 0x20), (1, 0): (0, 0, 0, 15, 0x1F)})
    effect('key_off', {(0, 0): (49, 1, 0, 0, 0), (2, 0): (97, 0, 0, 0, 0)})
    # One effect on note 49 (linear period 4608), each on row 0 unless the
    # name says otherwise.
    for name, effect_number, parameter in [
            ('porta_up', 1, 0x10), ('porta_down', 2, 0x10), ('fine_porta_up', 14, 0x14),
            ('fine_porta_down', 14, 0x24), ('sample_offset', 9, 0x02), ('note_cut', 14, 0xC2),
            ('note_delay', 14, 0xD3), ('fine_volume_down', 14, 0xB4), ('set_volume', 12, 0x20),
            ('set_panning', 8, 0x00), ('pattern_delay', 14, 0xE2), ('global_volume', 16, 0x10),
            ('retrigger', 14, 0x93), ('vibrato', 4, 0x48)]:
        effect(name, {(0, 0): (49, 1, 0, effect_number, parameter)})
    effect('tone_porta', {(0, 0): (49, 1, 0, 0, 0), (1, 0): (61, 1, 0, 3, 0x10)})
    m['jump'] = Module('Jump', order=[0, 1, 2, 3, 4, 5, 6], restart=5, patterns=[
        Pattern(16, {(10, 0): (0, 0, 0, 11, 5)}), Pattern(16), Pattern(16), Pattern(16), Pattern(16),
        Pattern(16, {(0, 0): (49, 1, 0, 0, 0)}), Pattern(16)], instruments=[tone_instrument()])
    # The last row jumps back to the first entry: the song never ends.
    m['endless'] = Module('Endless', patterns=[Pattern(4, {(0, 0): (49, 1, 0, 0, 0), (3, 0): (0, 0, 0, 11, 0)})],
                          instruments=[tone_instrument()])
    m['break'] = Module('Break', order=[0, 1, 2], patterns=[
        Pattern(16, {(3, 0): (0, 0, 0, 13, 0x12)}), Pattern(32), Pattern(16)], instruments=[tone_instrument()])
    m['envelope'] = Module('Envelope', patterns=[Pattern(32, {(0, 0): (49, 1, 0, 0, 0), (8, 0): (97, 0, 0, 0, 0)})],
                           instruments=[Instrument('Env', tone_instrument().samples, everywhere(),
                                                   Envelope([(0, 64), (10, 32), (20, 48), (30, 0)], sustain=2,
                                                            kind=3),
                                                   Envelope([(0, 32), (8, 0), (16, 64)], loop_start=0, loop_end=2,
                                                            kind=5),
                                                   fadeout=4096)])
    # A held note whose volume envelope loops between points 1 and 3, its end
    # between ticks, with no key-off: the loop runs for ever.
    m['envelope_loop'] = Module('Envelope loop', patterns=[Pattern(64, {(0, 0): (49, 1, 0, 0, 0)})],
                                instruments=[Instrument('EnvLoop', tone_instrument().samples, everywhere(),
                                                        Envelope([(0, 64), (4, 16), (9, 56), (15, 8)],
                                                                 loop_start=1, loop_end=3, kind=5))])
    # Four channels of a loud constant on the left: their sum saturates.
    loud = Instrument('Loud', [Sample('dc', [30000] * 64, 16, loop=1, loop_start=0, loop_length=64, panning=0)],
                      everywhere())
    m['loud'] = Module('Loud', channels=4, patterns=[Pattern(4, {(0, c): (49, 1, 0, 0, 0) for c in range(4)})],
                       instruments=[loud])
    slides = {(0, 0): (49, 1, 0, 16, 0x20)}
    slides.update({(row, 0): (0, 0, 0, 17, 0xF0) for row in range(1, 4)})
    slides.update({(row, 0): (0, 0, 0, 17, 0x0F) for row in range(4, 12)})
    effect('global_slide', slides)
    # The break on the last of 256 order entries ends the song.
    m['last_break'] = Module('Last break', order=[0] * 256, patterns=[Pattern(2, {(1, 0): (0, 0, 0, 13, 0x01)})],
                             instruments=[tone_instrument()])
    # A song of standard effects for its length: speed, tempo (140 among
    # them, whose ticks are no whole number of frames), breaks, forward jumps,
    # pattern delay and slides.
    song_cells = [
        {(0, 0): (49, 1, 0, 0, 0), (0, 1): (61, 1, 0x30, 10, 0x02), (8, 0): (0, 0, 0, 15, 3),
         (16, 0): (0, 0, 0, 15, 175), (24, 1): (0, 0, 0, 13, 0x04)},
        {(0, 0): (56, 1, 0, 1, 0x04), (4, 0): (0, 0, 0, 14, 0xE3), (10, 0): (0, 0, 0, 15, 105),
         (12, 1): (0, 0, 0, 11, 2)},
        {(0, 0): (0, 0, 0, 15, 9)},
        {(0, 0): (60, 1, 0, 3, 0x08), (2, 0): (0, 0, 0, 15, 147), (6, 1): (0, 0, 0, 14, 0xE1),
         (20, 0): (97, 0, 0, 0, 0), (30, 0): (0, 0, 0, 13, 0x00)},
        {(0, 0): (49, 1, 0, 0, 0), (5, 0): (0, 0, 0, 15, 140)}]
    m['standard_song'] = Module('Standard song', order=[0, 1, 2, 3, 4], speed=4, tempo=125, patterns=[
        Pattern(32, song_cells[0]), Pattern(16, song_cells[1]), Pattern(8, song_cells[2]),
        Pattern(48, song_cells[3]), Pattern(24, song_cells[4])], instruments=[tone_instrument()])
    # Eight channels of tones for the benchmark.
    bench = {}
    for row in range(0, 64, 4):
        for channel in range(8):
            bench[(row, channel)] = (37 + (row // 4 + channel * 5) % 36, 1 + channel % 2, 0x20 + channel * 4, 0, 0)
    m['eight_channels'] = Module('Eight channels', channels=8, order=[0, 0, 0, 0], patterns=[Pattern(64, bench)],
                                 instruments=[tone_instrument('Tone16'), tone_instrument('Tone8', bits=8)])
    return m


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, module in modules().items():
        with open(os.path.join(folder, name + '.xm'), 'wb') as out:
            out.write(module.bytes())


if __name__ == '__main__':
    main()
