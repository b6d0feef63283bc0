/*
 * Enabled brains register in a live list; UpdateAll walks it, and each brain copies the active
 * virtual camera's pose and size.
 */
#include "engine/render/CameraBrain.h"

#include "engine/data/FieldSet.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/LiveList.h"

namespace engine {

void CameraBrain::Fields(FieldSet&) {}
void CameraBrain::OnEnable() { LiveList<CameraBrain>::Of().Add(this, registryIndex_); }
void CameraBrain::OnDisable() { LiveList<CameraBrain>::Of().Remove(registryIndex_); }

void CameraBrain::UpdatePose(float dt) {
  VirtualCamera* v = VirtualCamera::Active();
  // With no active virtual camera, the pose and the noise clock both stay as they are.
  if (!v) return;
  noiseTime_ += dt;
  lastNoise_ = v->NoiseOffset(noiseTime_);
  Transform* vt = v->transform();
  Vector3 p = vt->position();
  transform()->SetPosition(Vector3{p.x + lastNoise_.x, p.y + lastNoise_.y, p.z});
  transform()->SetRotation(vt->rotation());
  // A size of zero or less leaves the camera's own size unchanged.
  if (v->orthographicSize > 0)
    if (Camera* cam = GetComponent<Camera>()) cam->orthographicSize = v->orthographicSize;
}

void CameraBrain::UpdateAll(float dt) {
  for (CameraBrain* b : LiveList<CameraBrain>::Of().items()) b->UpdatePose(dt);
}

}  // namespace engine
