#pragma once
// A surface the UI draws on. A screen-space canvas covers the frame over the
// scene: its rect is sized to the frame divided by its scale factor (from a
// CanvasScaler beside it), and the factor is the rect's local scale, so the
// rects below it have world positions in screen pixels. A world-space canvas
// stands in the level where its transform puts it, drawn through the main
// camera after the world; it takes pointer events too.
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws above and takes pointers first

  void Fields(FieldSet& f) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
  // No canvas above this one (a canvas inside another draws as part of it,
  // and a switched-off canvas hides everything below it, nested ones too).
  bool isRootCanvas() const;
  // The top-most canvas at or above this one: it decides the render mode and the scale.
  const Canvas* rootCanvas() const;
  float scaleFactor() const;
  RectTransform* rectTransform() const;

  // The frame size in pixels.
  static Vector2 ScreenSize();
  // Enabled root canvases of active objects: screen-space ones after
  // world-space ones, each group by sorting order, then by when it was enabled.
  static std::vector<Canvas*> DrawOrder();

 private:
  friend class RectTransform;
  // Places and sizes a screen-space canvas's own rect over the frame.
  void FitRect(RectTransform& rect) const;
  long enableSerial_ = 0;
};

}  // namespace engine
