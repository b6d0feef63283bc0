/*
 * Plays the scene's effects and its two music tracks, and passes the effect volume on to the sound
 * banks that follow it. Start applies the saved volumes; after that SetVolumeEffect rescales the
 * service's own sources and then notifies the listeners, which VolumeLink enrols through AddAction
 * and withdraws through Sub. The current effect volume is kept in volumeDefault, from which new
 * listeners and newly equipped skill sources take their level.
 */
#include "core/services/AudioManager.h"

#include <algorithm>

#include "core/save/DataManager.h"

namespace game {

void AudioManager::Fields(FieldSet& f) {
  f("volumeDefault", volumeDefault);
  f("audioBackground", audioBackground);
  f("audioBackgroundFight", audioBackgroundFight);
  f("volumeDefaultBackground", volumeDefaultBackground);
  f("setAudiosOneShot", setAudiosOneShot);
  f("setAudios", setAudios);
  f("setAudioSourcesSkill", setAudioSourcesSkill);
  f("timeAllowPlayAudio", timeAllowPlayAudio);
}

void AudioManager::Methods(MethodSet& m) {
  m("SpawnAudio", &AudioManager::SpawnAudio);
  m("SpawnAudioOneShot", &AudioManager::SpawnAudioOneShot);
}

void AudioManager::Awake() {
  Singleton<AudioManager>::Awake();
  // Opens every entry's gate whatever value it held, since SpawnAudio drops a sound whose gate is
  // shut.
  for (SetAudio& entry : setAudios) entry.allowPlay = true;
}

void AudioManager::Start() {
  // Every creation step has run, so the store has loaded the settings.
  if (DataManager* store = DataManager::Instance()) {
    SetVolumeBackground(store->settingPara.audioBackground);
    SetVolumeEffect(store->settingPara.audioEffect);
  }
}

// Plays the first entry of that type, at most once per cooldown: a request made while the gate is
// shut is dropped, not queued.
void AudioManager::SpawnAudio(TypeResourcesAudio typeResourcesAudio) {
  if (typeResourcesAudio == TypeResourcesAudio::No_Audio) return;
  auto it = std::find_if(setAudios.begin(), setAudios.end(),
                         [&](const SetAudio& e) { return e.typeResourcesAudio == typeResourcesAudio; });
  if (it == setAudios.end() || !it->allowPlay) return;
  it->allowPlay = false;
  if (AudioSource* source = it->audioSource.get()) source->PlayOneShot(source->clip.get());
  // Passes an index and not the iterator, because the routine resumes later, when the vector may
  // have changed; the bounds check after the wait serves the same end.
  StartRoutine(AllowPlayAfterCooldown(static_cast<std::size_t>(it - setAudios.begin())));
}

Routine AudioManager::AllowPlayAfterCooldown(std::size_t entry) {
  co_await WaitSeconds(timeAllowPlayAudio);
  if (entry < setAudios.size()) setAudios[entry].allowPlay = true;
}

// Has no cooldown and does not stop at the first match, so entries sharing a type sound together.
void AudioManager::SpawnAudioOneShot(TypeResourcesAudio typeResourcesAudio) {
  for (SetAudio& entry : setAudiosOneShot) {
    if (entry.typeResourcesAudio != typeResourcesAudio) continue;
    if (AudioSource* source = entry.audioSource.get()) source->PlayOneShot(source->clip.get());
  }
}

void AudioManager::SetVolumeEffect(float n) {
  // Stored before the listeners are told, so one that joins or a skill source set later starts
  // from the new value.
  volumeDefault = n;
  for (auto* list : {&setAudiosOneShot, &setAudios})
    for (SetAudio& entry : *list)
      if (AudioSource* source = entry.audioSource.get()) source->volume = entry.volumeDefault * n;
  action.Invoke(n);
}

void AudioManager::SetBothMusicVolumes(float volume) {
  for (AudioSource* music : {audioBackground.get(), audioBackgroundFight.get()})
    if (music) music->volume = volume;
}

// Takes a setting relative to the authored music level: a base of 0.6 at setting 0.5 gives 0.3.
// SetVolumeAudioBackground instead takes the final source volume, capped at 1 but with no lower
// limit, and ignores that base.
void AudioManager::SetVolumeBackground(float n) { SetBothMusicVolumes(volumeDefaultBackground * n); }

void AudioManager::SetVolumeAudioBackground(float newValue) { SetBothMusicVolumes(std::min(newValue, 1.0f)); }

// Reads the normal track only; both setters give the two tracks the same volume. Without that
// track the answer is 0.
float AudioManager::GetVolumeCurrentAudioBackground() const {
  return audioBackground ? audioBackground->volume : 0.0f;
}

void AudioManager::StopAudioBackground() {
  for (AudioSource* music : {audioBackground.get(), audioBackgroundFight.get()})
    if (music) music->Stop();
}

void AudioManager::PlayAudioFight(bool active) {
  AudioSource* start = active ? audioBackgroundFight.get() : audioBackground.get();
  AudioSource* stop = active ? audioBackground.get() : audioBackgroundFight.get();
  // The old track stops before the new one starts, so the two do not overlap; a missing source
  // skips just its own step.
  if (stop) stop->Stop();
  if (start) start->Play();
}

EventToken AudioManager::AddAction(const Object* owner, Listener listener) {
  if (!owner) {
    ReportNoOwner("AudioManager::AddAction");
    return 0;
  }
  // Called before the subscription, because the listener is moved away on the next line. The new
  // listener thus has the current volume without waiting for a change.
  listener(volumeDefault);
  return action.Subscribe(owner, std::move(listener));
}

void AudioManager::Sub(EventToken listener) { action.Unsubscribe(listener); }

// Two values named volumeDefault meet here: the entry's is the base and the service's is the
// current effect volume. A base of 0.5 at effect volume 0.8 plays at 0.4, and storing the base
// lets SetVolumeEffect rescale the source later.
void AudioManager::TakeSkillSource(SetAudio& entry, const Ref<AudioSource>& source, float volume) const {
  entry.audioSource = source;
  entry.volumeDefault = volume;
  if (source) source->volume = volume * volumeDefault;
}

void AudioManager::SetAudioSkill(TypeResourcesItemData typeResourcesItemData) {
  auto row = std::find_if(setAudioSourcesSkill.begin(), setAudioSourcesSkill.end(),
                          [&](const AudioSkill& r) { return r.typeResourcesItemData == typeResourcesItemData; });
  // A skill without a row leaves the previous skill's sources in place.
  if (row == setAudioSourcesSkill.end()) return;
  for (SetAudio& entry : setAudios) {
    if (entry.typeResourcesAudio == TypeResourcesAudio::Skill)
      TakeSkillSource(entry, row->audioSourceSkill, row->volumeDefault);
    else if (entry.typeResourcesAudio == TypeResourcesAudio::ImpactHit)
      TakeSkillSource(entry, row->audioSourceSkillImpact, row->volumeDefaultImpact);
  }
}

// The bank is the subscription's owner, and its callback already runs once inside AddAction,
// before listener_ is set. The callback must therefore not rely on the link being complete.
void VolumeLink::Join(Component& bank, AudioManager::Listener onVolume) {
  AudioManager* sound = AudioManager::Instance();
  if (!sound) {
    // The scene creates its sound service before any bank; this one was authored out of order.
    Log::Error("{} on '{}': no sound service registered yet; its volume stays as authored", bank.TypeName(),
               bank.gameObject()->name);
    return;
  }
  service_ = sound;
  listener_ = sound->AddAction(&bank, std::move(onVolume));
}

void VolumeLink::Leave() {
  // The service may be gone before the bank, so it is reached through the reference and skipped
  // when null. Clearing the reference afterwards makes a second Leave, or one without a successful
  // Join, do nothing.
  if (AudioManager* sound = service_.get()) sound->Sub(listener_);
  service_ = nullptr;
}

}  // namespace game
