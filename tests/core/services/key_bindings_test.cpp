// The key-binding panel of the shipped template, driven by touches on its
// controls and key presses on the keyboard, with a key hint beside it.
#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveJson.h"
#include "core/services/EditKey.h"
#include "core/services/SettingController.h"
#include "core/services/UpdateTextKey.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Key = TypeResourcesInputKey;

// The store first, then the panel; hints for Jump, Dash and an action no row has.
constexpr const char* kScene = R"({"objects":[
  {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
  {"template":"AudioManager","id":3},
  {"template":"UIController","id":5},
  {"id":6,"name":"Hints","components":[{"type":"RectTransform"},{"type":"Canvas"}],"children":[
    {"id":7,"name":"JumpHint","components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"UpdateTextKey","typeResourcesInputKey":30}],
     "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Text"}]}]},
    {"id":9,"name":"DashHint","components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"UpdateTextKey","typeResourcesInputKey":40}],
     "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Text"}]}]},
    {"id":8,"name":"NoRowHint","components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"UpdateTextKey","typeResourcesInputKey":0}],
     "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Text"}]}]}]}]})";

// Drives the panel as a player would, with injected touches and keys, and reads back both what the
// controls show and what reached the save. Records that should be in force from the beginning have
// to be planted before Load.
class KeyBindingsTest : public ServicesTest {
 protected:
  static SettingController& Panel() { return *SettingController::Instance(); }
  // Paths are relative to UIController and also reach inactive objects, such as the Select marks
  // of rows that are not chosen. A path that leads nowhere is named in the failure.
  static GameObject& Control(const std::string& path) {
    Transform* t = GameObject::Find("UIController")->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->gameObject();
  }
  static constexpr const char* kBox = "Panels/PanelController/Box/";
  // Touch down and touch up are given a frame each, so that the input system sees both. The
  // position is read once beforehand, because the first half of the tap may already change the
  // panel.
  void Tap(const std::string& path) {
    const Vector2 at = Control(path).GetComponent<RectTransform>()->ScreenPosition();
    Input::InjectPointer(0, TouchPhase::Began, at);
    Step(1);
    Input::InjectPointer(0, TouchPhase::Ended, at);
    Step(1);
  }
  // For keys whose release matters as little as their hold; tests that check something while a key
  // is down inject the two halves themselves.
  void Press(KeyCode key) {
    Input::InjectKey(key, true);
    Step(1);
    Input::InjectKey(key, false);
    Step(1);
  }
  void Load() {
    ASSERT_NE(LoadSceneJson(kScene, "Level"), nullptr);
    Step(1);
  }
  // Reads the label on the row and not the binding behind it, so it also shows a captured key that
  // is not saved yet.
  static std::string RowKey(const std::string& action) {
    return GameObject::Find("UIController")->transform()->Find(std::string(kBox) + "Row_" + action + "/KeyBox/Key")
        ->gameObject()->GetComponent<Text>()->text;
  }
  static const UpdateTextKey& Hint(const char* name) { return *GameObject::Find(name)->GetComponent<UpdateTextKey>(); }
  static Vector2 HintSize(const char* name) { return Hint(name).image->GetComponent<RectTransform>()->sizeDelta(); }
  // Reads the save itself, independent of the copies the panel holds.
  static KeyData StoredKeys() { return SaveJson::Read<KeyData>(Stored("Key_ControllerKey_Slot")); }
};

