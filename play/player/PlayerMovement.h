#pragma once
// Moves the hero sideways, applies the game's own gravity (the body gets none
// from the physics engine), holds it against walls in a wall slide, keeps
// the run speed constant on slopes, and carries the horizontal lock of
// attacks and the speed of dashes. Runs as a step of the hub's frame.
#include "core/foundation/Singleton.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class InputManager;
class PlayerController;

class PlayerMovement : public Behaviour {
 public:
  static constexpr float scale = 1.3f;  // of the pressed move button

  float speed = 0;              // copied from the statistics at start
  float moveX = 0;              // this frame's input: -1, 0 or 1; the facing in attacks and dashes
  float speedMultiDefault = 1;  // run speed multiplier (speed pet)
  bool wallSliding = false;
  bool endDash = false;         // an attack or dash ran: the next ordinary frame stops the body
  Ref<PlayerController> playerController;
  Ref<GameObject> left;         // the move buttons, from the touch input
  Ref<GameObject> right;
  float speedMulti = 1;         // 0 while an attack holds the hero; the dash factor while dashing
  float gravityDefault = 625;   // the pull per second is its square root
  float gravityWallSliding = 2; // greatest downward speed in a wall slide
  float gravityMulti = 1;       // 0 while an attack holds the hero in the air

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  float Speed() const { return speed; }
  float MoveX() const { return moveX; }
  float SpeedMultiDefault() const { return speedMultiDefault; }
  bool WallSliding() const { return wallSliding; }
  float GravityDefault() const { return gravityDefault; }
  float GravityMulti() const { return gravityMulti; }

  // The per-frame step.
  void Move();
  // The move parameter and the move buttons' scale from moveX.
  void SetAnimationMovement();

  // The speed-keeping rule on slopes, for a velocity `v` after the
  // horizontal move; `air` and `skill` are the animation entries.
  static Vector2 NormalizeVelocity(Vector2 v, float moveX, bool grounded, int air, int skill);

 private:
  void ReadInput();
  void Gravity();
  void HorizontalMove();
  // Starts or stops the wall-slide dust.
  void WallSlideDust(bool on);
  ServiceLookup<InputManager> input_{"InputManager"};
};

}  // namespace game
