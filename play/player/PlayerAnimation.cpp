/*
 * Keeps the hero's wished move, air and skill values in a table and passes them to the animator
 * one entry at a time. Each Animation call runs the current state's check, which may hand over
 * through SetState, and then turns the hero to its input. SetParameterAnimator changes the table
 * alone, SetAnimation sends one entry, and SetAnimator does both. Start makes the first state;
 * until then Animation handles only the facing.
 */
#include "play/player/PlayerAnimation.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerMovement.h"

namespace game {
namespace {

constexpr const char* kIdleState = "Player_1_Idle";
constexpr const char* kCastState = "Player_1_Skill_1";

// Ground hits are 1 to 3 and air hits 4 to 6; dash, cast, hurt and death (7 to 10) get no attack
// speed bonus.
bool IsHit(int skill) { return skill >= 1 && skill <= 6; }

}  // namespace

void PlayerAnimation::Fields(FieldSet& f) {
  f("skillDefault", skillDefault);
  f("speedDefault", speedDefault);
  f("speedMultix", speedMultix);
  f("speedAttack", speedAttack);
  f("playerController", playerController);
  f("animator", animator);
  f("nameParameterAnimator", nameParameterAnimator);
  f("parameterAnimator", parameterAnimator);
}

void PlayerAnimation::Methods(MethodSet& m) { m("SetAnimationDefaultSkill", &PlayerAnimation::SetAnimationDefaultSkill); }

void PlayerAnimation::OnLoaded(LoadContext& ctx) {
  if (nameParameterAnimator.size() != 3 || parameterAnimator.size() != 3) {
    ctx.Error("nameParameterAnimator", "needs the three names move, air and skill, and a table of three");
    return;
  }
  if (!playerController) ctx.Error("playerController", "names no player hub");
  if (!animator || !animator->controller()) {
    ctx.Error("animator", "names no animator with a controller");
    return;
  }
  const AnimatorController& c = *animator->controller();
  for (const std::string& name : nameParameterAnimator) {
    int i = c.ParameterIndex(name);
    if (i < 0 || c.parameters[static_cast<size_t>(i)].type != AnimatorParameterType::Int)
      ctx.Error("nameParameterAnimator", "the animator has no integer parameter '" + name + "'");
  }
}

void PlayerAnimation::Awake() {
  // Here rather than at start, so that a speed pet equipped by the scene
  // start is not undone.
  speedDefault = 1;
  speedMultix = 0;
}

void PlayerAnimation::Start() {
  _currentState = std::make_unique<MoveState>(this);
  _currentState->Enter();
}

void PlayerAnimation::Animation() {
  // The state left in the last frame has returned from its check by now, so it can be freed.
  left_.reset();
  if (_currentState) _currentState->Update();
  SetDirection();
}

void PlayerAnimation::SetState(std::unique_ptr<State> s) {
  if (_currentState) _currentState->Exist();
  left_ = std::move(_currentState);
  _currentState = std::move(s);
  // Enter runs once _currentState already holds the new state, so code it calls through
  // currentState() sees the right one.
  _currentState->Enter();
}

bool PlayerAnimation::ValidIndex(int index) const {
  return index >= 0 && static_cast<size_t>(index) < parameterAnimator.size();
}

void PlayerAnimation::SetParameterAnimator(int index, int value) {
  if (ValidIndex(index)) parameterAnimator[static_cast<size_t>(index)] = value;
}

int PlayerAnimation::GetParameterAnimator(int index) const {
  return ValidIndex(index) ? parameterAnimator[static_cast<size_t>(index)] : 0;
}

void PlayerAnimation::SetAnimator(int index, int value) {
  SetParameterAnimator(index, value);
  SetAnimation(index);
}

void PlayerAnimation::SetAnimation(int index) {
  if (!animator || !ValidIndex(index) || static_cast<size_t>(index) >= nameParameterAnimator.size()) return;
  animator->SetInteger(nameParameterAnimator[static_cast<size_t>(index)], GetParameterAnimator(index));
}

void PlayerAnimation::DisableAnimation() {
  // Ends at the first index outside the table, so a table of three clears 0, 1 and 2.
  for (int i = 0; ValidIndex(i); ++i) SetAnimator(i, 0);
}

void PlayerAnimation::ActiveAnimator(bool active) {
  if (animator) animator->Play(kIdleState);
  SetAnimationDefault();
  if (animator) animator->SetEnabled(active);
}

void PlayerAnimation::ResetMovementMultipliers() {
  if (!playerController) return;
  if (PlayerMovement* movement = playerController->playerMovement.get()) {
    movement->gravityMulti = 1;
    movement->speedMulti = 1;
  }
}

// Writes the table only and leaves the move entry as it is; the animator learns of the zeros when
// those entries are next sent.
void PlayerAnimation::SetAnimationDefault() {
  SetParameterAnimator(kAir, 0);
  SetParameterAnimator(kSkill, 0);
  ResetMovementMultipliers();
}

// While this is off, the end event of the attack clips does nothing, which holds the pose; turning
// it on restarts the cast clip from its beginning.
void PlayerAnimation::SetSkillDefault(bool on) {
  skillDefault = on;
  if (on && animator) animator->Play(kCastState, 0, 0);
}

void PlayerAnimation::SetAnimationDefaultSkill() {
  // A cast whose skill has not fired yet keeps its pose.
  if (!skillDefault) return;
  SetAnimationDefault();
}

void PlayerAnimation::SetSpeedAnimator() {
  if (!animator) return;
  // Running with speedDefault 1 and speedMultix 0.2 gives 1.2; any move value other than 1 gives
  // 1.
  float target = GetParameterAnimator(kMove) == 1 ? speedDefault + speedDefault * speedMultix : 1.0f;
  // An unchanged speed ends here, so the pitch below is written only on a change.
  if (animator->speed() == target) return;
  animator->SetSpeed(target);
  // The run loops' pitch follows.
  if (PlayerAudio* audio = playerController ? playerController->playerAudio.get() : nullptr) audio->SetAudioSpeed(target);
}

void PlayerAnimation::SetSpeedAnimatorAttack() {
  if (!animator) return;
  if (IsHit(GetParameterAnimator(kSkill))) {
    animator->SetSpeed(speedAttack + 1);
  } else if (animator->speed() != 1) {
    animator->SetSpeed(1);
  }
}

void PlayerAnimation::SetDirection() {
  // Any skill value, from a hit to death, locks the facing until the entry is 0 again.
  if (GetParameterAnimator(kSkill) != 0 || !playerController) return;
  PlayerController& hub = *playerController;
  PlayerMovement* movement = hub.playerMovement.get();
  Transform* facing = hub.direction ? hub.direction->transform() : nullptr;
  if (!movement || !facing) return;
  float moveX = movement->MoveX();
  float scale = facing->localScale().x;
  // On a wall the side comes from the hub's probes, and it counts only with no input or input the
  // same way; pressing away from the wall keeps the present facing.
  if (movement->WallSliding()) {
    if (hub.IsWallRight(true) && moveX >= 0) scale = 1;
    else if (hub.IsWallRight(false) && moveX <= 0) scale = -1;
  } else if (moveX > 0) {
    scale = 1;
  } else if (moveX < 0) {
    scale = -1;
  }
  if (scale != facing->localScale().x) facing->SetLocalScale({scale, 1, 1});
}

}  // namespace game
