/*
 * Hooks a button's click and answers each one with two chained scale tweens, the second started by
 * the completion of the first.
 */
#include "meta/panels/ButtonScaleEffect.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void ButtonScaleEffect::Fields(FieldSet& f) {
  f("yourButton", yourButton);
  f("scaleFactor", scaleFactor);
  f("scaleDuration", scaleDuration);
  f("scaleEase", scaleEase);
}

void ButtonScaleEffect::Methods(MethodSet& m) { m("ScaleButtonEffect", &ButtonScaleEffect::ScaleButtonEffect); }

void ButtonScaleEffect::OnLoaded(LoadContext& ctx) {
  if (scaleDuration < 0) ctx.Error("scaleDuration", "cannot be negative");
}

void ButtonScaleEffect::Start() {
  if (Button* button = yourButton.get()) button->onClick.AddListener(this, [this] { ScaleButtonEffect(); });
}

void ButtonScaleEffect::ScaleButtonEffect() {
  Button* button = yourButton.get();
  if (!button) return;
  // With the defaults the button reaches 1.1 after 0.1 s and is back at 1 after 0.2 s. The button
  // is looked up again for the second half, as it may be gone by then.
  Tween::ScaleTo(button->transform(), scaleFactor, scaleDuration).SetEase(scaleEase).OnComplete(this, [this] {
    if (Button* b = yourButton.get()) Tween::ScaleTo(b->transform(), 1, scaleDuration).SetEase(scaleEase);
  });
}

}  // namespace game
