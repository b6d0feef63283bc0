/*
 * Holds a number within a range and shows it through the anchors of the fill and the handle.
 * Pointer input, the setters and Awake all end in Set, which clamps, stores, updates the visuals
 * and then notifies, in that order. A pointer position first becomes a fraction of the area's
 * width.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void Slider::Fields(FieldSet& f) {
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("value", value_);
  f("interactable", interactable);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  f("onValueChanged", onValueChanged.calls);
}

void Slider::OnLoaded(LoadContext& ctx) {
  CheckUiCalls(ctx, "onValueChanged", onValueChanged.calls, *gameObject());
  if (maxValue < minValue) ctx.Error("maxValue", "the maximum is below the minimum");
}

// Loading writes the value unclamped; this brings it into range and places the visuals without
// raising the event.
void Slider::Awake() { SetValueWithoutNotify(value_); }

float Slider::Clamp(float v) const {
  // Rounding follows the clamp: in a range of 0 to 10 with whole numbers, 12.6 gives 10 and 3.5
  // gives 4. A NaN comes out as the minimum, since fmax prefers its other argument.
  v = std::fmin(std::fmax(v, minValue), maxValue);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  bool changed = c != value_;
  value_ = c;
  // Runs even for an unchanged value, and before the handlers, which therefore find value and
  // visuals up to date.
  UpdateVisuals();
  // A set made inside a handler has stored its value by now and stops here, so handlers cannot
  // recurse.
  if (!changed || !notify || notifying_) return;
  notifying_ = true;
  onValueChanged.Invoke(gameObject(), value_);
  notifying_ = false;
}

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->SetAnchorMin({0, fill->anchorMin().y});
    fill->SetAnchorMax({n, fill->anchorMax().y});
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->SetAnchorMin({n, handle->anchorMin().y});
    handle->SetAnchorMax({n, handle->anchorMax().y});
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!interactable) return;
  // The fill and the handle move with the value, so the pointer is measured against their parent,
  // which gives a steady scale.
  RectTransform* area = nullptr;
  if (fillRect) area = fillRect->parentRect();
  if (!area && handleRect) area = handleRect->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !area->ScreenPointToLocal(e.position, local)) return;
  UiRect r = area->rect();
  if (r.width > 0) SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace engine
