#!/usr/bin/env python3
"""Writes the picture fixtures of the decoder tests into a folder.

Source pictures are written here pixel by pixel; every file a decoder reads
is then made from them by ImageMagick, netpbm or cjpeg, and next to each
such file ImageMagick's own decoding of it is stored as raw R, G, B, A bytes,
top row first ("NAME.rgba"). The few files no tool writes (GIFs with a local
colour table or palette values above 250, PVRTC blocks) are written here
byte by byte.

Usage: make_fixtures.py FOLDER
"""

import os
import struct
import subprocess
import sys
import zlib

WIDTH, HEIGHT = 13, 7


def pam(path, width, height, pixels):
    with open(path, 'wb') as out:
        out.write(b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' % (width, height))
        out.write(bytes(v for pixel in pixels for v in pixel))


def colour_pattern(alpha):
    """Distinct colours with every component at most 250, so GIF keeps them."""
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            a = 255 if not alpha else (x * 37 + y * 11) % 256
            pixels.append(((x * 19) % 251, (y * 35) % 251, ((x + y) * 23) % 251, a))
    return pixels


def palette_pattern():
    """Sixteen colours, index 0 fully transparent, the others opaque."""
    palette = [(i * 15, 250 - i * 13, (i * 40) % 250) for i in range(16)]
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = (x + 3 * y) % 16
            pixels.append(palette[i] + ((0,) if i == 0 else (255,)))
    return pixels


def run(*command):
    subprocess.run(command, check=True)


def reference(path):
    run('convert', path, '-depth', '8', 'rgba:' + path + '.rgba')


def lzw_literals(indices, minimum_code_size):
    """An LZW stream of literal codes only, with a clear code before the
    table would grow, so every code has the starting width."""
    clear = 1 << minimum_code_size
    size = minimum_code_size + 1
    codes = [clear]
    run_length = 0
    for index in indices:
        if run_length == clear - 2:
            codes.append(clear)
            run_length = 0
        codes.append(index)
        run_length += 1
    codes.append(clear + 1)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += size
        while count >= 8:
            data.append(bits & 255)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 255)
    blocks = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b'\0'


def gif(path, width, height, indices, global_table=None, local_table=None):
    def table_bytes(table):
        return bytes(v for entry in table for v in entry)

    def size_code(table):
        return max(len(table) - 1, 1).bit_length() - 1

    flags = 0x80 | size_code(global_table) if global_table else 0
    out = b'GIF89a' + struct.pack('<HHBBB', width, height, flags, 0, 0)
    if global_table:
        out += table_bytes(global_table)
    image_flags = 0x80 | size_code(local_table) if local_table else 0
    out += b',' + struct.pack('<HHHHB', 0, 0, width, height, image_flags)
    if local_table:
        out += table_bytes(local_table)
    out += bytes([8]) + lzw_literals(indices, 8) + b';'
    with open(path, 'wb') as f:
        f.write(out)


