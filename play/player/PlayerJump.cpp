#include "play/player/PlayerJump.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Time.h"
#include "play/input/InputManager.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerMovement.h"
#include "play/player/PlayerSkill.h"

namespace game {
namespace {

using P = PlayerAnimation;

// Air entries of the animation table.
constexpr int kGround = 0;
constexpr int kRise = 1;
constexpr int kDoubleJump = 2;
constexpr int kFall = 3;
constexpr int kMovingJump = 5;

// The falling pose starts at this share of the gravity setting's root.
constexpr float kFallLimitShare = 0.25f;
// An air hit falling faster than this shows the fall.
constexpr float kAirHitFallSpeed = -2;
// Combo hits above this one are air hits.
constexpr int kLastGroundHit = 3;

}  // namespace

void PlayerJump::Fields(FieldSet& f) {
  f("velocityLimitY", velocityLimitY);
  f("timeJump", timeJump);
  f("jumping", jumping);
  f("doubleJump", doubleJump);
  f("jumped", jumped);
  f("playerController", playerController);
  f("jumpWallSlide", jumpWallSlide);
  f("heightJumping", heightJumping);
  f("timeStopJumping", timeStopJumping);
  f("jumpMulti", jumpMulti);
}

void PlayerJump::OnLoaded(LoadContext& ctx) {
  if (!playerController) ctx.Error("playerController", "names no player hub");
  if (!(jumpMulti > 0)) ctx.Error("jumpMulti", "must be above 0, or no jump leaves the ground");
  if (jumpWallSlide < 0) ctx.Error("jumpWallSlide", "must not be negative");
  if (timeStopJumping < 0) ctx.Error("timeStopJumping", "must not be negative");
}

void PlayerJump::Start() {
  if (InputManager* input = input_.Get(*this, "the jump button")) {
    input->actionJump.Subscribe(this, [this] { GetJumpMobile(); });
    input->actionJumped.Subscribe(this, [this] { GetJumpedMobile(); });
  }
  // Once, while no attack holds the hero.
  const PlayerMovement& m = *playerController->playerMovement;
  velocityLimitY = -kFallLimitShare * std::sqrt(m.GravityDefault() * m.GravityMulti());
}

int PlayerJump::AttackCurrent() const {
  const PlayerSkill* skill = playerController->playerSkill.get();
  return skill ? skill->GetAttackCurrent() : 0;
}

int PlayerJump::Air() const { return playerController->playerAnimation->GetParameterAnimator(P::kAir); }

// The table only: the animation state passes it on.
void PlayerJump::SetAir(int value) { playerController->playerAnimation->SetParameterAnimator(P::kAir, value); }

void PlayerJump::ReleaseFreeze() {
  // Input comes before the physics step of its frame: a hero frozen at rest
  // would lose the take-off to that step.
  playerController->ResetFreeze();
}

void PlayerJump::GetVelocityJump(float h, bool hold) {
  Rigidbody2D& body = *playerController->rigid;
  body.SetTotalForce({0, 0});
  body.SetTotalTorque(0);
  body.SetVelocity({body.velocity().x, jumpMulti * h});
  ReleaseFreeze();
  jumping = hold;
  doubleJump = hold;
}

bool PlayerJump::Refused() const {
  const PlayerController& hub = *playerController;
  return hub.playerAnimation->GetParameterAnimator(P::kSkill) != 0 || Time::timeScale != 1 || !hub.enabled() ||
         hub.IsGroundTopAndBot();
}

void PlayerJump::GetJumpMobile() {
  if (Refused()) return;
  PlayerController& hub = *playerController;
  if (hub.checkGround) {
    timeJump = 0;
    jumped = true;
    GetVelocityJump(hub.playerInfor->jumpHeight, true);
    SetAir(kRise);
    PlaySound(TypeResourcesAudio::Jump);
  } else if (hub.playerMovement->WallSliding()) {
    // Leaves the hold and the double jump as they are.
    jumped = true;
    Rigidbody2D& body = *hub.rigid;
    body.SetTotalForce({0, 0});
    body.SetVelocity({body.velocity().x, jumpWallSlide * jumpMulti});
    ReleaseFreeze();
    SetAir(kRise);
    PlaySound(TypeResourcesAudio::Jump);
  } else if (doubleJump) {
    jumped = true;
    GetVelocityJump(hub.playerInfor->doubleJumpHeight, false);
    SetAir(kDoubleJump);
    PlaySound(TypeResourcesAudio::DoubleJump);
  }
}

void PlayerJump::PlaySound(TypeResourcesAudio type) {
  if (PlayerAudio* audio = playerController->playerAudio.get()) audio->PlayAudio(type);
}

void PlayerJump::GetJumpedMobile() { jumping = false; }

void PlayerJump::CheckConditionAnimationInAir() {
  PlayerController& hub = *playerController;
  Rigidbody2D& body = *hub.rigid;
  if (body.velocity().y < velocityLimitY) SetAir(kFall);
  if (!hub.checkWall) {
    bool airHit = AttackCurrent() > kLastGroundHit;
    if (airHit && body.velocity().y < kAirHitFallSpeed) {
      SetAir(kFall);
    } else if (airHit) {
      jumped = false;
      SetAir(kRise);
    }
  }
  if (Air() != kGround) {
    bool grounded = hub.checkGround;
    if (grounded && !jumped) {
      SetAir(kGround);
    } else if (hub.playerMovement->MoveX() != 0 && Air() == kRise && !grounded) {
      jumped = false;
      SetAir(kMovingJump);
    }
    if (!grounded || hub.IsGroundTopAndBot()) jumped = false;
  }
  // The hold boost.
  if (jumping && timeJump < timeStopJumping) {
    timeJump += Time::deltaTime;
    body.SetVelocityY(body.velocity().y + heightJumping * jumpMulti * Time::deltaTime);
  }
}

bool PlayerJump::AllowGetDamage() const {
  const DamageReceiverOfPlayer* receiver = playerController->damageReceiverOfPlayer.get();
  return !receiver || receiver->AllowReceiveDamage();
}

void PlayerJump::OnCollisionEnter2D(Collision2D&) {
  PlayerController& hub = *playerController;
  // Asked afresh: the hub's probe is the last frame's.
  if (!hub.IsGround()) return;
  // Running on, the run dust takes over from the landing dust.
  if (hub.playerAnimation->GetParameterAnimator(P::kMove) != 1 && hub.playerEffect)
    hub.playerEffect->PlayerFall(hub.IndexLayerMasksIsWalking());
  doubleJump = true;
  SetAir(kGround);
  if (hub.playerMovement->MoveX() == 0 && AllowGetDamage()) {
    hub.rigid->SetVelocity({0, 0});
    hub.SetXFreeze();
  }
}

}  // namespace game
