/*
 * Runs one toast from start to end: Start centres it and starts Exist, which steps position and
 * alpha until the lifetime is over, then destroys the whole object.
 */
#include "core/services/DescriptionExist.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DescriptionExist::Fields(FieldSet& f) {
  f("timeCurrent", timeCurrent);
  f("time", time);
  f("speed", speed);
  f("animationCurve", animationCurve);
}

void DescriptionExist::OnLoaded(LoadContext& ctx) {
  if (!GetComponent<RectTransform>()) ctx.Error("", "a toast needs a RectTransform to rise");
}

void DescriptionExist::Start() {
  text_ = GetComponent<Text>();
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
  StartRoutine(Exist());
}

Routine DescriptionExist::Exist() {
  // An authored timeCurrent at or above time skips the loop, so the toast is destroyed without
  // rising.
  while (timeCurrent < time) {
    timeCurrent += kStepSeconds;
    if (auto* rect = GetComponent<RectTransform>())
      rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, 1} * kStepSeconds * speed);
    // The colour is replaced whole, so an authored tint gives way to white.
    if (Text* label = text_.get()) label->color = Color{1, 1, 1, animationCurve.Evaluate(timeCurrent)};
    co_await WaitRealSeconds(kStepSeconds);
  }
  Destroy(gameObject());
}

}  // namespace game
