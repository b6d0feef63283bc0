/*
 * Plays and stops one object's own sounds by index and keeps their volume in step with the sound
 * service. Awake joins the service's listeners and OnDestroy leaves them; in between, volume
 * changes arrive through UpdateAudio.
 */
#include "core/services/AudioEdit.h"

#include <cstddef>

#include "core/services/AudioManager.h"
#include "engine/runtime/Log.h"

namespace game {

void AudioEdit::Awake() {
  volume_.Join(*this, [this](float value) { UpdateAudio(value); });
}

void AudioEdit::OnDestroy() { volume_.Leave(); }

void AudioEdit::PlayAudio(int index, bool play) {
  // The negative test must come first: cast to size_t, -1 would become a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= audioInfors.size()) {
    Log::Error("AudioEdit on '{}': no sound {} ({} authored)", gameObject()->name, index, audioInfors.size());
    return;
  }
  AudioSource* source = audioInfors[static_cast<std::size_t>(index)].audioSource.get();
  if (!source) return;
  if (play) {
    source->PlayOneShot(source->clip.get());
  } else {
    source->Stop();
  }
}

// Scales from the authored base each time, so repeated changes do not build up: base 0.8 at value
// 0.5 gives 0.4, and back at 1 gives 0.8.
void AudioEdit::UpdateAudio(float value) {
  for (AudioInfor& info : audioInfors)
    if (AudioSource* source = info.audioSource.get()) source->volume = info.volumeDefault * value;
}

}  // namespace game
