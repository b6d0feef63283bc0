/*
 * Exercises how the DataManager store loads: on an empty device, from intact saves, from damaged
 * ones and across scene changes. The tests put values into Preferences, start a scene or call
 * loaders directly, then compare the store's fields, the stored text and the captured log.
 * StartScene() gives a store that loads at start, while StartScene(false) gives one that loads
 * nothing until a test calls it. The slot has to be in place before the per-slot loaders run,
 * because its value is appended to their keys.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/save/SaveJson.h"
#include "engine/crypto/Base64.h"
#include "engine/runtime/Log.h"
#include "tests/core/save/DataManagerFixture.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

// These are prefixes: slot 1 turns Key_Item into Key_Item1. Shared keys such as Key_Setting and
// Key_UserInfor are left out because they carry no slot.
const char* const kPerSlotKeys[] = {"Key_Resources",  "Key_Item",     "Key_PositionPlayer", "Key_BossData",
                                    "Key_Gift",       "Key_StoneData", "Key_TelePost",      "Key_TimePlayGame",
                                    "Key_LoadScene",  "Key_Duty",     "Key_DutyScene",      "Key_Controller"};

TEST_F(DataManagerTest, FreshDeviceStoresEveryDefaultUnderThePlaceholderSlot) {
  LogCapture log;
  DataManager* store = StartScene();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(DataManager::Instance(), store);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_EQ(Stored("Key_UserID"), "_TestUserID");
  EXPECT_EQ(Stored("Key_Slot"), "Key_Slot");
  // The placeholder slot is the text Key_Slot itself, so a per-slot key ends in it:
  // Key_TimePlayGame + Key_Slot.
  EXPECT_EQ(Stored("Key_TimePlayGameKey_Slot"), "0");
  EXPECT_EQ(Stored("Key_Setting"), SaveJson::Write(SettingPara{}));
  EXPECT_EQ(Stored("Key_ResourcesKey_Slot"), SaveJson::Write(UIResourcesData{}));
  EXPECT_EQ(Stored("Key_ItemKey_Slot"), SaveJson::Write(UIItemData{}));
  EXPECT_EQ(Stored("Key_PositionPlayerKey_Slot"), SaveJson::Write(PositionPlayer{}));
  EXPECT_EQ(Stored("Key_BossDataKey_Slot"), SaveJson::Write(BossData{}));
  EXPECT_EQ(Stored("Key_GiftKey_Slot"), SaveJson::Write(GiftfFestival{}));
  EXPECT_EQ(Stored("Key_StoneDataKey_Slot"), SaveJson::Write(StoneData{}));
  EXPECT_EQ(Stored("Key_TelePostKey_Slot"), SaveJson::Write(TelePost{}));
  EXPECT_EQ(Stored("Key_LoadSceneKey_Slot"), SaveJson::Write(LoadSceneData{}));
  EXPECT_EQ(Stored("Key_DutyKey_Slot"), SaveJson::Write(TypeDutyManager{}));
  // The duty scene record has the same type as the boss record, so its default is a BossData too.
  EXPECT_EQ(Stored("Key_DutySceneKey_Slot"), SaveJson::Write(BossData{}));
  EXPECT_EQ(Stored("Key_ControllerKey_Slot"), SaveJson::Write(KeyData{}));
  EXPECT_EQ(Stored("Key_TimeFinishGame"), SaveJson::Write(FinishGame{}));
  // The id is generated for each new profile, so only its form can be checked: 32 lowercase hex
  // digits.
  EXPECT_TRUE(std::regex_match(Stored("Key_UserInfor"), std::regex(R"(\{"Name":"","Age":"","avatar":0,"id":"[0-9a-f]{32}","token":""\})")));
  EXPECT_FALSE(Preferences::HasKey("Key_UserADS"));
  EXPECT_FALSE(Preferences::HasKey("Key_UserIP"));
  for (const char* key : kPerSlotKeys) EXPECT_FALSE(Preferences::HasKey(std::string(key) + "0")) << key;

  // The fields hold what is stored, freshly read.
  EXPECT_EQ(store->userID, "_TestUserID");
  EXPECT_EQ(store->slot, "Key_Slot");
  EXPECT_EQ(SaveJson::Write(store->playerDataInfor), Stored("Key_UserInfor"));
  EXPECT_EQ(SaveJson::Write(store->loadSceneData), Stored("Key_LoadSceneKey_Slot"));
  EXPECT_EQ(store->finishGame.time, 356400);
  EXPECT_TRUE(store->CheckUserID());
  EXPECT_TRUE(store->CheckKey("Key_Slot"));
  EXPECT_FALSE(store->CheckUserADS());
}

TEST_F(DataManagerTest, DefaultsAreNeverMirrored) {
  DataManager* menu = StartScene(false);
  // The mirror is attached before the load; defaults written earlier would escape it and the test
  // would prove nothing.
  auto db = Mirror(menu);
  menu->LoadAllData();
  EXPECT_TRUE(db->Writes().empty());
  // This key belongs to the last loader, so its presence shows that the load ran through and did
  // store defaults while the mirror stayed empty.
  EXPECT_TRUE(Preferences::HasKey("Key_TimeFinishGame"));
}

TEST_F(DataManagerTest, StoredSlotPicksThePerSlotKeys) {
  Plant("Key_Slot", "1");
  Plant("Key_Resources1", R"({"gold":7,"start":true})");
  Plant("Key_TimePlayGame1", "3725");
  DataManager* store = StartScene();
  EXPECT_EQ(store->slot, "1");
  EXPECT_EQ(store->uIResourcesData.gold, 7);
  EXPECT_EQ(store->uIResourcesData.hp, 0.0f);  // absent member: zero, not the default 100
  EXPECT_EQ(store->TimePlayGame(), 3725);
  EXPECT_EQ(store->KeyFor(TypeResourcesKey::Key_Controller), "Key_Controller1");
  EXPECT_EQ(store->KeyFor(TypeResourcesKey::Key_Setting), "Key_Setting");
  // Two of the twelve keys were planted; the loaders must have created the other ten under slot 1
  // and none under the placeholder.
  for (const char* key : kPerSlotKeys) {
    EXPECT_TRUE(Preferences::HasKey(std::string(key) + "1")) << key;
    EXPECT_FALSE(Preferences::HasKey(std::string(key) + "Key_Slot")) << key;
  }
  // GetTimePlayed takes the slot as an argument, so the lobby can ask about a slot by name.
  EXPECT_EQ(store->GetTimePlayed("1"), 3725);
}

TEST_F(DataManagerTest, PlayTimeInAnyNumberForm) {
  struct Case {
    std::string text;
    std::int64_t value;
    bool damaged;
  };
  // Whole values pass in integer, decimal or exponent form. INT64_MAX must come back exactly,
  // which a detour through double would spoil: the nearest double is 9223372036854775808, one past
  // the range and itself listed as damaged. The lowest int64 value fits the type but is refused
  // for being negative.
  const Case cases[] = {
      {"3725", 3725, false},
      {"3725.0", 3725, false},
      {"3.725e3", 3725, false},
      {"0", 0, false},
      {"9223372036854775807", INT64_MAX, false},
      // Not a number: 0, the text kept aside.
      {"abc", 0, true},
      {"", 0, true},
      {"12 ", 0, true},
      {"nan", 0, true},
      // Negative, or outside the counter's range: damaged too.
      {"-4", 0, true},
      {"-4.0", 0, true},
      {"-9223372036854775808", 0, true},
      {"9223372036854775808", 0, true},
      {"9.3e18", 0, true},
      {"1e300", 0, true},
      {"1e400", 0, true},
      {"inf", 0, true},
  };
  DataManager* menu = StartScene(false);
  // LoadDataTime builds its key from the current slot, so the slot is set first to make it read
  // Key_TimePlayGame2.
  menu->SaveDataSlot("2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Plant("Key_TimePlayGame2", c.text);
    // The copy kept by an earlier case would make an intact value look damaged.
    Preferences::DeleteKey("Key_TimePlayGame2.damaged");
    LogCapture log;
    // No case expects 99, so a loader that left the field untouched would fail the comparison,
    // even where 0 is expected.
    menu->timePlayGame = 99;
    menu->LoadDataTime();
    EXPECT_EQ(menu->TimePlayGame(), c.value);
    EXPECT_EQ(menu->GetTimePlayed("2"), c.value);
    EXPECT_EQ(Preferences::HasKey("Key_TimePlayGame2.damaged"), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(Preferences::GetString("Key_TimePlayGame2.damaged"), Preferences::GetString("Key_TimePlayGame2"));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), c.damaged ? 2 : 0);  // the loader once, the lobby's read once
  }
}

// A save may hold a player's tokens: a damaged value is reported by its key
// (and the field, where one is at fault), never by what it holds.
TEST_F(DataManagerTest, DamageLinesNameTheKeyAndFieldButNoValue) {
  const std::string token = "tok-SECRET-123";
  struct Case {
    const char* what;
    std::string key;
    std::string plain;
    std::string secret;  // what no line may hold
    const char* named;   // what the line names instead
  };
  // The cases break at different depths. Where the JSON parses but one field has the wrong type,
  // the line must name the field's path, such as $.Name; where the text itself cannot be parsed,
  // only the key can be named. For the negative play time the secret omits the sign, so the digits
  // are caught with or without it.
  const Case cases[] = {
      {"cut-off text", "Key_UserInfor", R"({"Name":"Ann","token":")" + token, token, "Key_UserInfor"},
      {"a record for a string", "Key_UserInfor", R"({"Name":{"access":")" + token + R"("}})", token, "$.Name"},
      {"a string for a number", "Key_UserInfor", R"({"avatar":")" + token + R"("})", token, "$.avatar"},
      {"a string for a list", "Key_ControllerKey_Slot", R"({"keyInfors":")" + token + R"("})", token, "$.keyInfors"},
      {"a number too large", "Key_UserInfor", R"({"avatar":1e999})", "1e999", "Key_UserInfor"},
      {"a play time", "Key_TimePlayGameKey_Slot", token, token, "Key_TimePlayGameKey_Slot"},
      {"a negative play time", "Key_TimePlayGameKey_Slot", "-7395018264", "7395018264", "Key_TimePlayGameKey_Slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases share a key, so the values and .damaged copies of the case before must go
    // first.
    Preferences::DeleteAll();
    Plant(c.key, c.plain);
    LogCapture log;
    DataManager* store = StartScene();
    ASSERT_NE(store, nullptr);
    store->GetTimePlayed("Key_Slot");  // the lobby's read of the same play time
    // Unloading while the capture is still alive puts lines logged during teardown under the same
    // check.
    SceneManager::UnloadAll();
    // The kept copy is the scrambled text as it was stored. Scrambling the same text with the same
    // key gives the same result, so the two can be compared directly.
    EXPECT_EQ(Preferences::GetString(c.key + ".damaged"), SaveGame::Scramble(c.plain, c.key)) << "nothing lost";
    // Without at least one error line, the search for the secret below would pass on an empty log.
    ASSERT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_GE(log.Count(c.named), 1);
    // Lines of every captured level are searched, not just the errors.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(c.secret), std::string::npos) << line.text;
  }
}

// A scrambled value whose padding no longer checks: the last byte of the
// first block flips the last byte of the padding block to 0x11.
std::string BreakPadding(const std::string& stored) {
  // The change is made to the decoded bytes, which are then encoded again. The result is still
  // valid Base64 of the same length, so it gets past those two checks and fails only when it is
  // unscrambled.
  Bytes b = Base64::Decode(stored);
  b.at(15) ^= 0x01;
  return Base64::Encode(b);
}

TEST_F(DataManagerTest, DamagedValuesFallBackToDefaultsAndAreKeptAside) {
  Plant("Key_Slot", "0");
  const std::string padded = SaveGame::Scramble(R"({"gold":12345678901})", "Key_Resources0");
  ASSERT_EQ(Base64::Decode(padded).size(), 32u);  // a text block and a padding block
  struct Damage {
    std::string key;
    std::string stored;
  };
  // Each row fails at a different step of reading: Base64, padding, block length (20 is no
  // multiple of 16), JSON syntax, the type of a field, and the type of the whole value.
  const Damage damage[] = {
      {"Key_Setting", "not Base64 at all!"},
      {"Key_Resources0", BreakPadding(padded)},
      {"Key_Item0", Base64::Encode(Bytes(20, 7))},                           // wrong length
      {"Key_StoneData0", SaveGame::Scramble(R"({"stoneScenes":[)", "Key_StoneData0")},  // broken JSON
      {"Key_TelePost0", SaveGame::Scramble(R"({"move":"yes"})", "Key_TelePost0")},   // wrong type
      {"Key_UserInfor", SaveGame::Scramble("[]", "Key_UserInfor")},                 // not an object
  };
  // SetString stores the text as it is. Plant would scramble it first and turn the damaged text
  // into a readable value.
  for (const Damage& d : damage) Preferences::SetString(d.key, d.stored);
  // One intact record among the damaged ones shows that a failure does not spill over into other
  // keys. Its single entry must survive the load.
  Plant("Key_Controller0", R"({"keyInfors":[{"typeResourcesInputKey":30,"keyCode":1}]})");
  Preferences::Save();

  LogCapture log;
  DataManager* store = StartScene();
  ASSERT_NE(store, nullptr);
  for (const Damage& d : damage) {
    SCOPED_TRACE(d.key);
    EXPECT_EQ(Preferences::GetString(d.key + ".damaged"), d.stored);
    EXPECT_EQ(Preferences::GetString(d.key), d.stored);  // left for the next save to replace
    EXPECT_EQ(log.Count(d.key + " cannot be read"), 1);
  }
  // One error for each of the six damaged rows; a seventh would mean that an intact or missing key
  // had been reported too.
  EXPECT_EQ(log.Count(LogLevel::Error), 6);
  EXPECT_EQ(SaveJson::Write(store->settingPara), SaveJson::Write(SettingPara{}));
  EXPECT_EQ(SaveJson::Write(store->uIResourcesData), SaveJson::Write(UIResourcesData{}));
  EXPECT_EQ(SaveJson::Write(store->uIItemData), SaveJson::Write(UIItemData{}));
  EXPECT_EQ(SaveJson::Write(store->stoneData), SaveJson::Write(StoneData{}));
  EXPECT_EQ(SaveJson::Write(store->telePost), SaveJson::Write(TelePost{}));
  // A default profile gets a fresh id, so it cannot be compared as a whole with a newly built one
  // the way the records above are.
  EXPECT_EQ(store->playerDataInfor.id.size(), 32u);
  // The loaders after the damaged ones went on.
  EXPECT_EQ(store->keyData.keyInfors.size(), 1u);
  EXPECT_EQ(Stored("Key_TimeFinishGame"), SaveJson::Write(FinishGame{}));

  // The next save replaces the damaged value with a whole record.
  store->SaveDataUIResources(5, -1, -1, -1);
  EXPECT_EQ(SaveJson::Read<UIResourcesData>(Stored("Key_Resources0")).gold, 5);
}

// Every key damaged: each loader reports its key once, so the report order
// is the loading order. The slot falls back to the placeholder, which the
// per-slot keys after it then carry.
TEST_F(DataManagerTest, LoadersRunInTheirFixedOrder) {
  // Key_Slot comes before the per-slot keys because their names depend on it. The names below
  // already end in the placeholder, since the damaged slot falls back to that value before they
  // are read.
  const std::vector<std::string> order = {
      "Key_UserID", "Key_UserInfor", "Key_Slot", "Key_Setting",
      "Key_ResourcesKey_Slot", "Key_ItemKey_Slot", "Key_PositionPlayerKey_Slot", "Key_BossDataKey_Slot",
      "Key_GiftKey_Slot", "Key_StoneDataKey_Slot", "Key_TelePostKey_Slot", "Key_TimePlayGameKey_Slot",
      "Key_LoadSceneKey_Slot", "Key_DutyKey_Slot", "Key_DutySceneKey_Slot", "Key_ControllerKey_Slot",
      "Key_TimeFinishGame"};
  for (const std::string& key : order) Preferences::SetString(key, "not Base64!");
  LogCapture log;
  DataManager* store = StartScene();
  ASSERT_NE(store, nullptr);
  std::vector<std::string> reported;
  const std::string before = "the value of ", after = " cannot be read";
  // The key is cut out from between the two phrases: "the value of Key_Slot cannot be read" yields
  // Key_Slot. Lines without both phrases are skipped.
  for (const LogLine& line : log.Lines()) {
    const auto from = line.text.find(before);
    const auto to = line.text.find(after);
    if (from != std::string::npos && to != std::string::npos)
      reported.push_back(line.text.substr(from + before.size(), to - from - before.size()));
  }
  // Comparing whole vectors catches a missing key, a key reported twice and a swapped pair alike.
  EXPECT_EQ(reported, order);
  EXPECT_EQ(store->slot, "Key_Slot");
  EXPECT_EQ(store->userID, "_TestUserID");
}

TEST_F(DataManagerTest, ProfileChecks) {
  DataManager* menu = StartScene(false);
  EXPECT_FALSE(Preferences::HasKey("Key_UserInfor"));
  // This check has a side effect: it stores a profile when there is none, yet still answers false
  // because the new name is empty.
  EXPECT_FALSE(menu->CheckUserName());  // creates a profile with a fresh id
  EXPECT_TRUE(Preferences::HasKey("Key_UserInfor"));
  EXPECT_EQ(menu->playerDataInfor.id.size(), 32u);
  EXPECT_FALSE(menu->CheckUserAge());
  // Saving the name alone must not make the age check pass; the two are judged separately.
  menu->SaveUserInfor("Ann", std::nullopt, -1);
  EXPECT_TRUE(menu->CheckUserName());
  EXPECT_FALSE(menu->CheckUserAge());
  menu->SaveUserInfor(std::nullopt, "12", 2);
  EXPECT_TRUE(menu->CheckUserAge());
  Preferences::DeleteKey("Key_UserInfor");
  EXPECT_FALSE(menu->CheckUserName());  // the key must exist too
}

TEST_F(DataManagerTest, MenuStoreIsDrivenByDirectCalls) {
  DataManager* menu = StartScene(false);
  ASSERT_NE(menu, nullptr);
  // A store started this way does not register itself, so code that goes through Instance() finds
  // nothing in the menu.
  EXPECT_EQ(DataManager::Instance(), nullptr);
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
  EXPECT_FALSE(menu->CheckKey("2"));
  menu->LoadKeyUserID();
  menu->LoadDataSetting();
  EXPECT_EQ(menu->userID, "_TestUserID");
  EXPECT_TRUE(Preferences::HasKey("Key_Setting"));
  // Direct loaders touch only their own keys: the user id and the settings now have defaults, but
  // no slot has been chosen behind the caller's back.
  EXPECT_FALSE(Preferences::HasKey("Key_Slot"));
  // The slot must be saved before the time is loaded, or the default time would be stored under
  // another slot's key.
  menu->SaveDataSlot("2");
  menu->LoadDataTime();
  EXPECT_TRUE(menu->CheckKey("2"));
  EXPECT_EQ(menu->GetTimePlayed("2"), 0);
}

TEST_F(DataManagerTest, ASwitchedOffStoreSwitchesItselfBackOnButADeactivatedOneStaysOff) {
  DataManager* store = StartScene();
  Step(1);
  store->SetEnabled(false);
  // The store is enabled again by the time SetEnabled returns; no frame has to pass in between.
  EXPECT_TRUE(store->enabled());
  EXPECT_TRUE(store->isActiveAndEnabled());
  const std::int64_t counted = store->timePlayGame;
  // The counter goes up once per whole second. 2.05 seconds leave room for two ticks with a little
  // to spare, and are too short for a third.
  StepSeconds(2.05f);
  EXPECT_EQ(store->timePlayGame, counted + 2) << "it goes on counting";

  store->gameObject()->SetActive(false);
  EXPECT_FALSE(store->gameObject()->activeSelf()) << "it leaves a deactivation alone";
  EXPECT_FALSE(store->isActiveAndEnabled());
  StepSeconds(2.05f);
  // The total still stands at the earlier + 2, so the second 2.05 seconds added nothing.
  EXPECT_EQ(store->timePlayGame, counted + 2) << "its routines ended with the object";
}

TEST_F(DataManagerTest, RefusedSecondStoreStillLoads) {
  LogCapture log;
  LoadSceneJson(R"({"objects":[{"id":1,"name":"Store","components":[{"type":"DataManager"}]},)"
                R"({"id":2,"name":"Spare","components":[{"type":"DataManager"}]}]})");
  auto stores = FindObjectsOfType<DataManager>();
  // The count must hold before the elements are indexed, so this stops the test instead of
  // recording a failure and going on.
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(DataManager::Instance(), stores[0]);
  EXPECT_TRUE(log.Contains("Only 1 Script Store Allow Exist"));
  // Being refused as the instance does not stop the spare store's own load, so its fields hold the
  // defaults and not blanks.
  EXPECT_EQ(stores[1]->userID, "_TestUserID");
  EXPECT_EQ(stores[1]->slot, "Key_Slot");
}

TEST_F(DataManagerTest, NextSceneSeesUnflushedWrites) {
  DataManager* first = StartScene(true, "Level");
  first->SaveDataTelePostMove(true);
  first->SavaDataLoadScene(Scene::Valley, true, true);
  DataManager* second = StartScene(true, "Next");
  // The second store is a different object, so the values checked below must have come through
  // Preferences and not from the first store's fields.
  ASSERT_NE(second, first);
  EXPECT_EQ(DataManager::Instance(), second);
  EXPECT_TRUE(second->telePost.move);
  EXPECT_TRUE(second->loadSceneData.sceneInfor[1].load);
  // Closing writes out what was pending, and the read that follows has to open the storage again,
  // so it sees what really reached it.
  Preferences::Close();  // as at quit
  EXPECT_TRUE(SaveJson::Read<TelePost>(Stored("Key_TelePostKey_Slot")).move);
}

}  // namespace
}  // namespace game::test
