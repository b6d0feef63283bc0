#pragma once
// The player's hitboxes deal the hero's damage multiplier, read at the
// moment of the hit from the player of the scene flow.
#include "engine/scene/Behaviour.h"
#include "play/combat/IDamageSenderMulti.h"

namespace game {

class DamageSenderMultiOfPlayer : public engine::Behaviour, public IDamageSenderMulti {
 public:
  // 1, with an error, when the scene has no player with statistics.
  float MultiDamage() override;
};

}  // namespace game
