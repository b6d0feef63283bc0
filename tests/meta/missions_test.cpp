// The missions of a gameplay scene through the shipped interface: the first
// missions of a slot, the missions a scene opens at its first entry, the
// finish once the last scene is reached, progress reports through the item
// pool's mission port, and the panel driven by touches on its real buttons
// up to a claim.
#include <memory>

#include "core/save/DataManager.h"
#include "core/save/SaveJson.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/store/Preferences.h"
#include "meta/leaderboard/FinishTimeLabel.h"
#include "meta/missions/DutyManager.h"
#include "play/items/ItemManager.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
using Duty = TypeResourcesDuty;
using Item = TypeResourcesItemData;
using Tab = TypeResourcesUIItem;
using Scene = TypeResourcesScenes;
using Entry = TypeDutyManager::DutyInfor;

std::vector<Entry> Entries() { return DataManager::Instance()->typeDutyManager.typeResourcesDuties; }

std::string Describe(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries)
    out += "(" + std::to_string(static_cast<int>(e.typeResourcesDuty)) + " " + std::to_string(e.process) + "/" +
           std::to_string(e.processMax) + ") ";
  return out;
}

bool Same(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].typeResourcesDuty != b[i].typeResourcesDuty || a[i].process != b[i].process ||
        a[i].processMax != b[i].processMax)
      return false;
  return true;
}

int Held(Tab tab, Item item) {
  for (const auto& g : DataManager::Instance()->uIItemData.listItemDatas)
    if (g.typeResourcesUIItem == tab)
      for (const auto& e : g.elementTypeResourcesItemData)
        if (e.typeResourcesItemData == item) return e.count;
  return 0;
}

class MissionTest : public MetaTest {
 protected:
  static DutyManager& Missions() { return *DutyManager::Instance(); }
  static bool IconFinished() {
    return Missions().imageDuty.image->sprite.get() == Missions().imageDuty.spriteFinish.get();
  }
  static UIDutyItem& Row(std::size_t group, std::size_t row) { return *Missions().dutyInfors.at(group)._items.at(row); }
  static const std::string& Stones() { return Ui("MetaHud/Stones/StoneText").GetComponent<Text>()->text; }
  // What a picked-up stone's hook reports through the item pool.
  static void PickUpStone() {
    ItemManager::Instance()->GetItemDuty(Tab::Other, Duty::Duty_Collection_Stone, 1, Item::ItemStone);
  }
  // A table of missions built here, swapped in before the scene's first frame.
  struct TestTable {
    std::vector<std::unique_ptr<SODuty>> duties;
    std::unique_ptr<SODutyManager> table = std::make_unique<SODutyManager>();
    SODuty* Add(Duty kind, int target, TypeResourcesSceneDuty group, Item item = Item::ItemMeat) {
      auto d = std::make_unique<SODuty>();
      d->typeResourcesDuty = kind;
      d->process = target;
      d->typeResourcesSceneDuty = group;
      d->typeResourcesItemData = item;
      d->localizedString = {"Table", "Duty_Stone_3"};
      d->dutyItemInfors.push_back({Tab::No_UI, Item::ItemGold, nullptr, {40, 40}, 10});
      table->sODutys.push_back(d.get());
      duties.push_back(std::move(d));
      return duties.back().get();
    }
  };
  // _Sample loaded with `table` as its mission table; its start runs next.
  void LoadSampleWith(TestTable& t) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
    Missions().sODutyManager = t.table.get();
    WaitOutFadeIn();
  }
};

