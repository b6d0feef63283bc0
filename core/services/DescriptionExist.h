#pragma once
// One toast's life, from the moment its object starts: every 0.02 s of real
// time (so also while a panel holds the time scale at 0) it rises by
// speed x 0.02 and takes its alpha from the curve at the elapsed time; it
// destroys its object at the first step at which the elapsed time has
// reached the lifetime. The elapsed time is a float adding 0.02 per step:
// fifty steps leave it just below 1, so a 1-s toast lives 51 steps.
#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace game {
using namespace engine;

class DescriptionExist : public Behaviour {
 public:
  static constexpr float kStepSeconds = 0.02f;  // real time

  float timeCurrent = 0;  // elapsed seconds; authored start value
  float time = 1;         // lifetime in seconds
  float speed = 60;       // rise in canvas units per second
  AnimationCurve animationCurve;  // alpha by elapsed time

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

 private:
  Routine Exist();
  Ref<Text> text_;  // its own label, taken at start
};

}  // namespace game
