/*
 * Runs the save operations of a started DataManager and compares the exact text each leaves in the
 * device store with the last write that reached an in-memory database. The fixture plants slot 0,
 * starts a scene and attaches the database, so a test begins with a loaded store and an empty list
 * of writes. A change can show in three places: the record in memory, the text on the device and
 * the copy in the cloud. Several tests pull these apart, through a local write that fails, one
 * that is not flushed, or a missing cloud reference.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/save/SaveJson.h"
#include "engine/runtime/Log.h"
#include "tests/core/save/DataManagerFixture.h"
#include "tests/core/save/StoreProbe.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;
using Item = TypeResourcesItemData;
using Tab = TypeResourcesUIItem;

class DataManagerSaveTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    // The slot must be stored before the scene starts, because it ends the key of each per-game
    // record: with "0" the items are kept under Key_Item0.
    Plant("Key_Slot", "0");
    store = StartScene();
    // Attached only once the store is running, so the list holds just the writes a test causes;
    // tests that count writes or expect none rely on this.
    db = Mirror(store);
  }
  // The stored text of `key`, which must also be the last text mirrored,
  // under the user's node.
  std::string Written(const std::string& key) {
    std::string local = Stored(key);
    EXPECT_FALSE(db->Writes().empty());
    // EXPECT does not end the function, and an ASSERT cannot be used in one that returns a value.
    // Without this return, back() would be called on an empty vector.
    if (db->Writes().empty()) return local;
    EXPECT_EQ(db->Writes().back().path, NodePath(key));
    EXPECT_EQ(db->Writes().back().json, local);
    return local;
  }
  DataManager* store = nullptr;
  std::shared_ptr<engine::test::MemoryDatabase> db;
};

TEST_F(DataManagerSaveTest, EveryOperationWritesItsWholeRecordLocallyAndToTheCloud) {
  store->SaveDataSetting(0.5f, 0.25f, 1, 2);
  EXPECT_EQ(Written("Key_Setting"), R"({"quality":0.5,"audioBackground":0.25,"audioEffect":1,"language":2})");
  // A new inventory holds one group, 20, with item 100 once. Adding to another tab appends a
  // second group and leaves the first as it was.
  store->SaveDataUIItem(Tab::Other, Item::ItemStone, 3, true);
  EXPECT_EQ(Written("Key_Item0"),
            R"({"listItemDatas":[{"typeResourcesUIItem":20,"elementTypeResourcesItemData":[{"typeResourcesItemData":100,"count":1}]},)"
            R"({"typeResourcesUIItem":30,"elementTypeResourcesItemData":[{"typeResourcesItemData":50,"count":3}]}]})");
  // Taking the only Skill_1 brings its count from 1 to 0, which removes the entry and, as it was
  // the last one, the whole group 20.
  store->SaveDataUIItem(Tab::Skill, Item::Skill_1, 1, false);
  EXPECT_EQ(Written("Key_Item0"),
            R"({"listItemDatas":[{"typeResourcesUIItem":30,"elementTypeResourcesItemData":[{"typeResourcesItemData":50,"count":3}]}]})");
  // Three changes to the same record before one check: the text must carry start as false together
  // with both chosen items, so no call may reset what another has set.
  store->EndStart();
  store->UpDateUIResources(Item::Skill_3);
  store->UpDateUIResourcesPet(Item::Pet_2);
  EXPECT_EQ(Written("Key_Resources0"),
            R"({"start":false,"gold":100,"hp":100,"mana":100,"damage":1,"typeResourcesItemDataPet":220,"typeResourcesItemData":120})");
  store->SaveDataBoss(Scene::Castle);
  EXPECT_EQ(Written("Key_BossData0"), R"({"typeResourcesScenes":[25]})");
  store->SaveDutyScene(Scene::Swamp);
  EXPECT_EQ(Written("Key_DutyScene0"), R"({"typeResourcesScenes":[60]})");
  // Both calls use id 3 in the same scene and both are kept. The removal takes just the first, so
  // the entry with time -1 is left.
  store->SaveDataStone(3, Scene::Forest, 1200);
  store->SaveDataStone(3, Scene::Forest, -1);
  store->RemoveDataStone(3, Scene::Forest);
  EXPECT_EQ(Written("Key_StoneData0"), R"({"stoneScenes":[{"id":[{"id":3,"time":-1}],"typeResourcesScenes":30}]})");
  store->SaveDataTelePost(Scene::Valley, {12.5f, -1});
  EXPECT_EQ(SaveJson::Read<TelePost>(Written("Key_TelePost0")).telePostElements.at(1).position, (Vector2{12.5f, -1}));
  store->SaveDuty(TypeResourcesDuty::Duty_Collection_Eye, 2, 8);
  // Target 9 does not match the stored 8, so the duty stays; type and target must both agree for a
  // removal.
  store->RemoveDuty(TypeResourcesDuty::Duty_Collection_Eye, 9);
  EXPECT_EQ(Written("Key_Duty0"), R"({"typeResourcesDuties":[{"typeResourcesDuty":310,"processMax":8,"process":2}]})");
  store->SaveInputKey({{TypeResourcesInputKey::NPC, 110}});
  EXPECT_EQ(SaveJson::Read<KeyData>(Written("Key_Controller0")).keyInfors.back().keyCode, 110);
  store->SaveGift(TypeResourcesGift::Gift_1_NewYear2025);
  store->SaveNewDuty(TypeResourcesGift::Gift_1_NewYear2025, {1, 2}, false);  // finished: unchanged, still written
  EXPECT_EQ(Written("Key_Gift0"), R"({"listGift":[{"typeResourcesGift":10,"process":[],"finish":true}]})");
  // A fresh profile carries a random id, so the name is compared instead of the whole text.
  store->SaveUserInfor("Ann", "12", -1);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Written("Key_UserInfor")).Name, "Ann");
  // The slot's own key has no slot number at its end, so it stays Key_Slot while the per-game keys
  // move on to 2.
  store->SaveDataSlot("2");
  EXPECT_EQ(Written("Key_Slot"), "2");
  store->SaveDataBoss(Scene::Cave);
  EXPECT_EQ(db->Writes().back().path, NodePath("Key_BossData2"));  // the new slot from now on
}

TEST_F(DataManagerSaveTest, UnchangedRecordsAreWrittenToo) {
  store->SaveDataBoss(Scene::Castle);
  const std::size_t before = db->Writes().size();
  store->SaveDataBoss(Scene::Castle);
  store->SavaDataLoadScene(Scene::Empty, true, true);  // no entry: nothing changes
  // An assertion, because the next line indexes the list at `before`. Both calls must add a write
  // although neither changes its record.
  ASSERT_EQ(db->Writes().size(), before + 2);
  EXPECT_EQ(db->Writes()[before].json, R"({"typeResourcesScenes":[25]})");
  EXPECT_EQ(Written("Key_LoadScene0"), SaveJson::Write(LoadSceneData{}));
}

TEST_F(DataManagerSaveTest, UserIdAndNoticeStayOnTheDevice) {
  store->SaveUserID("abc");
  store->SaveADSStart();
  EXPECT_TRUE(db->Writes().empty());
  EXPECT_EQ(Stored("Key_UserID"), "abc");
  EXPECT_EQ(Stored("Key_UserADS"), "True");
  EXPECT_TRUE(store->AdsStart());
  EXPECT_TRUE(store->CheckUserADS());
  // With the id set to abc, the cloud path starts with that user's node. The slot is mirrored even
  // though the id and the notice were not.
  store->SaveDataSlot("1");
  EXPECT_EQ(db->Writes().back().path, "UserID: abc/Key_Slot");
}

TEST_F(DataManagerSaveTest, NegativeResourcesKeepTheirValues) {
  store->SaveDataUIResources(-1, 50, -1, -1);
  EXPECT_EQ(Written("Key_Resources0"),
            R"({"start":true,"gold":100,"hp":50,"mana":100,"damage":1,"typeResourcesItemDataPet":0,"typeResourcesItemData":100})");
  store->SaveDataUIResources(0, -1, -1, 2.5f);
  EXPECT_EQ(store->uIResourcesData.gold, 0);
  EXPECT_EQ(store->uIResourcesData.damage, 2.5f);
  EXPECT_EQ(store->uIResourcesData.hp, 50.0f);
}

// Gold, hp, mana and damage: each is replaced by an argument of 0 or more and
// kept by a negative one, whatever the others are.
TEST_F(DataManagerSaveTest, EachResourceIsReplacedOnlyByAnArgumentOfZeroOrMore) {
  using Four = std::array<float, 4>;
  // Gold is an integer in the record, so its argument is cut to a whole number while the other
  // three pass as floats.
  auto save = [&](Four a) { store->SaveDataUIResources(static_cast<int>(a[0]), a[1], a[2], a[3]); };
  auto held = [](const UIResourcesData& r) { return Four{static_cast<float>(r.gold), r.hp, r.mana, r.damage}; };
  const char* const names[] = {"gold", "hp", "mana", "damage"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    save({7, 8, 9, 10});
    Four args{-1, -1, -1, -1};
    // Gold needs -1, since -0.5 cast to int becomes 0 and would replace the value. The others use
    // -0.5 to show that any fraction below zero still counts as negative.
    args[i] = i == 0 ? -1.0f : -0.5f;
    save(args);
    EXPECT_EQ(held(store->uIResourcesData), (Four{7, 8, 9, 10})) << "a negative argument keeps the value";
    args[i] = 0;
    save(args);
    Four expected{7, 8, 9, 10};
    expected[i] = 0;
    EXPECT_EQ(held(store->uIResourcesData), expected);
    EXPECT_EQ(held(SaveJson::Read<UIResourcesData>(Written("Key_Resources0"))), expected);
  }
}

TEST_F(DataManagerSaveTest, FailedLocalWriteKeepsTheStoredValueWhileMemoryAndCloudChange) {
  store->SaveUserInfor("Ann", "12", 2);
  const std::string before = Written("Key_UserInfor");
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(before).avatar, 2);
  const std::size_t writes = db->Writes().size();
  LogCapture log;
  // The missing age and the avatar of -1 both mean "keep", so "12" and 2 must survive in memory
  // next to the new name.
  store->SaveUserInfor("Zo\xff", std::nullopt, -1);  // no UTF-8: it cannot be scrambled
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(Stored("Key_UserInfor"), before);
  EXPECT_EQ(store->playerDataInfor.Name, "Zo\xff");
  EXPECT_EQ(store->playerDataInfor.Age, "12");
  EXPECT_EQ(store->playerDataInfor.avatar, 2);
  ASSERT_EQ(db->Writes().size(), writes + 1);
  EXPECT_EQ(db->Writes().back().path, NodePath("Key_UserInfor"));
  // The cloud copy gets the raw byte although the device refused the text. Searching for the name
  // avoids pinning the random id.
  EXPECT_NE(db->Writes().back().json.find("\"Name\":\"Zo\xff\""), std::string::npos);
}

TEST_F(DataManagerSaveTest, NoSceneStoresOnlyTheFacing) {
  // Without a scene the position {99, 99} is dropped too: the text keeps scene 10 and the default
  // {-4, -2.2}, and only the direction becomes -1.
  store->SaveDataPositionPlayer(Scene::No_Scene, {99, 99}, -1);
  EXPECT_EQ(Written("Key_PositionPlayer0"), R"({"typeResourcesScenes":10,"position":{"x":-4,"y":-2.2},"direction":-1})");
  store->SaveDataPositionPlayer(Scene::Cave, {1.5f, 2}, 1);
  EXPECT_EQ(Written("Key_PositionPlayer0"), R"({"typeResourcesScenes":50,"position":{"x":1.5,"y":2},"direction":1})");
}

// Reads the record as last committed, whereas Stored also sees writes still pending. The committed
// value is in its scrambled form, so it has to be unscrambled with its own key before parsing.
template <typename R>
R Committed(const std::string& key) {
  return SaveJson::Read<R>(SaveGame::Unscramble(CommittedValue(key).value_or(""), key));
}

TEST_F(DataManagerSaveTest, SceneEntryOperationsDoNotFlush) {
  store->SaveDataTelePostMove(true);
  EXPECT_TRUE(SaveJson::Read<TelePost>(Written("Key_TelePost0")).move);
  store->SavaDataLoadScene(Scene::Castle, true, false);
  // Index 2 is Castle in the default scene list, after scenes 10 and 20.
  EXPECT_TRUE(SaveJson::Read<LoadSceneData>(Written("Key_LoadScene0")).sceneInfor.at(2).load);
  EXPECT_FALSE(Committed<TelePost>("Key_TelePost0").move);
  EXPECT_FALSE(Committed<LoadSceneData>("Key_LoadScene0").sceneInfor.at(2).load);
  // The flush covers the whole store, not just the boss key, so the two pending records become
  // committed with it.
  store->SaveDataBoss(Scene::Castle);  // a flushed write takes them along
  EXPECT_TRUE(Committed<TelePost>("Key_TelePost0").move);
  EXPECT_TRUE(Committed<LoadSceneData>("Key_LoadScene0").sceneInfor.at(2).load);
}

TEST_F(DataManagerSaveTest, OnlyAFinishAtLeastAsFastIsRecorded) {
  store->SaveUserInfor("Ann", std::nullopt, -1);
  const std::size_t before = db->Writes().size();
  LogCapture log;
  store->timePlayGame = 400000;  // slower than the 356400 a fresh record holds
  store->SaveFinishGame();
  // A play time of 0 is not recorded either, although it is less than 356400.
  store->timePlayGame = 0;
  store->SaveFinishGame();
  EXPECT_EQ(db->Writes().size(), before);
  EXPECT_EQ(Stored("Key_TimeFinishGame"), SaveJson::Write(FinishGame{}));

  store->timePlayGame = 1000;
  store->SaveFinishGame();
  // The board number is 356405 minus the time, so faster runs rank higher: 1000 gives 355405, and
  // 900 further down gives 355505.
  EXPECT_EQ(Written("Key_TimeFinishGame"), R"({"finish":true,"numberLeaderBoard":355405,"name":"Ann","time":1000})");
  EXPECT_TRUE(log.Contains("<Color=red>Finish Game: 1000</Color>"));
  store->timePlayGame = 2000;
  store->SaveFinishGame();
  EXPECT_EQ(store->finishGame.time, 1000);
  store->timePlayGame = 1000;  // as fast: recorded again
  store->SaveUserInfor("Bo", std::nullopt, -1);
  store->SaveFinishGame();
  EXPECT_EQ(Written("Key_TimeFinishGame"), R"({"finish":true,"numberLeaderBoard":355405,"name":"Bo","time":1000})");
  store->timePlayGame = 900;
  store->SaveFinishGame();
  EXPECT_EQ(Written("Key_TimeFinishGame"), R"({"finish":true,"numberLeaderBoard":355505,"name":"Bo","time":900})");
}

TEST_F(DataManagerSaveTest, NotificationsAreRaisedOnlyOnRequest) {
  std::vector<Tab> tabs;
  int shops = 0;
  store->InvokeActionChest(Tab::Item);  // no listener: nothing
  store->InvokeActionShop();
  // Subscribed before the two saves below, so the empty results prove that saving alone raises
  // nothing.
  store->actionChest.Subscribe(store, [&](Tab t) { tabs.push_back(t); });
  store->actionShop.Subscribe(store, [&] { ++shops; });
  store->SaveDataUIItem(Tab::Item, Item::ItemHPLarge, 1, true);
  store->SaveDataUIResources(5, -1, -1, -1);
  EXPECT_TRUE(tabs.empty());
  EXPECT_EQ(shops, 0);
  store->InvokeActionChest(Tab::Pet);
  store->InvokeActionShop();
  EXPECT_EQ(tabs, std::vector<Tab>{Tab::Pet});
  EXPECT_EQ(shops, 1);
}

TEST_F(DataManagerSaveTest, WithoutAReferenceNothingIsMirrored) {
  // An empty reference detaches the store from the database; the device write must still happen.
  store->reference = DatabaseReference();
  store->SaveDataBoss(Scene::Forest);
  EXPECT_EQ(Stored("Key_BossData0"), R"({"typeResourcesScenes":[30]})");
  EXPECT_TRUE(db->Writes().empty());
}

}  // namespace
}  // namespace game::test