// A slot without missions gets one entry per definition whose kind is
// listed, in table order and each once; a slot holding any entry, even one
// no definition matches, gets none.
TEST_F(MissionTest, ASlotWithoutMissionsGetsEachListedDefinitionOnceInTableOrder) {
  struct Case {
    const char* what;
    std::vector<Entry> before;
    std::vector<Entry> after;
  };
  const Case cases[] = {
      {"empty", {}, {{Duty::Duty_Collection_Meat, 0, 3}, {Duty::Duty_Collection_Meat, 0, 5}, {Duty::Duty_Collection_Stone, 0, 3}}},
      {"an unknown entry", {{Duty::Duty_Collection_Eye, 2, 8}}, {{Duty::Duty_Collection_Eye, 2, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneManager::UnloadAll();
    Preferences::DeleteAll();
    PlantSlot([&](DataManager& s) {
      for (const Entry& e : c.before) s.SaveDuty(e.typeResourcesDuty, e.process, e.processMax);
    });
    TestTable t;
    t.Add(Duty::Duty_Collection_Meat, 3, TypeResourcesSceneDuty::Valley);
    t.Add(Duty::Duty_Collection_Eye, 4, TypeResourcesSceneDuty::Valley);  // not listed
    t.Add(Duty::Duty_Collection_Meat, 5, TypeResourcesSceneDuty::Valley);
    t.Add(Duty::Duty_Collection_Stone, 3, TypeResourcesSceneDuty::Valley);
    t.table->typeResourcesDutys = {Duty::Duty_Collection_Stone, Duty::Duty_Collection_Meat, Duty::Duty_Collection_Meat};
    t.table->nodeScenes.push_back({TypeResourcesSceneDuty::Valley, Scene::Valley, "Valley", {}});
    LoadSampleWith(t);
    EXPECT_TRUE(Same(Entries(), c.after)) << Describe(Entries());
    EXPECT_EQ(SaveJson::Read<TypeDutyManager>(Stored("Key_Duty0")).typeResourcesDuties.size(), c.after.size());
  }
}

// The shipped table: a fresh slot starts with the three seeded missions;
// _Sample never opens missions nor joins the set; Valley's first entry opens
// its two and sets a held one back to 0; re-entering opens nothing; a scene
// no entry names joins the set; once the slot has reached the last scene,
// every scene start records the finish.
TEST_F(MissionTest, ScenesOpenTheirMissionsOnceAndTheLastSceneRecordsTheFinish) {
  PlantSlot([](DataManager& s) { s.SaveDuty(Duty::Duty_Collection_ItemMana, 3, 5); });
  Plant("Key_TimePlayGame0", "500");
  StartSample();
  EXPECT_TRUE(DataManager::Instance()->DutyScene().empty()) << "_Sample never joins the set";
  EXPECT_TRUE(Same(Entries(), {{Duty::Duty_Collection_ItemMana, 3, 5}})) << "held missions: no seeding";

  ASSERT_TRUE(SceneManager::LoadSceneNow("Valley"));
  Step(2);
  EXPECT_TRUE(Same(Entries(), {{Duty::Duty_Collection_ItemMana, 0, 5}, {Duty::Duty_Collection_String, 0, 4}}))
      << Describe(Entries());
  EXPECT_EQ(DataManager::Instance()->DutyScene(), (std::vector<Scene>{Scene::Valley}));
  DataManager::Instance()->SaveDuty(Duty::Duty_Collection_String, 2, 4);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Valley"));
  Step(2);
  EXPECT_TRUE(Same(Entries(), {{Duty::Duty_Collection_ItemMana, 0, 5}, {Duty::Duty_Collection_String, 2, 4}}))
      << "a second entry opens nothing: " << Describe(Entries());

  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow("LastSence"));
  Step(2);
  EXPECT_EQ(DataManager::Instance()->DutyScene(), (std::vector<Scene>{Scene::Valley, Scene::LastSence}));
  EXPECT_TRUE(DataManager::Instance()->finishGame.finish);
  EXPECT_EQ(log.Count("Finish Game"), 1);
  FinishGame slower = DataManager::Instance()->finishGame;
  slower.time = 100000;  // as a slower finish left it
  Plant("Key_TimeFinishGame", SaveJson::Write(slower));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Valley"));
  Step(2);
  EXPECT_LT(DataManager::Instance()->finishGame.time, 1000) << "every later start of the slot records the finish";
  EXPECT_EQ(Stored("Key_TimeFinishGame"), SaveJson::Write(DataManager::Instance()->finishGame));
}

// The time stone of the last scene shows the best finish as the leaderboard
// writes a time: this slot's when it is the best, the faster stored one when
// it is not, and dashes while no finish is recorded.
TEST_F(MissionTest, TheLastScenesStoneShowsTheBestFinishInTheBoardsFormat) {
  PlantSlot([](DataManager&) {});
  FinishGame faster;
  faster.Save(900, "Ann");
  const struct {
    const char* what;
    const char* played;
    FinishGame stored;
    const char* shown;
  } kRows[] = {
      {"a first finish", "1000", FinishGame{}, "00:16:40"},
      {"slower than the best", "5000", faster, "00:15:00"},
      {"no play time yet", "0", FinishGame{}, "--:--:--"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));  // no store left to save its play time over the planted one
    Plant("Key_TimePlayGame0", row.played);
    Plant("Key_TimeFinishGame", SaveJson::Write(row.stored));
    ASSERT_TRUE(SceneManager::LoadSceneNow("LastSence"));
    Step(1);
    auto* label = FindObjectOfType<FinishTimeLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text->text, row.shown);
  }
}

