#pragma once
// A horizontal slider from `minValue` to `maxValue` (left to right), set by
// pressing and dragging along its fill area (the fill rect's parent, else
// the handle's parent, else its own rect). The fill rect reaches to the value
// and the handle stands at it.
//
// Setting the value raises onValueChanged when it changes, but never again
// from inside its own handlers: a handler that sets the value back sets it
// quietly. SetValueWithoutNotify never raises it.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Behaviour,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0;
  bool notifying_ = false;
};

}  // namespace engine
