#include "play/bosses/Boss_2_Controller.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/bosses/DamageSenderOfBoss.h"

namespace game {

void Boss_2_Controller::Fields(FieldSet& f) {
  ABBoss::Fields(f);
  f("super", super);
  f("nSkill", nSkill);
  f("nSkill_1", nSkill_1);
  f("nSkill_2", nSkill_2);
  f("n3", n3);
  f("speedCurrent", speedCurrent);
  f("timeChange", timeChange);
  f("pos_Y", pos_Y);
}

void Boss_2_Controller::Methods(MethodSet& m) {
  m("GetAnimationIdle", &Boss_2_Controller::GetAnimationIdle);
  m("CheckNAttack_3", &Boss_2_Controller::CheckNAttack_3);
  m("SpawnSkill_2", &Boss_2_Controller::SpawnSkill_2);
  m("SpawnSkill_3", &Boss_2_Controller::SpawnSkill_3);
  m("BossDeath", &Boss_2_Controller::BossDeath);
  m("Attack_2", &Boss_2_Controller::Attack_2);
  m("Attack_3", &Boss_2_Controller::Attack_3);
  m("SkillSuper", &Boss_2_Controller::SkillSuper);
  m("SpawnAudioAttack_1", &Boss_2_Controller::SpawnAudioAttack_1);
  m("SpawnAudioAttack_1_Super", &Boss_2_Controller::SpawnAudioAttack_1_Super);
  m("SpawnAudioAttack_2", &Boss_2_Controller::SpawnAudioAttack_2);
  m("SpawnAudioAttack_3", &Boss_2_Controller::SpawnAudioAttack_3);
  m("SpawnAudioSuper", &Boss_2_Controller::SpawnAudioSuper);
  m("SpawnAudioMove", &Boss_2_Controller::SpawnAudioMove);
}

void Boss_2_Controller::Start() {
  ABBoss::Start();
  super = false;
  StartRoutine(Appear());
}

// The boss rises in two phases, not faded, with the camera shaking; it hands
// the player back its control and waits a moment before its first choice.
Routine Boss_2_Controller::Appear() {
  co_await WaitSeconds(kIntroWait);
  SetParaParameter(kParaIntro_1);
  co_await WaitSeconds(kIntroWait);
  SetParaParameter(kParaIntro_2);
  float counter = 0;
  while (counter < 1) {
    counter += kIntroCounterStep;  // in float steps: 41 of them reach 1
    Shake();
    co_await WaitSeconds(kIntroStep);
  }
  GivePlayerControl();
  co_await WaitSeconds(kAppearWait);
  allowMove = true;
}

// ---- the cycle ----

void Boss_2_Controller::FixedUpdate() {
  if (!allowMove) return;
  if (nSkill == kChoosing && !Choose()) return;
  switch (nSkill) {
    case kWalkAttack: Attack_Base(kParaStrike); break;
    case kSkill_1: SetAnimator(kParaSkill_1); break;
    case kSkill_2: SetAnimator(kParaSkill_2); break;
    case kSuperWalkAttack: Attack_Base(kParaSuperStrike); break;
    default: SetAnimator(kParaTransform); break;
  }
}

// Three walk-attacks, then a skill, the two skills in turn; the
// transformation comes at the first choice at or below half health.
bool Boss_2_Controller::Choose() {
  const DamageSenderOfBoss* holder = damageSenderOfBoss.get();
  const float heath = holder && holder->bossInfor ? holder->bossInfor->Heath() : 0;
  if (holder && holder->hpCurrent <= heath * 0.5f && !super) {
    nSkill = kTransform;
    super = true;
    SetAnimator(kParaTransform);
    return false;
  }
  if (nSkill_1 < kWalkAttacksPerSkill) {
    nSkill = super ? kSuperWalkAttack : kWalkAttack;
    nSkill_1 += 1;
  } else {
    const bool first = nSkill_2 <= 0;
    nSkill = first ? kSkill_1 : kSkill_2;
    nSkill_2 = first ? nSkill_2 + 1 : 0;
    nSkill_1 = 0;
  }
  return true;
}

// Walks toward the player until both reaches hold, then stands and strikes
// until an event ends the action.
void Boss_2_Controller::Attack_Base(int n) {
  if (para != n) {
    speedCurrent = speedMove;
    SetAnimator(kParaWalk);
    FacePlayer();
  }
  const Transform* target = player ? player->transform() : nullptr;
  const Vector3 at = transform()->position();
  if (target && std::fabs(target->position().y - at.y) < kReachY &&
      std::fabs(target->position().x - at.x) < kReachX) {
    speedCurrent = 0;
    SetAnimator(n);
  }
  MoveTowardPlayer(pos_Y, speedCurrent);
}

void Boss_2_Controller::SetAnimator(int n) { TurnAndRequestPara(n, timeChange); }

float Boss_2_Controller::CurrentContactDamage() const { return ContactDamage(nSkill, super); }

void Boss_2_Controller::OnTriggerEnter2D(Collider2D& other) { SendContactDamage(other, CurrentContactDamage()); }

void Boss_2_Controller::SetPositionDefault() { PlaceOnFloor(pos_Y); }

void Boss_2_Controller::ActiveAnimationBossDeath() { DieShowing(kParaDeath); }

// ---- animation events ----

void Boss_2_Controller::GetAnimationIdle() {
  SetParaNow(kParaRest);
  nSkill = kChoosing;
}

void Boss_2_Controller::CheckNAttack_3() {
  n3 += 1;
  if (n3 < kStrikesToEnd) return;
  SetParaNow(kParaRest);
  nSkill = kChoosing;
  n3 = 0;
}

// Two objects of the first skill, one to each side, facing away from the boss.
void Boss_2_Controller::SpawnSkill_2() {
  const Vector3 at = transform()->position();
  SpawnSkillObject(kPoolSkill_1, {at.x + kSkill_1Offset.x, at.y + kSkill_1Offset.y, at.z}, {1, 1, 1});
  SpawnSkillObject(kPoolSkill_1, {at.x - kSkill_1Offset.x, at.y + kSkill_1Offset.y, at.z}, {-1, 1, 1});
  Shake();
}

void Boss_2_Controller::SpawnSkill_3() {
  SpawnSkillObject(kPoolSkill_2, transform()->position());
  Shake();
}

}  // namespace game
