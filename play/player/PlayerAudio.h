#pragma once
// The hero's own sound bank: the action sounds (jump, double jump, dash,
// attacks, hurt, death) and, per surface kind, a run loop and a landing
// sound, all following the game's effect volume for as long as the bank
// lives.
#include <vector>

#include "core/foundation/TypeResourcesAudio.h"
#include "core/services/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class PlayerAudio : public Behaviour {
 public:
  // One action sound.
  struct AudioInfor {
    TypeResourcesAudio typeResourcesAudio = TypeResourcesAudio::No_Audio;
    Ref<AudioSource> audioSource;
    float volumeDefault = 1;

    void Fields(FieldSet& f) {
      f("typeResourcesAudio", typeResourcesAudio);
      f("audioSource", audioSource);
      f("volumeDefault", volumeDefault);
    }
  };
  // The run loop and the landing sound of one surface kind.
  struct AudioInforRun {
    Ref<AudioSource> audioSourceRun;
    Ref<AudioSource> audioSourceFall;
    float volumeDefault = 1;
    float speed = 1;  // the run loop's pitch at the normal run speed

    void Fields(FieldSet& f) {
      f("audioSourceRun", audioSourceRun);
      f("audioSourceFall", audioSourceFall);
      f("volumeDefault", volumeDefault);
      f("speed", speed);
    }
  };

  std::vector<AudioInfor> audioInfors;
  std::vector<AudioInforRun> audioInforRuns;  // by surface kind

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Joins the sound service's listeners, taking the current volume at once.
  void Awake() override;
  // Leaves them, so no later volume change reaches a dead bank.
  void OnDestroy() override;

  // The first entry of the kind, from its start; no entry, no sound.
  void PlayAudio(TypeResourcesAudio type);
  void UpdateAudio(float v);
  void PlayerAudioSourcesRun(int i);
  void PlayerAudioSourcesFall(int i);
  void StopAudio(int i);
  // The run loops' pitch follows the run animation's speed.
  void SetAudioSpeed(float n);

 private:
  const AudioInforRun* Run(int i) const;
  VolumeLink volume_;  // to the service's effect volume
};

}  // namespace game
