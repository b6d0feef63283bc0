/*
 * Reads sound descriptions from JSON, checks them and computes their samples. RenderSoundFile
 * picks the path: a document with "voices" becomes a SynthTune, another a single SoundSynth. A
 * tune parses each voice's notes into steps and its sound through SoundSynth::FromJson, then
 * renders by running SoundSynth::Render once per note and adding the results. Both FromJson
 * methods gather faults in the shared LoadErrors and fill their output as they go, so the output
 * is fit for rendering just when they return true.
 */
#include "engine/audio/SoundSynth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/data/SceneLoader.h"

namespace engine {
namespace {

// The members as authored, before they are checked.
struct Authored {
  std::string waveform = "sine";
  // The default lies outside the accepted range, so a description that leaves the duration out is
  // reported.
  float duration = 0;
  std::string sweep = "exponential";
  float duty = 0.5f;
  SynthEnvelope envelope;
  float noise = 0;
  float volume = 1;
  // Wider than the uint32_t it ends up in, so that -1 or 4294967296 can reach the range check
  // instead of wrapping round.
  int64_t seed = 1;
  void Fields(FieldSet& f) {
    f("waveform", waveform);
    f("duration", duration);
    f("sweep", sweep);
    f("duty", duty);
    f("envelope", envelope);
    f("noise", noise);
    f("volume", volume);
    f("seed", seed);
  }
};

constexpr std::pair<const char*, Waveform> kWaveforms[] = {{"sine", Waveform::Sine},
                                                           {"square", Waveform::Square},
                                                           {"triangle", Waveform::Triangle},
                                                           {"saw", Waveform::Saw},
                                                           {"noise", Waveform::Noise}};
constexpr float kMaxDuration = 10;
constexpr float kMaxFrequency = 20000;

// One period of a wave at phase p in [0, 1); every wave starts at 0 and rises
// (the square starts high).
float WaveAt(Waveform w, float p, float duty) {
  switch (w) {
    case Waveform::Sine: return std::sin(2 * 3.14159265358979f * p);
    case Waveform::Square: return p < duty ? 1.0f : -1.0f;
    // Three straight pieces: up to 1 at p = 0.25, down through 0 at 0.5 to -1 at 0.75, and back up
    // to 0 at the period's end.
    case Waveform::Triangle: return p < 0.25f ? 4 * p : p < 0.75f ? 2 - 4 * p : 4 * p - 4;
    // Climbs to 1 at the half period, jumps to -1 and climbs back to 0.
    case Waveform::Saw: return p < 0.5f ? 2 * p : 2 * p - 2;
    case Waveform::Noise: return 0;  // the noise itself is mixed in below
  }
  return 0;
}

// White noise in [-1, 1] from a 32-bit xorshift, the same on every machine.
float NextNoise(uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // Dropping 8 bits leaves 0 to 16777215, integers a float holds exactly; scaling maps 0 to -1 and
  // 16777215 to 1.
  return static_cast<float>(x >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

}  // namespace

bool SoundSynth::FromJson(const Json& j, const std::string& where, SoundSynth& out, LoadErrors& errors) {
  // The list may already hold faults from other files, so success is judged by whether it grew
  // here, not by whether it is empty.
  const size_t before = errors.list.size();
  if (!j.is_object()) {
    errors.Add(where + ": expected an object describing the sound");
    return false;
  }
  Authored a;
  FieldSet f(j, nullptr, &errors, where);
  a.Fields(f);
  // The frequency may be a number or a pair, so it is read by hand below and named here as a known
  // member.
  f.CheckUnknown({"frequency"});
  auto fault = [&](const char* member, const std::string& message) {
    errors.Add(where + "." + member + ": " + message);
  };
  auto inRange = [&](const char* member, double v, bool ok, const char* range) {
    if (!ok) fault(member, fmt::format("{} is out of range ({})", v, range));
  };

  out = SoundSynth{};
  bool knownWave = false;
  for (auto& [name, w] : kWaveforms)
    if (a.waveform == name) out.waveform = w, knownWave = true;
  if (!knownWave) fault("waveform", "unknown waveform '" + a.waveform + "' (sine, square, triangle, saw or noise)");

  inRange("duration", a.duration, a.duration > 0 && a.duration <= kMaxDuration, "above 0, at most 10 seconds");
  out.duration = a.duration;

  if (auto it = j.find("frequency"); it != j.end()) {
    if (it->is_number()) {
      // Equal ends make either kind of sweep hold one steady pitch.
      out.startFrequency = out.endFrequency = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      out.startFrequency = (*it)[0].get<float>();
      out.endFrequency = (*it)[1].get<float>();
    } else {
      fault("frequency", "expected a number or a pair [start, end] of numbers");
    }
    for (float hz : {out.startFrequency, out.endFrequency})
      inRange("frequency", hz, hz > 0 && hz <= kMaxFrequency, "above 0, at most 20000 Hz");
  }

  if (a.sweep != "exponential" && a.sweep != "linear")
    fault("sweep", "unknown sweep '" + a.sweep + "' (exponential or linear)");
  out.exponentialSweep = a.sweep == "exponential";

  inRange("duty", a.duty, a.duty > 0 && a.duty < 1, "between 0 and 1");
  out.duty = a.duty;

  const SynthEnvelope& e = a.envelope;
  inRange("envelope.attack", e.attack, e.attack >= 0, "0 or more seconds");
  inRange("envelope.decay", e.decay, e.decay >= 0, "0 or more seconds");
  inRange("envelope.release", e.release, e.release >= 0, "0 or more seconds");
  inRange("envelope.sustain", e.sustain, e.sustain >= 0 && e.sustain <= 1, "0 to 1");
  // The small allowance absorbs float rounding when the three parts add up to exactly the
  // duration.
  if (e.attack + e.decay + e.release > a.duration + 1e-6f)
    fault("envelope", fmt::format("attack, decay and release take {} s, longer than the duration {} s",
                                  e.attack + e.decay + e.release, a.duration));
  out.envelope = e;

  inRange("noise", a.noise, a.noise >= 0 && a.noise <= 1, "0 to 1");
  out.noise = a.noise;
  inRange("volume", a.volume, a.volume >= 0 && a.volume <= 1, "0 to 1");
  out.volume = a.volume;
  inRange("seed", static_cast<double>(a.seed), a.seed >= 0 && a.seed <= std::numeric_limits<uint32_t>::max(),
          "0 to 4294967295");
  out.seed = static_cast<uint32_t>(a.seed);
  return errors.list.size() == before;
}

bool SoundSynth::LoadFile(const std::string& path, SoundSynth& out, LoadErrors& errors) {
  Json doc;
  return SceneLoader::ReadJson(path, doc, errors) && FromJson(doc, path, out, errors);
}

float SoundSynth::EnvelopeAt(float t) const {
  if (t < 0 || t > duration) return 0;
  const SynthEnvelope& e = envelope;
  if (t < e.attack) return t / e.attack;
  const float sinceAttack = t - e.attack;
  float level = sinceAttack < e.decay ? 1 + (e.sustain - 1) * sinceAttack / e.decay : e.sustain;
  const float left = duration - t;
  if (left < e.release) level *= left / e.release;
  return level;
}

std::vector<float> SoundSynth::Render(int frequency) const {
  const auto n = static_cast<size_t>(std::lround(static_cast<double>(duration) * frequency));
  std::vector<float> out(n);
  // The state starts from the seed on each call, so the same sound renders to the same samples
  // every time.
  uint32_t noiseState = seed != 0 ? seed : 1;  // xorshift never leaves 0
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frequency);
    const float white = NextNoise(noiseState);
    const float tone = WaveAt(waveform, static_cast<float>(phase), duty);
    // The noise member fades between the two: 0.25 gives three quarters tone and one quarter
    // noise. The noise waveform has no tone, so it ignores that member.
    const float mix = waveform == Waveform::Noise ? white : (1 - noise) * tone + noise * white;
    out[i] = volume * EnvelopeAt(t) * mix;
    const float u = t / duration;
    // Halfway from 200 to 800 Hz the exponential sweep is at 400, an equal musical interval from
    // both ends, and the linear one at 500. The division and the power need frequencies above 0,
    // which FromJson demands.
    const double hz = exponentialSweep ? startFrequency * std::pow(endFrequency / startFrequency, u)
                                       : startFrequency + (endFrequency - startFrequency) * u;
    // Phase is summed sample by sample, not computed as time times frequency, so the wave stays
    // continuous while the frequency moves. It counts periods: 441 Hz at a rate of 44100 adds 0.01
    // per sample.
    phase += hz / frequency;
    // Keeps just the fraction, the range WaveAt expects, and stops precision from fading in long
    // sounds.
    phase -= std::floor(phase);
  }
  return out;
}

namespace {

constexpr float kMaxTuneSeconds = 60;

// The frequency of a note name such as C4, F#3 or Bb2 (A4 = 440 Hz); 0 when it is none.
float NoteHertz(const std::string& name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // A letter and an octave digit, with at most one accidental between them, make two or three
  // characters.
  if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  // The octave must be the last character. For "C#" the length test fails first, so nothing is
  // read past the name; "C44" fails it too.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
  // Numbers semitones so that C4 is 12 * 5 + 0 = 60 and A4 is 69, which gives 440 Hz below. Bb2 is
  // 36 + 10 = 46, and Cb4 comes to 59, the same as B3.
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Splits a voice's notes into steps; false with the fault in `error`.
bool ReadNotes(const std::string& text, std::vector<SynthNote>& notes, int& steps, std::string& error) {
  std::istringstream in(text);
  std::string token;
  steps = 0;
  while (in >> token) {
    // A bar line is for the reader and takes no step.
    if (token == "|") continue;
    if (token == "-") {
      // The note before must end exactly at this step, so a hold at the start or after a rest is a
      // fault. "C4 - . x" gives a note at step 0 lasting 2, a rest, and a note at step 3, for 4
      // steps in all.
      if (notes.empty() || notes.back().start + notes.back().steps != steps) {
        error = fmt::format("'-' at step {} holds no note", steps + 1);
        return false;
      }
      ++notes.back().steps;
    } else if (token == "x") {
      // A frequency of 0 tells SynthTune::Render to keep the voice's own frequency, sweep
      // included.
      notes.push_back({steps, 1, 0});
    } else if (token != ".") {
      const float hz = NoteHertz(token);
      if (hz <= 0) {
        error = fmt::format("'{}' at step {} is not a note (C4, F#3, Bb2, x, - or .)", token, steps + 1);
        return false;
      }
      notes.push_back({steps, 1, hz});
    }
    ++steps;
  }
  return true;
}

}  // namespace

// The document must be an object that holds "voices"; RenderSoundFile tests both before calling. A
// faulty voice is reported and the loop moves on, so one load lists the faults of the other voices
// too.
bool SynthTune::FromJson(const Json& j, const std::string& where, SynthTune& out, LoadErrors& errors) {
  const size_t before = errors.list.size();
  out = SynthTune{};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "step" && it.key() != "voices") errors.Add(where + "." + it.key() + ": unknown member of a tune");
  if (auto it = j.find("step"); it != j.end()) {
    if (!it->is_number() || it->get<float>() <= 0) errors.Add(where + ".step: expected seconds above 0");
    else out.step = it->get<float>();
  }
  const Json& voices = j["voices"];
  if (!voices.is_array() || voices.empty()) {
    errors.Add(where + ".voices: expected a list of at least one voice");
    return false;
  }
  for (size_t v = 0; v < voices.size(); ++v) {
    const std::string at = where + ".voices[" + std::to_string(v) + "]";
    if (!voices[v].is_object() || !voices[v].contains("notes") || !voices[v]["notes"].is_string()) {
      errors.Add(at + ".notes: expected a text of notes");
      continue;
    }
    if (voices[v].contains("duration")) errors.Add(at + ".duration: a voice's notes give its durations");
    SynthVoice voice;
    int steps = 0;
    std::string fault;
    if (!ReadNotes(voices[v]["notes"].get<std::string>(), voice.notes, steps, fault)) {
      errors.Add(at + ".notes: " + fault);
      continue;
    }
    if (voice.notes.empty()) errors.Add(at + ".notes: plays no note");
    // The first voice sets the tune's length in steps, and the later ones must match it.
    if (v == 0) out.steps = steps;
    else if (steps != out.steps)
      errors.Add(fmt::format("{}.notes: {} steps, but the first voice has {}", at, steps, out.steps));
    int shortest = steps;
    for (const SynthNote& n : voice.notes) shortest = std::min(shortest, n.steps);
    // The voice's sound read as one of its shortest notes, so its envelope fits every note.
    Json sound = voices[v];
    // Removed because SoundSynth::FromJson knows no such member.
    sound.erase("notes");
    // With a step of 0.1 s and a shortest note of 2 steps, the envelope must fit into 0.2 s. The
    // lower bound of 1 step avoids a second fault about the duration when the voice is empty, and
    // the upper bound keeps long notes within what a single sound may last.
    sound["duration"] = std::min(kMaxDuration, out.step * static_cast<float>(std::max(shortest, 1)));
    SoundSynth::FromJson(sound, at, voice.sound, errors);
    out.voices.push_back(std::move(voice));
  }
  if (out.duration() > kMaxTuneSeconds)
    errors.Add(fmt::format("{}: lasts {} s, above the limit of {} s", where, out.duration(), kMaxTuneSeconds));
  return errors.list.size() == before;
}

std::vector<float> SynthTune::Render(int frequency) const {
  std::vector<float> out(static_cast<size_t>(std::lround(static_cast<double>(duration()) * frequency)));
  for (const SynthVoice& voice : voices)
    for (const SynthNote& note : voice.notes) {
      // A copy per note, since length and pitch differ from note to note. A named note replaces
      // both ends of the sweep, so it holds its pitch.
      SoundSynth s = voice.sound;
      s.duration = step * static_cast<float>(note.steps);
      if (note.hertz > 0) s.startFrequency = s.endFrequency = note.hertz;
      const std::vector<float> sound = s.Render(frequency);
      // Counted from the start of the tune, not from the end of the previous note, so rounding
      // does not build up: step 3 at 0.125 s and 44100 Hz begins at 16537.5, rounded to 16538.
      const auto at = static_cast<size_t>(std::lround(static_cast<double>(step) * note.start * frequency));
      // Start and length are rounded separately, so the last note can reach past the end of the
      // buffer; the excess is cut. Samples are added, which lets voices sound together.
      for (size_t i = 0; i < sound.size() && at + i < out.size(); ++i) out[at + i] += sound[i];
    }
  return out;
}

// With null samples the file is read and checked but not rendered, as the data check in
// RegisterAudioTypes does. On failure the samples are left untouched.
bool RenderSoundFile(const std::string& path, int frequency, std::vector<float>* samples, LoadErrors& errors) {
  Json doc;
  if (!SceneLoader::ReadJson(path, doc, errors)) return false;
  if (doc.is_object() && doc.contains("voices")) {
    SynthTune tune;
    if (!SynthTune::FromJson(doc, path, tune, errors)) return false;
    if (samples) *samples = tune.Render(frequency);
    return true;
  }
  SoundSynth sound;
  if (!SoundSynth::FromJson(doc, path, sound, errors)) return false;
  if (samples) *samples = sound.Render(frequency);
  return true;
}

}  // namespace engine
