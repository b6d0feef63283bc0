/*
 * Turns button events into hits, dashes and casts, and counts their timers down once per frame. A
 * press must pass Allowed, and a hit also Ready; AttackCurrent then selects the next combo step,
 * and SetupMove stops the hero and restarts the hit timer. CheckConditionSkill later closes the
 * combo and gives gravity back. The animation's skill parameter doubles as a lock: dash and cast
 * set it above kLastSkill, which refuses further actions until it drops.
 */
#include "play/player/PlayerSkill.h"

#include "core/services/EffectManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/SkillManager.h"
#include "play/input/InputManager.h"
#include "play/player/ISubMana.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerMovement.h"

namespace game {

using A = TypeResourcesAudio;

// With a forceAttack of 100 and the hero facing left, hit 4 pushes by (-100, -5) and hit 6 by
// (-250, 0).
const PlayerSkill::Hit PlayerSkill::kHits[kLastAirHit] = {
    {1, -1.0f / 5, 0.1f, {1, 0.5f}, {2.5f, 0}, A::Attack},
    {1, -1.0f / 5, 0.12f, {1, -1}, {2.5f, 0}, A::Attack},
    {1, -1.0f / 5, 0.15f, {1, 1}, {2.5f, 0}, A::Attack_Effect},
    {1, -1.0f / 20, 0.1f, {1, 0.5f}, {2.5f, 0}, A::Attack},
    {1.5f, 1 / 1.5f, 0.15f, {1, -1}, {2.5f, -0.2f}, A::Attack},
    {2.5f, 0, 0.25f, {1, -0.21f}, {3.5f, 0}, A::Attack_Effect},
};

void PlayerSkill::Fields(FieldSet& f) {
  f("timeEnableDashCurrent", timeEnableDashCurrent);
  f("allowDash", allowDash);
  f("timeAttackCurrent", timeAttackCurrent);
  f("timeAttackMulti", timeAttackMulti);
  f("playerController", playerController);
  f("timeAllowAttack", timeAllowAttack);
  f("speedDashMulti", speedDashMulti);
  f("timeDash", timeDash);
  f("timeEnableDash", timeEnableDash);
  f("forceAttack", forceAttack);
  f("timeReset", timeReset);
  f("AttackCurrent", AttackCurrent);
}

void PlayerSkill::OnLoaded(LoadContext& ctx) {
  if (!playerController) ctx.Error("playerController", "names no player hub");
  if (timeReset < 0) ctx.Error("timeReset", "must not be negative");
  if (timeAllowAttack < 0) ctx.Error("timeAllowAttack", "must not be negative");
  if (timeDash < 0) ctx.Error("timeDash", "must not be negative");
  if (timeEnableDash < 0) ctx.Error("timeEnableDash", "must not be negative");
}

void PlayerSkill::Start() {
  InputManager* input = input_.Get(*this, "the attack and dash buttons");
  if (!input) return;
  input->actionAttack.Subscribe(this, [this] { InputMobileAttack(); });
  input->actionDash.Subscribe(this, [this] { InputMobileDash(); });
  input->actionSkill.Subscribe(this, [this] { InputMobileSkill(); });
}

// ---- the rules ----

bool PlayerSkill::Allowed() const {
  // Skill values 1 to 6 pass, so a hit can be chained or broken off by a dash or cast while its
  // pose still plays. Slow motion refuses actions as well as a pause, since the time scale must be
  // exactly 1.
  const PlayerController& hub = *playerController;
  return hub.playerAnimation->GetParameterAnimator(PlayerAnimation::kSkill) <= kLastSkill && hub.enabled() &&
         Time::timeScale == 1;
}

// The timer counts down from timeReset. With a timeReset of 0.8 and the default gap of 0.25, the
// next hit opens below 0.55; a bonus of 0.2 shortens the gap to 0.2 and opens it below 0.6. At
// rest the timer is 0, so timeReset must be larger than the gap for a first hit.
bool PlayerSkill::Ready() const { return timeAttackCurrent < timeReset - timeAllowAttack * (1 - timeAttackMulti); }

void PlayerSkill::InputMobileAttack() {
  if (playerController->checkGround) AttackHitDefault();
  else AttackHitInAir();
}

void PlayerSkill::AttackHitDefault() {
  if (!Allowed() || !Ready()) return;
  // An air hit or a cast before starts the ground combo afresh.
  if (AttackCurrent == 0 || AttackCurrent >= kLastGroundHit) AttackHit(1);
  else AttackHit(AttackCurrent + 1);
}

// Any ground step leads to hit 4, then 5 and 6. After hit 6 or a cast, further presses do nothing
// until AttackCurrent returns to 0 by landing or by the timer running out.
void PlayerSkill::AttackHitInAir() {
  if (!Allowed() || !Ready()) return;
  if (AttackCurrent <= kLastGroundHit) AttackHit(kLastGroundHit + 1);
  else if (AttackCurrent < kLastAirHit) AttackHit(AttackCurrent + 1);
}

// ---- a hit ----

void PlayerSkill::SetupMove(int n, Vector2 force) {
  PlayerController& hub = *playerController;
  AttackCurrent = n;
  // CheckConditionSkill puts gravityMulti back to 1 when the hit timer runs out, not on landing.
  hub.playerMovement->gravityMulti = 0;
  hub.playerMovement->speedMulti = 0;
  hub.playerAnimation->SetParameterAnimator(PlayerAnimation::kSkill, n);
  timeAttackCurrent = timeReset;
  hub.rigid->AddForce(force);
  // Drops the run or fall speed the hero brought into the hit.
  hub.rigid->SetVelocity({0, 0});
}

void PlayerSkill::AttackHit(int n) {
  PlayerController& hub = *playerController;
  // n must be 1 to 6; a cast calls SetupMove directly because it has no row here.
  const Hit& hit = kHits[n - 1];
  const float d = hub.direction->transform()->localScale().x;
  SetupMove(n, {hit.forceX * d * forceAttack, hit.forceY * forceAttack});
  hub.ResetFreeze();
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = hit.shake;
  Transform& body = *hub.rigid->transform();
  const float f = body.localScale().x;
  const Vector3 p = body.position();
  // For a body at (10, 2) facing left, hit 6 places its object at (9, 1.79) and its slash at (6.5,
  // 2).
  if (SkillManager* pool = SkillManager::Instance())
    pool->SpawnGameObject(n, p + Vector3{hit.object.x * f, hit.object.y, 0}, Quaternion::identity(), body.localScale());
  if (EffectManager* effects = EffectManager::Instance())
    effects->SpawnObjectEffect(p + Vector3{hit.slash.x * f, hit.slash.y, 0});
  if (hub.playerAudio) hub.playerAudio->PlayAudio(hit.sound);
}

// ---- the cast ----

ISubMana* PlayerSkill::CostOf(GameObject* slot0) {
  ISubMana* cost = slot0 ? slot0->GetComponent<ISubMana>() : nullptr;
  // The flag is needed beside the pointer: uncastable_ starts as null, so an empty slot would
  // otherwise look already reported.
  if (cost || (reportedCast_ && slot0 == uncastable_)) return cost;
  // A data fault: said once per template, not at every press.
  reportedCast_ = true;
  uncastable_ = slot0;
  if (slot0)
    Log::Error("PlayerSkill on '{}': the skill '{}' in skill slot 0 names no mana cost (no Player_Skill_1 or other "
               "ISubMana), so it is not cast",
               gameObject()->name, slot0->name);
  else
    Log::Error("PlayerSkill on '{}': skill slot 0 holds no skill, so nothing is cast", gameObject()->name);
  return nullptr;
}

void PlayerSkill::Skill_1() {
  if (!Allowed()) return;
  SkillManager* pool = SkillManager::Instance();
  if (!pool) return;
  ISubMana* cost = CostOf(pool->GetSkill(SkillManager::kSlotCast));
  PlayerController& hub = *playerController;
  // Mana equal to the cost is enough. Every refusal comes before the first change of state, so a
  // failed cast leaves pose, timer and combo alone.
  if (!cost || hub.playerInfor->Mana() < cost->SubMana()) return;
  hub.ResetFreeze();
  // The pose holds until the skill object fires.
  hub.playerAnimation->SetSkillDefault(false);
  SetupMove(kCast, {0, 0});
  Transform& body = *hub.rigid->transform();
  const Vector3 at = body.position() + Vector3{kCastAhead * transform()->localScale().x, 0, 0};
  // Spawned last: enabling the object pays the mana and calls SetSkillDefault(true), which has to
  // follow the false set above.
  pool->SpawnGameObject(SkillManager::kSlotCast, at, Quaternion::identity(), body.localScale());
}

// ---- the frame ----

void PlayerSkill::CheckConditionSkill() {
  PlayerController& hub = *playerController;
  // An air combo or a cast ends on landing.
  if (AttackCurrent > kLastGroundHit && hub.checkGround) AttackCurrent = 0;
  if (timeAttackCurrent > 0) {
    timeAttackCurrent -= Time::deltaTime;
    // With a timeReset of 0.8 the velocity is zeroed until the timer reaches 0.5; a timeReset
    // under 0.3 holds the hero for the whole window.
    if (timeAttackCurrent > timeReset - kHoldSeconds) hub.rigid->SetVelocity({0, 0});
    if (timeAttackCurrent <= 0) {
      timeAttackCurrent = 0;
      AttackCurrent = 0;
      hub.playerMovement->gravityMulti = 1;
    }
  }
  if (timeEnableDashCurrent > 0) {
    timeEnableDashCurrent -= Time::deltaTime;
    SetDashFill(timeEnableDash > 0 ? timeEnableDashCurrent / timeEnableDash : 0);
  } else {
    // The frame that takes the cooldown to zero still runs the branch above, so the dash opens one
    // frame later. From then on this repeats each frame until the next dash.
    if (InputManager* input = InputManager::Instance()) input->EndDash();
    timeEnableDashCurrent = 0;
    allowDash = true;
  }
}

// ---- the dash ----

void PlayerSkill::SetDashFill(float fill) {
  InputManager* input = InputManager::Instance();
  if (input && input->UICountdownDash) input->UICountdownDash->fillAmount = fill;
}

void PlayerSkill::SkillDash() {
  if (!Allowed() || !allowDash) return;
  PlayerController& hub = *playerController;
  hub.ResetFreeze();
  allowDash = false;
  // The cooldown runs from the press: with a timeDash of 0.2 and a cooldown of 1, the wait after
  // the dash is 0.8.
  timeEnableDashCurrent = timeEnableDash;
  hub.playerMovement->speedMulti = speedDashMulti;
  hub.playerAnimation->SetParameterAnimator(PlayerAnimation::kSkill, kDash);
  if (hub.playerEffect) hub.playerEffect->GetEffectSkill(PlayerEffect::kDash);
  if (hub.playerAudio) hub.playerAudio->PlayAudio(TypeResourcesAudio::Dash);
  if (InputManager* input = InputManager::Instance()) input->StartDash();
  StartRoutine(DashTimer());
}

Routine PlayerSkill::DashTimer() {
  co_await WaitSeconds(timeDash);
  // Back at 1, the movement's next step finds endDash set and stops the body.
  playerController->playerMovement->speedMulti = 1;
}

}  // namespace game