// Rebinding Jump: edit, the Jump row, K, save. Only the changed binding is
// stored and told to the hints; the lock holds exactly while editing.
TEST_F(KeyBindingsTest, EditPickAKeyAndSaveRebindsOneActionAndTellsItsHint) {
  Load();
  EXPECT_EQ(RowKey("Jump"), "Space");
  EXPECT_EQ(Hint("JumpHint").text->text, "Space");
  EXPECT_EQ(HintSize("JumpHint"), Vector2(28, 10)) << "(5 - 1) x 4.5 + 10";
  EXPECT_EQ(HintSize("DashHint"), Vector2(46, 10)) << "LeftShift: (9 - 1) x 4.5 + 10";
  EXPECT_EQ(Hint("NoRowHint").text->text, "None");
  // None has four letters: (4 - 1) x 4.5 + 10 = 23.5.
  EXPECT_EQ(HintSize("NoRowHint"), Vector2(23.5f, 10));

  Tap("HUD/KeysButton");
  // The open panel stops game time, yet the taps that follow must still work.
  EXPECT_EQ(Time::timeScale, 0);
  // The same button begins editing and, at the next tap, ends it with a save.
  Tap(std::string(kBox) + "EditSave");
  EXPECT_TRUE(Panel().updateKey);
  EXPECT_TRUE(Panel().DisableInput);
  EXPECT_TRUE(Control(std::string(kBox) + "Row_Move_left/Select").activeSelf()) << "edit mode starts on row 0";
  Tap(std::string(kBox) + "Row_Jump");
  // Rows count from 0, with Move_left first, so Jump is row 2. The same index finds its binding in
  // KeyInforTemp and in the stored list.
  EXPECT_EQ(Panel().index, 2);
  EXPECT_FALSE(Control(std::string(kBox) + "Row_Move_left/Select").activeSelf());
  EXPECT_TRUE(Control(std::string(kBox) + "Row_Jump/Select").activeSelf());

  // Held over a frame without Press, so that the jump query can be made while K is down and just
  // captured.
  Input::InjectKey(KeyCode::K, true);
  Step(1);
  EXPECT_FALSE(Panel().InputJump()) << "the lock holds while editing";
  Input::InjectKey(KeyCode::K, false);
  Step(1);
  // This flag marks that a key was captured; without it the closing tap stores nothing, as the
  // next test shows.
  EXPECT_TRUE(Panel().update);
  EXPECT_EQ(RowKey("Jump"), "K");
  // The capture goes into a working copy first. Storage and hints follow with the save.
  EXPECT_EQ(Panel().KeyInforTemp[2].keyCode, 107);
  EXPECT_EQ(Hint("JumpHint").text->text, "Space") << "told only when saved";

  Tap(std::string(kBox) + "EditSave");
  EXPECT_FALSE(Panel().updateKey);
  EXPECT_FALSE(Panel().DisableInput);
  const KeyData stored = StoredKeys();
  ASSERT_EQ(stored.keyInfors.size(), 11u);
  EXPECT_EQ(stored.keyInfors[2].keyCode, 107);
  EXPECT_EQ(stored.keyInfors[0].keyCode, 97) << "the others as they were";
  EXPECT_EQ(Hint("JumpHint").text->text, "K");
  EXPECT_EQ(HintSize("JumpHint"), Vector2(10, 10));
  EXPECT_EQ(Panel().GetKey(Key::Jump), KeyCode::K);

  // With the lock gone the new key works at once: the press and the hold are both reported in the
  // frame K goes down.
  Input::InjectKey(KeyCode::K, true);
  Step(1);
  EXPECT_TRUE(Panel().InputJump());
  EXPECT_TRUE(Panel().InputJumping());
  Input::InjectKey(KeyCode::K, false);
  Step(1);
  EXPECT_FALSE(Panel().InputJumping());
}

