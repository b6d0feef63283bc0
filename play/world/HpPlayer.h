#pragma once
// A plain hazard: a fixed hit for any "Player" object that can take damage,
// with no direction and no position.
#include "engine/scene/Behaviour.h"

namespace game {

class HpPlayer : public engine::Behaviour {
 public:
  static constexpr float kDamage = 10;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
