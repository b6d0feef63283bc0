#pragma once
// The hero's three animation states, one per entry of the animator
// parameter table: move, air and skill. The current state passes its own
// entry to the animator and hands over by priority (skill, then air, then
// move); each transition makes the next state afresh.
namespace game {

class PlayerAnimation;

class State {
 public:
  State() = default;
  explicit State(PlayerAnimation* owner) : playerAnimation(owner) {}
  virtual ~State() = default;

  virtual void Exist() = 0;  // leave: the entry goes back to 0 at the animator
  virtual void Update() = 0;  // the per-frame transition check
  virtual void Enter() = 0;  // pass the entry to the animator

  PlayerAnimation* playerAnimation = nullptr;
  int stateCurrent = 0;  // the entry's value when this state last entered

 protected:
  void EnterParameter(int index);
  void ExistParameter(int index);
};

class MoveState : public State {
 public:
  using State::State;
  void Exist() override;
  void Update() override;
  void Enter() override;
};

class JumpState : public State {
 public:
  using State::State;
  void Exist() override;
  void Update() override;
  void Enter() override;
};

class SkillState : public State {
 public:
  using State::State;
  void Exist() override;
  void Update() override;
  void Enter() override;
};

}  // namespace game
