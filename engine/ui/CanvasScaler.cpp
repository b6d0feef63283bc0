/*
 * Computes a canvas's scale, either as a fixed factor or by comparing the frame with a reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/data/FieldSet.h"

namespace engine {

void CanvasScaler::Fields(FieldSet& f) {
  f("uiScaleMode", uiScaleMode);
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms lets opposite ratios cancel out: 2 and 0.5 at a match of 0.5 give 2^0 = 1.
  return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
