#pragma once
// Short sounds described in a few numbers and rendered at load, so the game
// carries its own sounds (data/sounds/<name>.synth.json). Every member is
// optional except "duration"; unknown members are errors:
//
//   {
//     "waveform": "square",      // sine (default), square, triangle, saw or noise
//     "duration": 0.25,          // seconds, above 0 and at most 10
//     "frequency": [880, 220],   // Hz: one number for a steady tone, or a start
//                                // and an end swept over the duration (440)
//     "sweep": "exponential",    // how a pair sweeps: exponential (default) or linear
//     "duty": 0.5,               // square waves: the share of a period spent high
//     "envelope": {              // the loudness over time, the peak being 1:
//       "attack": 0.01,          //   seconds rising from 0 to 1 (0)
//       "decay": 0.05,           //   seconds falling from 1 to the sustain level (0)
//       "sustain": 0.6,          //   level held until the release (1)
//       "release": 0.1           //   the last seconds, falling to 0 (0)
//     },
//     "noise": 0.2,              // share of white noise mixed into the tone, 0 to 1 (0)
//     "volume": 0.8,             // peak level, 0 to 1 (1)
//     "seed": 7                  // the noise's seed, so a sound is the same on every run (1)
//   }
//
// A sample at time t is volume x envelope(t) x ((1 - noise) x wave(phase) +
// noise x white noise); the phase advances by the frequency at t, so sweeps
// are smooth. Waves start at 0 and rise (the square at +1).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SynthEnvelope {
  float attack = 0, decay = 0, sustain = 1, release = 0;
  void Fields(FieldSet& f) {
    f("attack", attack);
    f("decay", decay);
    f("sustain", sustain);
    f("release", release);
  }
};

struct SoundSynth {
  Waveform waveform = Waveform::Sine;
  float duration = 0;
  float startFrequency = 440, endFrequency = 440;
  bool exponentialSweep = true;
  float duty = 0.5f;
  SynthEnvelope envelope;
  float noise = 0;
  float volume = 1;
  uint32_t seed = 1;

  // Reads a description; false with every fault in `errors`, each naming
  // `where` and the member.
  static bool FromJson(const Json& j, const std::string& where, SoundSynth& out, LoadErrors& errors);
  // Reads a file; false with the faults in `errors`, each naming the file
  // (a syntax error also its line).
  static bool LoadFile(const std::string& path, SoundSynth& out, LoadErrors& errors);

  // One channel of samples in [-1, 1] at `frequency` samples a second.
  std::vector<float> Render(int frequency) const;
  // The loudness at `t` seconds, 0 to 1.
  float EnvelopeAt(float t) const;
};

// A tune, for music: voices playing notes on a grid of steps, each note
// rendered as a sound of its voice's kind and mixed. A sound file holding
// "voices" is a tune:
//
//   {
//     "step": 0.25,                // seconds a step lasts, above 0
//     "voices": [{
//       "waveform": "triangle",    // the voice's sound: every member of a sound
//       "envelope": {...},         // but "duration" and "frequency" (below), the
//       "volume": 0.3,             // envelope applying to each note
//       "frequency": [120, 40],    // Hz of an "x" step (drums), one number or a sweep (440)
//       "notes": "A3 - C4 . | x -" // a step each: a note (C4, F#3, Bb2) or "x" starts a
//     }]                           // note, "-" holds it a step more, "." rests; "|" only
//   }                              // marks bars for the reader
//
// Every voice covers the same number of steps, so the tune loops whole; it
// lasts at most 60 seconds.
struct SynthNote {
  int start = 0;      // the step it starts on
  int steps = 1;      // how many steps it sounds
  float hertz = 0;    // 0: the voice's own frequency
};

struct SynthVoice {
  SoundSynth sound;
  std::vector<SynthNote> notes;
};

struct SynthTune {
  float step = 0.25f;
  int steps = 0;
  std::vector<SynthVoice> voices;

  static bool FromJson(const Json& j, const std::string& where, SynthTune& out, LoadErrors& errors);
  float duration() const { return step * static_cast<float>(steps); }
  std::vector<float> Render(int frequency) const;
};

// Reads a sound file, a single sound or a tune, and renders it into
// `samples` (only checks it when that is null); false with the faults in
// `errors`, each naming the file.
bool RenderSoundFile(const std::string& path, int frequency, std::vector<float>* samples, LoadErrors& errors);

}  // namespace engine
