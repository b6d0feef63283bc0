#pragma once
// A trigger region that moves one side of the follow camera's allowed
// rectangle when the player leaves it, so a level can open or close parts of
// the map to the camera. The value written depends on the side the player
// leaves toward: left of the region's x, or not.
#include "core/foundation/Singleton.h"
#include "engine/scene/Behaviour.h"
#include "play/camera/CameraFollowPlayer.h"

namespace game {
using namespace engine;

class CameraViewChange : public Behaviour {
 public:
  bool ViewX = true;         // rewrite an x limit, else a y limit
  float position_Left = 0;   // written when the player leaves toward the left
  float position_Right = 0;  // written when it leaves toward the right
  bool bottom = true;        // in y mode: the minimum, else the maximum
  bool left = true;          // in x mode: the minimum, else the maximum

  void Fields(FieldSet& f) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  ServiceLookup<CameraFollowPlayer> camera_{"CameraFollowPlayer"};
};

}  // namespace game
