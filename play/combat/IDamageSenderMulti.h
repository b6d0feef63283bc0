#pragma once
// The multiplier a DamageSender on the same object applies to its damage.
namespace game {

class IDamageSenderMulti {
 public:
  virtual ~IDamageSenderMulti() = default;
  virtual float MultiDamage() = 0;
};

}  // namespace game
