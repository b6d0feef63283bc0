#pragma once
// A skill object of the second boss that reveals its parts one after
// another, `timeLoop` game seconds apart, shaking the camera at each; one
// wait after the last it hides them all and itself, free again in the pool.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class Boss_2_Skill_2 : public Behaviour {
 public:
  int index = 0;                     // the next part to show
  float timeLoop = 0;                // game seconds between parts
  std::vector<Ref<GameObject>> skills;  // the parts, in showing order

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;  // also when the pool hands it out again
  void OnDisable() override;

 private:
  Routine UpdateSkill();
};

}  // namespace game
