#!/usr/bin/env python3
"""Draws the tool bar buttons and the icons of ZRT as PNG files in images/ beside this script.

The pictures are small pixel drawings in the 16 colours of the classic palette; run this script
again after changing one of them.
"""
import math
import os
import struct
import zlib

COLOURS = {
    '.': None,                  # transparent
    'k': (0, 0, 0),             # black
    'w': (255, 255, 255),       # white
    'y': (255, 255, 0),         # yellow
    'b': (0, 0, 128),           # navy
    'r': (128, 0, 0),           # maroon
    'g': (0, 128, 0),           # green
    'G': (128, 128, 128),       # grey
    's': (192, 192, 192),       # silver
    'c': (0, 128, 128),         # teal
}

PLAY = """
................
.....k..........
.....kk.........
.....kkk........
.....kkkk.......
.....kkkkk......
.....kkkkkk.....
.....kkkkkkk....
.....kkkkkk.....
.....kkkkk......
.....kkkk.......
.....kkk........
.....kk.........
.....k..........
................
"""

PLAY_T = """
................
...c............
...cc...........
...ccc......k...
...cccc.....k...
...ccccc..kkkkk.
...cccccc...k...
...ccccccc..k...
...cccccc...k...
...ccccc....k...
...cccc.....k...
...ccc......k...
...cc........kk.
...c............
................
"""

ABOUT = """
.....kkkkk......
....kyyyyyk.....
...kyykkkyyk....
...kyyk.kyyk....
....kk..kyyk....
.......kyyk.....
......kyyk......
......kyyk......
......kyyk......
.......kk.......
................
.......kk.......
......kyyk......
......kyyk......
.......kk.......
"""

LARGE_LETTERS = {
    'Z': ["########", "########", ".....##.", "....##..", "....##..", "...##...",
          "..##....", "..##....", ".##.....", "########", "########"],
    'R': ["######..", "#######.", "##...##.", "##...##.", "#######.", "######..",
          "##.##...", "##..##..", "##..##..", "##...##.", "##...##."],
    'T': ["########", "########"] + ["...##..."] * 9,
    'D': ["######..", "#######.", "##...###", "##....##", "##....##", "##....##",
          "##....##", "##....##", "##...###", "#######.", "######.."],
    'O': [".######.", "########"] + ["##....##"] * 7 + ["########", ".######."],
    'C': [".#######", "########"] + ["##......"] * 7 + ["########", ".#######"],
}

SMALL_LETTERS = {
    'Z': ["####", "...#", "..#.", ".#..", "####"],
    'R': ["###.", "#..#", "###.", "#.#.", "#..#"],
    'T': ["####", ".##.", ".##.", ".##.", ".##."],
    'D': ["###.", "#..#", "#..#", "#..#", "###."],
    'O': [".##.", "#..#", "#..#", "#..#", ".##."],
    'C': [".###", "#...", "#...", "#...", ".###"],
}


class Canvas:
    def __init__(self, width, height, fill='.'):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill, border):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.put(x, y, border if edge else fill)

    def text(self, word, font, x, y, colour, gap):
        for letter in word:
            rows = font[letter]
            for dy, row in enumerate(rows):
                for dx, cell in enumerate(row):
                    if cell == '#':
                        self.put(x + dx, y + dy, colour)
            x += len(rows[0]) + gap

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            t = i / steps
            self.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), colour)

    def wire_surface(self, cx, cy, half_width, half_depth, height, cells, colour):
        def project(i, j):
            u, v = i / cells - 0.5, j / cells - 0.5
            z = math.cos(math.pi * u) * math.cos(math.pi * v)
            return (cx + (u - v) * 2 * half_width, cy + (u + v) * 2 * half_depth - z * height)

        for i in range(cells + 1):
            for j in range(cells + 1):
                x, y = project(i, j)
                if i < cells:
                    x1, y1 = project(i + 1, j)
                    self.line(round(x), round(y), round(x1), round(y1), colour)
                if j < cells:
                    x1, y1 = project(i, j + 1)
                    self.line(round(x), round(y), round(x1), round(y1), colour)

    def png(self, path):
        raw = b''
        for row in self.pixels:
            raw += b'\0'
            for cell in row:
                rgb = COLOURS[cell]
                raw += bytes(rgb + (255,)) if rgb else b'\0\0\0\0'

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                    chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def from_rows(drawing):
    rows = drawing.strip('\n').split('\n')
    canvas = Canvas(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            canvas.put(x, y, cell)
    return canvas


def app_icon(size):
    canvas = Canvas(size, size)
    canvas.rect(0, 0, size - 1, size - 1, 'w', 'G')
    if size == 32:
        canvas.text('ZRT', LARGE_LETTERS, 2, 2, 'b', 2)
        canvas.wire_surface(16, 23, 7, 3, 3, 4, 'g')
    else:
        canvas.text('ZRT', SMALL_LETTERS, 1, 1, 'b', 1)
        canvas.wire_surface(8, 11.5, 3.5, 1.5, 1, 2, 'g')
    return canvas


def doc_icon(size):
    canvas = Canvas(size, size)
    fold = size // 6
    right = size - 1
    canvas.rect(0, 0, right, size - 1, 'w', 'G')
    for i in range(fold):
        for x in range(right - fold + i + 1, size):
            canvas.put(x, i, '.')
        canvas.put(right - fold + i, i, 'G')
    canvas.line(right - fold, 0, right - fold, fold, 'G')
    canvas.line(right - fold, fold, right, fold, 'G')
    if size == 32:
        canvas.text('ZRT', LARGE_LETTERS, 2, 6, 'b', 2)
        canvas.text('DOC', LARGE_LETTERS, 2, 19, 'r', 2)
    else:
        canvas.text('ZRT', SMALL_LETTERS, 1, 3, 'b', 1)
        canvas.text('DOC', SMALL_LETTERS, 1, 9, 'r', 1)
    return canvas


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'images')
    from_rows(PLAY).png(os.path.join(here, 'toolbar_play.png'))
    from_rows(ABOUT).png(os.path.join(here, 'toolbar_about.png'))
    from_rows(PLAY_T).png(os.path.join(here, 'toolbar_play_t.png'))
    for size in (16, 32):
        app_icon(size).png(os.path.join(here, f'zrt_app_{size}.png'))
        doc_icon(size).png(os.path.join(here, f'zrt_doc_{size}.png'))


if __name__ == '__main__':
    main()
