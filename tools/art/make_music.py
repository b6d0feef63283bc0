#!/usr/bin/env python3
"""Writes each scene's two music tunes, normal and fight, as sound files.

    python3 tools/art/make_music.py     # writes data/sounds/<Scene>_MusicNormal.synth.json
                                        # and data/sounds/<Scene>_MusicFight.synth.json

A tune is voices of notes on a grid of sixteenth-note steps (the format is in
engine/audio/SoundSynth.h): a bass, a chord arpeggio, a melody and, in the
fights, drums. Each scene has its key, its chords and its pace; the melody is
drawn from the chords with a seeded choice, so a run writes the same files.
"""
import json
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(ROOT, "data", "sounds")
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
STEPS_PER_BAR = 16


def note(midi):
    return f"{NAMES[midi % 12]}{midi // 12 - 1}"


def chord(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


# A chord is (root as MIDI number in the octave of C3 = 48, minor?).
SCENES = {
    "_Sample": dict(bpm=104, fight_bpm=138, chords=[(48, 0), (55, 0), (57, 1), (53, 0)], lead="square", seed=1),
    "Valley": dict(bpm=96, fight_bpm=136, chords=[(55, 0), (48, 0), (55, 0), (50, 0)], lead="triangle", seed=2),
    "Castle": dict(bpm=90, fight_bpm=144, chords=[(50, 1), (46, 0), (48, 0), (50, 1)], lead="square", seed=3),
    "Forest": dict(bpm=84, fight_bpm=132, chords=[(52, 1), (50, 0), (48, 0), (50, 0)], lead="sine", seed=4),
    "Swamp": dict(bpm=72, fight_bpm=128, chords=[(45, 1), (50, 1), (45, 1), (52, 0)], lead="triangle", seed=5),
    "Cave": dict(bpm=80, fight_bpm=140, chords=[(47, 1), (43, 0), (47, 1), (54, 0)], lead="sine", seed=6),
    "LastSence": dict(bpm=76, fight_bpm=120, chords=[(53, 0), (50, 1), (46, 0), (48, 0)], lead="triangle", seed=7),
}


def bars(steps):
    """Groups a list of step tokens into bars for the reader."""
    out = []
    for i in range(0, len(steps), STEPS_PER_BAR):
        out.append(" ".join(steps[i:i + STEPS_PER_BAR]))
    return " | ".join(out)


def held(midi, length, total=STEPS_PER_BAR):
    return [note(midi)] + ["-"] * (length - 1) + ["."] * (total - length)


def bass_line(chords, fight):
    steps = []
    for root, _ in chords * 2:
        low = root - 12
        if fight:  # driving eighths, the fifth on the off-beats of the second half
            for k in range(8):
                steps += [note(low + (7 if k in (5, 7) else 0)), "."]
        else:  # root held, the fifth walking back
            steps += held(low, 6, 8) + held(low + 7, 4, 8)
    return steps


def arpeggio(chords, fight):
    steps = []
    for i, (root, minor) in enumerate(chords * 2):
        tones = chord(root + 12, minor)
        pattern = [0, 1, 2, 1] if not fight else [0, 2, 1, 2]
        for k in range(STEPS_PER_BAR // 2 if not fight else STEPS_PER_BAR):
            t = tones[pattern[k % 4]]
            steps += ([note(t), "."] if not fight else [note(t)])
    return steps


def melody(chords, fight, rng):
    """Quarter and eighth notes on the chord's tones an octave up, each phrase ending on the root."""
    steps = []
    last = None
    for i, (root, minor) in enumerate(chords * 2):
        tones = chord(root + 24, minor) + [root + 24 + (2 if not minor else 3) + 7]  # add the ninth above
        bar = []
        while len(bar) < STEPS_PER_BAR:
            left = STEPS_PER_BAR - len(bar)
            length = min(left, rng.choice((2, 4, 4) if fight else (4, 4, 6, 8)))
            if i % 4 == 3 and left <= 8:  # end the phrase on the root, held
                bar += held(root + 24, left, left)
                break
            if rng.random() < (0.12 if fight else 0.2):
                bar += ["."] * length
                continue
            choices = sorted(tones, key=lambda t: abs(t - last) if last else 0)[:3]
            t = rng.choice(choices)
            last = t
            bar += held(t, length, length)
        steps += bar
    return steps


def drums(chords):
    kick, snare, hat = [], [], []
    for _ in chords * 2:
        for k in range(STEPS_PER_BAR):
            kick.append("x" if k in (0, 6, 8) else ".")
            snare.append("x" if k in (4, 12) else ".")
            hat.append("x" if k % 2 == 0 and k not in (4, 12) else ".")
    return kick, snare, hat


def tune(scene, style, fight):
    rng = random.Random(style["seed"] * 10 + fight)
    bpm = style["fight_bpm"] if fight else style["bpm"]
    step = round(60.0 / bpm / 4, 4)
    chords = style["chords"]
    env = {"attack": 0.005, "decay": 0.04, "sustain": 0.7, "release": 0.04}
    voices = [
        {"waveform": "triangle", "volume": 0.26, "envelope": env, "notes": bars(bass_line(chords, fight))},
        {"waveform": "square", "duty": 0.25, "volume": 0.05 if fight else 0.06,
         "envelope": {"attack": 0.003, "decay": 0.03, "sustain": 0.5, "release": 0.03},
         "notes": bars(arpeggio(chords, fight))},
        {"waveform": style["lead"], "duty": 0.5, "volume": 0.12 if style["lead"] == "square" else 0.2,
         "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.8, "release": 0.05},
         "notes": bars(melody(chords, fight, rng))},
    ]
    if fight:
        kick, snare, hat = drums(chords)
        voices += [
            {"waveform": "sine", "frequency": [150, 45], "volume": 0.3,
             "envelope": {"attack": 0.002, "release": 0.08}, "notes": bars(kick)},
            {"waveform": "noise", "volume": 0.14, "seed": 3,
             "envelope": {"attack": 0.002, "decay": 0.03, "sustain": 0.3, "release": 0.06}, "notes": bars(snare)},
            {"waveform": "noise", "volume": 0.04, "seed": 9,
             "envelope": {"attack": 0.001, "release": 0.03}, "notes": bars(hat)},
        ]
    doc = {"step": step, "voices": voices}
    name = f"{scene}_Music{'Fight' if fight else 'Normal'}"
    text = "{\"step\": " + json.dumps(step) + ", \"voices\": [\n" + ",\n".join(
        " " + json.dumps(v) for v in doc["voices"]) + "\n]}\n"
    with open(os.path.join(SOUNDS, name + ".synth.json"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    for scene, style in SCENES.items():
        tune(scene, style, fight=False)
        tune(scene, style, fight=True)
