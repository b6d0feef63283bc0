#pragma once
// The companion's projectile: it flies along its own right direction (so
// turned by about 180 degrees it flies left), ends after `timeDisable`
// seconds unless its damage sender ends it first, and where it ends plays
// its impact sound and effect.
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesAudio.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class SkillMovePet : public Behaviour {
 public:
  float speed = 0;        // units per second
  float timeDisable = 1;  // game seconds of flight
  TypeResourcesAudio typeResourcesAudio = TypeResourcesAudio::No_Audio;  // the impact sound
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;    // the impact effect

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Disable();
  RoutineHandle routine;  // the life timer
};

}  // namespace game
