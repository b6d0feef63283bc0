#pragma once
// One particle effect of the effect service: its kind, the template that
// carries its particle system, and whether it travels with the player.
#include "core/foundation/TyResourcesEffect.h"
#include "engine/data/FieldSet.h"

namespace game {
using namespace engine;

class SOEffect : public ScriptableObject {
 public:
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;
  Ref<GameObject> effectTemplate;
  bool localPlayer = false;

  void Fields(FieldSet& f) override {
    f("tyResourcesEffect", tyResourcesEffect);
    f("effectTemplate", effectTemplate);
    f("localPlayer", localPlayer);
  }
};

}  // namespace game
