/*
 * Turns the held move buttons into a velocity on the hero's body once per frame, then updates the
 * run animation and the button sizes. moveX carries the direction from step to step, and the
 * body's velocity carries the fall from the gravity step into the horizontal one. Other components
 * steer the result: a speedMulti other than 1 replaces running with a drive along the facing, and
 * a gravityMulti other than 1 removes upward speed.
 */
#include "play/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Time.h"
#include "play/input/InputManager.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerJump.h"

namespace game {
namespace {

// Speeds below this count as standing still.
constexpr float kNoSpeed = 0.00001f;
// An attack can hold the hero in the air but never lift it.
constexpr float kHeldFallLimit = -1000;
constexpr float kRiseLimit = 1000;

}  // namespace

void PlayerMovement::Fields(FieldSet& f) {
  f("speed", speed);
  f("moveX", moveX);
  f("speedMultiDefault", speedMultiDefault);
  f("wallSliding", wallSliding);
  f("endDash", endDash);
  f("playerController", playerController);
  f("left", left);
  f("right", right);
  f("speedMulti", speedMulti);
  f("gravityDefault", gravityDefault);
  f("gravityWallSliding", gravityWallSliding);
  f("gravityMulti", gravityMulti);
}

void PlayerMovement::OnLoaded(LoadContext& ctx) {
  if (!playerController) ctx.Error("playerController", "names no player hub");
  if (gravityDefault < 0) ctx.Error("gravityDefault", "must not be negative: the pull is its square root");
  // The slide clamp uses -gravityWallSliding as its lower bound, so a negative setting would push
  // the hero up the wall.
  if (gravityWallSliding < 0) ctx.Error("gravityWallSliding", "must not be negative");
}

void PlayerMovement::Start() {
  if (playerController && playerController->playerInfor) speed = playerController->playerInfor->speed;
  if (InputManager* input = InputManager::Instance()) {
    left = input->left;
    right = input->right;
    input->player = gameObject();
  }
}

// The order matters: gravity needs this frame's moveX to tell standing from walking downhill, and
// the horizontal move then caps, bends or discards the fall gravity has just added.
void PlayerMovement::Move() {
  ReadInput();
  // Offline, or while a panel holds the game still, input is ignored.
  GameManager* flow = GameManager::Instance();
  if ((flow && !flow->Internet) || Time::timeScale <= 0) moveX = 0;
  Gravity();
  HorizontalMove();
  SetAnimationMovement();
}

void PlayerMovement::ReadInput() {
  InputManager* input = input_.Get(*this, "the hero's input");
  // Right wins when both are held.
  moveX = !input ? 0.0f : input->moveRightMobile ? 1.0f : input->moveLeftMobile ? -1.0f : 0.0f;
}

void PlayerMovement::Gravity() {
  PlayerController& hub = *playerController;
  Rigidbody2D& body = *hub.rigid;
  Vector2 v = body.velocity();
  if (v.y <= 0 && hub.checkGround && !(v.y < 0 && moveX != 0)) {
    // Standing: no pull accumulates. Walking down a slope keeps the pull.
    body.SetVelocityY(0);
    body.SetTotalForce({body.totalForce().x, 0});
  } else {
    // With the default 625 the pull is 25 units per second squared, so a 0.02 s frame adds 0.5 of
    // downward speed. A gravityMulti of 0 adds none.
    body.SetVelocity(v + Vector2{0, -1} * std::sqrt(gravityDefault * gravityMulti) * Time::deltaTime);
  }
  // A hold that begins during a jump also cuts what is left of the rise.
  if (gravityMulti != 1) body.SetVelocityY(std::clamp(body.velocity().y, kHeldFallLimit, 0.0f));
}

void PlayerMovement::HorizontalMove() {
  PlayerController& hub = *playerController;
  Rigidbody2D& body = *hub.rigid;
  PlayerAnimation* anim = hub.playerAnimation.get();
  if (speedMulti != 1) {
    // Attack or dash: along the facing, at the attack's speed.
    moveX = body.transform()->localScale().x;
    // With speed 5, speedMulti 3 and a facing of -1, x becomes -15; a speedMulti of 0 stops the
    // hero. The vertical 0 discards this frame's pull, so a dash in the air stays level.
    body.SetVelocity({moveX * speed * speedMulti * speedMultiDefault, 0});
    endDash = true;
    WallSlideDust(false);
    return;
  }
  int skill = anim ? anim->GetParameterAnimator(PlayerAnimation::kSkill) : 0;
  if (hub.checkWall && skill == 0 && !hub.checkGround) {
    Vector2 v = body.velocity();
    if (v.y < 0) {
      if (anim) anim->SetParameterAnimator(PlayerAnimation::kAir, PlayerAnimation::kWallSlide);
      WallSlideDust(true);
    }
    // Only away from the wall.
    moveX = hub.IsWallRight(true) ? std::clamp(moveX, -1.0f, 0.0f) : std::clamp(moveX, 0.0f, 1.0f);
    if (moveX != 0 && anim) anim->SetParameterAnimator(PlayerAnimation::kAir, 1);
    wallSliding = true;
    // Every frame on a wall arms the double jump again.
    if (PlayerJump* jump = hub.playerJump.get()) jump->doubleJump = true;
    // At the default limit a fall of -9 becomes -2, while upward speed passes, so a jump along the
    // wall is not braked.
    body.SetVelocity({speedMultiDefault * moveX * speed, std::clamp(v.y, -gravityWallSliding, kRiseLimit)});
  } else {
    WallSlideDust(false);
    wallSliding = false;
    Vector2 v{speedMultiDefault * speed * moveX, body.velocity().y};
    int air = anim ? anim->GetParameterAnimator(PlayerAnimation::kAir) : 0;
    body.SetVelocity(NormalizeVelocity(v, moveX, hub.checkGround, air, skill));
  }
  // The velocity worked out above is dropped for this one frame, so neither dash speed nor queued
  // force leaks into the run.
  if (endDash) {
    body.SetVelocity({0, 0});
    body.SetTotalForce({0, 0});
    endDash = false;
  }
}

void PlayerMovement::WallSlideDust(bool on) {
  PlayerEffect* effect = playerController->playerEffect.get();
  ParticleSystem* dust = effect ? effect->GetParticle(PlayerEffect::kWallSlide) : nullptr;
  if (!dust) return;
  if (on && !dust->isEmitting()) dust->Play();
  else if (!on && dust->isEmitting()) dust->Stop();
}

// Downhill, (5, -5) has length 7.07 and becomes (3.54, -5); x keeps its sign. Uphill, (3, 4) has
// length 5 and becomes (1.8, 2.4), whose length is the run speed 3. A nonzero air or skill entry
// skips the uphill rule, so a take-off is not slowed while the ground is still sensed.
Vector2 PlayerMovement::NormalizeVelocity(Vector2 v, float moveX, bool grounded, int air, int skill) {
  float a = std::abs(v.x);
  float length = v.Magnitude();
  if (v.y <= -0.5f * a && moveX != 0 && grounded) {
    // Down a slope: the fall speed becomes the run speed.
    float along = length <= kNoSpeed ? 0.0f : v.x / length;
    return {a * along, -a};
  }
  if (v.y >= 1 && moveX != 0 && grounded && air == 0 && skill == 0) {
    // Up a slope: the speed along it equals the run speed.
    return length <= kNoSpeed ? Vector2{} : Vector2{a * v.x / length, a * v.y / length};
  }
  return v;
}

void PlayerMovement::SetAnimationMovement() {
  // During a dash moveX holds the facing, not input; without the speedMulti test it would enlarge
  // a button and play the run.
  bool running = moveX != 0 && speedMulti == 1;
  if (left && right) {
    float leftScale = running && moveX < 0 ? scale : 1.0f;
    float rightScale = running && moveX > 0 ? scale : 1.0f;
    left->transform()->SetLocalScale({leftScale, leftScale, leftScale});
    right->transform()->SetLocalScale({rightScale, rightScale, rightScale});
  }
  if (PlayerAnimation* anim = playerController ? playerController->playerAnimation.get() : nullptr)
    anim->SetParameterAnimator(PlayerAnimation::kMove, running ? 1 : 0);
}

}  // namespace game
