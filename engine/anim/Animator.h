#pragma once
// Plays an animator controller on its object: sprite frames into the
// object's SpriteRenderer, curves into the values they name, and clip events
// sent by name to every component of the object (`GameObject::SendMessage`)
// once playback passes their time. Advanced in the frame's animation phase,
// after Update, by the game's scaled time.
//
// Deactivating the object puts the animator back to its default state and
// parameters; disabling the component only pauses it.
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class SpriteRenderer;

class Animator : public Behaviour {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;
  // The current state, the speed and every parameter, for the state dump.
  void DescribeState(std::vector<std::pair<std::string, std::string>>& out) const override;

  AnimatorController* controller() const { return controller_.get(); }
  void SetController(AnimatorController* controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Parameters by name; an unknown name or a parameter of another type logs
  // a warning and changes nothing.
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Switches to a state at once. Without a time, a state already playing
  // keeps its time and another starts from its beginning; `layer` is 0 (or
  // -1 for the default layer), the only layer there is.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);

  const std::string& currentStateName() const;
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  // Time in the current state, in lengths of its clip (above 1 once played through).
  float normalizedTime() const;

  // One step of the animation phase.
  void Advance(float dt);
  static void AdvanceAll(float dt);

 private:
  void Prepare();
  void Reset();
  void Enter(int state, float time);
  int Param(const std::string& name, AnimatorParameterType type) const;
  bool Holds(const AnimatorTransition& t) const;
  void Take(const AnimatorTransition& t);
  void EvaluateTransitions();
  void Apply(const AnimationClip& clip, float time);
  void FireEvents(const AnimationClip& clip, float from, float to, bool inclusive);
  const std::vector<PropertySetter>& Bindings(int clip);

  Ref<AnimatorController> controller_;
  float speed_ = 1;

  std::vector<int> values_;  // per parameter; bools and triggers as 0 or 1
  int state_ = -1;           // -1: not started
  float time_ = 0;           // seconds in the state, unbounded
  bool startInclusive_ = false;  // events at exactly time_ still to fire
  unsigned serial_ = 0;      // grows at every change of state
  int shownFrame_ = -1;
  int shownClip_ = -1;
  Ref<SpriteRenderer> renderer_;
  std::vector<std::vector<PropertySetter>> bindings_;  // per clip, bound on first play
  std::vector<bool> bound_;
  int registryIndex_ = -1;
};

}  // namespace engine
