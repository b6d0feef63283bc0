#pragma once
// A key hint beside an on-screen control: the name of the key bound to one
// action, on a backing image sized to the name, kept current when the
// binding changes. In a scene without the key-binding panel it hides.
#include "core/foundation/TypeResourcesInputKey.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class UpdateTextKey : public Behaviour {
 public:
  // The backing's size: (characters - 1) x kWidthPerCharacter + kHeight wide, kHeight high.
  static constexpr float kWidthPerCharacter = 4.5f;
  static constexpr float kHeight = 10;

  TypeResourcesInputKey typeResourcesInputKey = TypeResourcesInputKey::No_Input;
  Ref<Text> text;      // the first text label among its children, taken at start
  Ref<UiImage> image;  // its own image, taken at start

  void Fields(FieldSet& f) override;
  void Start() override;

  void UpdateKey(KeyCode keyCode);
  void UpdateText(TypeResourcesInputKey typeResources, KeyCode keyCode);
};

}  // namespace game
