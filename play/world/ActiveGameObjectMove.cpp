/*
 * Prepares the place where the player arrives, in a single check at Start. If the player is close
 * enough, it sets the camera limits for the chosen axes, activates the listed objects and calls
 * SetCheck(true) on the listed triggers, whose delayed hiding then leaves their objects shown.
 */
#include "play/world/ActiveGameObjectMove.h"

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/world/ActiveGameObject.h"

namespace game {

void ActiveGameObjectMove::Fields(FieldSet& f) {
  f("X", X);
  f("LimitCameraX", LimitCameraX);
  f("Y", Y);
  f("LimitCameraY", LimitCameraY);
  f("gameObjectActives", gameObjectActives);
  f("activeGameObjects", activeGameObjects);
}

void ActiveGameObjectMove::OnLoaded(LoadContext& ctx) {
  // Limits are compared only for an axis in use; equal ones pass and leave the camera a single
  // value.
  if (X && LimitCameraX.x > LimitCameraX.y) ctx.Error("LimitCameraX", "the left limit (x) is right of the right one (y)");
  if (Y && LimitCameraY.x > LimitCameraY.y) ctx.Error("LimitCameraY", "the bottom limit (x) is above the top one (y)");
}

void ActiveGameObjectMove::Start() {
  GameManager* flow = GameManager::Instance();
  Transform* player = flow ? flow->GetPlayer() : nullptr;
  if (!player) return;
  const Vector3 gap = player->position() - transform()->position();
  // An offset of (3, 4) is exactly 5 long and still counts. A player who walks in later changes
  // nothing.
  if (Vector2{gap.x, gap.y}.Magnitude() > kArrivalDistance) return;
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) {
    if (X) {
      // The flag picks the end being set: true for the lower limit, false for the upper.
      camera->SetCamaraView_X(LimitCameraX.x, true);
      camera->SetCamaraView_X(LimitCameraX.y, false);
    }
    if (Y) {
      camera->SetCamaraView_Y(LimitCameraY.x, true);
      camera->SetCamaraView_Y(LimitCameraY.y, false);
    }
  }
  // Needs no camera, so it is done even where none was found.
  for (const Ref<GameObject>& shown : gameObjectActives)
    if (GameObject* o = shown.get()) o->SetActive(true);
  for (const Ref<ActiveGameObject>& trigger : activeGameObjects)
    if (ActiveGameObject* t = trigger.get()) t->SetCheck(true);
}

}  // namespace game
