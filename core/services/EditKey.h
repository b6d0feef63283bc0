#pragma once
// One row of the key-binding panel: an action, the key bound to it and that
// key's name, the row's selection marker and its button, which selects the
// row while the panel is in edit mode.
#include <cstdint>

#include "core/foundation/TypeResourcesInputKey.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class SettingController;

class EditKey : public Behaviour {
 public:
  Ref<SettingController> settingController;
  TypeResourcesInputKey inputKey = TypeResourcesInputKey::No_Input;
  std::int32_t keyCode = 0;  // the engine's key code
  Ref<Text> text;            // the key's name
  Ref<RectTransform> select;  // the selection marker
  Ref<Button> button;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  void Init(KeyCode key, SettingController* controller);
  void Change(KeyCode newKey);
  // The keyboard state of the row's key: held, went down this frame, came up this frame.
  bool GetKey() const;
  bool GetKeyDown() const;
  bool GetKeyUp() const;
  void ShowSelect(bool shown);

 private:
  KeyCode Key() const { return static_cast<KeyCode>(keyCode); }
};

}  // namespace game
