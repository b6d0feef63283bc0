#pragma once
// The follow camera: moves the scene's virtual camera after the player by
// the velocity of the virtual camera's own kinematic body (so the physics
// interpolates it), keeps it inside a rectangle of allowed camera positions,
// and shakes it: anyone sets a shake amplitude, which then decays at a fixed
// rate. It sits on the rendering camera, whose brain takes the virtual
// camera's pose every frame.
#include "core/foundation/Singleton.h"
#include "core/services/GameManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Math.h"

namespace game {
using namespace engine;

class CameraFollowPlayer : public Singleton<CameraFollowPlayer> {
 public:
  static constexpr float kDepth = -10;        // the camera's z, always
  static constexpr float kStopDistance = 0.1f;  // closer than this to its target the camera rests
  static constexpr float kUnbounded = 10000;    // the limits of a scene that sets none

  Ref<Rigidbody2D> rigidbody2d;  // the virtual camera's body; taken or added at creation
  Vector3 targetPosition;        // where the camera should be this frame
  Vector3 currentPosition;       // where it is
  Ref<VirtualCamera> m_Camera;   // moved and shaken
  Ref<GameObject> posPlayer;     // the followed player, taken from the hub at start
  Ref<GameObject> mainCamera;    // the rendering camera; its local x feeds the background parallax
  Vector2 distanceCamera_X{-kUnbounded, kUnbounded};  // allowed camera x: x = minimum, y = maximum
  Vector2 distanceCamera_Y{-kUnbounded, kUnbounded};  // allowed camera y: minimum, maximum
  float strengthShakeCameraCurrent = 0;   // shake amplitude in world units; others write it directly
  float strengthShakeCameraSub = 1;       // amplitude lost per game second
  float speedMoveTow = 5;                 // camera velocity per unit of distance to the target

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;   // a camera enabled again follows again
  void OnDisable() override;  // stops every tween of the game and the follow

  void SetCamaraView_X(float newX, bool left);
  void SetCamaraView_Y(float newY, bool bottom);
  float GetPosition_X() const;
  // A new shake replaces the current amplitude; it never adds to it.
  void GetShakeCamera(float strength) { strengthShakeCameraCurrent = strength; }

  // Where the camera should be for a player at `p`: p clamped to the limits, at the camera's depth.
  Vector3 Target(Vector3 p) const;

 private:
  Routine Follow();
  void SetPositionCameraFollowPlayer(Vector3 p);
  void CheckMove();
  void ShakeCamera();
  Transform* Player();
  void TakeBody(GameObject& camera);

  ServiceLookup<GameManager> hub_{"GameManager"};
  RoutineHandle follow_;
  bool started_ = false;
  bool reportedNoPlayer_ = false;
};

}  // namespace game
