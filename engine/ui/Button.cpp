/*
 * Turns pointer events into clicks and a tint: the press handlers only keep a flag, which
 * LayoutSelf reads to colour the graphic.
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Fields(FieldSet& f) {
  f("interactable", interactable);
  f("targetGraphic", targetGraphic);
  f("onClick", onClick.calls);
}

void Button::OnLoaded(LoadContext& ctx) { CheckUiCalls(ctx, "onClick", onClick.calls, *gameObject()); }

// Clears the press, so a button disabled while held does not come back tinted as pressed.
void Button::OnDisable() { pressed_ = false; }

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke(gameObject());
}

void Button::LayoutSelf() {
  Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (g) g->tint = !interactable ? kDisabledTint : pressed_ ? kPressedTint : Color::white();
}

}  // namespace engine
