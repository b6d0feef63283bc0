/*
 * Drives a boss through a fixed loop of actions, one decision at a time. Start keeps allowMove off
 * until Appear ends; after that FixedUpdate acts only while para is at rest or walking, and hands
 * the step to Choose or to the action in nSkill. A strike or skill holds para above kParaWalk, so
 * the next choice waits for a clip event such as GetAnimationIdle or GetAttack to bring back rest.
 * The nSkill_ counters keep the place in the loop between choices.
 */
#include "play/bosses/Boss_1_Controller.h"

#include <cmath>

#include "core/services/AudioEdit.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Time.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/camera/CameraFollowPlayer.h"

namespace game {

void Boss_1_Controller::Fields(FieldSet& f) {
  ABBoss::Fields(f);
  f("nSkill", nSkill);
  f("nSkill_1", nSkill_1);
  f("nSkill_2", nSkill_2);
  f("nSkill_3", nSkill_3);
  f("nAttackDefault", nAttackDefault);
  f("nAttackDefaultStop", nAttackDefaultStop);
  f("timeCurrent", timeCurrent);
  f("speedCurrent", speedCurrent);
  f("timeChange", timeChange);
  f("pos_Y", pos_Y);
}

void Boss_1_Controller::Methods(MethodSet& m) {
  m("GetAnimationIdle", &Boss_1_Controller::GetAnimationIdle);
  m("GetAnimationSkill_3", &Boss_1_Controller::GetAnimationSkill_3);
  m("GetAttack", &Boss_1_Controller::GetAttack);
  m("GetAnimationEnable", &Boss_1_Controller::GetAnimationEnable);
  m("SpawnSkill", &Boss_1_Controller::SpawnSkill);
  m("SpawnSkill_4", &Boss_1_Controller::SpawnSkill_4);
  m("BossDeath", &Boss_1_Controller::BossDeath);
  m("Attack_3", &Boss_1_Controller::Attack_3);
  m("Attack_4", &Boss_1_Controller::Attack_4);
  m("SpawnAudioAttack_1", &Boss_1_Controller::SpawnAudioAttack_1);
  m("SpawnAudioAttack_2", &Boss_1_Controller::SpawnAudioAttack_2);
  m("SpawnAudioAttack_3", &Boss_1_Controller::SpawnAudioAttack_3);
  m("SpawnAudioAttack_4", &Boss_1_Controller::SpawnAudioAttack_4);
  m("SpawnAudioDisable", &Boss_1_Controller::SpawnAudioDisable);
  m("SpawnAudioAttack_3_1", &Boss_1_Controller::SpawnAudioAttack_3_1);
  m("SpawnAudioMove", &Boss_1_Controller::SpawnAudioMove);
}

void Boss_1_Controller::Start() {
  ABBoss::Start();
  allowMove = false;
  StartRoutine(Appear());
}

// The boss fades in with the camera shaking, hands the player back its
// control and rests a moment before its first choice.
Routine Boss_1_Controller::Appear() {
  co_await WaitSeconds(kAppearWait);
  co_await FadeIn(Color{1, 1, 1, 1});
  GivePlayerControl();
  co_await WaitSeconds(kAppearWait);
  GetAnimationIdle();
}

// ---- the cycle ----

void Boss_1_Controller::FixedUpdate() {
  // The numeric order of the "Para" constants matters here: strikes, skills and death all lie
  // above kParaWalk, and a clip numbered above it blocks both choosing and walking.
  if (!allowMove || para > kParaWalk) return;
  switch (nSkill) {
    case kChoosing: Choose(); break;
    case kChase: Attack_1(); break;
    case kSeries: Attack_2(); break;
    case kSkill: SetAnimator(kParaSkill); break;
    default: SetAnimator(kParaSkill_4); break;
  }
}

// First skill, chase, first skill, series, first skill, chase, first skill,
// second skill; the second skill sets every counter back.
void Boss_1_Controller::Choose() {
  // Read as nSkill_1, nSkill_2, nSkill_3, the counters run 000, 100, 010, 110, 001, 101, 011, 111
  // and back to 000. Clearing the lower ones at each chase and series is what brings the first
  // skill back before the next action.
  if (nSkill_1 <= 0) {
    nSkill_1 += 1;
    nSkill = kSkill;
    SetAnimator(kParaSkill);
  } else if (nSkill_2 <= 0) {
    nSkill_2 += 1;
    nSkill_1 = 0;
    // Attack_1 only adds to this timer, so time left from the previous chase would cut the new one
    // short.
    timeCurrent = 0;
    nSkill = kChase;
    Attack_1();
  } else if (nSkill_3 <= 0) {
    nSkill_3 += 1;
    nSkill_1 = nSkill_2 = 0;
    nSkill = kSeries;
    Attack_2();
  } else {
    nSkill_1 = nSkill_2 = nSkill_3 = 0;
    nSkill = kSkill_4;
    SetAnimator(kParaSkill_4);
  }
}

// Every step of the walk shows the walk at once and queues a delayed write,
// so the strike clip shows when the first write of the walk expires.
void Boss_1_Controller::Attack_1() {
  timeCurrent += Time::fixedDeltaTime;
  if (para != kParaChaseStrike) {
    para = kParaWalk;
    speedCurrent = speedMove;
    SetParaParameter(kParaWalk);
    QueueParaWrite(timeChange);
  }
  const Transform* target = player ? player->transform() : nullptr;
  const Vector3 at = transform()->position();
  // Both distances must hold: 2.9 across and 1.9 in height strikes, 3 across does not. Without a
  // player only the timer ends the chase.
  const bool near = target && std::fabs(target->position().y - at.y) < kReachY &&
                    std::fabs(target->position().x - at.x) < kReachX;
  if (near || timeCurrent > kChaseSeconds) {
    // Set before the move at the end of this same step, which then gets speed 0.
    speedCurrent = 0;
    nAttackDefaultStop = kStrikesAfterChase;
    SetAnimator(kParaChaseStrike);
  }
  FacePlayer();
  MoveTowardPlayer(pos_Y, speedCurrent);
}

void Boss_1_Controller::Attack_2() {
  nAttackDefaultStop = kStrikesInSeries;
  FacePlayer();
  SetAnimator(kParaSeries);
}

void Boss_1_Controller::SetAnimator(int n) { RequestPara(n, timeChange); }

// The damage goes by nSkill, so a touch during the appearing strike counts as kChoosing, the value
// GetAnimationEnable left there.
void Boss_1_Controller::OnTriggerEnter2D(Collider2D& other) { SendContactDamage(other, ContactDamage(nSkill)); }

void Boss_1_Controller::SetPositionDefault() { PlaceOnFloor(pos_Y); }

void Boss_1_Controller::ActiveAnimationBossDeath() { DieShowing(kParaDeath); }

// ---- animation events ----

void Boss_1_Controller::GetAnimationIdle() {
  SetParaNow(kParaRest);
  nSkill = kChoosing;
  allowMove = true;
}

void Boss_1_Controller::GetAnimationSkill_3() {
  // Para stays on the skill clip although nSkill is already kChoosing, so FixedUpdate makes no
  // choice until another event rests the boss.
  SetParaNow(kParaSkill);
  nSkill = kChoosing;
}

void Boss_1_Controller::GetAttack() {
  nAttackDefault += 1;
  // With a stop of 3, the first two events return here; the third rests the boss and clears the
  // count for the next strike.
  if (nAttackDefault < nAttackDefaultStop) return;
  SetParaNow(kParaRest);
  nAttackDefault = 0;
  nSkill = kChoosing;
}

void Boss_1_Controller::GetAnimationEnable() {
  const Transform* target = player ? player->transform() : nullptr;
  if (target) transform()->SetPosition({target->position().x, pos_Y, 0});
  SetParaNow(kParaAppearStrike);
  nSkill = kChoosing;
}

void Boss_1_Controller::SpawnSkill() {
  const Vector3 at = transform()->position();
  // The sign of the x scale gives the side: at x 10 with scale -1 the object appears at 9.3.
  const float facing = transform()->localScale().x;
  SpawnSkillObject(kPoolSkill, {at.x + facing * kSkillAhead, at.y - kSkillBelow, at.z});
  Shake();
}

void Boss_1_Controller::SpawnSkill_4() { SpawnSkillObject(kPoolSkill_4, kSkill_4At); }

void Boss_1_Controller::BossDeath() { HideAfterDeath(); }

}  // namespace game
