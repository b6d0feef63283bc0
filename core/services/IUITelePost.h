#pragma once
// What the scene flow asks of the teleport map panel. The map lives in the
// meta layer above this one, so the hub reaches it through this.
namespace game {

class IUITelePost {
 public:
  virtual ~IUITelePost() = default;
  // Closes the map when it is shown; whether it was.
  virtual bool CheckActive() = 0;
};

}  // namespace game
