#pragma once
// The voices of every sound source: a source's Play voice (at most one) and
// its one-shots (any number, overlapping). Once a frame the mixer gives
// each voice its source's current volume and mute, restarts a looping Play
// voice whose pitch changed, and forgets voices that ended or whose source
// is gone. When every channel is busy, the oldest voice that does not loop
// makes way.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioMixer {
 public:
  explicit AudioMixer(std::unique_ptr<AudioBackend> backend);
  ~AudioMixer();

  // The installed mixer; null when no audio system is installed.
  static AudioMixer* Current();

  // Starts the source's Play voice (stopping the one before) or one more
  // one-shot voice; `volumeScale` multiplies the source's volume.
  void Play(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale);
  void StopAll(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;

  // Once a frame.
  void Update(double realSeconds);

  AudioBackend& backend() { return *backend_; }

 private:
  struct Voice {
    int id;
    Ref<AudioSource> source;
    int sourceId;  // finds the voices of a source that is going away
    Ref<AudioClip> clip;
    float scale;
    float pitch;
    float volume;  // as last given to the backend
    bool oneShot;
    bool loop;
  };
  // Starts on the backend, making way when every channel is busy.
  bool StartVoice(const Voice& v);
  static float VolumeOf(const AudioSource& source, float scale);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;  // oldest first
  int nextId_ = 1;
};

}  // namespace engine
