#pragma once
// How a screen-space canvas scales with the frame: by a constant factor, or
// from a reference resolution, matching the width (0), the height (1) or a
// blend of both on a logarithmic scale.
#include "engine/runtime/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // constant pixel size

  void Fields(FieldSet& f) override;
  float ScaleFor(Vector2 screen) const;
};

}  // namespace engine
