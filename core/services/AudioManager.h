#pragma once
// The scene's sound service: the game's short sounds by kind, with or
// without a cooldown, the normal and the fight music, the volume settings,
// and the listeners (sound banks of other objects) that follow the effect
// volume. Every sound replays an authored source with its own clip; nothing
// is loaded or created here.
#include <cstddef>
#include <functional>
#include <vector>

#include "core/foundation/TypeResourcesAudio.h"
#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Event.h"

namespace game {
using namespace engine;

// One sound of the service.
struct SetAudio {
  TypeResourcesAudio typeResourcesAudio = TypeResourcesAudio::No_Audio;
  Ref<AudioSource> audioSource;  // plays its own clip
  float volumeDefault = 1;       // the entry's base volume
  bool allowPlay = true;         // cooldown state

  void Fields(FieldSet& f) {
    f("typeResourcesAudio", typeResourcesAudio);
    f("audioSource", audioSource);
    f("volumeDefault", volumeDefault);
    f("allowPlay", allowPlay);
  }
};

// The cast and impact sounds of one skill.
struct AudioSkill {
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<AudioSource> audioSourceSkill;
  float volumeDefault = 1;
  Ref<AudioSource> audioSourceSkillImpact;
  float volumeDefaultImpact = 1;

  void Fields(FieldSet& f) {
    f("typeResourcesItemData", typeResourcesItemData);
    f("audioSourceSkill", audioSourceSkill);
    f("volumeDefault", volumeDefault);
    f("audioSourceSkillImpact", audioSourceSkillImpact);
    f("volumeDefaultImpact", volumeDefaultImpact);
  }
};

class AudioManager : public Singleton<AudioManager> {
 public:
  using Listener = std::function<void(float)>;

  float volumeDefault = 1;  // the effect-volume factor last given to SetVolumeEffect
  Ref<AudioSource> audioBackground;
  Ref<AudioSource> audioBackgroundFight;
  float volumeDefaultBackground = 1;  // music volume = this x the music setting
  std::vector<SetAudio> setAudiosOneShot;
  std::vector<SetAudio> setAudios;
  std::vector<AudioSkill> setAudioSourcesSkill;
  float timeAllowPlayAudio = 0.1f;  // game seconds
  Event<float> action;              // effect-volume listeners

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void Awake() override;
  // Applies the stored volume settings of the scene's save store.
  void Start() override;

  // The first entry of the kind, once per cooldown.
  void SpawnAudio(TypeResourcesAudio typeResourcesAudio);
  // Every one-shot entry of the kind, overlapping, without a cooldown.
  void SpawnAudioOneShot(TypeResourcesAudio typeResourcesAudio);
  void SetVolumeEffect(float n);
  void SetVolumeBackground(float n);
  // Both music sources, capped at full volume (the fades drive it).
  void SetVolumeAudioBackground(float newValue);
  float GetVolumeCurrentAudioBackground() const;
  void StopAudioBackground();
  // True: fight music instead of the normal music; false: the other way.
  void PlayAudioFight(bool active);
  // Calls the listener at once with the current effect volume, then keeps
  // it while `owner` lives; the token removes exactly that listener.
  EventToken AddAction(const Object* owner, Listener listener);
  void Sub(EventToken listener);
  // The skill and impact sounds follow the equipped skill.
  void SetAudioSkill(TypeResourcesItemData typeResourcesItemData);

 private:
  Routine AllowPlayAfterCooldown(std::size_t entry);
  void SetBothMusicVolumes(float volume);
  // Gives the entry the row's source and base volume, at the current effect volume.
  void TakeSkillSource(SetAudio& entry, const Ref<AudioSource>& source, float volume) const;
};

// A sound bank's link to the effect volume: joined in the bank's creation
// step (the listener is called at once with the current volume), left when
// the bank is destroyed. A bank authored before the sound service logs one
// error and keeps its authored volume.
class VolumeLink {
 public:
  void Join(Component& bank, AudioManager::Listener onVolume);
  void Leave();

 private:
  Ref<AudioManager> service_;
  EventToken listener_ = 0;
};

}  // namespace game