// Reports advance every saved, unfinished mission of their kind and answer
// the count only when a row was refreshed; finished, unsaved and row-less
// missions are left alone.
TEST_F(MissionTest, AReportAdvancesEveryOpenUnfinishedMissionOfItsKindThatHasARow) {
  PlantSlot([](DataManager& s) {
    s.SaveDuty(Duty::Duty_Collection_Meat, 4, 5);
    s.SaveDuty(Duty::Duty_Collection_Meat, 1, 3);
    s.SaveDuty(Duty::Duty_Collection_Eye, 2, 2);
    s.SaveDuty(Duty::Duty_Collection_Bone, 0, 4);
  });
  TestTable t;
  SODuty* meat5 = t.Add(Duty::Duty_Collection_Meat, 5, TypeResourcesSceneDuty::Valley);
  SODuty* meat3 = t.Add(Duty::Duty_Collection_Meat, 3, TypeResourcesSceneDuty::Valley);
  t.Add(Duty::Duty_Collection_Meat, 9, TypeResourcesSceneDuty::Valley);  // not saved
  SODuty* eye = t.Add(Duty::Duty_Collection_Eye, 2, TypeResourcesSceneDuty::Valley);
  SODuty* bone = t.Add(Duty::Duty_Collection_Bone, 4, TypeResourcesSceneDuty::Cave);  // no scene names its group
  t.table->nodeScenes.push_back({TypeResourcesSceneDuty::Valley, Scene::Valley, "Valley", {}});
  LoadSampleWith(t);
  ASSERT_FALSE(Row(0, 0).button->interactable) << "4 of 5 cannot be claimed";

  EXPECT_EQ(Missions().ProcessDuty(Duty::Duty_Collection_Meat, 3), 3);
  EXPECT_EQ(meat5->processCurrent, 5) << "clamped to its target";
  EXPECT_EQ(meat3->processCurrent, 3);
  EXPECT_EQ(t.duties[2]->processCurrent, 0) << "a mission not in the save is never advanced";
  EXPECT_TRUE(Same(Entries(), {{Duty::Duty_Collection_Meat, 5, 5}, {Duty::Duty_Collection_Meat, 3, 3},
                               {Duty::Duty_Collection_Eye, 2, 2}, {Duty::Duty_Collection_Bone, 0, 4}}))
      << Describe(Entries());
  EXPECT_TRUE(Row(0, 0).button->interactable) << "the row follows without reopening the panel";
  EXPECT_EQ(Row(0, 0).textFinish->text, LocalizedString("Table", "Finish").GetLocalizedString());
  EXPECT_TRUE(IconFinished());

  EXPECT_EQ(Missions().ProcessDuty(Duty::Duty_Collection_Meat, 1), IDutyService::kNotTaken) << "both finished";
  EXPECT_EQ(Missions().ProcessDuty(Duty::Duty_Collection_Eye, 1), IDutyService::kNotTaken);
  EXPECT_EQ(eye->processCurrent, 2);
  EXPECT_EQ(Missions().ProcessDuty(Duty::Duty_Collection_Skull, 1), IDutyService::kNotTaken) << "none open";
  EXPECT_EQ(Missions().ProcessDuty(Duty::Duty_Collection_Bone, 1), IDutyService::kNotTaken)
      << "advanced, but its row belongs to no group";
  EXPECT_EQ(bone->processCurrent, 1);
}

