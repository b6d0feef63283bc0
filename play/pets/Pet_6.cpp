/*
 * Alternates between following the player and attacking a target, decided once per timeDelay. The
 * broadcast of PetManager only stores a target; the Attack loop calls Pass, which asks CanAttack
 * and then shoots, starts a rise, or gives the pet back to PetMove. Both classes drive one body,
 * and allowMove tells whether PetMove may. Execute must fetch petMove before the loop starts,
 * because a pass without it does nothing.
 */
#include "play/pets/Pet_6.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "play/pets/PetManager.h"
#include "play/pets/PetPlayer.h"
#include "play/player/DamageReceiverOfPlayer.h"

namespace game {

void Pet_6::Fields(FieldSet& f) {
  f("playerController", playerController);
  f("m_Edit", m_Edit);
  f("petMove", petMove);
  f("rotationSkill", rotationSkill);
  f("_target", _target);
  f("allowRotation", allowRotation);
  f("timeDelay", timeDelay);
  f("distancePlayer", distancePlayer);
  f("distanceTarget", distanceTarget);
  f("animator", animator);
  f("nameAnimatorSkill", nameAnimatorSkill);
}

void Pet_6::Methods(MethodSet& m) { m("SpawnAudioAttack", &Pet_6::SpawnAudioAttack); }

void Pet_6::OnLoaded(LoadContext& ctx) {
  if (timeDelay <= 0) ctx.Error("timeDelay", "must be more than 0 s, or the attack loop never waits");
  if (!animator) ctx.Error("animator", "names no Animator, so the pet never shoots");
}

void Pet_6::DescribeState(std::vector<std::pair<std::string, std::string>>& out) const {
  out.emplace_back("rise", riseHeld_ ? "held" : "none");
}

PlayerController* Pet_6::Hub() {
  if (!playerController) playerController = PetPlayer(*this, "the attack");
  return playerController.get();
}

void Pet_6::Start() {
  if (!m_Edit) m_Edit = GetComponent<AudioEdit>();
  Hub();
}

void Pet_6::Execute() {
  petMove = GetComponent<PetMove>();
  if (PetManager* pets = PetManager::Instance())
    targetToken_ = pets->GetAction(this, [this](GameObject* target) { Target(target); });
  gameObject()->SetActive(true);
  StartRoutine(Attack());
}

void Pet_6::Remove() {
  if (PetManager* pets = PetManager::Instance()) pets->RemoveAction(targetToken_);
  targetToken_ = 0;
  // Ends the loop and a rise in progress. allowMove may stay off here; PetMove::OnEnable turns it
  // on when the pet is next shown.
  StopAllRoutines();
  routine = {};
  riseHeld_ = false;
}

// Takes effect at the next pass, or at the next physics step of a rise in progress, which reads
// _target anew each time.
void Pet_6::Target(GameObject* newTarget) { _target = newTarget; }

void Pet_6::SpawnAudioAttack() {
  if (AudioEdit* bank = m_Edit.get()) bank->PlayAudio(0, true);
}

void Pet_6::FixedUpdate() {
  if (!allowRotation) ResetRotation();
}

void Pet_6::ResetRotation() { transform()->SetLocalRotation(Quaternion::identity()); }

Routine Pet_6::Attack() {
  while (true) {
    Pass();
    co_await WaitSeconds(timeDelay);
  }
}

void Pet_6::Pass() {
  // A target killed and hidden since the last pass is dropped.
  if (_target && !_target->activeInHierarchy()) _target = nullptr;
  PetMove* move = petMove.get();
  if (!move) return;
  Hub();  // the first pass may come before the start
  if (CanAttack()) {
    // Keeps PetMove's own step from overwriting the velocity set for the attack.
    move->allowMove = false;
    // Level with the target or above it, the pet shoots; below, it starts one rise, and riseHeld_
    // keeps later passes from starting a second beside it.
    if (transform()->position().y >= _target->transform()->position().y) {
      ActiveSkill();
      StopRise();
    } else if (!riseHeld_) {
      routine = StartRoutine(MoveToTarget());
      riseHeld_ = true;
    }
    return;
  }
  move->allowMove = true;
  ResetRotation();
  StopRise();
}

// A true result also means that _target and petMove are set, which Pass relies on. The first
// distance is taken from the follow spot, not from the player: with distancePlayer 3 and
// distanceTarget 8, exactly 3 from the spot still attacks, exactly 8 from the target does not.
bool Pet_6::CanAttack() const {
  const GameObject* target = _target.get();
  const PetMove* move = petMove.get();
  const PlayerController* hub = playerController.get();
  if (!target || !move || !target->activeSelf()) return false;
  if (!hub || (hub->damageReceiverOfPlayer && hub->damageReceiverOfPlayer->Death())) return false;
  const Vector3 own = transform()->position();
  const Vector3 spot = move->FollowSpot();
  const Vector3 at = target->transform()->position();
  return Vector2::Distance({own.x, own.y}, {spot.x, spot.y}) <= distancePlayer &&
         Vector2::Distance({own.x, own.y}, {at.x, at.y}) < distanceTarget;
}

void Pet_6::StopRise() {
  StopRoutine(routine);
  riseHeld_ = false;
}

void Pet_6::ActiveSkill() {
  const Vector3 own = transform()->position();
  const Vector3 at = _target->transform()->position();
  // Mirrored across its own length, so that turned by about 180 degrees it stays upright.
  transform()->SetLocalScale(at.x > own.x ? Vector3{1, 1, 1} : Vector3{1, -1, 1});
  if (PetMove* move = petMove.get()) {
    // With following off, PetMove no longer brakes the body, so it would drift on through the
    // shot.
    move->speedCurrent = 0;
    if (Rigidbody2D* body = move->rigidbody2.get()) body->SetVelocity({0, 0});
  }
  if (Animator* a = animator.get()) a->SetTrigger(nameAnimatorSkill);
  const Vector2 d{at.x - own.x, at.y - own.y};
  const float length = d.Magnitude();
  // Degrees from the x axis: a target 3 to the right and 3 below gives -45. Under kSameSpot the
  // division is skipped, as the length may be 0.
  rotationSkill = length < kSameSpot ? 0 : std::atan2(d.y / length, d.x / length) * Mathf::Rad2Deg;
  if (allowRotation) transform()->SetLocalEulerAngles({0, 0, rotationSkill});
  else ResetRotation();
}

void Pet_6::Face(float x, float y) { transform()->SetLocalScale({x, y, 1}); }

Routine Pet_6::MoveToTarget() {
  PetMove& move = *petMove;
  move.speedCurrent = 0;
  float rise = 0;
  while (true) {
    const GameObject* target = _target.get();
    if (!target) {
      move.ResetMove();
      co_return;
    }
    const Vector3 own = transform()->position();
    const Vector3 at = target->transform()->position();
    if (own.y >= at.y) {
      move.speedCurrent = 0;
      if (Rigidbody2D* body = move.rigidbody2.get()) body->SetVelocity({0, 0});
      Face(at.x > own.x ? 1 : -1, 1);
      co_return;
    }
    if (rise <= move.speed) rise += Time::fixedDeltaTime;
    else rise = move.speed;
    move.speedCurrent = rise;
    // The speed shrinks with the distance left, so aiming at the target's own height would only
    // creep toward it; aiming above crosses it while still moving. For a target at y 3 the aim is
    // y 5, and own.x keeps the climb vertical.
    move.MoveToTarget({own.x, at.y + kRiseAbove, 0});
    Face(at.x < own.x ? -1 : 1, 1);
    co_await WaitFixed();
  }
}

}  // namespace game
