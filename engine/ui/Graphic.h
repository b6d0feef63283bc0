#pragma once
// Something a canvas draws: a colour, whether pointers hit it, and a tint
// that the control it belongs to sets (pressed, not interactable).
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;
class UiPainter;

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  Color tint = Color::white();  // not authored

  void Fields(FieldSet& f) override;
  RectTransform* rectTransform() const;
  Color drawColor() const { return color * tint; }
  virtual void Draw(UiPainter& painter) = 0;
};

}  // namespace engine