def png(path, width, height, idat, depth=8, colour=6, chunks=()):
    """A PNG of the given rows; the chunks (kind, data) go before the data."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0)) +
                b''.join(chunk(kind, data) for kind, data in chunks) + chunk(b'IDAT', idat) + chunk(b'IEND', b''))


def palette_bomb(path, width, height):
    """1-bit palette rows of zeros with a transparent colour, padded by a text
    chunk so that the packed rows fit deflate's ratio to the file while the
    pixels, at 4 bytes each, take far more."""
    packed = (width // 8 + 1) * height
    padding = packed // 1000
    png(path, width, height, zlib.compress(b'\0' * packed, 9), depth=1, colour=3,
        chunks=[(b'PLTE', bytes(6)), (b'tRNS', b'\0'), (b'tEXt', b'Comment\0' + b' ' * padding)])


def main(folder):
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    pam('rgba.pam', WIDTH, HEIGHT, colour_pattern(True))
    pam('rgb.pam', WIDTH, HEIGHT, colour_pattern(False))
    pam('palette.pam', WIDTH, HEIGHT, palette_pattern())
    run('convert', 'rgb.pam', 'rgb.ppm')

    made = {
        'rgba.png': ['rgba.pam', 'PNG32:rgba.png'],
        'rgb.png': ['rgb.pam', 'PNG24:rgb.png'],
        'palette_trns.png': ['palette.pam', 'PNG8:palette_trns.png'],
        'grey.png': ['rgb.pam', '-colorspace', 'Gray', '-define', 'png:color-type=0', 'grey.png'],
        'grey_alpha.png': ['rgba.pam', '-colorspace', 'Gray', '-define', 'png:color-type=4', 'grey_alpha.png'],
        'sixteen.png': ['rgba.pam', '-depth', '16', 'PNG64:sixteen.png'],
        'interlaced.png': ['rgba.pam', '-interlace', 'PNG', 'PNG32:interlaced.png'],
        'rgb24.bmp': ['rgb.pam', '-alpha', 'off', 'BMP3:rgb24.bmp'],
        'argb32.bmp': ['rgba.pam', '-define', 'bmp3:alpha=true', 'BMP3:argb32.bmp'],
        'rgb.gif87': ['rgb.pam', 'GIF87:rgb87.gif'],
        'rgb.gif89': ['rgb.pam', '-comment', 'made for the tests', 'GIF:rgb89.gif'],
        'interlaced.gif': ['rgb.pam', '-interlace', 'GIF', 'interlaced.gif'],
    }
    for name, arguments in made.items():
        run('convert', *arguments)
    run('sh', '-c', 'pngtopnm rgb.png > p6.ppm')
    run('sh', '-c', 'cjpeg -quality 90 rgb.ppm > baseline.jpg')
    run('sh', '-c', 'cjpeg -quality 90 -progressive rgb.ppm > progressive.jpg')
    run('sh', '-c', 'cjpeg -quality 90 -grayscale rgb.ppm > grey.jpg')
    # Tall enough that a cut file still holds whole rows.
    run('convert', '-seed', '5', '-size', '16x256', 'xc:gray', '+noise', 'Random', 'tall.ppm')
    run('sh', '-c', 'cjpeg -quality 90 tall.ppm > tall.jpg')

    # Noise fills the LZW table up to 4096 codes and makes the encoder clear it.
    run('convert', '-seed', '3', '-size', '300x200', 'xc:gray', '+noise', 'Random', '-colors', '256', 'noise.gif')
    run('convert', 'noise.gif', '-interlace', 'PNG', 'noise.png')

    # A colour picture with a grey alpha companion of the same size.
    run('convert', 'rgba.pam', '-alpha', 'extract', '-colorspace', 'Gray', 'GIF87:alpha_a.gif')

    # Mip chains: whole files one after the other.
    for kind in ('bmp', 'ppm'):
        prefix = 'BMP3:' if kind == 'bmp' else ''
        for level, size in enumerate(('8x4', '4x2', '2x1')):
            run('convert', 'rgb.pam', '-alpha', 'off', '-resize', size + '!', prefix + 'level%d.%s' % (level, kind))
        with open('chain.' + kind, 'wb') as chain:
            for level in range(3):
                with open('level%d.%s' % (level, kind), 'rb') as f:
                    chain.write(f.read())

    # GIFs no tool writes: a local colour table over a global one, and
    # palette values above 250.
    indices = [(x + y) % 4 for y in range(HEIGHT) for x in range(WIDTH)]
    grey = [(v, v, v) for v in (0, 80, 160, 240)]
    vivid = [(250, 0, 0), (0, 250, 0), (0, 0, 250), (250, 250, 0)]
    gif('local_table.gif', WIDTH, HEIGHT, indices, global_table=grey, local_table=vivid)
    gif('bright.gif', 2, 1, [0, 1], global_table=[(252, 0, 251), (251, 254, 250)])

    # Sizes that no file of this length can hold.
    png('huge.png', 100000, 100000, zlib.compress(b'\0' * 1000))
    png('bomb.png', 16384, 16384, zlib.compress(b'\0' * 100000, 9))
    palette_bomb('palette_bomb.png', 16384, 4096)
    palette_bomb('square_palette_bomb.png', 4096, 4096)

    for name in ('rgba.png', 'rgb.png', 'palette_trns.png', 'grey.png', 'grey_alpha.png', 'sixteen.png',
                 'interlaced.png', 'rgb24.bmp', 'argb32.bmp', 'rgb87.gif', 'rgb89.gif', 'interlaced.gif',
                 'p6.ppm', 'baseline.jpg', 'tall.jpg', 'progressive.jpg', 'grey.jpg', 'alpha_a.gif', 'local_table.gif',
                 'level0.bmp', 'level1.bmp', 'level2.bmp', 'level0.ppm', 'level1.ppm', 'level2.ppm', 'noise.gif', 'noise.png'):
        reference(name)


if __name__ == '__main__':
    main(sys.argv[1])