// The shipped groups are titled by entries of the string table: a header
// reads in the selected locale and follows a change of it, while a title
// that names no entry is shown as it is.
TEST_F(MissionTest, AGroupTitleReadsInTheSelectedLocale) {
  PlantSlot([](DataManager& s) {
    s.SaveDuty(Duty::Duty_Collection_Stone, 0, 3);
    s.EndStart();
  });
  StartSample();
  TapUi("MetaHud/MissionButton");
  ASSERT_TRUE(Missions().PanelShown());
  UIDutyScene& header = *Missions().dutyInfors.at(0).uIDutyScene;
  EXPECT_EQ(header.textName->text, "Valley");
  engine::LocalizationSettings::SetSelectedLocale("fr");
  EXPECT_EQ(header.textName->text, "Vallée");
  header.Init(TypeResourcesSceneDuty::Valley, "Les Hauts");
  EXPECT_EQ(header.textName->text, "Les Hauts");
  engine::LocalizationSettings::SetSelectedLocale("en");
  EXPECT_EQ(header.textName->text, "Les Hauts") << "a plain title does not follow the locale";
}

// The stone mission at 2 of 3: one more stone finishes it; the panel opens
// from the mission icon, its group opens from the header, the row shows the
// marker and the rewards, and the claim pays them once, leaves the stones
// (the gates spend them) and turns the icon back.
TEST_F(MissionTest, TheStoneMissionIsFinishedByAPickupAndClaimedFromItsRow) {
  PlantSlot([](DataManager& s) {
    s.SaveDuty(Duty::Duty_Collection_Stone, 2, 3);
    s.SaveDataUIItem(Tab::Other, Item::ItemStone, 2, true);
    s.EndStart();
  });
  StartSample();
  const Button* icon = Ui("MetaHud/MissionButton").GetComponent<Button>();
  EXPECT_TRUE(icon->onClick.calls.empty() && icon->onClick.HasListeners()) << "wired by the missions, not in data";
  EXPECT_EQ(Stones(), "2/3");
  EXPECT_FALSE(IconFinished());
  PickUpStone();
  EXPECT_EQ(Stones(), "3/3");
  EXPECT_TRUE(IconFinished());
  const int gold = DataManager::Instance()->uIResourcesData.gold;

  TapUi("MetaHud/MissionButton");
  ASSERT_TRUE(Missions().PanelShown());
  EXPECT_EQ(Time::timeScale, 0);
  UIDutyScene& header = *Missions().dutyInfors.at(0).uIDutyScene;
  EXPECT_EQ(header.textName->text, "Valley");
  EXPECT_FLOAT_EQ(header.imageSelect->transform()->localEulerAngles().z, 90);
  EXPECT_FALSE(Row(0, 0).gameObject()->activeSelf()) << "groups start collapsed";
  TapOn(*header.gameObject());
  EXPECT_NEAR(header.imageSelect->transform()->localEulerAngles().z, 0, 1e-3f);
  ASSERT_TRUE(Row(0, 0).gameObject()->activeSelf());

  TapOn(*Row(0, 0).gameObject());
  EXPECT_TRUE(Row(0, 0).selected->activeSelf());
  const std::string& marker = Missions().nodeDuty.textLabel->text;
  EXPECT_TRUE(marker.ends_with(" (3/3)")) << marker;
  ASSERT_EQ(Missions().uIDutyRewards.size(), 2u);
  EXPECT_EQ(Missions().uIDutyRewards[0]->textReward->text, "x50");
  EXPECT_EQ(Missions().uIDutyRewards[1]->textReward->text, "x1");

  TapOn(*Row(0, 0).button->gameObject());
  EXPECT_TRUE(Entries().empty()) << Describe(Entries());
  EXPECT_EQ(SaveJson::Read<TypeDutyManager>(Stored("Key_Duty0")).typeResourcesDuties.size(), 0u);
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.gold, gold + 50);
  EXPECT_EQ(Held(Tab::Item, Item::ItemHPSmall), 1);
  EXPECT_EQ(Held(Tab::Other, Item::ItemStone), 3) << "missions never take stones";
  EXPECT_FALSE(IconFinished());
  EXPECT_FALSE(Missions().nodeDuty.textLabel->gameObject()->activeSelf());
  for (const auto& cell : Missions().uIDutyRewards) EXPECT_FALSE(cell->gameObject()->activeSelf());
  Step(1);
  EXPECT_TRUE(Missions().dutyInfors.empty()) << "the emptied group went with its header";

  TapUi("Missions/MissionPanel/Window/Close");
  EXPECT_FALSE(Missions().PanelShown());
  EXPECT_EQ(Time::timeScale, 1);
}

