#pragma once
// 2D lights. While any light is on, the world a camera draws is multiplied
// by the light it receives: the sum of the global lights' colours times their
// intensity everywhere, plus each point light's colour times its intensity,
// full within the inner radius and fading to nothing at the outer radius.
// Without lights the world is drawn unlit. The UI is never lit.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class Light2DType { Point = 0, Global = 1 };

class Light2D : public Behaviour {
 public:
  Light2DType lightType = Light2DType::Point;
  Color color = Color::white();
  float intensity = 1;
  float pointLightInnerRadius = 0;
  float pointLightOuterRadius = 1;

  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Every enabled light of an active object, in creation order.
  static std::vector<Light2D*> All();

 private:
  int registryIndex_ = -1;
};

}  // namespace engine
