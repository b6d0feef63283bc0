#pragma once
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider2D;
class Collision2D;

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool IsEnabledSelf() const override { return enabled_; }

  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  // The empty stay handlers note that they ran, so the physics world stops
  // calling them each step; an override does not call them.
  virtual void OnTriggerStay2D(Collider2D&) { emptyStay_ |= kEmptyTriggerStay; }
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnCollisionEnter2D(Collision2D&) {}
  virtual void OnCollisionStay2D(Collision2D&) { emptyStay_ |= kEmptyCollisionStay; }
  virtual void OnCollisionExit2D(Collision2D&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  // Timed routines run on this behaviour: they keep running while it is
  // disabled and end when its object is deactivated or destroyed. Starting
  // one on an inactive object logs an error and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // False once the default (empty) stay handler of that kind has run.
  bool HandlesStay(bool trigger) const { return !(emptyStay_ & (trigger ? kEmptyTriggerStay : kEmptyCollisionStay)); }

 private:
  friend class GameObject;
  friend class Scene;
  static constexpr uint8_t kEmptyTriggerStay = 1, kEmptyCollisionStay = 2;
  bool enabled_ = true;
  uint8_t emptyStay_ = 0;
  bool started_ = false;
  size_t dispatchSlot_ = 0;  // where the scene's dispatch list holds it
  // Moved to another scene by a dispatch that had already called it: the new
  // scene skips that same call (phase, frame and fixed step).
  int skipPhase_ = 0;
  int64_t skipFrame_ = -1;
  double skipFixedTime_ = 0;
};

}  // namespace engine
