#pragma once
// An enemy's aggro zone: its flag is set while any collider tagged "Player"
// is inside its trigger. The hero brings more than one collider (its body,
// its feet, and a body pair that switches at every hit), so the zone counts
// enters against leaves instead of clearing at the first leave.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class TargetPlayer : public Behaviour {
 public:
  bool targetPlayer = false;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  // A hidden zone keeps no count: the contacts begin again when it is shown.
  void OnDisable() override;

 private:
  int inside_ = 0;  // "Player" colliders inside
};

}  // namespace game
