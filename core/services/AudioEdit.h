#pragma once
// A sound bank owned by one object (a boss, an enemy, a pet, the boss gate):
// its own sources, each with a base volume, following the effect volume of
// the scene's sound service for as long as the bank lives.
#include <vector>

#include "core/services/AudioManager.h"

namespace game {
using namespace engine;

struct AudioInfor {
  Ref<AudioSource> audioSource;
  float volumeDefault = 1;

  void Fields(FieldSet& f) {
    f("audioSource", audioSource);
    f("volumeDefault", volumeDefault);
  }
};

class AudioEdit : public Component {
 public:
  std::vector<AudioInfor> audioInfors;

  void Fields(FieldSet& f) override { f("audioInfors", audioInfors); }

  // Joins the sound service's listeners, taking the current volume at once.
  void Awake() override;
  void OnDestroy() override;

  // True: a one-shot of the entry's own clip; false: stops the entry's source.
  void PlayAudio(int index, bool play);
  void UpdateAudio(float value);

 private:
  VolumeLink volume_;  // to the service's effect volume
};

}  // namespace game
