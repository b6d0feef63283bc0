#pragma once
// A pet that can be snapped beside the player at once (after the boss gate
// moves the player into its arena, say).
namespace game {

class ISetPositionPet {
 public:
  virtual ~ISetPositionPet() = default;
  virtual void ResetPosition() = 0;
};

}  // namespace game
