#pragma once
// A chest: the hero's first attack hit (a "Skill" contact) opens it once.
// It plays "open", throws its loot a little above itself, is remembered as
// opened for good and goes 2 s later.
#include "core/foundation/Singleton.h"
#include "engine/anim/Animator.h"
#include "play/items/ABIDDefault.h"

namespace game {
using namespace engine;

class AudioManager;

class ChestController : public ABIDDefault {
 public:
  static constexpr float kLootRise = 0.3f;     // the loot is thrown this far above the chest
  static constexpr float kShake = 0.3f;
  static constexpr float kGoneSeconds = 2;     // game seconds from opening to destruction

  bool check = false;  // already opened
  Ref<Animator> anim;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  ServiceLookup<AudioManager> audio_{"sound service"};
};

}  // namespace game
