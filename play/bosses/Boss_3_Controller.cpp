#include "play/bosses/Boss_3_Controller.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "play/bosses/DamageSenderOfBoss.h"

namespace game {

void Boss_3_Controller::Fields(FieldSet& f) {
  ABBoss::Fields(f);
  f("super", super);
  f("nSkill", nSkill);
  f("nSkill_1", nSkill_1);
  f("speedCurrent", speedCurrent);
  f("timeChange", timeChange);
  f("pos_Y", pos_Y);
}

void Boss_3_Controller::Methods(MethodSet& m) {
  m("GetAnimationIdle", &Boss_3_Controller::GetAnimationIdle);
  m("GetAnimationEnable", &Boss_3_Controller::GetAnimationEnable);
  m("SpawnSkill_2", &Boss_3_Controller::SpawnSkill_2);
  m("BossDeath", &Boss_3_Controller::BossDeath);
  m("Attack_2", &Boss_3_Controller::Attack_2);
  m("Attack_3", &Boss_3_Controller::Attack_3);
  m("Super", &Boss_3_Controller::Super);
  m("SpawnAudioAttack_1", &Boss_3_Controller::SpawnAudioAttack_1);
  m("SpawnAudioAttack_2", &Boss_3_Controller::SpawnAudioAttack_2);
  m("SpawnAudioAttack_3", &Boss_3_Controller::SpawnAudioAttack_3);
  m("SpawnAudioDisable", &Boss_3_Controller::SpawnAudioDisable);
  m("SpawnAudioSuper", &Boss_3_Controller::SpawnAudioSuper);
  m("SpawnAudioMove", &Boss_3_Controller::SpawnAudioMove);
}

void Boss_3_Controller::Start() {
  ABBoss::Start();
  super = false;
  StartRoutine(Appear());
}

// The boss fades in with the camera shaking, hands the player back its
// control and rests a moment before its first choice.
Routine Boss_3_Controller::Appear() {
  co_await WaitSeconds(kAppearWait);
  co_await FadeIn(Color{1, 1, 1, 1});
  GivePlayerControl();
  co_await WaitSeconds(kAppearWait);
  GetAnimationIdle();
}

// ---- the cycle ----

void Boss_3_Controller::FixedUpdate() {
  if (!allowMove) return;
  switch (nSkill) {
    case kChoosing: Choose(); break;
    case kChase: Attack_1(); break;
    case kSkill_1: SetAnimator(kParaSkill_1); break;
    case kSkill_2: SetAnimator(kParaSkill_2); break;
    case kTransform: SetAnimator(kParaTransform); break;
    default: break;
  }
}

// Chase, chase, first skill, second skill; the transformation comes at the
// first choice at or below half health.
void Boss_3_Controller::Choose() {
  const DamageSenderOfBoss* holder = damageSenderOfBoss.get();
  const float heath = holder && holder->bossInfor ? holder->bossInfor->Heath() : 0;
  if (holder && holder->hpCurrent <= heath * 0.5f && !super) {
    nSkill = kTransform;
    super = true;
    SetAnimator(kParaTransform);
  } else if (nSkill_1 < kChasesPerRound) {
    nSkill = kChase;
    nSkill_1 += 1;
    Attack_1();
  } else if (nSkill_1 == kChasesPerRound) {
    nSkill = kSkill_1;
    nSkill_1 = kChasesPerRound + 1;
    SetAnimator(kParaSkill_1);
  } else {
    nSkill = kSkill_2;
    nSkill_1 = 0;
    SetAnimator(kParaSkill_2);
  }
}

// Runs along the floor until the player is within reach across, at any
// height, then stands and strikes until the clip rests.
void Boss_3_Controller::Attack_1() {
  if (para != kParaStrike) {
    speedCurrent = speedMove;
    if (para != kParaWalk) SetParaNow(kParaWalk);
    FacePlayer();
  }
  const Transform* target = player ? player->transform() : nullptr;
  if (target && std::fabs(target->position().x - transform()->position().x) < kReachX) {
    speedCurrent = 0;
    SetAnimator(kParaStrike);
  }
  MoveAlongFloorTowardPlayer(speedCurrent);
}

void Boss_3_Controller::SetAnimator(int n) { TurnAndRequestPara(n, timeChange); }

float Boss_3_Controller::CurrentContactDamage() const { return ContactDamage(nSkill, super); }

void Boss_3_Controller::OnTriggerEnter2D(Collider2D& other) { SendContactDamage(other, CurrentContactDamage()); }

void Boss_3_Controller::SetPositionDefault() { PlaceOnFloor(pos_Y); }

void Boss_3_Controller::ActiveAnimationBossDeath() { DieShowing(kParaDeath); }

// ---- animation events ----

void Boss_3_Controller::GetAnimationIdle() {
  SetParaNow(kParaRest);
  nSkill = kChoosing;
  allowMove = true;
}

// The boss reappears under the player; its choices wait for the clip to rest.
void Boss_3_Controller::GetAnimationEnable() {
  allowMove = false;
  const Transform* target = player ? player->transform() : nullptr;
  if (target) transform()->SetPosition({target->position().x, pos_Y, 0});
  SetParaNow(kParaAppearStrike);
}

void Boss_3_Controller::SpawnSkill_2() {
  const Vector3 at = transform()->position();
  const float facing = transform()->localScale().x;
  SpawnSkillObject(kPoolSkill, {at.x + facing * kSkillAhead, at.y - kSkillBelow, at.z});
  Shake();
}

}  // namespace game
