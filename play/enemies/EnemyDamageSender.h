#pragma once
// An enemy's melee hitbox, shown by its attack clip. It strikes the hero
// once per showing, with no direction, and hides itself; a "Player" object
// without a receiver is not struck and the hitbox stays shown.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class EnemyDamageSender : public Behaviour {
 public:
  float damage = 0;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace game
