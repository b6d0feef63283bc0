#pragma once
// A button that pops an image in, or hides it when it is shown. The image
// grows from nothing to `scaleFactor` and is hidden the moment it has grown,
// so it is seen only while it grows.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class ButtonImageControl : public Behaviour {
 public:
  Ref<Button> yourButton;
  Ref<UiImage> yourImage;
  float scaleFactor = 1;
  float scaleDuration = 0.1f;  // seconds of the growth
  Ease scaleEase = Ease::OutBounce;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  void ToggleImageVisibility();
};

}  // namespace game
