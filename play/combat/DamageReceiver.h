#pragma once
// The plain receiver: any hit destroys its object.
#include "engine/scene/Behaviour.h"
#include "play/combat/IDamageReceiver.h"

namespace game {

class DamageReceiver : public engine::Behaviour, public IDamageReceiver {
 public:
  void GetDamage(float damage, bool direction, engine::Vector3 position) override;
};

}  // namespace game
