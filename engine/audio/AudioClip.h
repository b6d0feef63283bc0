#pragma once
// A sound, loaded by name from the content directory's sounds/ folder:
// sounds/<name>.wav (any WAV SDL reads), or sounds/<name>.synth.json, a
// short synthesis description rendered at load (SoundSynth.h), so the game
// ships sounds without recordings. Every clip is kept in the mixer's format:
// 16-bit stereo frames at 44100 Hz.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Assets.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  // The longest sound read from a file (10 minutes: 106 MB in the mixer's
  // format). A WAV at a low rate is small on disk and huge once converted.
  static constexpr int kMaxSeconds = 600;

  // Interleaved left/right samples.
  std::vector<int16_t> samples;

  int frequency() const { return kFrequency; }
  int channels() const { return kChannels; }
  int64_t frames() const { return static_cast<int64_t>(samples.size()) / kChannels; }
  float length() const { return static_cast<float>(frames()) / kFrequency; }  // seconds

  // A clip of one channel of samples in [-1, 1] at kFrequency, on both sides.
  static std::unique_ptr<AudioClip> FromMono(const std::vector<float>& mono);
  // A WAV file converted to the mixer's format; null with `error` naming the file.
  static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
  // The asset loader: sounds/<name>.synth.json or sounds/<name>.wav.
  static std::unique_ptr<AudioClip> Load(const std::string& name, std::string& error);

  // The samples played `pitch` times as fast (and as high): resampled by
  // linear interpolation, so pitch 2 lasts half as long.
  std::vector<int16_t> Resampled(float pitch) const;
};

}  // namespace engine
