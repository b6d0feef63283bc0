/*
 * Pins the stored text of the save records and the rules by which each changes its entries,
 * without a DataManager or a device store. Most tests build a record, apply a few changes and
 * compare its complete JSON, so order, duplicates and leftover empty groups all count. The records
 * differ on purpose-sensitive points such as repeated entries, what identifies an entry and
 * whether an emptied group stays, so a rule that holds for one cannot be assumed for another.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/save/BossData.h"
#include "core/save/FinishGame.h"
#include "core/save/GiftfFestival.h"
#include "core/save/KeyData.h"
#include "core/save/LoadSceneData.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SaveJson.h"
#include "core/save/SettingPara.h"
#include "core/save/StoneData.h"
#include "core/save/TelePost.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "core/save/UserIP.h"

namespace game {
namespace {

using Scene = TypeResourcesScenes;
using Item = TypeResourcesItemData;
using Tab = TypeResourcesUIItem;

// The stored form of every new record. These texts are what saves on
// players' devices hold; a change here breaks them.
TEST(SaveRecordsTest, DefaultRecordsArePinned) {
  EXPECT_EQ(SaveJson::Write(SettingPara{}), R"({"quality":0,"audioBackground":1,"audioEffect":1,"language":0})");
  EXPECT_EQ(SaveJson::Write(UIResourcesData{}),
            R"({"start":true,"gold":100,"hp":100,"mana":100,"damage":1,"typeResourcesItemDataPet":0,)"
            R"("typeResourcesItemData":100})");
  // A new inventory is not empty: it starts with one item 100 in group 20, so tests that need an
  // empty one clear it first.
  EXPECT_EQ(SaveJson::Write(UIItemData{}),
            R"({"listItemDatas":[{"typeResourcesUIItem":20,"elementTypeResourcesItemData":)"
            R"([{"typeResourcesItemData":100,"count":1}]}]})");
  EXPECT_EQ(SaveJson::Write(PositionPlayer{}),
            R"({"typeResourcesScenes":10,"position":{"x":-4,"y":-2.2},"direction":1})");
  EXPECT_EQ(SaveJson::Write(BossData{}), R"({"typeResourcesScenes":[]})");
  EXPECT_EQ(SaveJson::Write(StoneData{}), R"({"stoneScenes":[]})");
  EXPECT_EQ(SaveJson::Write(TelePost{}),
            R"({"move":false,"telePostElements":[{"typeResourcesScenes":10,"position":{"x":30.5,"y":-3.45},)"
            R"("direction":1}]})");
  // The list order is part of the stored form, and it does not follow the numbers: scene 60 comes
  // before 50.
  EXPECT_EQ(SaveJson::Write(LoadSceneData{}),
            R"({"sceneInfor":[)"
            R"({"load":false,"start":false,"typeResourcesScenes":10,"positionStart":{"x":0,"y":0},)"
            R"("positionEnd":{"x":51,"y":-3}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":20,"positionStart":{"x":-7,"y":-1.9},)"
            R"("positionEnd":{"x":259.5,"y":6.3}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":25,"positionStart":{"x":-3,"y":-0.9},)"
            R"("positionEnd":{"x":115,"y":7.5}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":30,"positionStart":{"x":-6.5,"y":0},)"
            R"("positionEnd":{"x":269.5,"y":0}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":60,"positionStart":{"x":-7,"y":0.5},)"
            R"("positionEnd":{"x":312.5,"y":-35}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":50,"positionStart":{"x":-3.8,"y":7.2},)"
            R"("positionEnd":{"x":4.6,"y":26.7}},)"
            R"({"load":false,"start":false,"typeResourcesScenes":70,"positionStart":{"x":-7,"y":-3},)"
            R"("positionEnd":{"x":21,"y":-3}}]})");
  EXPECT_EQ(SaveJson::Write(TypeDutyManager{}), R"({"typeResourcesDuties":[]})");
  EXPECT_EQ(SaveJson::Write(GiftfFestival{}), R"({"listGift":[]})");
  EXPECT_EQ(SaveJson::Write(KeyData{}),
            R"({"keyInfors":[{"typeResourcesInputKey":10,"keyCode":97},{"typeResourcesInputKey":20,"keyCode":100},)"
            R"({"typeResourcesInputKey":30,"keyCode":32},{"typeResourcesInputKey":40,"keyCode":304},)"
            R"({"typeResourcesInputKey":50,"keyCode":119},{"typeResourcesInputKey":60,"keyCode":113},)"
            R"({"typeResourcesInputKey":70,"keyCode":27},{"typeResourcesInputKey":80,"keyCode":99},)"
            R"({"typeResourcesInputKey":90,"keyCode":98},{"typeResourcesInputKey":100,"keyCode":106},)"
            R"({"typeResourcesInputKey":110,"keyCode":109}]})");
  // The time starts at its cap of 356400 and not at 0, so a first finish within the cap counts as
  // at least as fast.
  EXPECT_EQ(SaveJson::Write(FinishGame{}), R"({"finish":false,"numberLeaderBoard":-1,"name":"","time":356400})");
  EXPECT_EQ(SaveJson::Write(UserIP{"device-7"}), R"({"ip":"device-7"})");
}

TEST(SaveRecordsTest, NewProfileHasOnlyAFreshId) {
  PlayerDataInfor a;
  PlayerDataInfor b;
  EXPECT_NE(a.id, b.id);
  // The id differs on each run, so a pattern checks its form, 32 lowercase hex digits, and the
  // rest is matched literally. The braces are escaped because a regex reads them as repeat counts.
  EXPECT_TRUE(std::regex_match(SaveJson::Write(a),
                               std::regex(R"(\{"Name":"","Age":"","avatar":0,"id":"[0-9a-f]{32}","token":""\})")));
  // Building a profile from given values makes no id; only the default constructor does.
  PlayerDataInfor named("Ann", "12", 2);
  EXPECT_EQ(SaveJson::Write(named), R"({"Name":"Ann","Age":"12","avatar":2,"id":"","token":""})");
}

TEST(SaveRecordsTest, ReadingFillsAbsentMembersWithZeroNotDefaults) {
  UIResourcesData r = SaveJson::Read<UIResourcesData>(R"({"hp":5})");
  EXPECT_FALSE(r.start);
  EXPECT_EQ(r.gold, 0);
  EXPECT_EQ(r.hp, 5.0f);
  EXPECT_EQ(r.typeResourcesItemData, Item::No_Item);
  // The defaults of these two lists are not empty, so an empty result shows that reading "{}" does
  // not leave default entries behind.
  EXPECT_TRUE(SaveJson::Read<TelePost>("{}").telePostElements.empty());
  EXPECT_TRUE(SaveJson::Read<KeyData>("{}").keyInfors.empty());
  EXPECT_EQ(SaveJson::Read<FinishGame>("{}").time, 0);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(R"({"Name":"Zo\u00eb"})").id, "");
  // 50 is ItemStone, declared among the 400s but not of them.
  UIItemData stones = SaveJson::Read<UIItemData>(
      R"({"listItemDatas":[{"typeResourcesUIItem":30,"elementTypeResourcesItemData":[{"typeResourcesItemData":50,"count":3}]}]})");
  EXPECT_EQ(stones.listItemDatas.at(0).elementTypeResourcesItemData.at(0).typeResourcesItemData, Item::ItemStone);
  EXPECT_NE(SaveJson::Write(stones).find(R"({"typeResourcesItemData":50,"count":3})"), std::string::npos);
}

std::string Items(const UIItemData& d) { return SaveJson::Write(d); }

TEST(SaveRecordsTest, InventoryAddAndSub) {
  UIItemData d;
  // Drops the default Skill group, so the expected texts hold just what the test adds.
  d.listItemDatas.clear();
  d.AddItem(Tab::Item, Item::ItemHPSmall, 2);
  d.AddItem(Tab::Item, Item::ItemHPSmall, 3);
  d.AddItem(Tab::Other, Item::ItemStone, -4);  // the sign is not checked
  // Goes into the existing Item group although the Other group was added in between, so a tab
  // keeps a single group.
  d.AddItem(Tab::Item, Item::ItemManaSmall, 1);
  EXPECT_EQ(Items(d),
            R"({"listItemDatas":[{"typeResourcesUIItem":10,"elementTypeResourcesItemData":[)"
            R"({"typeResourcesItemData":10,"count":5},{"typeResourcesItemData":30,"count":1}]},)"
            R"({"typeResourcesUIItem":30,"elementTypeResourcesItemData":[{"typeResourcesItemData":50,"count":-4}]}]})");

  // Subtracting from a tab or an item that is not there must neither create an entry nor push a
  // count below zero.
  const std::string before = Items(d);
  d.SubItem(Tab::Skill, Item::ItemHPSmall, 1);  // no such tab
  d.SubItem(Tab::Item, Item::Skill_2, 1);       // no such item
  EXPECT_EQ(Items(d), before);

  d.SubItem(Tab::Item, Item::ItemHPSmall, 4);  // 1 left
  // 1 - 3 is -2, so the entry is removed, while the stone's -4 stays because only the item being
  // subtracted is tested.
  d.SubItem(Tab::Item, Item::ItemManaSmall, 3);  // below zero: the entry goes
  EXPECT_EQ(Items(d),
            R"({"listItemDatas":[{"typeResourcesUIItem":10,"elementTypeResourcesItemData":[)"
            R"({"typeResourcesItemData":10,"count":1}]},)"
            R"({"typeResourcesUIItem":30,"elementTypeResourcesItemData":[{"typeResourcesItemData":50,"count":-4}]}]})");
  // 1 - 1 is 0, which is enough to remove the entry; the remaining count has to be above zero to
  // stay.
  d.SubItem(Tab::Item, Item::ItemHPSmall, 1);  // the tab's last entry: the group goes too
  EXPECT_EQ(d.listItemDatas.size(), 1u);
  EXPECT_EQ(d.listItemDatas[0].typeResourcesUIItem, Tab::Other);
}

TEST(SaveRecordsTest, StoneEntriesMayRepeatAndEmptyScenesStay) {
  StoneData s;
  // Adding the same id again makes a second entry instead of updating the time. Sub then removes
  // the first match, so time 200 is what remains.
  s.Add(4, Scene::Valley, 100);
  s.Add(4, Scene::Valley, 200);
  s.Add(9, Scene::Cave, -1);
  s.Sub(4, Scene::Valley);
  // Scene 50 loses its only stone but keeps its place with an empty list, unlike an inventory
  // group, which goes with its last item.
  s.Sub(9, Scene::Cave);
  s.Sub(9, Scene::Forest);  // no entry for the scene
  EXPECT_EQ(SaveJson::Write(s),
            R"({"stoneScenes":[{"id":[{"id":4,"time":200}],"typeResourcesScenes":20},)"
            R"({"id":[],"typeResourcesScenes":50}]})");
}

TEST(SaveRecordsTest, SetLikeRecords) {
  BossData b;
  b.Add(Scene::Castle);
  // The repeat is ignored, and the scenes stay in the order they were first added.
  b.Add(Scene::Castle);
  b.Add(Scene::Valley);
  EXPECT_EQ(b.typeResourcesScenes, (std::vector<Scene>{Scene::Castle, Scene::Valley}));

  TelePost t;
  // Set away from the default 1, so that the check can tell a kept direction from one that was
  // reset. The new Cave post below starts with 1.
  t.telePostElements[0].direction = -1;
  t.Add(Scene::_Sample, {2, 3});  // moves the post and keeps its direction
  t.Add(Scene::Cave, {5, 6});
  EXPECT_EQ(SaveJson::Write(t),
            R"({"move":false,"telePostElements":[{"typeResourcesScenes":10,"position":{"x":2,"y":3},"direction":-1},)"
            R"({"typeResourcesScenes":50,"position":{"x":5,"y":6},"direction":1}]})");

  LoadSceneData l;
  // Pushing a vector's own element is allowed even when the vector has to grow. The list goes from
  // 7 entries to 8, and Update must reach both Valley ones rather than stop at the first.
  l.sceneInfor.push_back(l.sceneInfor[1]);  // a second Valley entry takes the flags too
  l.Update(Scene::Valley, true, true);
  l.Update(Scene::Empty, true, true);  // not listed: nothing gained
  ASSERT_EQ(l.sceneInfor.size(), 8u);
  for (const auto& s : l.sceneInfor) EXPECT_EQ(s.load && s.start, s.typeResourcesScenes == Scene::Valley);
}

TEST(SaveRecordsTest, DutiesAreKnownByTypeAndTarget) {
  using Duty = TypeResourcesDuty;
  TypeDutyManager m;
  m.AddDuty(Duty::Duty_Collection_Meat, 1, 5);
  m.AddDuty(Duty::Duty_Collection_Meat, 2, 10);
  // The type and the target 5 match the first entry, so its process goes from 1 to 4 in place; the
  // duty with target 10 is a separate one.
  m.AddDuty(Duty::Duty_Collection_Meat, 4, 5);
  EXPECT_EQ(SaveJson::Write(m),
            R"({"typeResourcesDuties":[{"typeResourcesDuty":30,"processMax":5,"process":4},)"
            R"({"typeResourcesDuty":30,"processMax":10,"process":2}]})");
  m.Remove(Duty::Duty_Collection_Meat, 10);
  // The target fits but the type does not, so nothing is removed.
  m.Remove(Duty::Duty_Collection_Bone, 5);
  EXPECT_TRUE(m.Find(Duty::Duty_Collection_Meat, 5));
  EXPECT_FALSE(m.Find(Duty::Duty_Collection_Meat, 10));
  EXPECT_EQ(m.typeResourcesDuties.size(), 1u);
}

TEST(SaveRecordsTest, GiftEntries) {
  using Gift = TypeResourcesGift;
  GiftfFestival g;
  g.SaveGift(Gift::Gift_1_NewYear2025);
  // The second call finds the gift and adds no further entry.
  g.SaveGift(Gift::Gift_1_NewYear2025);
  g.SaveDuty(Gift::Duty_1_NewYear2025, {5, 9}, true);  // new: always [0,0], unfinished
  EXPECT_EQ(SaveJson::Write(g),
            R"({"listGift":[{"typeResourcesGift":10,"process":[],"finish":true},)"
            R"({"typeResourcesGift":20,"process":[0,0],"finish":false}]})");
  // The entry exists and is unfinished, so this time both the numbers and the flag are taken. Once
  // finish is true, later calls cannot change it.
  g.SaveDuty(Gift::Duty_1_NewYear2025, {3, 4}, true);
  g.SaveDuty(Gift::Duty_1_NewYear2025, {7, 7}, false);  // finished now: unchanged
  g.SaveDuty(Gift::Gift_1_NewYear2025, {1}, false);     // finished from the start
  EXPECT_EQ(SaveJson::Write(g),
            R"({"listGift":[{"typeResourcesGift":10,"process":[],"finish":true},)"
            R"({"typeResourcesGift":20,"process":[3,4],"finish":true}]})");
}

TEST(SaveRecordsTest, KeyBindingsChangeByAction) {
  using Key = TypeResourcesInputKey;
  KeyData k;
  // A second Jump entry at the end, the twelfth, shows that a change reaches all entries of an
  // action.
  k.keyInfors.push_back({Key::Jump, 1});
  // 119 is already the code of the fifth default entry, so two actions may share a code. No_Input
  // has no entry and gets none, which keeps the size at 12.
  k.ChangeSetting({{Key::Jump, 119}, {Key::No_Input, 5}, {Key::Dash, 300}, {Key::Dash, 301}});
  EXPECT_EQ(k.keyInfors[2].keyCode, 119);
  EXPECT_EQ(k.keyInfors.back().keyCode, 119);
  EXPECT_EQ(k.keyInfors[3].keyCode, 301);  // the last given wins
  EXPECT_EQ(k.keyInfors[0].keyCode, 97);
  EXPECT_EQ(k.keyInfors.size(), 12u);
}

TEST(SaveRecordsTest, FinishTimeIsCapped) {
  FinishGame f;
  // Save does not compare with the time already held: 400000 is recorded, but cut to 356400, which
  // makes the board number 356405 - 356400 = 5. Refusing slower runs is left to DataManager's
  // SaveFinishGame.
  f.Save(400000, "Ann");
  EXPECT_EQ(SaveJson::Write(f), R"({"finish":true,"numberLeaderBoard":5,"name":"Ann","time":356400})");
  f.Save(1000, "Bo");
  EXPECT_EQ(f.numberLeaderBoard, 355405);
}

}  // namespace
}  // namespace game
