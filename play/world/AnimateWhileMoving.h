#pragma once
// Tells its object's animator whether the object's body moves: the bool
// `parameter` holds while the body is faster than `stillSpeed`, so a door's
// clip rattles while it rises and rests once it stands. It only writes the
// animator; what moves the body is none of its business.
#include <string>

#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class AnimateWhileMoving : public Behaviour {
 public:
  std::string parameter = "moving";  // a bool of the animator's controller
  float stillSpeed = 0.01f;          // units per second; slower counts as standing

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Update() override;
};

}  // namespace game
