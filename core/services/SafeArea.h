#pragma once
// Fits the interface canvas to screens wider than 2:1 when the scene is
// created: black side bars fill the extra width, the safe-area rects shrink
// to a 2:1 band and the listed rects are scaled and moved to match. The
// fitting runs once and is not repeated when the screen changes. The touch
// input scales its drag distances by ScaleSafeArea() x ScaleCanvas().
#include <vector>

#include "core/foundation/Singleton.h"
#include "engine/ui/RectTransform.h"

namespace game {
using namespace engine;

class SafeArea : public Singleton<SafeArea> {
 public:
  // A canvas wider than this many heights gets side bars.
  static constexpr float kWidestAspect = 2;

  Ref<RectTransform> canvas;  // carries the canvas scaler with the reference resolution
  Ref<RectTransform> rectTransformLeft;
  Ref<RectTransform> rectTransformRight;
  Ref<RectTransform> safe;
  Ref<RectTransform> safe_1;  // optional second safe area
  std::vector<Ref<RectTransform>> rectTransformDefault;        // scaled back up by r
  std::vector<Ref<RectTransform>> rectTransformDefaultTop;     // moved up
  std::vector<Ref<RectTransform>> rectTransformDefaultBottom;  // moved down

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  // Registers, then fits the canvas.
  void Awake() override;

  // The canvas's horizontal local scale (1 without a canvas).
  float ScaleCanvas() const;
  // The safe-area rect's horizontal local scale (1 without one).
  float ScaleSafeArea() const;

 private:
  void FitCanvas();
  void FitWide(float r, float barWidth);
  void SetBars(Vector2 size);
};

}  // namespace game
