#pragma once
// A trap's contact damage: the hero only, with no direction.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class DamagerSenderOfTrap : public Behaviour {
 public:
  float damage = 20;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace game
