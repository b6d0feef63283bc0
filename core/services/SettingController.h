#pragma once
// The key-binding panel of a gameplay scene: one row per bindable action
// with the bound key's name, an edit mode in which the player picks a row
// and presses the key it is to take, and the per-action keyboard queries.
// Play itself is by touch; the labels on the touch buttons show the keys.
#include <array>
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/save/KeyData.h"
#include "engine/input/KeyCode.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/locale/LocalizedString.h"
#include "engine/runtime/Event.h"
#include "engine/ui/Button.h"

namespace game {
using namespace engine;

class EditKey;

class SettingController : public Singleton<SettingController> {
 public:
  // The rows' actions, in the order of the stored bindings' defaults.
  static constexpr std::array<TypeResourcesInputKey, 11> kRowActions{
      TypeResourcesInputKey::Move_left, TypeResourcesInputKey::Move_right, TypeResourcesInputKey::Jump,
      TypeResourcesInputKey::Dash,      TypeResourcesInputKey::Attack,     TypeResourcesInputKey::Skill,
      TypeResourcesInputKey::Setting,   TypeResourcesInputKey::Controller, TypeResourcesInputKey::Bag,
      TypeResourcesInputKey::Duty,      TypeResourcesInputKey::NPC};

  Event<TypeResourcesInputKey, KeyCode> updateText;  // labels told about a changed binding
  std::vector<KeyInfor> KeyInforOld;   // the bindings when edit mode began
  std::vector<KeyInfor> KeyInforTemp;  // the working bindings of edit mode
  bool update = false;                 // a key was captured in edit mode
  bool DisableInput = false;           // held and pressed answer false
  int index = 0;                       // the selected row
  bool updateKey = false;              // edit mode
  Ref<GameObject> panel;
  std::vector<Ref<EditKey>> EditKeys;  // in the order of kRowActions
  Ref<LocalizeStringEvent> saveText;   // the edit/save button's label
  Ref<Button> saveButton;
  LocalizedString edit;  // the label outside edit mode
  LocalizedString save;  // the label in edit mode

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  // Registers and shows the stored bindings; the save store must have loaded before.
  void Awake() override;
  // The key capture of edit mode.
  void Update() override;

  void LoadKey();
  void ActivePanel(bool active);
  void AutoActivePanelController();
  void OffPanel();  // closes the panel when it is shown
  void OnEdit();
  void OnClickEdit(EditKey* editKey);
  void ChangeKey(int row);
  void Exit();
  void FinishChange(int row, KeyCode keyCode);
  // The key of the first row of that action; None without one.
  KeyCode GetKey(TypeResourcesInputKey typeResources) const;
  bool Shown() const { return panel && panel->activeSelf(); }

  // ---- the queries, by row ----
  bool InputMoveLeft() const { return Held(0); }
  bool InputMoveRight() const { return Held(1); }
  bool InputJump() const { return Pressed(2); }
  bool InputJumping() const { return Held(2); }
  bool InputDash() const { return Pressed(3); }
  bool InputAttack() const { return Pressed(4); }
  bool InputSkillDown() const { return Pressed(5); }
  bool InputSkillUp() const { return Released(5); }
  bool InputSettingDown() const { return Pressed(6); }
  bool InputControllerDown() const { return Pressed(7); }
  bool InputBagDown() const { return Pressed(8); }
  bool InputDutyDown() const { return Pressed(9); }
  bool InputNPCDown() const { return Pressed(10); }

 private:
  EditKey* Row(int row) const;
  bool Held(int row) const;
  bool Pressed(int row) const;
  bool Released(int row) const;
  void SetButtonLabel(const LocalizedString& label);
  void EnterEdit();
  void LeaveEdit();
};

}  // namespace game
