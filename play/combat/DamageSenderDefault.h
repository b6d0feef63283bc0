#pragma once
// A plain contact damage with no memory: every new trigger contact with a
// collider of the right tag that has a receiver hits it again.
#include "core/foundation/TypeResourcesTag.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class DamageSenderDefault : public Behaviour {
 public:
  TypeResourcesTag tagReceiveDamage = TypeResourcesTag::Player;
  float damage = 0;

  void Fields(FieldSet& f) override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace game
