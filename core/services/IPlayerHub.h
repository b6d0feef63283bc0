#pragma once
// What the scene start asks of the player's hub. The hub lives in the level
// play layer above this one, so the scene flow reaches it through this.
namespace game {

class IPlayerHub {
 public:
  virtual ~IPlayerHub() = default;
  // Loads health, mana, damage, skill and pet from the slot's resources record.
  virtual void SetPlayerInfor() = 0;
};

}  // namespace game
