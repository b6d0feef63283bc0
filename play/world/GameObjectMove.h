#pragma once
// A straight mover: each time it is shown it sets off along its horizontal
// scale and hides itself a while later; hidden sooner, it drops that hide.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class GameObjectMove : public Behaviour {
 public:
  float speed = 0;
  float timeDisable = 0;  // game seconds before it hides itself

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine HideLater();
  RoutineHandle hide_;
};

}  // namespace game
