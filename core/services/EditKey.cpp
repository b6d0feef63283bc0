/*
 * Keeps one action's key together with the label that names it, and answers keyboard queries for
 * that key. Init ties the row to its panel and sets the first key through Change; a click hands
 * the row back to that panel.
 */
#include "core/services/EditKey.h"

#include "core/services/SettingController.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"

namespace game {

void EditKey::Fields(FieldSet& f) {
  f("settingController", settingController);
  f("inputKey", inputKey);
  f("keyCode", keyCode);
  f("text", text);
  f("select", select);
  f("button", button);
}

void EditKey::OnLoaded(LoadContext& ctx) {
  if (!text) ctx.Error("text", "names no label, so the row never shows its key");
  if (!select) ctx.Error("select", "names no marker, so the row never shows that it is selected");
  if (!button) ctx.Error("button", "names no button, so the row can never be picked");
}

void EditKey::Start() {
  // The panel is looked up at each click, so Init may set it after Start; without a panel the
  // click does nothing.
  if (button) button->onClick.AddListener(this, [this] {
      if (SettingController* panel = settingController.get()) panel->OnClickEdit(this);
    });
}

void EditKey::Init(KeyCode key, SettingController* controller) {
  settingController = controller;
  Change(key);
}

void EditKey::Change(KeyCode newKey) {
  // Key and label change together here; writing keyCode directly would leave the old name showing.
  keyCode = static_cast<std::int32_t>(newKey);
  if (text) text->text = KeyName(newKey);
}

bool EditKey::GetKey() const { return Input::GetKey(Key()); }
bool EditKey::GetKeyDown() const { return Input::GetKeyDown(Key()); }
bool EditKey::GetKeyUp() const { return Input::GetKeyUp(Key()); }

void EditKey::ShowSelect(bool shown) {
  if (select) select->gameObject()->SetActive(shown);
}

}  // namespace game
