/*
 * Fetches the bound key from the key panel once at start, then follows updateText and redraws the
 * label and its backing when its own action changes.
 */
#include "core/services/UpdateTextKey.h"

#include "core/services/SettingController.h"
#include "engine/data/FieldSet.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UpdateTextKey::Fields(FieldSet& f) {
  f("typeResourcesInputKey", typeResourcesInputKey);
  f("text", text);
  f("image", image);
}

void UpdateTextKey::Start() {
  text = GetComponentInChildren<Text>(true);
  image = GetComponent<UiImage>();
  SettingController* panel = SettingController::Instance();
  if (!panel) {
    gameObject()->SetActive(false);  // touch controls without a keyboard: nothing to hint at
    return;
  }
  UpdateKey(panel->GetKey(typeResourcesInputKey));
  panel->updateText.Subscribe(this, [this](TypeResourcesInputKey type, KeyCode key) { UpdateText(type, key); });
}

void UpdateTextKey::UpdateKey(KeyCode keyCode) {
  const std::string name = KeyName(keyCode);
  if (text) text->text = name;
  if (!image) return;
  // One character gives a width of 10, five give 4 x 4.5 + 10 = 28. Casting before the subtraction
  // lets an empty name give 5.5 instead of wrapping the unsigned size.
  if (auto* rect = image->GetComponent<RectTransform>())
    rect->SetSizeDelta({(static_cast<float>(name.size()) - 1) * kWidthPerCharacter + kHeight, kHeight});
}

void UpdateTextKey::UpdateText(TypeResourcesInputKey typeResources, KeyCode keyCode) {
  if (typeResources == typeResourcesInputKey) UpdateKey(keyCode);
}

}  // namespace game
