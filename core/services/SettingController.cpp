/*
 * Shows stored key bindings on the rows of a panel, lets the player rebind them and answers
 * keyboard queries from those rows. LoadKey copies the bindings from the save store to the rows.
 * In edit mode a captured key goes both to its row and to KeyInforTemp, which leaving edit mode
 * saves and announces through updateText. Opening or closing the panel during an edit drops the
 * captured keys by reloading the stored ones. The flags updateKey, update and DisableInput carry
 * this state between calls, and rows are addressed by their position in EditKeys.
 */
#include "core/services/SettingController.h"

#include <iterator>
#include <string>

#include "core/foundation/Enums.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/EditKey.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"

namespace game {
namespace {

void PlayClick() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

// The first key of the key table that went down this frame; None for none.
KeyCode KeyPressedThisFrame() {
  // Built once, on the first call. The table's order settles a tie: of two keys that go down in
  // the same frame, the one listed earlier is returned.
  static const std::vector<KeyCode> keys = [] {
    std::vector<KeyCode> all;
#define GAME_KEY_LIST(name, code, sdl) all.push_back(KeyCode::name);
    GAME_KEY_CODES(GAME_KEY_LIST)
#undef GAME_KEY_LIST
    return all;
  }();
  for (KeyCode key : keys)
    if (Input::GetKeyDown(key)) return key;
  return KeyCode::None;
}

// The names of the rows' actions, for load errors.
constexpr const char* kRowNames[] = {"Move_left", "Move_right", "Jump", "Dash",       "Attack", "Skill",
                                     "Setting",   "Controller", "Bag",  "Duty",       "NPC"};
// OnLoaded indexes kRowNames with positions of kRowActions, so a new action needs a name here too.
static_assert(std::size(kRowNames) == SettingController::kRowActions.size());

}  // namespace

// updateText is left out because its subscribers join at run time.
void SettingController::Fields(FieldSet& f) {
  f("KeyInforOld", KeyInforOld);
  f("KeyInforTemp", KeyInforTemp);
  f("update", update);
  f("DisableInput", DisableInput);
  f("index", index);
  f("updateKey", updateKey);
  f("panel", panel);
  f("EditKeys", EditKeys);
  f("saveText", saveText);
  f("saveButton", saveButton);
  f("edit", edit);
  f("save", save);
}

void SettingController::Methods(MethodSet& m) {
  m("ActivePanel", &SettingController::ActivePanel);
  m("AutoActivePanelController", &SettingController::AutoActivePanelController);
  // Awake already attaches OnEdit to saveButton; binding it to that button a second time would
  // enter and leave edit mode in one click.
  m("OffPanel", &SettingController::OffPanel);
  m("OnEdit", &SettingController::OnEdit);
}

void SettingController::OnLoaded(LoadContext& ctx) {
  if (!panel) ctx.Error("panel", "names no panel, so the key bindings can never be shown");
  if (!saveButton) ctx.Error("saveButton", "names no button, so edit mode can never begin");
  // The queries go by row position, so the rows must be the actions in their fixed order.
  if (EditKeys.size() != kRowActions.size()) {
    ctx.Error("EditKeys", "has " + std::to_string(EditKeys.size()) + " rows; the " +
                              std::to_string(kRowActions.size()) + " bindable actions need one each, in order");
    // The loop below indexes EditKeys up to the number of actions, so a list of another length
    // must not reach it.
    return;
  }
  for (size_t i = 0; i < kRowActions.size(); ++i) {
    const EditKey* row = EditKeys[i].get();
    if (!row || row->inputKey != kRowActions[i])
      ctx.Error("EditKeys[" + std::to_string(i) + "]",
                "must be the row of " + std::string(kRowNames[i]) + ", the table's action at " +
                    std::to_string(i));
  }
}

void SettingController::Awake() {
  Singleton<SettingController>::Awake();
  DisableInput = false;
  updateKey = false;
  LoadKey();
  if (saveButton) saveButton->onClick.AddListener(this, [this] { OnEdit(); });
}

void SettingController::Update() {
  // KeyInforTemp is empty until the first edit, so index is checked against it and not only
  // against the rows.
  if (!updateKey || index < 0 || index >= static_cast<int>(KeyInforTemp.size())) return;
  const KeyCode pressed = KeyPressedThisFrame();
  if (pressed == KeyCode::None) return;
  // The row shows the new key at once, while KeyInforTemp holds what will be saved. Both must
  // change together, or the saved binding would differ from the one shown. The same key may be
  // given to several rows.
  FinishChange(index, pressed);
  KeyInforTemp[index].keyCode = static_cast<std::int32_t>(pressed);
  update = true;
}

void SettingController::LoadKey() {
  const DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("SettingController: no save store is registered before the key panel, so no binding is shown");
    return;
  }
  // Rows are matched to stored entries by action, not by position. A row whose action has no
  // stored entry is not initialised here.
  for (const Ref<EditKey>& ref : EditKeys) {
    EditKey* row = ref.get();
    if (!row) continue;
    for (const KeyInfor& info : store->keyData.keyInfors)
      if (info.typeResourcesInputKey == row->inputKey) row->Init(static_cast<KeyCode>(info.keyCode), this);
  }
}

