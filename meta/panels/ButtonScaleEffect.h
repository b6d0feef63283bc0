#pragma once
// A short springy press: each click grows the button to `scaleFactor` and
// brings it back to its size, each half in `scaleDuration`.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"

namespace game {
using namespace engine;

class ButtonScaleEffect : public Behaviour {
 public:
  Ref<Button> yourButton;
  float scaleFactor = 1.1f;    // the scale at the top of the press
  float scaleDuration = 0.1f;  // seconds of each half
  Ease scaleEase = Ease::OutBack;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  void ScaleButtonEffect();
};

}  // namespace game
