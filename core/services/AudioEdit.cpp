#include "core/services/AudioEdit.h"

#include <cstddef>

#include "core/services/AudioManager.h"
#include "engine/runtime/Log.h"

namespace game {

void AudioEdit::Awake() {
  AudioManager* sound = AudioManager::Instance();
  if (!sound) {
    // The scene creates its sound service before any bank; this one was authored out of order.
    Log::Error("AudioEdit on '{}': no sound service registered yet; its volume stays as authored",
               gameObject()->name);
    return;
  }
  service_ = sound;
  listener_ = sound->AddAction(this, [this](float value) { UpdateAudio(value); });
}

void AudioEdit::OnDestroy() {
  if (service_) service_->Sub(listener_);
  service_ = nullptr;
}

void AudioEdit::PlayAudio(int index, bool play) {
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

void AudioEdit::UpdateAudio(float value) {
  for (AudioInfor& info : audioInfors)
    if (AudioSource* source = info.audioSource.get()) source->volume = info.volumeDefault * value;
}

}  // namespace game
