/*
 * Plays the hero's sounds from two banks: one searched by sound type, the other indexed by surface
 * kind, with a run and a fall source in each entry. Awake joins a volume feed that calls
 * UpdateAudio, and OnDestroy leaves it, because the callback holds this object. A lookup that
 * finds nothing stays silent.
 */
#include "play/player/PlayerAudio.h"

#include <cstddef>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "play/player/PlayerController.h"

namespace game {

void PlayerAudio::Fields(FieldSet& f) {
  f("audioInfors", audioInfors);
  f("audioInforRuns", audioInforRuns);
}

void PlayerAudio::OnLoaded(LoadContext& ctx) {
  // A bank outside the hero has no surface kinds to match.
  PlayerController* hub = gameObject()->GetComponent<PlayerController>();
  if (!hub || audioInforRuns.size() == hub->layerMasks.size()) return;
  ctx.Error("audioInforRuns", "needs one entry per surface kind of the hub (" + std::to_string(hub->layerMasks.size()) +
                                  " in layerMasks), not " + std::to_string(audioInforRuns.size()));
}

void PlayerAudio::Awake() {
  volume_.Join(*this, [this](float value) { UpdateAudio(value); });
}

void PlayerAudio::OnDestroy() { volume_.Leave(); }

void PlayerAudio::PlayAudio(TypeResourcesAudio type) {
  for (AudioInfor& info : audioInfors) {
    if (info.typeResourcesAudio != type) continue;
    if (AudioSource* source = info.audioSource.get()) source->Play();
    // The first entry of a type ends the search, even if it has no source.
    return;
  }
}

void PlayerAudio::UpdateAudio(float v) {
  // Scaled from the default and not from the present volume, so repeated changes do not add up: a
  // default of 0.8 at a value of 0.5 gives 0.4.
  for (AudioInfor& info : audioInfors)
    if (AudioSource* source = info.audioSource.get()) source->volume = info.volumeDefault * v;
  for (AudioInforRun& run : audioInforRuns) {
    if (AudioSource* source = run.audioSourceRun.get()) source->volume = run.volumeDefault * v;
    if (AudioSource* source = run.audioSourceFall.get()) source->volume = run.volumeDefault * v;
  }
}

const PlayerAudio::AudioInforRun* PlayerAudio::Run(int i) const {
  // Null stands for an index outside the bank, -1 included, and the callers then do nothing.
  if (i < 0 || static_cast<std::size_t>(i) >= audioInforRuns.size()) return nullptr;
  return &audioInforRuns[static_cast<std::size_t>(i)];
}

void PlayerAudio::PlayerAudioSourcesRun(int i) {
  if (const AudioInforRun* run = Run(i))
    if (AudioSource* source = run->audioSourceRun.get()) source->Play();
}

void PlayerAudio::PlayerAudioSourcesFall(int i) {
  if (const AudioInforRun* run = Run(i))
    if (AudioSource* source = run->audioSourceFall.get()) source->Play();
}

// Only the run source is stopped; a fall sound plays on to its end.
void PlayerAudio::StopAudio(int i) {
  if (const AudioInforRun* run = Run(i))
    if (AudioSource* source = run->audioSourceRun.get()) source->Stop();
}

void PlayerAudio::SetAudioSpeed(float n) {
  // An entry with speed 1.1 at n = 1.2 gets a pitch of 1.32; fall sources keep theirs.
  for (AudioInforRun& run : audioInforRuns)
    if (AudioSource* source = run.audioSourceRun.get()) source->pitch = run.speed * n;
}

}  // namespace game
