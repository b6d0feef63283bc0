/*
 * Simulates playback with a countdown per voice and a log of calls. Start adds a voice to voices_,
 * Advance counts it down and drops it at zero, and IsPlaying looks it up. Refused starts, unknown
 * voices and natural ends leave no entry in calls_.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

bool NullAudioBackend::Start(int voice, const VoiceStart& start) {
  if (static_cast<int>(voices_.size()) >= kChannels) return false;
  AudioCall call{AudioCall::Kind::Start, voice,      start.clip->assetName, std::string(start.source),
                 start.volume,           start.pitch, start.loop};
  calls_.push_back(call);
  // A 3 second clip at pitch 1.5 gets 2 seconds. The pitch must not be 0; the mixer clamps it
  // first.
  voices_[voice] = {call, start.volume, start.clip->length() / start.pitch};
  return true;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  AudioCall call = it->second.start;
  call.kind = AudioCall::Kind::Volume;
  call.volume = volume;
  calls_.push_back(call);
}

void NullAudioBackend::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Copied from the start entry so the record still names clip and source, with the last volume
  // set.
  AudioCall call = it->second.start;
  call.kind = AudioCall::Kind::Stop;
  call.volume = it->second.volume;
  calls_.push_back(call);
  voices_.erase(it);
}

bool NullAudioBackend::IsPlaying(int voice) const { return voices_.contains(voice); }

void NullAudioBackend::Advance(double realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.start.loop) v.left -= realSeconds;
    it = !v.start.loop && v.left <= 0 ? voices_.erase(it) : std::next(it);
  }
}

std::vector<AudioCall> NullAudioBackend::Starts() const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls_)
    if (c.kind == AudioCall::Kind::Start) out.push_back(c);
  return out;
}

}  // namespace engine