// Two presses on the claim button before the row is gone pay once.
TEST_F(MissionTest, ASecondClaimBeforeTheRowIsGonePaysNothing) {
  PlantSlot([](DataManager& s) { s.SaveDuty(Duty::Duty_Collection_Stone, 3, 3); });
  StartSample();
  const int gold = DataManager::Instance()->uIResourcesData.gold;
  UIDutyItem& row = Row(0, 0);
  row.ClickDuty();
  row.ClickDuty();
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.gold, gold + 50);
  EXPECT_EQ(Held(Tab::Item, Item::ItemHPSmall), 1);
}

// A claim takes the mission's items back only once no mission of its kind
// is left, and keeps the finished look while another finished one waits.
TEST_F(MissionTest, ItemsGoBackWithTheLastMissionOfTheirKind) {
  PlantSlot([](DataManager& s) {
    s.SaveDuty(Duty::Duty_Collection_Meat, 3, 3);
    s.SaveDuty(Duty::Duty_Collection_Meat, 5, 5);
    s.SaveDataUIItem(Tab::Other, Item::ItemMeat, 8, true);
  });
  TestTable t;
  t.Add(Duty::Duty_Collection_Meat, 3, TypeResourcesSceneDuty::Valley);
  t.Add(Duty::Duty_Collection_Meat, 5, TypeResourcesSceneDuty::Valley);
  t.table->nodeScenes.push_back({TypeResourcesSceneDuty::Valley, Scene::Valley, "Valley", {}});
  LoadSampleWith(t);
  Step(1);
  Missions().FinishDuty(t.duties[0].get(), 3);
  EXPECT_EQ(Held(Tab::Other, Item::ItemMeat), 8) << "another meat mission is open";
  EXPECT_TRUE(IconFinished()) << "the other is finished too";
  Missions().FinishDuty(t.duties[1].get(), 5);
  EXPECT_EQ(Held(Tab::Other, Item::ItemMeat), 3) << "the last one takes its target back";
  EXPECT_FALSE(IconFinished());
}

// The details view reuses its reward cells; the panel's close-if-open leaves
// a hidden panel and another panel's time scale alone.
TEST_F(MissionTest, RewardCellsAreReusedAndClosingAHiddenPanelChangesNothing) {
  PlantSlot([](DataManager& s) { s.SaveDuty(Duty::Duty_Collection_Stone, 1, 3); });
  TestTable t;
  SODuty* three = t.Add(Duty::Duty_Collection_Stone, 3, TypeResourcesSceneDuty::Valley);
  three->dutyItemInfors.push_back({Tab::Item, Item::ItemHPSmall, nullptr, {40, 40}, 2});
  three->dutyItemInfors.push_back({Tab::Pet, Item::Pet_1, nullptr, {40, 40}, 1});
  t.table->nodeScenes.push_back({TypeResourcesSceneDuty::Valley, Scene::Valley, "Valley", {}});
  LoadSampleWith(t);
  Step(1);
  Row(0, 0).ClickNode();
  ASSERT_EQ(Missions().uIDutyRewards.size(), 3u);
  EXPECT_EQ(Missions().uIDutyRewards[0]->textReward->text, "x10");
  EXPECT_EQ(Missions().uIDutyRewards[1]->textReward->text, "x2");
  three->dutyItemInfors.resize(1);
  Row(0, 0).ClickNode();
  ASSERT_EQ(Missions().uIDutyRewards.size(), 3u) << "no new cell";
  EXPECT_TRUE(Missions().uIDutyRewards[0]->gameObject()->activeSelf());
  EXPECT_FALSE(Missions().uIDutyRewards[1]->gameObject()->activeSelf());
  EXPECT_FALSE(Missions().uIDutyRewards[2]->gameObject()->activeSelf());

  Time::timeScale = 0;  // as another panel left it
  Missions().OffPanel();
  EXPECT_EQ(Time::timeScale, 0);
  Missions().ActivePanel(true);
  Missions().OffPanel();
  EXPECT_FALSE(Missions().PanelShown());
  EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace game::test
