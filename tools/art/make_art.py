#!/usr/bin/env python3
"""Draws the scenes' tile sets and parallax layers as sprite text grids.

Every colour comes from the game palette (data/sprites/Palette.txt) by name,
so the sprites name colours, never hex values. The drawing is seeded, so a
run makes the same files; change a recipe here and run it again:

    python3 tools/art/make_art.py            # writes data/sprites/<Scene>_*.sprite.txt
                                             # and data/sprites/Parallax_<Scene>_*.sprite.txt

The measure: 16 pixels per world unit, a tile is one unit (16 x 16 pixels),
the hero stands 16 pixels (one unit) tall.
"""
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "data", "sprites")
N = 16  # pixels per unit, a tile's side


def read_palette():
    names = {}
    with open(os.path.join(SPRITES, "Palette.txt")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, colour = line.split()
                names[name] = colour
    return names


PALETTE = read_palette()
KEYS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@$%&*+=?!<>"


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    def set(self, x, y, c, wrap=True):
        if wrap:
            x %= self.w
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.px[y][x] = c

    def get(self, x, y, wrap=True):
        if wrap:
            x %= self.w
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def write(self, name, comment, pivot="0.5 0.5"):
        used = sorted({c for row in self.px for c in row if c is not None})
        for c in used:
            if c not in PALETTE:
                sys.exit(f"{name}: colour '{c}' is not in the game palette")
        if len(used) > len(KEYS):
            sys.exit(f"{name}: too many colours")
        key = {c: KEYS[i] for i, c in enumerate(used)}
        lines = [f"# {comment}", "pixelsPerUnit: 16", f"pivot: {pivot}", "palette:", "  . transparent"]
        lines += [f"  {key[c]} {c}" for c in used]
        lines.append("rows:")
        lines += ["  " + "".join("." if c is None else key[c] for c in row) for row in self.px]
        with open(os.path.join(SPRITES, name + ".sprite.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def pick(rng, weighted):
    """One colour of [(colour, weight), ...]."""
    total = sum(w for _, w in weighted)
    r = rng.random() * total
    for c, w in weighted:
        r -= w
        if r <= 0:
            return c
    return weighted[-1][0]


def noise_fill(cv, rng, weighted, mask=None):
    for y in range(cv.h):
        for x in range(cv.w):
            if mask is None or mask(x, y):
                cv.set(x, y, pick(rng, weighted))


def blob(cv, cx, cy, rx, ry, light, mid, dark, outline=None, mask=None):
    """A small shaded pebble or lump, lit from the top-left; wraps sideways."""
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d > 1 or (mask and not mask(x % cv.w, y)):
                continue
            if outline and d > 0.7:
                c = outline
            elif (x - cx) + (y - cy) < -0.6 * (rx + ry) / 2:
                c = light
            elif (x - cx) + (y - cy) > 0.5 * (rx + ry) / 2:
                c = dark
            else:
                c = mid
            cv.set(x, y, c)


# ---------------------------------------------------------------- ground tiles

def surface(cv, rng, depth_of, band, fill, extra=None):
    """A ground piece: `band` colours (top first) down to depth_of(x), then `fill`."""
    for x in range(cv.w):
        top = depth_of(x)
        if top is None:
            continue
        for y in range(top, cv.h):
            d = y - top
            if d < len(band):
                row = band[d]
                cv.set(x, y, pick(rng, row) if isinstance(row, list) else row)
            else:
                cv.set(x, y, pick(rng, fill))
    if extra:
        extra(cv, rng)


def top_depth(rng, jag):
    """The surface band's lower edge wanders by up to `jag` pixels."""
    edge = [rng.randint(0, jag) for _ in range(N)]
    return edge


def ground_set(scene, r):
    """Top, Fill, SlopeUp, SlopeDown from a recipe `r`."""
    rng = random.Random(scene)
    fill = r["fill"]

    def band_for(x, edge):
        return r["band"] + [r["band"][-1]] * edge[x]

    # Top: the band over the fill, its lower edge ragged.
    cv = Canvas(N, N)
    edge = top_depth(rng, r.get("jag", 2))
    for x in range(N):
        band = band_for(x, edge)
        for y in range(N):
            cv.set(x, y, band[y] if y < len(band) and not isinstance(band[y], list) else
                   pick(rng, band[y]) if y < len(band) else pick(rng, fill))
    if "specks" in r:
        r["specks"](cv, rng, len(r["band"]) + 1)
    if "top_detail" in r:
        r["top_detail"](cv, rng)
    cv.write(f"{scene}_Top", r["top_comment"])

    # Fill.
    cv = Canvas(N, N)
    noise_fill(cv, rng, fill)
    if "specks" in r:
        r["specks"](cv, rng, 0)
    cv.write(f"{scene}_Fill", r["fill_comment"])

    # Slopes: solid below the diagonal, the band along it.
    for piece, rising in (("SlopeUp", True), ("SlopeDown", False)):
        cv = Canvas(N, N)
        for x in range(N):
            top = (N - 1 - x) if rising else x
            band = band_for(x, edge)
            for y in range(top, N):
                d = y - top
                if d < len(band):
                    cv.set(x, y, pick(rng, band[d]) if isinstance(band[d], list) else band[d])
                else:
                    cv.set(x, y, pick(rng, fill))
        if "specks" in r:
            r["specks"](cv, rng, 6, solid_only=True)
        way = "rising to the right" if rising else "rising to the left"
        cv.write(f"{scene}_{piece}", f"{r['slope_comment']}, {way}: solid below the diagonal.")


def specks_of(colours, count):
    """Sprinkles small two-pixel specks (pebbles, grains) below `below`."""
    def draw(cv, rng, below, solid_only=False):
        for _ in range(count):
            x, y = rng.randrange(N), rng.randrange(max(below, 1), N - 1)
            if solid_only and (cv.get(x, y) is None or cv.get(x + 1, y + 1) is None):
                continue
            light, dark = colours
            cv.set(x, y, light)
            cv.set(x + 1, y + 1, dark)
            if rng.random() < 0.5:
                cv.set(x + 1, y, light)
    return draw


def bricks(cv, rng, y0, rows, width, face, mortar, light, dark, offset=True, crack=None):
    """Rows of bricks `width` wide from y0, `rows` pixels high each, mortar between; wraps sideways."""
    y = y0
    row = 0
    while y < cv.h:
        shift = (width // 2) if (offset and row % 2) else 0
        for x in range(cv.w):
            lx = (x + shift) % width
            for dy in range(rows):
                yy = y + dy
                if yy >= cv.h:
                    break
                if dy == rows - 1 or lx == width - 1:
                    c = mortar
                elif dy == 0 or lx == 0:
                    c = light
                elif dy == rows - 2 or lx == width - 2:
                    c = dark
                else:
                    c = pick(rng, face)
                cv.set(x, yy, c)
        y += rows
        row += 1
    if crack:
        for _ in range(2):
            x, yy = rng.randrange(cv.w), rng.randrange(y0 + 1, cv.h - 2)
            for k in range(3):
                cv.set(x + k // 2, yy + k, crack)


def platform(scene, comment, plank, top, edge, under, knots=None, rng_seed=0, lichen=None):
    """A ledge in the top six rows of the tile: `top` row, `plank` body, `edge` sides, `under` shadow."""
    rng = random.Random(scene + "platform" + str(rng_seed))
    cv = Canvas(N, N)
    for x in range(N):
        cv.set(x, 0, pick(rng, top) if isinstance(top, list) else top)
        for y in range(1, 5):
            cv.set(x, y, pick(rng, plank))
        cv.set(x, 5, under)
    for y in range(1, 5):
        cv.set(0, y, edge)
        cv.set(N - 1, y, edge)
    if knots:
        for x in (4, 11):
            cv.set(x, 2 + (x % 2), knots)
    if lichen:
        for x in range(N):
            if rng.random() < 0.35:
                cv.set(x, 0, lichen)
                if rng.random() < 0.3:
                    cv.set(x, 6, lichen)
    cv.write(f"{scene}_Platform", comment)


def decor(scene, piece, comment, draw):
    rng = random.Random(scene + piece)
    cv = Canvas(N, N)
    draw(cv, rng)
    cv.write(f"{scene}_{piece}", comment)


# ---------------------------------------------------------------- decoration shapes

def tuft(cv, rng, light, mid, dark, count=7, tall=8, x0=2, x1=14):
    for _ in range(count):
        x = rng.randint(x0, x1)
        h = rng.randint(tall // 2, tall)
        lean = rng.choice((-1, 0, 1))
        for k in range(h):
            xx = x + (lean if k > h * 0.6 else 0)
            cv.set(xx, N - 1 - k, dark if k < 2 else mid if k < h - 2 else light, wrap=False)


def stones(cv, rng, light, mid, dark, outline):
    blob(cv, 5, 12.5, 3.5, 2.6, light, mid, dark, outline)
    blob(cv, 11, 13.2, 2.6, 2.0, light, mid, dark, outline)
    blob(cv, 8.5, 14.2, 1.6, 1.2, light, mid, dark, outline)


def flowers(cv, rng, stem, leaf, petals, heart):
    for i, x in enumerate((3, 7, 11, 14)):
        h = rng.randint(4, 8)
        for k in range(h):
            cv.set(x, N - 1 - k, stem, wrap=False)
        cv.set(x - 1, N - 2 - h // 3, leaf, wrap=False)
        p = petals[i % len(petals)]
        top = N - 1 - h
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            cv.set(x + dx, top + dy, p, wrap=False)
        cv.set(x, top, heart, wrap=False)


def reeds(cv, rng, light, mid, dark, head, head_dark):
    for x in (2, 5, 6, 9, 12, 13):
        h = rng.randint(8, 14)
        for k in range(h):
            cv.set(x, N - 1 - k, dark if k < 3 else mid if (k + x) % 4 else light, wrap=False)
        if rng.random() < 0.7:
            for k in range(3):
                cv.set(x, N - 1 - h - k + 2, head if k else head_dark, wrap=False)
    for x in (3, 10):  # two leaves bending
        for k in range(5):
            cv.set(x + k // 2, N - 6 - k, mid, wrap=False)


def crystals(cv, rng, light, mid, dark, outline):
    for cx, h, w in ((5, 11, 2), (9, 14, 3), (12, 8, 2)):
        for k in range(h):
            half = w if k < h - w else h - k
            for dx in range(-half, half + 1):
                c = outline if abs(dx) == half else light if dx < 0 else mid if dx == 0 else dark
                cv.set(cx + dx, N - 1 - k, c, wrap=False)


def spike(cv, rng, light, mid, dark, outline, hanging):
    for k in range(N - 1):
        half = max(0, int((N - 1 - k) * 0.35))
        y = k if hanging else N - 1 - k
        for dx in range(-half, half + 1):
            c = outline if abs(dx) == half else light if dx < 0 else dark if dx > 0 else mid
            cv.set(8 + dx, y, c, wrap=False)


def roots(cv, rng, light, mid, dark):
    # An arch of root with two tendrils going into the ground.
    for x in range(1, 15):
        y = int(10 + 0.08 * (x - 8) ** 2)
        cv.set(x, y, mid, wrap=False)
        cv.set(x, y + 1, dark, wrap=False)
        cv.set(x, y - 1, light if x % 3 else mid, wrap=False)
    for x0 in (3, 11):
        for k in range(4):
            cv.set(x0 + (k % 2), 12 + k, dark, wrap=False)


def mushrooms(cv, rng, cap, cap_dark, spot, stem, stem_dark):
    for cx, h, r in ((5, 6, 3), (11, 4, 2)):
        for k in range(h):
            cv.set(cx, N - 1 - k, stem if k % 3 else stem_dark, wrap=False)
            cv.set(cx + 1, N - 1 - k, stem_dark, wrap=False)
        top = N - h - 1
        for dx in range(-r, r + 2):
            cv.set(cx + dx, top, cap_dark, wrap=False)
            if abs(dx - 0.5) < r:
                cv.set(cx + dx, top - 1, cap, wrap=False)
            if abs(dx - 0.5) < r - 1:
                cv.set(cx + dx, top - 2, cap, wrap=False)
        cv.set(cx - 1, top - 1, spot, wrap=False)
        cv.set(cx + 1, top - 2, spot, wrap=False)


def fern(cv, rng, light, mid, dark):
    for side in (-1, 1):
        for k in range(9):
            x = 8 + side * (k // 2 + 1)
            y = N - 2 - k + (k * k) // 16
            cv.set(x, y, mid if k % 2 else light, wrap=False)
            cv.set(x, y + 1, dark, wrap=False)
    for k in range(10):
        cv.set(8, N - 1 - k, dark if k < 3 else mid, wrap=False)


def banner(cv, rng, cloth, cloth_dark, trim, pole):
    for x in range(3, 13):
        cv.set(x, 0, pole, wrap=False)
    for y in range(1, 13):
        for x in range(4, 12):
            c = trim if x in (4, 11) else cloth_dark if x in (5, 10) else cloth
            cv.set(x, y, c, wrap=False)
    for x in range(4, 12):  # a swallow-tail hem
        cut = abs(x - 7.5) < 1.5
        for y in range(13, 15):
            if not cut or y == 13:
                cv.set(x, y, cloth_dark, wrap=False)
    cv.set(7, 5, trim, wrap=False)
    cv.set(8, 5, trim, wrap=False)
    cv.set(7, 6, trim, wrap=False)
    cv.set(8, 6, trim, wrap=False)


def chain(cv, rng, light, dark):
    for y in range(0, 14):
        if y % 3 == 0:
            cv.set(7, y, dark, wrap=False)
            cv.set(9, y, dark, wrap=False)
        else:
            cv.set(8 - (y % 2), y, light, wrap=False)
            cv.set(8 + (y % 2), y, dark, wrap=False)
    for x in range(6, 11):  # the ring at the end
        cv.set(x, 14, light if x < 8 else dark, wrap=False)
    cv.set(6, 13, light, wrap=False)
    cv.set(10, 13, dark, wrap=False)


def stump(cv, rng, bark, bark_dark, top, top_ring, moss):
    broken = [7, 6, 5, 6, 8, 7, 6, 9]  # the jagged top of a snapped trunk, x 4..11
    for x in range(4, 12):
        for y in range(broken[x - 4], N):
            c = bark_dark if x in (4, 11) or (x * 2 + y // 3) % 5 == 0 else bark
            cv.set(x, y, c, wrap=False)
        cv.set(x, broken[x - 4], top if x < 8 else top_ring, wrap=False)
    for x, y in ((2, 15), (3, 15), (3, 14), (12, 15), (13, 15), (12, 14)):  # roots flaring into the mud
        cv.set(x, y, bark_dark, wrap=False)
    for x, y in ((5, 6), (6, 5), (6, 6), (7, 6), (4, 7)):
        cv.set(x, y, moss, wrap=False)


def bubbles(cv, rng, water, water_light, bubble, rim):
    for x in range(2, 14):
        cv.set(x, 14, water if x % 3 else water_light, wrap=False)
        cv.set(x, 15, rim, wrap=False)
    ring = {3: [".bb.", "b..b", "b..b", ".bb."], 2: [".b.", "b.b", ".b."], 1: ["b"]}
    for x0, y0, size in ((3, 9, 3), (9, 6, 2), (7, 11, 1), (11, 11, 2)):
        for dy, row in enumerate(ring[size]):
            for dx, ch in enumerate(row):
                if ch == "b":
                    cv.set(x0 + dx, y0 + dy, bubble, wrap=False)
        if size == 3:
            cv.set(x0 + 1, y0 + 1, water_light, wrap=False)


# ---------------------------------------------------------------- parallax layers

W = 18 * N  # a layer tile is 18 units wide; two side by side join


def ridge(x, base, waves):
    """A skyline height that repeats every W pixels: waves are (amplitude, cycles, phase)."""
    return base + sum(a * math.sin(2 * math.pi * k * x / W + p) for a, k, p in waves)


def fill_below(cv, rng, heights, light, mid, dark, rim=None, speckle=0.0):
    """Solid under the skyline: a lit rim, then mid, darker toward the bottom, a little speckle."""
    for x in range(cv.w):
        top = int(round(heights[x]))
        for y in range(max(top, 0), cv.h):
            d = y - top
            if d == 0 and rim:
                c = rim
            elif d < 2:
                c = light
            elif y > cv.h - 6 and (x + y) % 2 == 0:
                c = dark
            else:
                c = mid
            if speckle and d > 2 and rng.random() < speckle:
                c = light if rng.random() < 0.5 else dark
            cv.set(x, y, c)


def trees_round(cv, rng, spots, light, mid, dark, trunk):
    for cx, ground, r in spots:
        for y in range(ground - 3, ground + 2):
            cv.set(cx, y, trunk)
        blob(cv, cx, ground - 3 - r, r, r * 0.9, light, mid, dark)


def pines(cv, rng, spots, light, mid, dark):
    for cx, ground, h in spots:
        for k in range(h):
            half = int((k / h) * h * 0.32) + (1 if k % 3 == 2 else 0)
            y = ground - h + k
            for dx in range(-half, half + 1):
                cv.set(cx + dx, y, light if dx == -half else dark if dx == half else mid)


def towers(cv, rng, spots, light, mid, dark, window):
    for cx, ground, w, h in spots:
        for y in range(ground - h, cv.h):
            for x in range(cx - w // 2, cx + w // 2):
                c = light if x == cx - w // 2 else dark if x == cx + w // 2 - 1 else mid
                cv.set(x, y, c)
        for x in range(cx - w // 2, cx + w // 2):  # battlements
            if (x - cx) % 3 != 1:
                cv.set(x, ground - h - 1, mid)
                cv.set(x, ground - h - 2, light)
        for k in range(2, h - 4, 7):  # lit windows
            cv.set(cx - 1, ground - h + k + 2, window)
            cv.set(cx - 1, ground - h + k + 3, window)


def parallax(scene, far, near):
    rng = random.Random("parallax" + scene)
    for part, (h, draw, comment) in (("Far", far), ("Near", near)):
        cv = Canvas(W, h)
        draw(cv, rng)
        cv.write(f"Parallax_{scene}_{part}", comment + f" 18 units wide and {h / N:g} tall; two copies side by "
                 "side join seamlessly. Pivot at the bottom centre.", pivot="0.5 0")


def heights(base, waves):
    return [ridge(x, base, waves) for x in range(W)]


# ---------------------------------------------------------------- the scenes

def valley():
    s = "Valley"
    ground_set(s, {
        "band": ["valley_grass_light", [("valley_grass", 3), ("valley_grass_light", 1)],
                 [("valley_grass", 2), ("valley_grass_dark", 1)], [("valley_grass_dark", 2), ("valley_earth", 1)]],
        "fill": [("valley_earth", 6), ("valley_earth_dark", 3), ("valley_earth_light", 1)],
        "specks": specks_of(("valley_pebble", "valley_earth_deep"), 4),
        "top_comment": "Valley meadow: bright grass over warm earth, one unit square.",
        "fill_comment": "Valley earth with pebbles, below the meadow's grass.",
        "slope_comment": "Valley meadow slope"})
    rng = random.Random("ValleyWall")
    cv = Canvas(N, N)  # a dry stone wall: rounded stones packed in earth
    noise_fill(cv, rng, [("valley_earth_dark", 3), ("valley_earth_deep", 1)])
    for cx, cy, rx, ry in ((3, 3, 3.2, 2.6), (10.5, 2.5, 4, 2.4), (6, 8, 3.5, 2.4), (13.5, 8.5, 2.6, 2.6),
                           (1, 8.5, 1.8, 2.2), (3.5, 13, 3.2, 2.4), (11, 13.5, 4, 2.2)):
        blob(cv, cx, cy, rx, ry, "valley_pebble_light", "valley_pebble", "valley_pebble_dark")
    cv.write(f"{s}_Wall", "Valley dry stone wall: rounded field stones packed in earth.")
    platform(s, "Valley plank bridge, the plank in the top six rows.",
             [("valley_wood", 5), ("valley_wood_dark", 1)], "valley_wood_light", "valley_wood_deep", "ink",
             knots="valley_wood_deep")
    decor(s, "Grass", "A tuft of meadow grass, standing on the cell's bottom.",
          lambda cv, rng: tuft(cv, rng, "valley_grass_light", "valley_grass", "valley_grass_dark"))
    decor(s, "Flowers", "Meadow flowers, standing on the cell's bottom.",
          lambda cv, rng: flowers(cv, rng, "valley_grass_dark", "valley_grass", ["valley_flower_yellow",
                                  "valley_flower_white", "valley_flower_red"], "valley_flower_heart"))
    decor(s, "Stones", "A few field stones resting on the cell's bottom.",
          lambda cv, rng: stones(cv, rng, "valley_pebble_light", "valley_pebble", "valley_pebble_dark", "ink"))

    def far(cv, rng):
        fill_below(cv, rng, heights(40, [(10, 2, 0.3), (6, 5, 1.9), (2, 11, 0.7)]), "valley_hill_far_light",
                   "valley_hill_far", "valley_hill_far_dark")

    def near(cv, rng):
        hs = heights(30, [(7, 3, 1.1), (4, 7, 2.3)])
        fill_below(cv, rng, hs, "valley_hill_near_light", "valley_hill_near", "valley_hill_near_dark",
                   speckle=0.03)
        spots = [(x, int(hs[x]) + 2, rng.randint(5, 8)) for x in range(20, W, 52)]
        trees_round(cv, rng, spots, "valley_tree_light", "valley_tree", "valley_tree_dark", "valley_earth_deep")
    parallax(s, (96, far, "Far blue-green hills of the valley,"), (64, near, "Near green hills with round trees,"))


def castle():
    s = "Castle"
    rng = random.Random(s)
    face = [("castle_stone", 5), ("castle_stone_dark", 1), ("castle_stone_light", 1)]

    def top():
        cv = Canvas(N, N)
        for x in range(N):  # a worn walkway cap
            cv.set(x, 0, "castle_stone_light")
            cv.set(x, 1, pick(rng, [("castle_stone_light", 1), ("castle_stone", 2)]))
            cv.set(x, 2, "castle_stone_dark")
            cv.set(x, 3, "castle_mortar")
        bricks(cv, rng, 4, 4, 8, face, "castle_mortar", "castle_stone_light", "castle_stone_dark")
        for x in range(N):  # the odd tuft of moss on the cap's edge
            if rng.random() < 0.15:
                cv.set(x, 2, "castle_moss")
        return cv
    top().write(f"{s}_Top", "Castle walkway: a worn stone cap over brick, one unit square.")
    cv = Canvas(N, N)
    bricks(cv, rng, 0, 4, 8, face, "castle_mortar", "castle_stone_light", "castle_stone_dark")
    cv.write(f"{s}_Fill", "Castle brickwork: small grey bricks in dark mortar.")
    for piece, rising in (("SlopeUp", True), ("SlopeDown", False)):
        cv = Canvas(N, N)
        bricks(cv, rng, 0, 4, 8, face, "castle_mortar", "castle_stone_light", "castle_stone_dark")
        for x in range(N):
            t = (N - 1 - x) if rising else x
            for y in range(0, t):
                cv.px[y][x] = None
            cv.set(x, t, "castle_stone_light")
            if t + 1 < N:
                cv.set(x, t + 1, "castle_stone")
            if t + 2 < N:
                cv.set(x, t + 2, "castle_stone_dark")
        way = "rising to the right" if rising else "rising to the left"
        cv.write(f"{s}_{piece}", f"Castle stone ramp with a dressed edge, {way}: solid below the diagonal.")
    cv = Canvas(N, N)
    bricks(cv, rng, 0, 8, 16, [("castle_stone", 4), ("castle_stone_dark", 1)], "castle_mortar",
           "castle_stone_light", "castle_stone_dark", crack="castle_mortar")
    for y in range(9, 14):  # a streak of moss down the wall
        cv.set(3 + y % 2, y, "castle_moss")
    cv.write(f"{s}_Wall", "Castle wall: large ashlar blocks in dark mortar, a streak of moss.")
    platform(s, "Castle stone ledge with iron studs, in the top six rows.",
             [("castle_stone", 4), ("castle_stone_dark", 1)], "castle_stone_light", "castle_mortar", "castle_mortar",
             knots="castle_iron_light")
    decor(s, "Rubble", "Fallen stones and a broken brick on the cell's bottom.",
          lambda cv, rng: stones(cv, rng, "castle_stone_light", "castle_stone", "castle_stone_dark", "castle_mortar"))
    decor(s, "Banner", "A red banner with a gold badge, hanging from the cell's top.",
          lambda cv, rng: banner(cv, rng, "castle_flag_red", "castle_flag_dark", "castle_gold", "castle_iron"))
    decor(s, "Chain", "An iron chain with a ring, hanging from the cell's top.",
          lambda cv, rng: chain(cv, rng, "castle_iron_light", "castle_iron"))

    def far(cv, rng):
        hs = heights(70, [(3, 2, 0.5), (2, 6, 1.2)])
        fill_below(cv, rng, hs, "castle_far_light", "castle_far", "castle_far_dark")
        spots = [(x, int(hs[x]), rng.choice((8, 10, 12)), rng.randint(30, 52)) for x in range(18, W, 48)]
        towers(cv, rng, spots, "castle_far_light", "castle_far", "castle_far_dark", "castle_window")

    def near(cv, rng):
        for x in range(W):  # a battlement wall with arrow slits
            merlon = (x // 8) % 2 == 0
            top = 6 if merlon else 12
            for y in range(top, cv.h):
                lx = x % 32
                c = "castle_near_light" if y in (top, top + 1) else "castle_near"
                if (y - 12) % 10 == 0 or (lx == 0 and y > 12):
                    c = "castle_near_dark"
                if lx in (15, 16) and 22 <= y <= 30:
                    c = "castle_mortar"
                cv.set(x, y, c)
    parallax(s, (96, far, "Far castle towers at dusk with lit windows,"),
             (48, near, "Near battlements with arrow slits,"))


def forest():
    s = "Forest"

    def root_specks(cv, rng, below, solid_only=False):
        for _ in range(3):  # a root winding through the soil
            x, y = rng.randrange(N), rng.randrange(max(below, 2), N - 1)
            for k in range(rng.randint(4, 7)):
                if solid_only and cv.get(x + k, y) is None:
                    break
                cv.set(x + k, y, "forest_root")
                cv.set(x + k, y + 1, "forest_root_dark")
                if rng.random() < 0.3:
                    y += rng.choice((-1, 1))
                    y = max(below, min(N - 2, y))
    ground_set(s, {
        "band": ["forest_moss_light", [("forest_moss", 3), ("forest_moss_light", 1)],
                 [("forest_moss", 1), ("forest_moss_dark", 2)], [("forest_moss_dark", 1), ("forest_soil", 1)]],
        "fill": [("forest_soil", 6), ("forest_soil_dark", 3), ("forest_soil_light", 1)],
        "jag": 3,
        "specks": root_specks,
        "top_comment": "Forest floor: a thick mat of moss over dark soil with roots, one unit square.",
        "fill_comment": "Forest soil threaded with roots.",
        "slope_comment": "Forest mossy slope"})
    rng = random.Random("ForestWall")
    cv = Canvas(N, N)  # bark: vertical grain
    for x in range(N):
        for y in range(N):
            grain = (x * 3 + (y // 4) * (1 if x % 5 < 2 else 0)) % 5
            c = ["forest_bark", "forest_bark", "forest_bark_light", "forest_bark", "forest_bark_dark"][grain]
            if rng.random() < 0.08:
                c = "forest_bark_dark"
            cv.set(x, y, c)
    for y in range(5, 9):
        cv.set(9, y, "forest_bark_dark")
        cv.set(10, y, "forest_bark_dark")
    cv.set(8, 6, "forest_moss")
    cv.set(8, 7, "forest_moss_dark")
    cv.write(f"{s}_Wall", "Forest wall: the bark of a great trunk, its grain running upward.")
    platform(s, "Forest log lying sideways, its bark in the top six rows.",
             [("forest_bark", 3), ("forest_bark_dark", 1), ("forest_bark_light", 1)], "forest_bark_light",
             "forest_root_dark", "forest_soil_dark", lichen="forest_moss")
    decor(s, "Roots", "An arch of bare root sinking into the ground at the cell's bottom.",
          lambda cv, rng: roots(cv, rng, "forest_root", "forest_root", "forest_root_dark"))
    decor(s, "Mushrooms", "Two red-capped mushrooms on the cell's bottom.",
          lambda cv, rng: mushrooms(cv, rng, "forest_mushroom_red", "forest_mushroom_dark", "forest_mushroom_spot",
                                    "forest_mushroom_stem", "forest_mushroom_stem_dark"))
    decor(s, "Fern", "A fern unrolling from the cell's bottom.",
          lambda cv, rng: fern(cv, rng, "forest_fern_light", "forest_fern", "forest_moss_dark"))

    def far(cv, rng):
        hs = heights(70, [(4, 3, 0.2), (2, 9, 1.0)])
        fill_below(cv, rng, hs, "forest_far_light", "forest_far", "forest_far_dark")
        spots = [(x, int(hs[x]) + 2, rng.randint(34, 60)) for x in range(6, W, 24)]
        pines(cv, rng, spots, "forest_far_light", "forest_far", "forest_far_dark")

    def near(cv, rng):
        hs = heights(62, [(3, 4, 0.8)])
        fill_below(cv, rng, hs, "forest_near_light", "forest_near", "forest_near_dark")
        spots = [(x, int(hs[x]) + 2, rng.randint(44, 70)) for x in range(14, W, 36)]
        pines(cv, rng, spots, "forest_near_light", "forest_near", "forest_near_dark")
        for _ in range(10):  # a few fireflies' glints caught in the branches
            x, y = rng.randrange(W), rng.randrange(30, 70)
            if cv.get(x, y):
                cv.set(x, y, "forest_glow")
    parallax(s, (96, far, "Far pines in a green mist,"), (80, near, "Near dark pines with glints of light,"))


def swamp():
    s = "Swamp"
    ground_set(s, {
        "band": ["swamp_slime_light", [("swamp_slime", 3), ("swamp_slime_light", 1)], "swamp_slime",
                 [("swamp_slime", 1), ("swamp_mud_light", 2)], [("swamp_mud_light", 2), ("swamp_mud", 1)]],
        "fill": [("swamp_mud", 6), ("swamp_mud_dark", 4), ("swamp_mud_light", 1)],
        "jag": 2,
        "specks": specks_of(("swamp_stone_light", "swamp_stone_dark"), 3),
        "top_detail": lambda cv, rng: [cv.set(x, 1, "swamp_water_light") for x in (4, 5, 6, 12, 13)],
        "top_comment": "Swamp bank: green slime over soft mud with a puddle, one unit square.",
        "fill_comment": "Swamp mud with sunken stones.",
        "slope_comment": "Swamp muddy slope"})
    rng = random.Random("SwampWall")
    cv = Canvas(N, N)
    bricks(cv, rng, 0, 8, 8, [("swamp_stone", 4), ("swamp_stone_dark", 1)], "swamp_mud_dark", "swamp_stone_light",
           "swamp_stone_dark")
    for x in range(N):  # slime running down from the top
        for y in range(rng.randint(0, 5)):
            cv.set(x, y, "swamp_slime" if y else "swamp_slime_light")
    cv.write(f"{s}_Wall", "Swamp wall: wet stones in mud, green slime running down.")
    platform(s, "Swamp rotten planks with moss, in the top six rows.",
             [("swamp_wood", 4), ("swamp_wood_dark", 2)], "swamp_wood_light", "swamp_wood_dark", "swamp_mud_dark",
             knots="swamp_wood_dark", lichen="swamp_slime")
    decor(s, "Reeds", "Reeds with brown heads, growing from the cell's bottom.",
          lambda cv, rng: reeds(cv, rng, "swamp_reed_light", "swamp_reed", "swamp_reed_dark", "swamp_reed_head",
                                "swamp_reed_head_dark"))
    decor(s, "Stump", "A rotten stump with moss, on the cell's bottom.",
          lambda cv, rng: stump(cv, rng, "swamp_wood", "swamp_wood_dark", "swamp_wood_light", "swamp_mud_light",
                                "swamp_slime"))
    decor(s, "Bubbles", "A murky puddle with rising bubbles, on the cell's bottom.",
          lambda cv, rng: bubbles(cv, rng, "swamp_water", "swamp_water_light", "swamp_bubble", "swamp_mud_dark"))

    def far(cv, rng):
        hs = heights(60, [(4, 2, 1.4), (3, 7, 0.4)])
        fill_below(cv, rng, hs, "swamp_far_light", "swamp_far", "swamp_far_dark")
        for x0 in range(30, W, 70):  # dead trees
            base = int(hs[x0])
            for y in range(base - 34, base + 1):
                cv.set(x0, y, "swamp_far_dark")
                cv.set(x0 + 1, y, "swamp_far")
            for k in range(10):
                cv.set(x0 - k, base - 24 - k // 2, "swamp_far_dark")
                cv.set(x0 + 1 + k, base - 30 - k // 3, "swamp_far_dark")
        for y in (44, 52):  # bands of fog
            for x in range(W):
                if (x // 14 + y) % 4:
                    cv.set(x, y + int(2 * math.sin(2 * math.pi * 3 * x / W)), "swamp_fog")

    def near(cv, rng):
        for x in range(W):
            for y in range(40, 48):
                cv.set(x, y, "swamp_water_light" if (x + y * 3) % 11 == 0 else "swamp_water")
        for _ in range(70):  # reeds standing out of the water
            x = rng.randrange(W)
            h = rng.randint(12, 34)
            for k in range(h):
                cv.set(x, 44 - k, "swamp_near_light" if k > h - 4 else "swamp_near")
    parallax(s, (96, far, "Far drowned trees and banks of fog,"), (48, near, "Near reeds standing in murky water,"))


def cave():
    s = "Cave"

    def crystal_specks(cv, rng, below, solid_only=False):
        specks_of(("cave_rock_light", "cave_rock_deep"), 4)(cv, rng, below, solid_only)
        for _ in range(2):
            x, y = rng.randrange(N), rng.randrange(max(below, 2), N - 1)
            if not solid_only or cv.get(x, y):
                cv.set(x, y, "cave_crystal_light")
                cv.set(x, y + 1, "cave_crystal_dark")
    ground_set(s, {
        "band": ["cave_rock_light", [("cave_lichen", 1), ("cave_rock_light", 2)], [("cave_rock", 3), ("cave_rock_light", 1)]],
        "fill": [("cave_rock", 5), ("cave_rock_dark", 3), ("cave_rock_light", 1)],
        "jag": 2,
        "specks": crystal_specks,
        "top_comment": "Cave floor: worn purple rock with lichen and crystal grains, one unit square.",
        "fill_comment": "Cave rock with cracks and crystal grains.",
        "slope_comment": "Cave rocky slope"})
    rng = random.Random("CaveWall")
    cv = Canvas(N, N)
    noise_fill(cv, rng, [("cave_rock_dark", 4), ("cave_rock", 3), ("cave_rock_deep", 1)])
    for k in range(N):  # a vein of crystal across the wall
        y = int(8 + 3 * math.sin(2 * math.pi * k / N))
        cv.set(k, y, "cave_crystal")
        cv.set(k, y + 1, "cave_crystal_dark")
        if k % 4 == 1:
            cv.set(k, y - 1, "cave_crystal_light")
    cv.write(f"{s}_Wall", "Cave wall: dark rock with a glowing crystal vein.")
    platform(s, "Cave rock shelf with a crystal chip, in the top six rows.",
             [("cave_rock", 3), ("cave_rock_dark", 1)], "cave_rock_light", "cave_rock_deep", "cave_rock_deep",
             knots="cave_crystal")
    decor(s, "Crystals", "A cluster of blue crystals growing from the cell's bottom.",
          lambda cv, rng: crystals(cv, rng, "cave_crystal_light", "cave_crystal", "cave_crystal_dark", "cave_rock_deep"))
    decor(s, "Amethyst", "Violet crystals growing from the cell's bottom.",
          lambda cv, rng: crystals(cv, rng, "cave_amethyst_light", "cave_amethyst", "cave_amethyst_dark",
                                   "cave_rock_deep"))
    decor(s, "Stalactite", "A stalactite hanging from the cell's top.",
          lambda cv, rng: spike(cv, rng, "cave_rock_light", "cave_rock", "cave_rock_dark", "cave_rock_deep", True))

    def far(cv, rng):
        for x in range(W):  # a rock wall from the top, stalactites hanging from a ceiling band
            drip = int(14 + 10 * abs(math.sin(2 * math.pi * 9 * x / W)) ** 6 + 4 * math.sin(2 * math.pi * 4 * x / W))
            floor = int(cv.h - 18 - 8 * abs(math.sin(2 * math.pi * 7 * x / W + 1)) ** 5)
            for y in range(cv.h):
                if y < drip or y >= floor:
                    c = "cave_far_light" if y in (drip - 1, floor) else "cave_far"
                else:
                    c = "cave_far_dark" if (x * 7 + y * 3) % 29 else "cave_far"
                cv.set(x, y, c)
        for _ in range(40):  # crystal glints in the far rock
            x, y = rng.randrange(W), rng.randrange(cv.h)
            cv.set(x, y, rng.choice(("cave_crystal_dark", "cave_amethyst_dark")))

    def near(cv, rng):
        hs = heights(44, [(6, 5, 0.4), (4, 11, 2.0)])
        fill_below(cv, rng, hs, "cave_near_light", "cave_near", "cave_near_dark", speckle=0.02)
        for x0 in range(24, W, 60):  # crystal clusters on the near rocks
            base = int(hs[x0]) + 1
            for dx, h in ((0, 12), (3, 8), (-3, 6)):
                for k in range(h):
                    for w in range(-1, 2):
                        c = "cave_crystal_light" if w < 0 else "cave_crystal" if w == 0 else "cave_crystal_dark"
                        cv.set(x0 + dx + w, base - k, c)
    parallax(s, (160, far, "Far cave wall with stalactites and glinting crystals,"),
             (64, near, "Near rocks with crystal clusters,"))


def last_sence():
    s = "LastSence"
    ground_set(s, {
        "band": ["dawn_grass_light", [("dawn_grass", 3), ("dawn_grass_light", 1)], [("dawn_grass", 1), ("dawn_grass_dark", 2)]],
        "fill": [("dawn_earth", 6), ("dawn_earth_dark", 2), ("dawn_earth_light", 2)],
        "specks": specks_of(("dawn_stone_light", "dawn_earth_dark"), 3),
        "top_detail": lambda cv, rng: [cv.set(x, 0, "dawn_gold") for x in (3, 11)],
        "top_comment": "Dawn meadow: soft grass in early light over warm earth, one unit square.",
        "fill_comment": "Warm earth under the dawn meadow.",
        "slope_comment": "Dawn meadow slope"})
    rng = random.Random("LastSenceWall")
    cv = Canvas(N, N)
    bricks(cv, rng, 0, 8, 16, [("dawn_stone", 4), ("dawn_stone_light", 1)], "dawn_stone_dark", "dawn_stone_light",
           "dawn_stone_dark")
    cv.write(f"{s}_Wall", "Pale sandstone blocks warmed by the dawn.")
    platform(s, "A pale wooden plank in the top six rows.",
             [("dawn_wood", 4), ("dawn_wood_dark", 1)], "dawn_wood_light", "dawn_wood_dark", "dawn_earth_dark",
             knots="dawn_wood_dark")
    decor(s, "Flowers", "Pink and white flowers opening at dawn, on the cell's bottom.",
          lambda cv, rng: flowers(cv, rng, "dawn_grass_dark", "dawn_grass", ["dawn_flower_pink", "dawn_flower_white"],
                                  "dawn_gold"))
    decor(s, "Grass", "A tuft of soft grass, standing on the cell's bottom.",
          lambda cv, rng: tuft(cv, rng, "dawn_grass_light", "dawn_grass", "dawn_grass_dark"))
    decor(s, "Stones", "Pale smooth stones on the cell's bottom.",
          lambda cv, rng: stones(cv, rng, "dawn_stone_light", "dawn_stone", "dawn_stone_dark", "dawn_earth_dark"))

    def far(cv, rng):
        for y in range(cv.h):  # the rising sun behind the hills
            for x in range(W):
                d = math.hypot(x - W * 0.3, y - 50)
                if d < 22:
                    cv.set(x, y, "dawn_sun" if d < 18 else "dawn_sun_rim")
        for cx, cy, rx in ((60, 22, 26), (200, 14, 32), (260, 30, 18)):  # soft clouds
            for y in range(cy - 4, cy + 4):
                for x in range(cx - rx, cx + rx):
                    if ((x - cx) / rx) ** 2 + ((y - cy) / 4) ** 2 <= 1:
                        cv.set(x, y, "dawn_cloud" if y < cy + 1 else "dawn_cloud_shade")
        fill_below(cv, rng, heights(58, [(8, 2, 2.0), (4, 5, 0.6)]), "dawn_far_light", "dawn_far", "dawn_far_dark")

    def near(cv, rng):
        hs = heights(28, [(6, 3, 0.1), (3, 8, 1.3)])
        fill_below(cv, rng, hs, "dawn_near_light", "dawn_near", "dawn_near_dark", speckle=0.02)
        for _ in range(60):  # blossoms in the grass
            x = rng.randrange(W)
            y = int(hs[x]) + rng.randint(3, 20)
            cv.set(x, y, rng.choice(("dawn_flower_pink", "dawn_flower_white")))
    parallax(s, (96, far, "Far lavender hills, a rising sun and soft clouds,"),
             (48, near, "Near dawn meadow with blossoms,"))


def sample():
    """_Sample keeps its first look: its ground, wall and plank sprites, redrawn pixel for pixel by palette name."""
    def grid(name):
        pal, rows, section = {}, [], None
        for line in open(os.path.join(SPRITES, name + ".sprite.txt")):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line in ("palette:", "rows:"):
                section = line
            elif section == "palette:" and ":" not in line:
                pal[line[0]] = line[1:].strip()
            elif section == "rows:":
                rows.append(line)
        return pal, rows

    by_hex = {v.upper(): k for k, v in PALETTE.items() if k.startswith("sample_") or k == "ink"}

    def redraw(source, target, comment, flip=False, pad_to=N):
        pal, rows = grid(source)
        cv = Canvas(N, pad_to)
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                colour = pal[ch]
                if colour != "transparent":
                    cv.set(N - 1 - x if flip else x, y, by_hex[colour.upper()])
        cv.write(target, comment)

    redraw("Ground_Top", "_Sample_Top", "The sample meadow: grass over earth, one unit square.")
    redraw("Ground_Fill", "_Sample_Fill", "The sample earth below the grass.")
    redraw("Ground_Slope", "_Sample_SlopeUp", "The sample grassy slope, rising to the right: solid below the diagonal.")
    redraw("Ground_Slope", "_Sample_SlopeDown", "The sample grassy slope, rising to the left: solid below the diagonal.",
           flip=True)
    redraw("Wall_Stone", "_Sample_Wall", "The sample stone blocks in dark mortar.")
    redraw("Platform_Wood", "_Sample_Platform", "The sample wooden plank in the top six rows.")


# ---------------------------------------------------------------- templates and the look-at fixture

SCENES = ("_Sample", "Valley", "Castle", "Forest", "Swamp", "Cave", "LastSence")
PARALLAX_SCENES = SCENES[1:]
# Where each layer's tiles stand above the template's place (its horizon), in units.
LAYER_Y = {"Valley": (1.5, 0), "Castle": (1.0, 0), "Forest": (0.5, 0), "Swamp": (0.5, -0.5), "Cave": (-3, -0.5),
           "LastSence": (1.0, 0)}
FAR_SPEED, NEAR_SPEED = -40, -25  # the far layer keeps up with 0.8 of the camera's motion, the near one 0.5


def parallax_template(scene):
    far_y, near_y = LAYER_Y[scene]
    tile = lambda tid, name, x, y, order: (
        f'  {{"id": {tid}, "name": "{name}", "position": [{x}, {y}, 0], "components": '
        f'[{{"type": "SpriteRenderer", "sprite": "Parallax_{scene}_{name.split("_")[0]}", "sortingOrder": {order}}}]}}')
    children = [tile(11, "Far_0", 0, far_y, -50), tile(12, "Far_1", 18, far_y, -50),
                tile(21, "Near_0", 0, near_y, -40), tile(22, "Near_1", 18, near_y, -40)]
    text = (f'{{"name": "Parallax_{scene}", "id": 1, "components": [{{"type": "MoveBackground", "backgrounds": [\n'
            f'  {{"images": [11, 12], "speed_X": {FAR_SPEED}, "distance": 18, "distanceDestroy": 18}},\n'
            f'  {{"images": [21, 22], "speed_X": {NEAR_SPEED}, "distance": 18, "distanceDestroy": 18}}]}}],\n'
            f' "children": [\n' + ",\n".join(children) + "\n ]}\n")
    with open(os.path.join(ROOT, "data", "templates", f"Parallax_{scene}.json"), "w") as f:
        f.write(text)


def strip_fixture():
    """tests/fixtures/art/TileStrips.scene.json: every scene's pieces laid out as a little stretch of ground."""
    objs = ['  {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [11.5, -9.5, -10], "components": '
            '[{"type": "Camera", "orthographicSize": 10.5, "backgroundColor": "#2A2833"}]}']
    oid = 100

    def put(sprite, x, y):
        nonlocal oid
        oid += 1
        objs.append(f'  {{"id": {oid}, "name": "{sprite}", "position": [{x + 0.5}, {y - 0.5}, 0], "components": '
                    f'[{{"type": "SpriteRenderer", "sprite": "{sprite}"}}]}}')
    decos = {"_Sample": [], "Valley": ["Grass", "Flowers", "Stones"], "Castle": ["Rubble", "Banner", "Chain"],
             "Forest": ["Roots", "Mushrooms", "Fern"], "Swamp": ["Reeds", "Stump", "Bubbles"],
             "Cave": ["Crystals", "Amethyst", "Stalactite"], "LastSence": ["Flowers", "Grass", "Stones"]}
    # A block per scene, 12 units wide and 5 tall: a wall, a slope up, a run of top, a slope down, a platform.
    for i, scene in enumerate(SCENES):
        x0, y0 = (i % 2) * 12, -(i // 2) * 5
        rows = ["W..........",
                "W......PP..",
                "W.ddd......",
                "W/TTT\\.../T",
                "W#####TTT##"]
        for r, row in enumerate(rows):
            for c, ch in enumerate(row):
                piece = {"W": "Wall", "/": "SlopeUp", "\\": "SlopeDown", "T": "Top", "#": "Fill", "P": "Platform"}.get(ch)
                if piece:
                    put(f"{scene}_{piece}", x0 + c, y0 - r)
                if ch == "d" and decos[scene]:
                    put(f"{scene}_{decos[scene][c - 2]}", x0 + c, y0 - r)
    path = os.path.join(ROOT, "tests", "fixtures", "art", "TileStrips.scene.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('{"objects": [\n' + ",\n".join(objs) + "\n]}\n")


if __name__ == "__main__":
    for scene in (sample, valley, castle, forest, swamp, cave, last_sence):
        scene()
    for scene in PARALLAX_SCENES:
        parallax_template(scene)
    strip_fixture()
