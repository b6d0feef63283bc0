#pragma once
// What the scene flow asks of the player's hub. The hub lives in the level
// play layer above this one, so the scene flow reaches it through this.
namespace game {

class IPlayerHub {
 public:
  virtual ~IPlayerHub() = default;
  // Loads health, mana, damage, skill and pet from the slot's resources record.
  virtual void SetPlayerInfor() = 0;
  // Gives or takes the player's control; with `activeAnimator` the player's
  // animation stops or restarts as well.
  virtual void ActivePlayer(bool active, bool activeAnimator) = 0;
  // From now on the player takes no hits (a teleport is leaving the scene).
  virtual void NotGetDamage() = 0;
};

}  // namespace game
