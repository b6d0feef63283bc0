/*
 * Measures the canvas once on Awake and, if it is too wide, derives one ratio r from which the bar
 * width, the scales and the shifts follow. Otherwise the bars get zero width and the other rects
 * keep their authored transforms. The scale getters read the live transforms, so ScaleSafeArea
 * reflects the shrink once Awake has run.
 */
#include "core/services/SafeArea.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

namespace {
float ScaleXOf(const Ref<RectTransform>& rect) { return rect ? rect->transform()->localScale().x : 1.0f; }
}  // namespace

void SafeArea::Fields(FieldSet& f) {
  f("canvas", canvas);
  f("rectTransformLeft", rectTransformLeft);
  f("rectTransformRight", rectTransformRight);
  f("safe", safe);
  f("safe_1", safe_1);
  f("rectTransformDefault", rectTransformDefault);
  f("rectTransformDefaultTop", rectTransformDefaultTop);
  f("rectTransformDefaultBottom", rectTransformDefaultBottom);
}

void SafeArea::OnLoaded(LoadContext& ctx) {
  if (!canvas) ctx.Error("canvas", "names no canvas rect, so the interface is never fitted");
  else if (!canvas->GetComponent<CanvasScaler>()) ctx.Error("canvas", "the canvas has no CanvasScaler to give its reference width");
  if (!safe) ctx.Error("safe", "names no safe-area rect");
}

void SafeArea::Awake() {
  Singleton<SafeArea>::Awake();
  FitCanvas();
}

float SafeArea::ScaleCanvas() const { return ScaleXOf(canvas); }
float SafeArea::ScaleSafeArea() const { return ScaleXOf(safe); }

void SafeArea::FitCanvas() {
  RectTransform* rect = canvas.get();
  CanvasScaler* scaler = rect ? rect->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler) {
    Log::Error("SafeArea on '{}': no canvas with a CanvasScaler; the interface is left unfitted", gameObject()->name);
    return;
  }
  const Vector2 size = rect->size();
  // Exactly 2:1 still counts as fitting, so a 2000 by 1000 canvas gets no bars.
  if (size.x > kWidestAspect * size.y) {
    // r is the canvas width over the widest allowed width: 2400 by 1000 gives 2400 / 2000 = 1.2.
    // With a reference width of 2000, each bar is 0.2 x 2000 x 0.5 = 200 wide.
    const float r = size.x / (kWidestAspect * size.y);
    FitWide(r, (r - 1) * scaler->referenceResolution.x * 0.5f);
  } else {
    SetBars({0, 0});
  }
}

void SafeArea::FitWide(float r, float barWidth) {
  SetBars({barWidth, 0});
  const Vector3 shrink{1 / r, 1 / r, 1 / r};
  if (safe) safe->transform()->SetLocalScale(shrink);
  if (safe_1) safe_1->transform()->SetLocalScale(shrink);
  // r undoes the 1 / r shrink for a rect placed under a safe area: 0.833 x 1.2 is about 1.
  for (const auto& rect : rectTransformDefault)
    if (rect) rect->transform()->SetLocalScale({r, r, r});
  // With bars of 200 and r at 1.2 the shift is 200 / 2.4, about 83. It replaces the anchored
  // position outright, so an authored offset in these lists is lost on wide screens.
  const float shift = barWidth / (2 * r);
  for (const auto& rect : rectTransformDefaultTop)
    if (rect) rect->SetAnchoredPosition({0, shift});
  for (const auto& rect : rectTransformDefaultBottom)
    if (rect) rect->SetAnchoredPosition({0, -shift});
}

void SafeArea::SetBars(Vector2 size) {
  if (rectTransformLeft) rectTransformLeft->SetSizeDelta(size);
  if (rectTransformRight) rectTransformRight->SetSizeDelta(size);
}

}  // namespace game
