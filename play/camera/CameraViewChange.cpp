#include "play/camera/CameraViewChange.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/physics/Collider2D.h"

namespace game {

void CameraViewChange::Fields(FieldSet& f) {
  f("ViewX", ViewX);
  f("position_Left", position_Left);
  f("position_Right", position_Right);
  f("bottom", bottom);
  f("left", left);
}

void CameraViewChange::OnTriggerExit2D(Collider2D& other) {
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  CameraFollowPlayer* camera = camera_.Get(*this, "the change of the camera's limits");
  if (!camera) return;
  // The side comes from the player's x in both modes, whatever way it leaves vertically.
  const float value = other.transform()->position().x < transform()->position().x ? position_Left : position_Right;
  if (ViewX) camera->SetCamaraView_X(value, left);
  else camera->SetCamaraView_Y(value, bottom);
}

}  // namespace game
