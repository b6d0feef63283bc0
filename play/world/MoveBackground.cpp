/*
 * Scrolls background layers against the camera and recycles their tiles. Start finds the camera
 * follower and records its x, so the first physics step measures only the movement since then.
 * Each FixedUpdate turns the new x into a movement that MoveLayer applies to the tiles of each
 * layer. Without a follower the layers stay where they are.
 */
#include "play/world/MoveBackground.h"

#include <string>

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "play/camera/CameraFollowPlayer.h"

namespace game {

void MoveBackground::Background::Fields(FieldSet& f) {
  f("images", images);
  f("speed_X", speed_X);
  f("distance", distance);
  f("distanceDestroy", distanceDestroy);
}

void MoveBackground::Fields(FieldSet& f) {
  f("cameraFollowPlayer", cameraFollowPlayer);
  f("backgrounds", backgrounds);
  f("moveX", moveX);
  f("tempX", tempX);
  f("positionCameraX", positionCameraX);
}

void MoveBackground::OnLoaded(LoadContext& ctx) {
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    const Background& layer = backgrounds[i];
    const std::string field = "backgrounds[" + std::to_string(i) + "]";
    if (layer.images.size() != kTilesPerLayer)
      ctx.Error(field + ".images", "a layer needs exactly two tiles, not " + std::to_string(layer.images.size()));
    for (const Ref<GameObject>& tile : layer.images)
      if (!tile) ctx.Error(field + ".images", "names no object");
    if (layer.distanceDestroy < 0) ctx.Error(field + ".distanceDestroy", "must not be negative");
  }
}

void MoveBackground::Start() {
  GameManager* flow = GameManager::Instance();
  GameObject* camera = flow ? flow->mainCamera.get() : nullptr;
  cameraFollowPlayer = camera ? camera->GetComponent<CameraFollowPlayer>() : nullptr;
  if (CameraFollowPlayer* follow = cameraFollowPlayer.get()) tempX = follow->GetPosition_X();
}

void MoveBackground::FixedUpdate() {
  CameraFollowPlayer* follow = cameraFollowPlayer.get();
  if (!follow) return;
  const float x = follow->GetPosition_X();
  // The movement must be taken before tempX is overwritten, or it would come out as zero.
  moveX = x - tempX;
  tempX = positionCameraX = x;
  for (const Background& layer : backgrounds) MoveLayer(layer);
}

void MoveBackground::MoveLayer(const Background& layer) {
  for (size_t i = 0; i < layer.images.size(); ++i) {
    GameObject* tile = layer.images[i].get();
    // The first tile pairs with the second and a later one with the first; a lone tile is its own
    // partner.
    GameObject* partner = layer.images[i == 0 && layer.images.size() > 1 ? 1 : 0].get();
    if (!tile || !partner) continue;
    Transform& t = *tile->transform();
    Vector3 p = t.localPosition();
    // With moveX 0.5, speed_X 10 and a fixed step of 0.02, the tile shifts by -0.1.
    p.x += -moveX * layer.speed_X * Time::fixedDeltaTime;
    t.SetLocalPosition(p);
    const Vector3 other = partner->transform()->localPosition();
    // With the camera at 100, distanceDestroy 30 and distance 20, a tile at 69 whose partner is at
    // 89 goes to 109. The wrap also takes the partner's y and sets z to 0.
    if (p.x > positionCameraX + layer.distanceDestroy) t.SetLocalPosition({other.x - layer.distance, other.y, 0});
    else if (p.x < positionCameraX - layer.distanceDestroy) t.SetLocalPosition({other.x + layer.distance, other.y, 0});
  }
}

}  // namespace game
