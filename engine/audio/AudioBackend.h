#pragma once
// Where voices sound: SDL2_mixer channels on the audio device, or nothing
// at all (the null backend, which records what it was asked). The mixer
// (AudioMixer.h) decides which voice plays; a backend only plays it.
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

struct VoiceStart {
  const AudioClip* clip = nullptr;
  float volume = 1;  // 0 to 1, already multiplied out
  float pitch = 1;
  bool loop = false;
  std::string_view source;  // the name of the object that plays it (for records)
};

class AudioBackend {
 public:
  static constexpr int kChannels = 32;  // voices sounding at once

  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;  // "sdl" or "null"
  // Starts voice `voice` (a fresh number) on a free channel; false when every
  // channel is busy.
  virtual bool Start(int voice, const VoiceStart& start) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Once a frame, with the real time that passed.
  virtual void Advance(double /*realSeconds*/) {}
};

}  // namespace engine
