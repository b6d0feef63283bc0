#pragma once
// The loading panel of a scene: the object shown while a scene loads in the
// background, and the bar that shows the progress.
#include "engine/data/FieldSet.h"
#include "engine/ui/Slider.h"

namespace game {
using namespace engine;

struct UILoadScene {
  Ref<GameObject> uiGameObject;
  Ref<Slider> slider;

  void Fields(FieldSet& f) {
    f("uiGameObject", uiGameObject);
    f("slider", slider);
  }
};

}  // namespace game
