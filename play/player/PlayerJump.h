#pragma once
// The hero's jumps: the ground jump with a hold-to-rise boost, the wall jump
// out of a wall slide and one double jump in the air. Take-offs are vertical
// velocities set on the body; the fall is the movement's own gravity. Once
// per frame, as a step of the hub's frame, it also decides the air entry of
// the animation table (rising, double jump, falling, moving jump, landed).
#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesAudio.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class InputManager;
class PlayerController;

class PlayerJump : public Behaviour {
 public:
  float velocityLimitY = 0;   // below this vertical speed the hero counts as falling; set at start
  float timeJump = 0;         // seconds of hold boost used by the current ground jump
  bool jumping = false;       // the button is held after a ground jump: the boost may run
  bool doubleJump = true;     // the double jump is armed
  bool jumped = false;        // keeps the landing test off until the hero has left the ground
  Ref<PlayerController> playerController;
  float jumpWallSlide = 0;    // take-off speed of the wall jump, units per second
  float heightJumping = 0;    // upward acceleration of the hold boost, units per second squared
  float timeStopJumping = 0;  // longest hold boost, seconds
  float jumpMulti = 1;        // multiplies every take-off speed and the boost

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnCollisionEnter2D(Collision2D& collision) override;

  // The jump button pressed and released.
  void GetJumpMobile();
  void GetJumpedMobile();
  // The per-frame step from the hub.
  void CheckConditionAnimationInAir();

 private:
  void GetVelocityJump(float h, bool hold);
  bool Refused() const;
  int Air() const;
  void SetAir(int value);
  void ReleaseFreeze();
  void PlaySound(TypeResourcesAudio type);
  // The combo hit under way (above 3 an air hit).
  int AttackCurrent() const;
  // Whether a hit would hurt now, false in the invulnerability after one.
  bool AllowGetDamage() const;
  ServiceLookup<InputManager> input_{"InputManager"};
};

}  // namespace game
