#pragma once
// Plays nothing, but keeps time like a device would (a voice sounds for its
// clip's length over its pitch, a loop until stopped) and records every
// call, so tests can tell what played, how loud and when it stopped.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioCall {
  enum class Kind { Start, Volume, Stop };
  Kind kind = Kind::Start;
  int voice = 0;
  std::string clip;    // the clip's asset name
  std::string source;  // the name of the object that played it
  float volume = 0;    // Start and Volume
  float pitch = 1;     // Start
  bool loop = false;   // Start
};

class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  bool Start(int voice, const VoiceStart& start) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void Advance(double realSeconds) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  std::vector<AudioCall> Starts() const;  // the Start calls only
  void ClearCalls() { calls_.clear(); }

 private:
  struct Voice {
    AudioCall start;
    float volume;
    double left;  // seconds until it ends; loops never end
  };
  std::map<int, Voice> voices_;
  std::vector<AudioCall> calls_;
};

}  // namespace engine
