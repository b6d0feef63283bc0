/*
 * Switches the hero between three animation states by polling the parameter values held by
 * PlayerAnimation. Update either hands a new state to SetState or, when its own value changed
 * while it stays current, calls Enter again. The two helpers at the top do the work behind each
 * Enter and Exist.
 */
#include "play/player/State.h"

#include <memory>

#include "play/player/PlayerAnimation.h"

namespace game {

using P = PlayerAnimation;

void State::EnterParameter(int index) {
  playerAnimation->SetAnimation(index);
  // Kept so that Update can tell a new value from the one already passed on.
  stateCurrent = playerAnimation->GetParameterAnimator(index);
}

void State::ExistParameter(int index) { playerAnimation->SetAnimator(index, 0); }

void MoveState::Enter() { EnterParameter(P::kMove); }
void MoveState::Exist() { ExistParameter(P::kMove); }
void MoveState::Update() {
  // A local reference, because SetState may free this state; the speed call at the end then needs
  // no member of it.
  P& a = *playerAnimation;
  if (a.GetParameterAnimator(P::kSkill) != 0) {
    a.SetState(std::make_unique<SkillState>(&a));
  } else if (a.GetParameterAnimator(P::kAir) != 0) {
    a.SetState(std::make_unique<JumpState>(&a));
  } else {
    if (a.GetParameterAnimator(P::kMove) != stateCurrent) Enter();
  }
  a.SetSpeedAnimator();
}

void JumpState::Enter() { EnterParameter(P::kAir); }
void JumpState::Exist() { ExistParameter(P::kAir); }
void JumpState::Update() {
  P& a = *playerAnimation;
  int air = a.GetParameterAnimator(P::kAir);
  if (a.GetParameterAnimator(P::kSkill) != 0) {
    a.SetState(std::make_unique<SkillState>(&a));
  } else if (air != 0) {
    if (air != stateCurrent) Enter();
  } else {
    a.SetState(std::make_unique<MoveState>(&a));
  }
}

void SkillState::Enter() { EnterParameter(P::kSkill); }
void SkillState::Exist() { ExistParameter(P::kSkill); }
void SkillState::Update() {
  P& a = *playerAnimation;
  int skill = a.GetParameterAnimator(P::kSkill);
  if (skill != 0) {
    // A change from one nonzero skill value to another, say 1 to 2, keeps this state and only
    // enters it again.
    if (skill != stateCurrent) Enter();
  } else if (a.GetParameterAnimator(P::kAir) != 0) {
    a.SetState(std::make_unique<JumpState>(&a));
  } else {
    a.SetState(std::make_unique<MoveState>(&a));
  }
  // The state may have been replaced above; the speed rule is the attack's.
  a.SetSpeedAnimatorAttack();
}

}  // namespace game
