#pragma once
// The recovery skill: on a template after Player_Skill_1, which pays and
// ends the cast pose; this then heals a share of the hero's maximum health
// and puts the object straight out.
#include "core/foundation/Singleton.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class GameManager;

class Player_Skill_Recover : public Behaviour {
 public:
  float hpRecoverP = 0.2f;  // share of the maximum health healed

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Also when a pooled copy comes back.
  void OnEnable() override;

 private:
  ServiceLookup<GameManager> flow_{"scene-flow hub (GameManager)"};
};

}  // namespace game
