/*
 * Toggles an image from a button press: a visible image is hidden at once, a hidden one is shown
 * and grown by a tween. Whether the object is active is the only state, so each press decides from
 * what is on screen.
 */
#include "meta/panels/ButtonImageControl.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void ButtonImageControl::Fields(FieldSet& f) {
  f("yourButton", yourButton);
  f("yourImage", yourImage);
  f("scaleFactor", scaleFactor);
  f("scaleDuration", scaleDuration);
  f("scaleEase", scaleEase);
}

void ButtonImageControl::Methods(MethodSet& m) {
  m("ToggleImageVisibility", &ButtonImageControl::ToggleImageVisibility);
}

void ButtonImageControl::OnLoaded(LoadContext& ctx) {
  if (scaleDuration < 0) ctx.Error("scaleDuration", "cannot be negative");
}

void ButtonImageControl::Start() {
  if (yourButton && yourImage) yourButton->onClick.AddListener(this, [this] { ToggleImageVisibility(); });
}

void ButtonImageControl::ToggleImageVisibility() {
  UiImage* image = yourImage.get();
  if (!image) return;
  // Held as a Ref so that the tween's callback can tell whether the object still exists when the
  // growth ends.
  Ref<GameObject> shown = image->gameObject();
  if (shown->activeSelf()) {
    shown->SetActive(false);
    return;
  }
  shown->SetActive(true);
  // The scale left by an earlier run is reset, so each growth starts from nothing.
  image->transform()->SetLocalScale({0, 0, 0});
  Tween::ScaleTo(image->transform(), scaleFactor, scaleDuration).SetEase(scaleEase).OnComplete(this, [this, shown] {
    if (!shown) return;
    Tween::ScaleTo(shown->transform(), 1, scaleDuration).SetEase(scaleEase);
    shown->SetActive(false);
  });
}

}  // namespace game