TEST_F(KeyBindingsTest, EditingWithoutAKeyStoresNothingAndClosingInEditModeRevertsAndUnlocks) {
  Load();
  // Planted after Load, so the panel runs on the keys it has already read, and any write to the
  // record would replace this marker.
  Plant("Key_ControllerKey_Slot", "untouched");
  Tap("HUD/KeysButton");
  Tap(std::string(kBox) + "EditSave");
  // The second tap leaves edit mode with no key pressed in between.
  Tap(std::string(kBox) + "EditSave");
  EXPECT_EQ(Stored("Key_ControllerKey_Slot"), "untouched") << "no capture, no save";

  Tap(std::string(kBox) + "EditSave");
  Tap(std::string(kBox) + "Row_Dash");
  Press(KeyCode::LeftControl);
  EXPECT_EQ(RowKey("Dash"), "LeftControl");
  // Closing in edit mode drops the captured LeftControl, takes the row's mark away and lets game
  // time run again.
  Tap(std::string(kBox) + "Close");
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(Panel().updateKey);
  EXPECT_FALSE(Panel().DisableInput);
  EXPECT_FALSE(Control(std::string(kBox) + "Row_Dash/Select").activeSelf());
  EXPECT_EQ(RowKey("Dash"), "LeftShift") << "the stored key again";
  EXPECT_EQ(Stored("Key_ControllerKey_Slot"), "untouched");
  EXPECT_EQ(HintSize("JumpHint"), Vector2(28, 10)) << "Space, untouched";
}

// Pressed and held answer false under the lock; released does not.
TEST_F(KeyBindingsTest, TheLockSilencesHeldAndPressedButNotReleased) {
  Load();
  Input::InjectKey(KeyCode::Q, true);
  Step(1);
  EXPECT_TRUE(Panel().InputSkillDown());
  // Set directly, without edit mode, so that the lock is tested by itself while Q is already down.
  Panel().DisableInput = true;
  EXPECT_FALSE(Panel().InputSkillDown());
  Input::InjectKey(KeyCode::Q, false);
  Step(1);
  // The release gets through, so a skill begun before the lock can still be ended.
  EXPECT_TRUE(Panel().InputSkillUp());
  Input::InjectKey(KeyCode::A, true);
  Step(1);
  EXPECT_FALSE(Panel().InputMoveLeft());
  // No frame runs between lifting the lock and the query: A has been down all along, and the held
  // state is simply no longer masked.
  Panel().DisableInput = false;
  EXPECT_TRUE(Panel().InputMoveLeft());
}

// A stored list with two bindings of one action: the row takes the last.
TEST_F(KeyBindingsTest, TheLastStoredBindingOfAnActionWins) {
  KeyData keys;
  // Appended behind the default bindings, which already hold one for Attack, so X is the later of
  // the two.
  keys.keyInfors.push_back({Key::Attack, static_cast<int>(KeyCode::X)});
  PlantRecord(TypeResourcesKey::Key_Controller, keys);
  Load();
  EXPECT_EQ(RowKey("Attack"), "X");
  EXPECT_EQ(Panel().GetKey(Key::Attack), KeyCode::X);
}

TEST_F(KeyBindingsTest, RowsOutOfTheTablesOrderAreALoadError) {
  // The numbers are the ids of the row objects in the template. Swapping 120 and 130 puts a wrong
  // row at index 2, where Jump belongs; the second list lacks 200 and so has 10 rows where the
  // table has 11 actions.
  const struct {
    const char* what;
    const char* overrides;
    const char* says;
  } kRows[] = {
      {"two rows swapped", R"({"SettingController":{"EditKeys":[100,110,130,120,140,150,160,170,180,190,200]}})",
       "UIController.SettingController.EditKeys[2]: must be the row of Jump"},
      {"a row missing", R"({"SettingController":{"EditKeys":[100,110,120,130,140,150,160,170,180,190]}})",
       "UIController.SettingController.EditKeys: has 10 rows"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    LogCapture log;
    const std::string scene = std::string(R"({"objects":[{"template":"UIController","id":5,"overrides":)") +
                              row.overrides + "}]}";
    // The whole scene is refused, so a panel with mismatched rows does not come to run with keys
    // shown against the wrong actions.
    EXPECT_EQ(LoadSceneJson(scene, "Level"), nullptr);
    EXPECT_TRUE(log.Contains(row.says)) << row.says;
  }
}

}  // namespace
}  // namespace game::test
