/*
 * Tracks sounding voices and keeps them in step with their sources. Play builds a Voice and
 * StartVoice gets it onto the backend; Update then drops finished voices, passes on volume changes
 * and restarts loops. Mixer and backend know a voice by its id from nextId_, and a restart takes a
 * new one. New voices join the back of voices_, an order StartVoice relies on to pick what makes
 * way.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

AudioMixer* gCurrent = nullptr;

float ClampPitch(float pitch) { return std::clamp(pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch); }

}  // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) { gCurrent = this; }

AudioMixer::~AudioMixer() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
  // A newer mixer may have taken the place already, and it stays installed.
  if (gCurrent == this) gCurrent = nullptr;
}

AudioMixer* AudioMixer::Current() { return gCurrent; }

float AudioMixer::VolumeOf(const AudioSource& source, float scale) {
  return source.mute ? 0.0f : std::clamp(source.volume * scale, 0.0f, 1.0f);
}

void AudioMixer::Play(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale) {
  if (!oneShot) {
    // Stopped before the new voice starts, so its channel is free for the replacement.
    std::erase_if(voices_, [&](const Voice& v) {
      if (v.sourceId != source.GetInstanceID() || v.oneShot) return false;
      backend_->Stop(v.id);
      return true;
    });
  }
  Voice v{nextId_++,
          &source,
          source.GetInstanceID(),
          &clip,
          volumeScale,
          ClampPitch(source.pitch),
          VolumeOf(source, volumeScale),
          oneShot,
          !oneShot && source.loop};
  if (StartVoice(v)) voices_.push_back(v);
}

// Each refusal by the backend costs the oldest non-looping voice, then the start is tried again,
// until it succeeds or just loops are left. Callers add v to voices_ afterwards, so v cannot evict
// itself.
bool AudioMixer::StartVoice(const Voice& v) {
  const VoiceStart start{v.clip.get(), v.volume, v.pitch, v.loop, v.source->gameObject()->name};
  while (!backend_->Start(v.id, start)) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return !o.loop; });
    if (oldest == voices_.end()) {
      Log::Warning("audio: every channel holds a looping sound; '{}' of '{}' does not play", v.clip->assetName,
                   start.source);
      return false;
    }
    backend_->Stop(oldest->id);
    voices_.erase(oldest);
  }
  return true;
}

void AudioMixer::StopAll(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.sourceId != source.GetInstanceID()) return false;
    backend_->Stop(v.id);
    return true;
  });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.sourceId == source.GetInstanceID() && backend_->IsPlaying(v.id);
  });
}

void AudioMixer::Update(double realSeconds) {
  backend_->Advance(realSeconds);
  // Voices that pass this have a living source and clip; the next pass dereferences the source
  // unchecked.
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source && v.clip) return !backend_->IsPlaying(v.id);
    backend_->Stop(v.id);  // its source or its clip is gone
    return true;
  });
  // Restarts wait until the pass is over, because StartVoice may itself erase from voices_.
  std::vector<Voice> restarted;
  std::erase_if(voices_, [&](Voice& v) {
    const float volume = VolumeOf(*v.source, v.scale);
    if (volume != v.volume) backend_->SetVolume(v.id, v.volume = volume);
    // A loop follows its source's pitch; the mixer cannot bend a sounding voice, so it starts again.
    if (!v.loop || ClampPitch(v.source->pitch) == v.pitch) return false;
    backend_->Stop(v.id);
    v.id = nextId_++;
    v.pitch = ClampPitch(v.source->pitch);
    restarted.push_back(v);
    return true;
  });
  for (const Voice& v : restarted)
    if (StartVoice(v)) voices_.push_back(v);
}

}  // namespace engine
