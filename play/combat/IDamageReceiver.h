#pragma once
// The one way damage reaches anything that can be hurt. A sender finds the
// receiver on the object of the collider it touched and calls GetDamage,
// whether the receiving component is enabled or not; the receiver decides
// everything else (invulnerability, rounding, knock-back, death).
#include "engine/runtime/Math.h"

namespace game {

class IDamageReceiver {
 public:
  virtual ~IDamageReceiver() = default;
  // `damage` is already multiplied by the sender's multiplier; `direction`
  // lets the receiver turn toward `position`, the sender's world position
  // ((0, 0, 0) from senders that give none).
  virtual void GetDamage(float damage, bool direction, engine::Vector3 position) = 0;
};

}  // namespace game
