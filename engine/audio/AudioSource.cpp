/*
 * Turns requests on a source into calls on the current mixer. Play and PlayOneShot go through
 * CanPlay first; Stop and isPlaying need just a mixer, so a source can still be silenced while it
 * is being disabled.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AudioSource::OnEnable() {
  // The clip is tested here so that enabling a source without one logs no warning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay(const AudioClip* c, const char* what) const {
  // Tested first, so a run without a mixer logs nothing.
  if (!AudioMixer::Current()) return false;  // no sound in this run
  if (!c) {
    Log::Warning("AudioSource on '{}': {} without a clip", gameObject()->name, what);
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '{}': {} while disabled or inactive plays nothing", gameObject()->name, what);
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (CanPlay(clip.get(), "Play")) AudioMixer::Current()->Play(*this, *clip, false, 1);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
  if (CanPlay(oneShotClip, "PlayOneShot")) AudioMixer::Current()->Play(*this, *oneShotClip, true, volumeScale);
}

void AudioSource::Stop() {
  if (auto* mixer = AudioMixer::Current()) mixer->StopAll(*this);
}

bool AudioSource::isPlaying() const {
  auto* mixer = AudioMixer::Current();
  return mixer && mixer->IsPlaying(*this);
}

}  // namespace engine