// Ends edit mode without saving, whether the panel opens or closes, and stops game time while it
// is shown.
void SettingController::ActivePanel(bool active) {
  updateKey = false;
  if (GameObject* p = panel.get()) p->SetActive(active);
  Time::timeScale = active ? 0.0f : 1.0f;
  PlayClick();
  SetButtonLabel(edit);
  // Still set only when keys were captured and not saved, since LeaveEdit clears it after saving.
  if (update) {
    LoadKey();  // the rows show the stored keys again
    update = false;
  }
  DisableInput = false;
  Exit();
}

void SettingController::AutoActivePanelController() { ActivePanel(!Shown()); }

void SettingController::OffPanel() {
  if (Shown()) ActivePanel(false);
}

void SettingController::OnEdit() {
  PlayClick();
  if (updateKey) LeaveEdit();
  else EnterEdit();
}

void SettingController::EnterEdit() {
  KeyInforOld.clear();
  KeyInforTemp.clear();
  for (const Ref<EditKey>& ref : EditKeys) {
    const EditKey* row = ref.get();
    // An empty row still gets a default entry, so that position i means the same row in EditKeys
    // and in both binding lists.
    const KeyInfor info = row ? KeyInfor(row->inputKey, row->keyCode) : KeyInfor();
    KeyInforOld.push_back(info);
    KeyInforTemp.push_back(info);
  }
  index = 0;
  update = false;
  // Keys pressed for capture must not also act as held or pressed game input.
  DisableInput = true;
  updateKey = true;
  ChangeKey(0);
  SetButtonLabel(save);
}

void SettingController::LeaveEdit() {
  // Saves the whole working list, then announces only real changes. If row 2 goes from Space to K,
  // one call carries Jump and K; if it goes to K and back to Space, the list is saved but nothing
  // is announced.
  if (update) {
    if (DataManager* store = DataManager::Instance()) store->SaveInputKey(KeyInforTemp);
    if (updateText.HasSubscribers())
      for (size_t i = 0; i < KeyInforTemp.size() && i < KeyInforOld.size(); ++i)
        if (KeyInforTemp[i].keyCode != KeyInforOld[i].keyCode)
          updateText.Invoke(KeyInforTemp[i].typeResourcesInputKey, static_cast<KeyCode>(KeyInforTemp[i].keyCode));
  }
  Exit();
  update = false;
  DisableInput = false;
  updateKey = false;
  SetButtonLabel(edit);
}

// Clicks outside edit mode are ignored, and a row that is not in EditKeys leaves the selection as
// it was.
void SettingController::OnClickEdit(EditKey* editKey) {
  if (!updateKey) return;
  for (size_t i = 0; i < EditKeys.size(); ++i) {
    if (EditKeys[i].get() != editKey) continue;
    index = static_cast<int>(i);
    ChangeKey(index);
    PlayClick();
    return;
  }
}

void SettingController::ChangeKey(int row) {
  // All highlights go first, so that at most the new row is marked.
  Exit();
  if (EditKey* selected = Row(row)) selected->ShowSelect(true);
  PlayClick();
}

void SettingController::Exit() {
  for (const Ref<EditKey>& ref : EditKeys)
    if (EditKey* row = ref.get()) row->ShowSelect(false);
}

void SettingController::FinishChange(int row, KeyCode keyCode) {
  if (EditKey* r = Row(row)) r->Change(keyCode);
}

KeyCode SettingController::GetKey(TypeResourcesInputKey typeResources) const {
  for (const Ref<EditKey>& ref : EditKeys)
    if (const EditKey* row = ref.get(); row && row->inputKey == typeResources) return static_cast<KeyCode>(row->keyCode);
  return KeyCode::None;
}

// Gives null for a position outside the list as well as for an empty entry, so callers need one
// test.
EditKey* SettingController::Row(int row) const {
  return row >= 0 && row < static_cast<int>(EditKeys.size()) ? EditKeys[row].get() : nullptr;
}

bool SettingController::Held(int row) const {
  const EditKey* r = Row(row);
  return !DisableInput && r && r->GetKey();
}

bool SettingController::Pressed(int row) const {
  const EditKey* r = Row(row);
  return !DisableInput && r && r->GetKeyDown();
}

// Unlike Held and Pressed, this does not look at DisableInput: a key let go during edit mode is
// still reported as released.
bool SettingController::Released(int row) const {
  const EditKey* r = Row(row);
  return r && r->GetKeyUp();
}

void SettingController::SetButtonLabel(const LocalizedString& label) {
  if (LocalizeStringEvent* text = saveText.get()) {
    text->SetStringReference(label);
    text->RefreshString();
  }
}

}  // namespace game
