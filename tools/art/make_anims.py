#!/usr/bin/env python3
"""Draws the frames that bring the game's still objects to life, from their drawn sprites, and writes their clips.

- bosses: a hurt frame each (`<Boss>_Hurt`: the idle pose knocked back, flushed red), the `hurt` clip of its
  controller, a 0.12 s flash the boss shows over its current frame when a hit lands;
- NPCs (and the merchant behind every shop stall): `<NPC>_Breath` (head and shoulders down a pixel) and
  `<NPC>_Blink` (eyes shut), an `idle` clip;
- pickups: `<Item>_Shine_1..3`, a band of light crossing the item and a sparkle at its peak, a looping `shine`
  clip in `Item_<Name>.json` that every drop and pickup of the item plays;
- props: the save crystal of the checkpoint glinting, the teleport post's runes pulsing, the gate torches'
  flames flickering, each a looping `idle` clip; the arena door rattling on its winch as it rises, dust and grit
  falling from its foot (`Gate_Door.json`: `closed`, and `opening` while the door's body moves).

Run it again after redrawing a source sprite: it rewrites the same files.

    python3 tools/art/make_anims.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data"
SPRITES = ROOT / "sprites"
ANIMATIONS = ROOT / "animations"
INK = "#1B1B24"
KEYS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


class Sprite:
    """A sprite text file: its settings, its palette (key -> colour) and its rows of keys."""

    def __init__(self, name):
        lines = (SPRITES / f"{name}.sprite.txt").read_text().splitlines()
        body = [l for l in lines if not l.startswith("#")]
        at_palette, at_rows = body.index("palette:"), body.index("rows:")
        self.settings = body[:at_palette]
        self.palette = {}
        for line in body[at_palette + 1:at_rows]:
            key, colour = line.split()
            self.palette[key] = colour
        self.rows = [list(l.strip()) for l in body[at_rows + 1:] if l.strip()]
        self.palette.setdefault(".", "transparent")

    def copy(self):
        other = object.__new__(Sprite)
        other.settings, other.palette = list(self.settings), dict(self.palette)
        other.rows = [list(r) for r in self.rows]
        return other

    def key_of(self, colour):
        """The key of a colour, added to the palette when it is new."""
        for key, c in self.palette.items():
            if c.upper() == colour.upper():
                return key
        key = next(k for k in KEYS if k not in self.palette)
        self.palette[key] = colour
        return key

    def solid(self, x, y):
        return 0 <= y < len(self.rows) and 0 <= x < len(self.rows[y]) and self.rows[y][x] != "."

    def write(self, name, comment):
        used = {c for row in self.rows for c in row} | {"."}
        lines = [f"# {comment}"] + self.settings + ["palette:"]
        lines += [f"  {k} {c}" for k, c in self.palette.items() if k in used]
        lines += ["rows:"] + ["  " + "".join(r) for r in self.rows]
        (SPRITES / f"{name}.sprite.txt").write_text("\n".join(lines) + "\n")


def mix(colour, toward, share):
    """`colour` moved `share` of the way to `toward` (both #RRGGBB)."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(toward[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * share):02X}" for x, y in zip(a, b))


def recolour(sprite, change, where=lambda x, y: True):
    """Every pixel but the ink outline recoloured by change(colour), where where(x, y) holds."""
    out = sprite.copy()
    for y, row in enumerate(sprite.rows):
        for x, key in enumerate(row):
            if key != "." and sprite.palette[key].upper() != INK and where(x, y):
                colour = sprite.palette[key]
                out.rows[y][x] = out.key_of(change(colour))
    return out


def shifted(sprite, dx, dy):
    out = sprite.copy()
    h, w = len(sprite.rows), len(sprite.rows[0])
    out.rows = [["." for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if 0 <= y - dy < h and 0 <= x - dx < w:
                out.rows[y][x] = sprite.rows[y - dy][x - dx]
    return out


def write_clips(name, clips, states):
    """A controller of looping clips, its first state the default; `clips` maps a clip to (sprite, time) frames."""
    doc = {"defaultState": states[0][0],
           "states": [{"name": s, "clip": c} for s, c in states],
           "clips": [{"name": c, "loop": True, "frames": [{"sprite": s, "time": t} for s, t in frames]}
                     for c, frames in clips.items()]}
    (ANIMATIONS / f"{name}.json").write_text(json.dumps(doc, indent=1) + "\n")


# ---------------------------------------------------------------- bosses

BOSSES = {  # controller -> (the frame the hurt frame comes from, the way the boss faces, its name)
    "Boss_1": ("Boss_1_Idle_0", 1, "bog warlord"),
    "Boss_2": ("Boss_2_Idle_0", 1, "iron warden"),
    "Boss_3": ("Boss_3_Idle_0", 1, "thornback"),
    "Boss_Cave": ("Boss_Cave_Idle_0", -1, "brood mother"),
}
HURT_FLASH = "#FF5A5A"
HURT_SECONDS = 0.12  # a flash: under a combo the boss shows its own frames between the hits


def leaning(sprite, back):
    """The body knocked back: the top third two pixels the `back` way, the middle third one, the feet kept."""
    out = sprite.copy()
    h = len(sprite.rows)
    for y, row in enumerate(sprite.rows):
        dx = back * (2 if y < h // 3 else 1 if y < 2 * h // 3 else 0)
        wrapped = row[-dx:] if dx > 0 else row[:-dx]
        assert set(wrapped) <= {"."}, "the sprite needs two clear columns each side to lean into"
        out.rows[y] = row[-dx:] + row[:-dx] if dx else list(row)
    return out


def boss_hurt(controller):
    source, facing, who = BOSSES[controller]
    hurt = leaning(Sprite(source), -facing)
    hurt = recolour(hurt, lambda c: mix(mix(c, HURT_FLASH, 0.4), "#FFFFFF", 0.15))
    hurt.write(f"{controller}_Hurt", f"The {who} struck: knocked back, flushed red.")
    path = ANIMATIONS / f"{controller}.json"
    text = path.read_text()
    clip = json.dumps({"name": "hurt", "loop": False,
                       "frames": [{"sprite": f"{controller}_Hurt", "time": HURT_SECONDS}], "events": []})
    if '"name": "hurt"' in text:  # written before: written again in place
        path.write_text(re.sub(r'\{"name": "hurt".*?"events": \[\]\}', lambda _: clip, text))
        return
    # The clips come last in a controller: the hurt clip goes after them, the file's layout kept as it is.
    end = text.rstrip().rstrip("}").rstrip()
    assert end.endswith("]") and json.loads(text)["clips"], f"{path}: the clips are not the controller's last list"
    if "\n" in text.strip():
        path.write_text(end[:-1].rstrip() + ",\n  " + clip + "\n ]\n}\n")
    else:
        path.write_text(end[:-1] + ", " + clip + "]}")


# ---------------------------------------------------------------- NPCs

NPCS = {  # sprite -> (the first row of the legs, which the breath folds away; who it is)
    "NPC_Villager": (13, "villager"),
    "NPC_Sage": (12, "sage"),
    "NPC_Merchant": (13, "merchant"),
}
EYE = "#2B2B40"
EYELID = "#B88E6A"


def npc_idle(name):
    legs, who = NPCS[name]
    still = Sprite(name)
    breath = still.copy()
    blank = ["."] * len(still.rows[0])
    breath.rows = [blank] + [list(r) for r in still.rows[:legs]] + [list(r) for r in still.rows[legs + 1:]]
    breath.write(f"{name}_Breath", f"The {who} breathing out, head and shoulders down a pixel.")
    blink = recolour(still, lambda c: EYELID if c.upper() == EYE else c)
    blink.write(f"{name}_Blink", f"The {who} blinking, eyes shut.")
    write_clips(name, {"idle": [(name, 0.8), (f"{name}_Breath", 0.8), (name, 0.8), (f"{name}_Blink", 0.12),
                                (name, 0.4), (f"{name}_Breath", 0.8)]}, [(f"{name}_Idle", "idle")])


# ---------------------------------------------------------------- pickups

ITEMS = ["Bone", "Damage", "Eye", "Gold", "HP", "Jewel", "Leather", "Light", "Mana", "Meat", "Skull", "Stone",
         "String"]
SHINE = "#FFFFFF"
SHINE_BANDS = [0.25, 0.5, 0.75]  # where the band of light crosses the diagonal, frame by frame


def item_shine(item):
    name = f"Item_{item}"
    still = Sprite(name)
    w, h = len(still.rows[0]), len(still.rows)
    frames = [(name, 0.9)]
    for i, band in enumerate(SHINE_BANDS, 1):
        lit = recolour(still, lambda c: mix(c, SHINE, 0.6),
                       lambda x, y, band=band: abs(x + y - band * (w + h - 2)) <= 1)
        if i == 2:  # the sparkle at its peak, on the first empty corner at the top right
            corner = next(((x, y) for y in range(h) for x in range(w - 1, -1, -1) if not still.solid(x, y)), None)
            if corner:
                lit.rows[corner[1]][corner[0]] = lit.key_of(SHINE)
        lit.write(f"{name}_Shine_{i}", f"The {item.lower()} pickup catching the light ({i} of {len(SHINE_BANDS)}).")
        frames.append((f"{name}_Shine_{i}", 0.08))
    write_clips(name, {"shine": frames}, [(f"{name}_Shine", "shine")])


# ---------------------------------------------------------------- props

def checkpoint():
    still = Sprite("CheckPoint")
    crystal = lambda x, y: y <= 10
    glow = recolour(still, lambda c: mix(c, "#E6F6FF", 0.35), crystal)
    glow.write("CheckPoint_Glow", "The waymark's save crystal glowing brighter.")
    glint = glow.copy()
    glint.rows[0][6] = glint.key_of("#E6F6FF")
    glint.rows[1][10] = glint.key_of("#FFFFFF")
    glint.write("CheckPoint_Glint", "The waymark's save crystal at its brightest, a glint at its tip.")
    write_clips("CheckPoint", {"idle": [("CheckPoint", 0.7), ("CheckPoint_Glow", 0.2), ("CheckPoint_Glint", 0.15),
                                        ("CheckPoint_Glow", 0.2)]}, [("CheckPoint_Idle", "idle")])


def telepost():
    still = Sprite("TelePost")
    runes = {"#B06CFF", "#E9B8FF"}
    dim = recolour(still, lambda c: mix(c, "#6E6E80", 0.45) if c.upper() in runes else c)
    dim.write("TelePost_Dim", "The teleport post, its runes dimmed between pulses.")
    bright = recolour(still, lambda c: mix(c, "#FFFFFF", 0.45) if c.upper() in runes else c)
    bright.write("TelePost_Bright", "The teleport post, its runes at the height of a pulse.")
    write_clips("TelePost", {"idle": [("TelePost_Dim", 0.5), ("TelePost", 0.25), ("TelePost_Bright", 0.35),
                                      ("TelePost", 0.25)]}, [("TelePost_Idle", "idle")])


def flame():
    still = Sprite("Gate_Flame")
    left = still.copy()
    for y in range(4):  # the tip leaning a pixel left
        left.rows[y] = left.rows[y][1:] + ["."]
    left.write("Gate_Flame_1", "The torch flame flickering, its tip leaning left.")
    right = recolour(still, lambda c: {"#F2C14E": "#FFF2C0", "#E0701E": "#F2C14E"}.get(c.upper(), c),
                     lambda x, y: y >= 5)
    for y in range(3):  # the tip leaning a pixel right, the heart flaring
        right.rows[y] = ["."] + right.rows[y][:-1]
    right.write("Gate_Flame_2", "The torch flame flaring, its tip leaning right.")
    write_clips("Gate_Flame", {"idle": [("Gate_Flame", 0.12), ("Gate_Flame_1", 0.1), ("Gate_Flame", 0.1),
                                        ("Gate_Flame_2", 0.12)]}, [("Gate_Flame_Idle", "idle")])


def door():
    still = Sprite("Gate_Door")
    frames = []
    grit = 2  # rows under the foot for the falling grit; the pivot keeps the foot where it was
    for i, dx in enumerate([-1, 1], 1):
        wide = still.copy()
        wide.rows = [["."] + list(r) + ["."] for r in still.rows]  # a pixel each side to rattle into
        wide.rows += [["."] * len(wide.rows[0]) for _ in range(grit)]
        wide.settings = [f"pivot: 0.5 {grit / len(wide.rows):.4f}" if l.startswith("pivot:") else l
                         for l in wide.settings]
        wide = shifted(wide, dx, 0)
        h, w = len(wide.rows), len(wide.rows[0])
        # the iron bands catching the light as they strain, the grit off the foot
        wide = recolour(wide, lambda c: mix(c, "#FFFFFF", 0.35) if c.upper() == "#8A919C" else c)
        for x in range(2 + i % 2, w - 2, 3):
            wide.rows[h - grit + (x // 3 + i) % 2][x] = wide.key_of("#8C6A48" if x % 2 else "#5C3D24")
        wide.write(f"Gate_Door_Opening_{i}", f"The arena door rattling on its winch as it rises, grit falling "
                                             f"from its foot ({i} of 2).")
        frames.append((f"Gate_Door_Opening_{i}", 0.07))
    doc = {"parameters": [{"name": "moving", "type": "bool"}], "defaultState": "Closed",
           "states": [{"name": "Closed", "clip": "closed"}, {"name": "Opening", "clip": "opening"}],
           "transitions": [
               {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "moving", "mode": "if"}]},
               {"from": "Opening", "to": "Closed", "conditions": [{"parameter": "moving", "mode": "ifNot"}]}],
           "clips": [{"name": "closed", "loop": True, "frames": [{"sprite": "Gate_Door", "time": 1}]},
                     {"name": "opening", "loop": True, "frames": [{"sprite": s, "time": t} for s, t in frames]}]}
    (ANIMATIONS / "Gate_Door.json").write_text(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    for boss in BOSSES:
        boss_hurt(boss)
    for npc in NPCS:
        npc_idle(npc)
    for item in ITEMS:
        item_shine(item)
    checkpoint()
    telepost()
    flame()
    door()
