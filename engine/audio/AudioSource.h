#pragma once
// A sound source on a scene object: its own clip with volume, pitch, loop
// and mute, played from the start (Play, one voice at a time) or as
// overlapping one-shots of any clip (PlayOneShot). Changes to volume and
// mute reach the sounding voices within the frame; a looping Play voice
// follows pitch changes by starting again at the new pitch, other voices
// keep the pitch they started with. Disabling or destroying the source
// stops everything it plays; with playOnAwake it plays its clip whenever it
// becomes enabled and active.
#include "engine/audio/AudioClip.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = 0.1f, kMaxPitch = 3.0f;  // pitch is held within these

  Ref<AudioClip> clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;   // playback speed: 2 is an octave up and twice as fast
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void Fields(FieldSet& f) override {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
  }
  void Methods(MethodSet& m) override {
    m("Play", &AudioSource::Play);
    m("Stop", &AudioSource::Stop);
  }

  void OnEnable() override;
  void OnDisable() override;

  // The clip from its start, replacing what Play started before (one-shots go on).
  void Play();
  // The clip once more, over whatever already sounds; never loops.
  void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);
  // Every voice of this source.
  void Stop();
  // Some voice of this source (Play or one-shot) still sounds.
  bool isPlaying() const;

 private:
  bool CanPlay(const AudioClip* c, const char* what) const;
};

}  // namespace engine
