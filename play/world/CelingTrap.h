#pragma once
// A ceiling hazard: each touch of the player hurts.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class CelingTrap : public Behaviour {
 public:
  float damage = 0;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace game
