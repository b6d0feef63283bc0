#!/usr/bin/env python3
"""Gives a character's clip that is short of frames placeholder in-betweens derived from its drawn frames.

An enemy's walk gets a stride hop after each step, its attack a follow-through after the strike, its death a body
that crumbles away after it falls; the hero's death crumbles the same way. Each new frame takes its time out of the
frame it follows, so every clip keeps its length and every event its time. The placeholders only let a character
still being drawn pass --check-data: draw each as a pose of its own afterwards (tools/art/contact_sheet.py lays a
clip out to judge it). Every shipped character's frames are drawn, so a run changes nothing. The tool never writes
over a sprite file: when a frame it would make already exists, it stops, naming it, before touching that character.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data"
SPRITES = ROOT / "sprites"
ANIMATIONS = ROOT / "animations"
ENEMIES = ["Bat", "Brood", "Caster", "Goblin", "Shroom", "Skeleton", "Spiderling"]


def read_sprite(name):
    lines = (SPRITES / f"{name}.sprite.txt").read_text().splitlines()
    cut = lines.index("rows:")
    return lines[1:cut + 1], [row.strip() for row in lines[cut + 1:] if row.strip()]


def write_sprite(name, comment, head, rows):
    text = [f"# {comment}"] + head + [f"  {row}" for row in rows]
    (SPRITES / f"{name}.sprite.txt").write_text("\n".join(text) + "\n")


def empty(row):
    return set(row) == {"."}


def hop(rows):
    """The figure one pixel higher (or lower, when it already touches the top)."""
    if empty(rows[0]):
        return rows[1:] + [rows[0]]
    return [rows[-1]] + rows[:-1]


def follow_through(rows):
    """The figure leaning one pixel back after its strike, settling down."""
    if all(row[0] == "." for row in rows):
        rows = [row[1:] + "." for row in rows]
    return hop(rows) if not empty(rows[-1]) else [rows[-1]] + rows[:-1]


def crumble(rows):
    """Every other pixel of the fallen body gone, as it fades away."""
    return ["".join("." if (x + y) % 2 == 0 else c for x, c in enumerate(row)) for y, row in enumerate(rows)]


def derive(source, target, shape, comment):
    head, rows = read_sprite(source)
    write_sprite(target, comment, head, shape(rows))


def refuse_drawn(targets):
    """Stops before anything is written when a frame to be made is a sprite file already (a drawn pose)."""
    drawn = [t for t in targets if (SPRITES / f"{t}.sprite.txt").exists()]
    if drawn:
        raise SystemExit(f"make_frames.py: {', '.join(drawn)} already drawn; lengthen the clip by hand instead")


def split_after(frames, index, sprite, share):
    """Inserts `sprite` after frame `index`, taking `share` of that frame's time."""
    frame = frames[index]
    taken = round(frame["time"] * share, 4)
    frame["time"] = round(frame["time"] - taken, 4)
    frames.insert(index + 1, {"sprite": sprite, "time": taken})


def clip(animation, name):
    return next((c for c in animation["clips"] if c["name"] == name), None)


def extend_enemy(name):
    path = ANIMATIONS / f"Enemy_{name}.json"
    animation = json.loads(path.read_text())
    prefix = f"Enemy_{name}"
    walk = clip(animation, "walk")
    attack = clip(animation, "attack")
    death = clip(animation, "death")
    steps = [f["sprite"] for f in walk["frames"]] if walk and len(walk["frames"]) < 4 else []
    strides = [f"{prefix}_Walk_{i + 2}" if s.startswith(f"{prefix}_Walk") else f"{prefix}_Walk_{i}"
               for i, s in enumerate(steps)]
    refuse_drawn(strides + ([f"{prefix}_Attack_2"] if attack and len(attack["frames"]) < 3 else [])
                 + ([f"{prefix}_Death_2"] if death and len(death["frames"]) < 3 else []))
    for i, step in reversed(list(enumerate(steps))):
        derive(step, strides[i], hop, f"The {name.lower()} between strides, lifted a pixel, facing right.")
        split_after(walk["frames"], i, strides[i], 0.5)
    if attack and len(attack["frames"]) < 3:
        derive(f"{prefix}_Attack_1", f"{prefix}_Attack_2", follow_through,
               f"The {name.lower()} settling back after its strike, facing right.")
        split_after(attack["frames"], 1, f"{prefix}_Attack_2", 0.4)
    if death and len(death["frames"]) < 3:
        derive(f"{prefix}_Death_1", f"{prefix}_Death_2", crumble, f"The fallen {name.lower()} crumbling away.")
        split_after(death["frames"], 1, f"{prefix}_Death_2", 0.5)
    path.write_text(json.dumps(animation, indent=1) + "\n")


def extend_player_clip(c):
    swings = ["Player_Attack_0", "Player_Attack_1", "Player_Attack_2"]
    if c["name"] == "death" and len(c["frames"]) < 3:
        refuse_drawn(["Player_Death_2"])
        derive("Player_Death_1", "Player_Death_2", crumble, "The fallen hero fading away.")
        split_after(c["frames"], 1, "Player_Death_2", 0.5)
    if c["name"].startswith("attack") and len(c["frames"]) < 3:
        unused = next(s for s in swings if s not in [f["sprite"] for f in c["frames"]])
        split_after(c["frames"], 1, unused, 0.5)


def extend_player():
    """The hero's file keeps one clip a line."""
    path = ANIMATIONS / "Player.json"
    lines = path.read_text().split("\n")
    for i, line in enumerate(lines):
        body = line.strip().rstrip(",")
        if body.startswith('{"name"') and '"frames"' in body:
            c = json.loads(body)
            extend_player_clip(c)
            lines[i] = line[:len(line) - len(line.lstrip())] + json.dumps(c) + ("," if line.rstrip().endswith(",") else "")
    path.write_text("\n".join(lines))


if __name__ == "__main__":
    for enemy in ENEMIES:
        extend_enemy(enemy)
    extend_player()
