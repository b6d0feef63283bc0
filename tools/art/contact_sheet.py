#!/usr/bin/env python3
"""Lays the frames of a character's clips out side by side, enlarged, in one PNG, to judge its poses.

    tools/art/contact_sheet.py Player -o player.png           every clip of data/animations/Player.json
    tools/art/contact_sheet.py Enemy_Goblin --clips walk,attack -o goblin.png
    tools/art/contact_sheet.py --sprites Player_Run_0,Player_Run_1 -o run.png

One row a clip, its name on the left, its frames in play order at their own size on a light ground with the
cell's bottom marked, so a foot that lifts or a body that sinks shows against the row beside it. The frame's
time is the width of the bar under it (one pixel of bar per 10 ms). Reads the sprite grids and the game
palette the way the game does; a sprite drawn from a PNG is skipped.
"""
import argparse
import json
import pathlib
import struct
import zlib

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"
SPRITES = DATA / "sprites"
ANIMATIONS = DATA / "animations"

GROUND = (214, 220, 226)
CELL = (236, 238, 242)
BASE = (150, 160, 172)
INK = (40, 40, 52)
BAR = (96, 132, 200)

# A 3 x 5 font for the clip names: each glyph five rows of three bits.
FONT = {
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "011100101101011", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010", "p": "110101110100100",
    "q": "010101101110011", "r": "110101110101101", "s": "011100010001110", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", "-": "000000111000000",
}


def read_palette():
    named = {}
    for line in (SPRITES / "Palette.txt").read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            name, colour = line.split(None, 1)
            named[name] = colour.strip()
    return named


def parse_colour(text, named):
    text = named.get(text, text)
    if text == "transparent":
        return None
    value = text.lstrip("#")
    if len(value) == 8 and int(value[6:], 16) == 0:
        return None
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def read_sprite(name, named):
    """The sprite's pixels, top row first, None where transparent; None for a sprite drawn from a PNG."""
    palette, rows, section = {}, [], None
    for raw in (SPRITES / f"{name}.sprite.txt").read_text().splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("image:"):
            return None
        key = line.split(":")[0].strip()
        if key in ("pixelsPerUnit", "pivot", "palette", "rows", "rect"):
            section = key
        elif section == "palette":
            palette[line[0]] = parse_colour(line[1:].strip(), named)
        elif section == "rows":
            rows.append([palette[c] for c in line])
    return rows


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, self.height)):
            row = self.pixels[yy]
            for xx in range(max(x, 0), min(x + w, self.width)):
                row[xx] = colour

    def text(self, x, y, text, scale):
        for ch in text.lower():
            glyph = FONT.get(ch)
            if glyph:
                for i, bit in enumerate(glyph):
                    if bit == "1":
                        self.fill(x + (i % 3) * scale, y + (i // 3) * scale, scale, scale, INK)
            x += 4 * scale

    def sprite(self, x, y, rows, scale):
        for sy, row in enumerate(rows):
            for sx, colour in enumerate(row):
                if colour:
                    self.fill(x + sx * scale, y + sy * scale, scale, scale, colour)

    def write_png(self, path):
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        pathlib.Path(path).write_bytes(data)


def clip_rows(controller, wanted):
    animation = json.loads((ANIMATIONS / f"{controller}.json").read_text())
    return [(c["name"], [(f["sprite"], f["time"]) for f in c["frames"]])
            for c in animation["clips"] if not wanted or c["name"] in wanted]


def lay_out(rows, scale, out):
    named = read_palette()
    missing = sorted({s for _, frames in rows for s, _ in frames if not (SPRITES / f"{s}.sprite.txt").exists()})
    if missing:
        raise SystemExit(f"contact_sheet.py: no sprite {', '.join(missing)} in {SPRITES}")
    grids = {s: read_sprite(s, named) for _, frames in rows for s, _ in frames}
    grids = {s: g for s, g in grids.items() if g}
    if not grids:
        raise SystemExit("contact_sheet.py: every sprite named is drawn from a PNG; nothing to lay out")
    cell_w = max(len(g[0]) for g in grids.values()) * scale
    cell_h = max(len(g) for g in grids.values()) * scale
    label_w = (max(len(name) for name, _ in rows) * 4 + 2) * 2
    gap, bar_h = 2 * scale, 3
    most = max(len(frames) for _, frames in rows)
    canvas = Canvas(label_w + most * (cell_w + gap) + gap, len(rows) * (cell_h + gap + bar_h + 2) + gap, GROUND)
    for r, (name, frames) in enumerate(rows):
        top = gap + r * (cell_h + gap + bar_h + 2)
        canvas.text(4, top + cell_h // 2 - 5, name, 2)
        for i, (sprite, time) in enumerate(frames):
            left = label_w + gap + i * (cell_w + gap)
            canvas.fill(left, top, cell_w, cell_h, CELL)
            canvas.fill(left, top + cell_h - 1, cell_w, 1, BASE)
            grid = grids.get(sprite)
            if grid:
                # Bottom-centred in the cell, as frames of one clip share their size and pivot.
                canvas.sprite(left + (cell_w - len(grid[0]) * scale) // 2, top + cell_h - len(grid) * scale, grid, scale)
            canvas.fill(left, top + cell_h + 2, min(cell_w, round(time * 100)), bar_h, BAR)
    canvas.write_png(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("controller", nargs="?", help="an animation controller in data/animations")
    parser.add_argument("--clips", help="comma-separated clip names (default: all)")
    parser.add_argument("--sprites", help="comma-separated sprite names, one row, instead of a controller")
    parser.add_argument("--scale", type=int, default=6, help="screen pixels per sprite pixel (default 6)")
    parser.add_argument("-o", "--out", required=True, help="the PNG to write")
    args = parser.parse_args()
    if args.sprites:
        rows = [("", [(s, 0) for s in args.sprites.split(",")])]
    elif args.controller:
        if not (ANIMATIONS / f"{args.controller}.json").exists():
            parser.error(f"no controller {args.controller} in {ANIMATIONS}")
        rows = clip_rows(args.controller, set(args.clips.split(",")) if args.clips else None)
        if not rows:
            parser.error(f"{args.controller} has no clip named {args.clips}")
    else:
        parser.error("name a controller or --sprites")
    lay_out(rows, args.scale, args.out)


if __name__ == "__main__":
    main()
