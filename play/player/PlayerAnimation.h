#pragma once
// Drives the hero's animator through a table of three integer parameters
// (move, air, skill) and the state machine of State.h. Movement, jumping and
// combat write their wishes into the table; only the current state's entry
// reaches the animator. Also turns the hero to face the input and sets the
// playback speed of runs and attacks.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "play/player/State.h"

namespace game {
using namespace engine;

class PlayerController;

class PlayerAnimation : public Behaviour {
 public:
  // Indices of the parameter table.
  static constexpr int kMove = 0;   // 0 idle, 1 run
  static constexpr int kAir = 1;    // 0 none, 1 jump, 2 double jump, 3 fall, 4 wall slide, 5 moving jump
  static constexpr int kSkill = 2;  // 0 none, 1-3 ground hits, 4-6 air hits, 7 dash, 8 cast, 9 hurt, 10 death
  static constexpr int kWallSlide = 4;

  bool skillDefault = true;  // the end-of-attack event is obeyed
  float speedDefault = 1;    // run animation speed
  float speedMultix = 0;     // run animation bonus (speed pet)
  float speedAttack = 0;     // attack animation bonus (attack-speed pet); hits play at 1 + this
  Ref<PlayerController> playerController;
  Ref<Animator> animator;
  std::vector<std::string> nameParameterAnimator;  // animator parameter names, by table index
  std::vector<int> parameterAnimator{0, 0, 0};

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void OnEnable() override { SetAnimationDefault(); }
  void Start() override;

  // The per-frame step from the hub: the state's check, then the facing.
  void Animation();
  void SetState(std::unique_ptr<State> s);
  State* currentState() const { return _currentState.get(); }

  void SetParameterAnimator(int index, int value);
  int GetParameterAnimator(int index) const;
  void SetAnimator(int index, int value);
  void SetAnimation(int index);
  void DisableAnimation();
  void ActiveAnimator(bool active);
  void SetAnimationDefault();
  void SetSkillDefault(bool on);
  // Raised by the attack clips at their end.
  void SetAnimationDefaultSkill();

  void SetSpeedAnimator();
  void SetSpeedAnimatorAttack();
  void SetDirection();

 private:
  bool ValidIndex(int index) const;
  void ResetMovementMultipliers();

  std::unique_ptr<State> _currentState;
  // The state just left: kept until the next frame, since it is still running
  // its own check when it hands over.
  std::unique_ptr<State> left_;
};

}  // namespace game
