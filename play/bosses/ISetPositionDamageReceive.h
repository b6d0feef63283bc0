#pragma once
// A receiver that tells how high above itself its hits are shown.
namespace game {

class ISetPositionDamageReceive {
 public:
  virtual ~ISetPositionDamageReceive() = default;
  virtual float Position() = 0;
};

}  // namespace game
