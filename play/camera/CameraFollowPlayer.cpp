/*
 * Steers the virtual camera by giving its body a new velocity each frame. Awake registers the
 * camera with the hub and makes sure there is a body; Start places the camera on the player and
 * starts Follow, which runs CheckMove and ShakeCamera every frame until OnDisable stops it.
 * CheckMove clamps the player's position through Target and turns the remaining gap into a
 * velocity. Callers influence the next step through the limits and the shake amplitude, which are
 * read afresh every time.
 */
#include "play/camera/CameraFollowPlayer.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"

namespace game {

void CameraFollowPlayer::Fields(FieldSet& f) {
  f("rigidbody2d", rigidbody2d);
  f("targetPosition", targetPosition);
  f("currentPosition", currentPosition);
  f("m_Camera", m_Camera);
  f("posPlayer", posPlayer);
  f("mainCamera", mainCamera);
  f("distanceCamera_X", distanceCamera_X);
  f("distanceCamera_Y", distanceCamera_Y);
  f("strengthShakeCameraCurrent", strengthShakeCameraCurrent);
  f("strengthShakeCameraSub", strengthShakeCameraSub);
  f("speedMoveTow", speedMoveTow);
}

void CameraFollowPlayer::Methods(MethodSet& m) { m("GetShakeCamera", &CameraFollowPlayer::GetShakeCamera); }

void CameraFollowPlayer::OnLoaded(LoadContext& ctx) {
  if (!m_Camera) ctx.Error("m_Camera", "names no VirtualCamera, so nothing follows the player");
  else if (auto* body = m_Camera->GetComponent<Rigidbody2D>(); body && !body->isKinematic())
    ctx.Error("m_Camera", "the virtual camera's body must be kinematic, or the physics pulls the camera away");
  if (!mainCamera) ctx.Error("mainCamera", "names no object, so the background has no camera to follow");
  // Target tests the minimum first, so with inverted limits such as (5, 3) a player at 4 would put
  // the camera at 5, beyond the maximum.
  if (distanceCamera_X.x > distanceCamera_X.y) ctx.Error("distanceCamera_X", "the minimum (x) is above the maximum (y)");
  if (distanceCamera_Y.x > distanceCamera_Y.y) ctx.Error("distanceCamera_Y", "the minimum (x) is above the maximum (y)");
  if (speedMoveTow <= 0) ctx.Error("speedMoveTow", "must be above 0, or the camera never moves");
  if (strengthShakeCameraSub < 0) ctx.Error("strengthShakeCameraSub", "must not be negative, or a shake grows");
}

void CameraFollowPlayer::Awake() {
  Singleton<CameraFollowPlayer>::Awake();
  if (GameManager* flow = hub_.Get(*this, "registering the main camera and following the player"))
    flow->SetMainCamera(transform());
  if (m_Camera) TakeBody(*m_Camera->gameObject());
}

// A body already on the camera is kept with its own settings; only a missing one is added.
// Kinematic keeps gravity and contacts from moving it, and interpolation smooths the picture
// between physics steps.
void CameraFollowPlayer::TakeBody(GameObject& camera) {
  if (Rigidbody2D* body = camera.GetComponent<Rigidbody2D>()) {
    rigidbody2d = body;
    return;
  }
  Rigidbody2D* body = camera.AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  body->SetFreezeRotation(true);
  rigidbody2d = body;
}

void CameraFollowPlayer::Start() {
  // The hub's own start has placed the player by now: the camera starts on it, never panning across the level.
  if (GameManager* flow = hub_.Get(*this, "following the player")) posPlayer = flow->player;
  if (Transform* player = Player()) SetPositionCameraFollowPlayer(player->position());
  // Until this is set OnEnable starts no routine, so the first follow step comes after posPlayer
  // is taken and the camera is placed.
  started_ = true;
  StopRoutine(follow_);
  follow_ = StartRoutine(Follow());
}

void CameraFollowPlayer::OnEnable() {
  // The test of follow_ keeps a second routine from running beside the first, which would fade a
  // shake twice as fast.
  if (started_ && !follow_) follow_ = StartRoutine(Follow());
}

void CameraFollowPlayer::OnDisable() {
  Tween::StopAll();
  StopRoutine(follow_);
  // Without its follow step nothing would ever stop the body's last velocity.
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetVelocity({});
}

Routine CameraFollowPlayer::Follow() {
  while (true) {
    CheckMove();
    ShakeCamera();
    co_await NextFrame();
  }
}

Vector3 CameraFollowPlayer::Target(Vector3 p) const {
  // Each axis is clamped on its own, and the player's z is replaced by kDepth. With x limits (-5,
  // 20), a player at 23 gives 20, one at -8 gives -5 and one at 7 stays at 7.
  Vector3 target{p.x, p.y, kDepth};
  if (p.x < distanceCamera_X.x) target.x = distanceCamera_X.x;
  else if (p.x > distanceCamera_X.y) target.x = distanceCamera_X.y;
  if (p.y < distanceCamera_Y.x) target.y = distanceCamera_Y.x;
  else if (p.y > distanceCamera_Y.y) target.y = distanceCamera_Y.y;
  return target;
}

void CameraFollowPlayer::SetPositionCameraFollowPlayer(Vector3 p) {
  VirtualCamera* camera = m_Camera.get();
  if (!camera) return;
  targetPosition = Target(p);
  currentPosition = targetPosition;
  // Transform and body get the same position, and the velocity is cleared so that no earlier
  // motion carries the camera off it.
  camera->transform()->SetPosition(targetPosition);
  if (Rigidbody2D* body = rigidbody2d.get()) {
    body->SetPosition({targetPosition.x, targetPosition.y});
    body->SetVelocity({});
  }
}

void CameraFollowPlayer::CheckMove() {
  Rigidbody2D* body = rigidbody2d.get();
  VirtualCamera* camera = m_Camera.get();
  if (!body || !camera) return;
  Transform* player = Player();
  if (!player) {
    body->SetVelocity({});  // no one to follow: the camera stays
    return;
  }
  targetPosition = Target(player->position());
  const Vector3 at = camera->transform()->position();
  currentPosition = {at.x, at.y, kDepth};
  const Vector2 gap{targetPosition.x - currentPosition.x, targetPosition.y - currentPosition.y};
  // The speed shrinks with the gap, so the camera eases in. At the default speedMoveTow of 5 a gap
  // of 2 units gives 10 units per second and a gap of 0.5 gives 2.5; below kStopDistance the
  // velocity is zero, which keeps the camera from creeping after tiny differences.
  body->SetVelocity(gap.Magnitude() < kStopDistance ? Vector2{} : gap * speedMoveTow);
}

void CameraFollowPlayer::ShakeCamera() {
  VirtualCamera* camera = m_Camera.get();
  if (!camera) return;
  if (strengthShakeCameraCurrent <= 0) {
    camera->noise.amplitudeGain = 0;
    return;
  }
  // The amplitude drops before it is applied, and max() stops a long frame from taking it below 0.
  // At the default loss of 1 per second, a shake of 0.5 is gone after half a second.
  strengthShakeCameraCurrent = std::max(strengthShakeCameraCurrent - Time::deltaTime * strengthShakeCameraSub, 0.0f);
  camera->noise.amplitudeGain = strengthShakeCameraCurrent;
}

Transform* CameraFollowPlayer::Player() {
  GameObject* player = posPlayer.get();
  if (!player && !reportedNoPlayer_ && GameManager::Instance())
    Log::Error("CameraFollowPlayer on '{}': the GameManager names no player, so the camera stays where it is",
               gameObject()->name);
  // CheckMove asks every frame, so this flag keeps the error from repeating during one absence;
  // finding a player clears it, and a later loss can be logged again.
  reportedNoPlayer_ = !player;
  return player ? player->transform() : nullptr;
}

// The new limit counts from the next CheckMove, and the camera glides to it by velocity instead of
// jumping.
void CameraFollowPlayer::SetCamaraView_X(float newX, bool left) {
  if (left) distanceCamera_X.x = newX;
  else distanceCamera_X.y = newX;
}

void CameraFollowPlayer::SetCamaraView_Y(float newY, bool bottom) {
  if (bottom) distanceCamera_Y.x = newY;
  else distanceCamera_Y.y = newY;
}

float CameraFollowPlayer::GetPosition_X() const {
  GameObject* camera = mainCamera.get();
  return camera ? camera->transform()->localPosition().x : 0;
}

}  // namespace game
