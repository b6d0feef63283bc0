// The on-screen counters and bars: the counter starts at the stored gold,
// gains add to it and store the stored gold plus the gain, counts of 0 or
// less go to the bars, a kind without a cell changes nothing, sums stop at
// the int maximum, and a missing store is reported once. Also the
// interface template as the scenes place it.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/services/DescriptionManager.h"
#include "core/services/ResourcesUIManager.h"
#include "core/services/SafeArea.h"
#include "engine/data/TypeRegistry.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItem;

constexpr TypeResourcesKey kResources = TypeResourcesKey::Key_Resources;
constexpr int kIntMax = std::numeric_limits<int>::max();

// A store (or none), a canvas with the counters service, the gold label and
// the two bars, authored full.
std::string CounterScene(bool store) {
  // The trailing comma belongs to the store object, so the list stays valid JSON with the store
  // and without it.
  std::string objects = store ? R"({"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},)" : "";
  // Kind 10 is wired to the label, 20 to the health bar and 30 to the mana bar; no other kind gets
  // a cell, which the table relies on for Stone. The label is authored as "?", so a number in it
  // can only come from the service.
  objects += R"({"id":10,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"},
      {"type":"ResourcesUIManager","uIItems":[{"typeResourcesItem":10,"text":11}],
       "uIItemSliders":[{"typeResourcesItem":20,"sliderCount":12},{"typeResourcesItem":30,"sliderCount":13}]}],
     "children":[
      {"id":11,"name":"GoldText","components":[{"type":"RectTransform"},{"type":"Text","text":"?"}]},
      {"id":12,"name":"HPBar","components":[{"type":"RectTransform"},{"type":"Slider","value":1,"interactable":false}]},
      {"id":13,"name":"ManaBar","components":[{"type":"RectTransform"},{"type":"Slider","value":1,"interactable":false}]}]})";
  return R"({"objects":[)" + objects + "]}";
}

// Each test works on a freshly loaded scene; the helpers look objects up by name on every call, so
// they stay valid after a reload.
class ResourcesUIManagerTest : public ServicesTest {
 protected:
  // Starts the scene with `gold` stored in the slot's resources record.
  ResourcesUIManager* StartWithGold(int gold, bool store = true) {
    UIResourcesData stored;
    stored.gold = gold;
    // A value unlike the default gold tests, so that a gold write that loses the health shows up
    // in the mirrored records.
    stored.hp = 60;
    // The record has to be in place before the scene loads, because the counter takes its first
    // value from it.
    PlantRecord(kResources, stored);
    LoadSceneJson(CounterScene(store), "Level");
    Step(1);
    // The pointer belongs to the scene just loaded; a later StartWithGold makes it stale, so
    // callers take the new one.
    return ResourcesUIManager::Instance();
  }
  // Index 0 is the single counter that CounterScene authors.
  static int Counter() { return ResourcesUIManager::Instance()->uIItems[0].count; }
  static std::string Label() { return GameObject::Find("GoldText")->GetComponent<Text>()->text; }
  static float Bar(const char* name) { return GameObject::Find(name)->GetComponent<Slider>()->value(); }
  // Reads the saved record and not the counter, so the two can be seen to differ.
  static int StoredGold() { return StoredRecord<UIResourcesData>(kResources).gold; }
};

TEST_F(ResourcesUIManagerTest, CounterStartsAtTheStoredGold) {
  StartWithGold(250);
  EXPECT_EQ(Counter(), 250);
  EXPECT_EQ(Label(), "250");
}

// One call and the whole state expected after it, including the cells it must leave alone.
struct Call {
  const char* what;
  bool update;  // UpDateResourcesItem, else SetResourcesItem
  Item kind;
  int count;
  // The bar's new value, used only when the count sends the call to the bars.
  float countSiler;
  int counter;  // expected afterwards (250 before)
  int stored;   // expected stored gold (250 before)
  float hp;     // expected bars (1 before)
  float mana;
};

// The two calls part at 0: an update of 0 goes to the bars, while a set of 0 is still a count and
// shows 0. Only an update stores; a set leaves the saved 250 even when the label changes to 90.
const Call kCalls[] = {
    {"a gold update of 0 is a bar update; gold has no bar", true, Item::Gold, 0, 0.4f, 250, 250, 1, 1},
    {"a gain adds and stores", true, Item::Gold, 5, 0.4f, 255, 255, 1, 1},
    {"a health update of 0 sets the bar", true, Item::HP, 0, 0.4f, 250, 250, 0.4f, 1},
    {"a negative update sets the bar too", true, Item::Mana, -3, 0.2f, 250, 250, 1, 0.2f},
    {"a kind without a cell changes nothing", true, Item::Stone, 3, 0.5f, 250, 250, 1, 1},
    {"health has no counter: a positive update changes nothing", true, Item::HP, 7, 0.5f, 250, 250, 1, 1},
    {"a purchase leaving 0 gold shows 0 and stores nothing", false, Item::Gold, 0, 0.7f, 0, 250, 1, 1},
    {"a set shows the count", false, Item::Gold, 90, 0, 90, 250, 1, 1},
    {"a set below 0 goes to the bar", false, Item::HP, -1, 0.6f, 250, 250, 0.6f, 1},
    {"a gold set below 0 changes nothing", false, Item::Gold, -1, 0.5f, 250, 250, 1, 1},
    {"a set of a kind without a cell changes nothing", false, Item::Stone, 4, 0.5f, 250, 250, 1, 1},
};

TEST_F(ResourcesUIManagerTest, EachCallReachesItsCellOnly) {
  for (const Call& c : kCalls) {
    SCOPED_TRACE(c.what);
    // Reloading for every row puts the gold back to 250 and the bars to 1, so no row depends on
    // the one before.
    ResourcesUIManager* counters = StartWithGold(250);
    ASSERT_NE(counters, nullptr);
    // The whole stored text is kept, since comparing the gold alone would miss a change to another
    // field.
    const std::string before = Stored(std::string(ToString(kResources)) + DataManager::kSlotPlaceholder);
    if (c.update) {
      counters->UpDateResourcesItem(c.kind, c.count, c.countSiler);
    } else {
      counters->SetResourcesItem(c.kind, c.count, c.countSiler);
    }
    EXPECT_EQ(Counter(), c.counter);
    EXPECT_EQ(Label(), std::to_string(c.counter));
    EXPECT_EQ(StoredGold(), c.stored);
    if (c.stored == 250) {
      EXPECT_EQ(Stored(std::string(ToString(kResources)) + DataManager::kSlotPlaceholder), before)
          << "the record is not rewritten";
    }
    EXPECT_FLOAT_EQ(Bar("HPBar"), c.hp);
    EXPECT_FLOAT_EQ(Bar("ManaBar"), c.mana);
  }
}

TEST_F(ResourcesUIManagerTest, TwoGainsInOneFrameStoreEachInTurnAndTheCounterShowsTheirSum) {
  ResourcesUIManager* counters = StartWithGold(250);
  // Attached after the start, so it holds just the writes of the two gains.
  auto mirror = Mirror(DataManager::Instance());
  counters->UpDateResourcesItem(Item::Gold, 1, 0);
  counters->UpDateResourcesItem(Item::Gold, 20, 0);
  EXPECT_EQ(Counter(), 271);
  EXPECT_EQ(StoredGold(), 271);
  // One write per gain, not one per frame: 250 + 1 = 251, then 251 + 20 = 271. The second gain
  // must therefore read what the first one stored.
  ASSERT_EQ(mirror->Writes().size(), 2u);
  EXPECT_EQ(SaveJson::Read<UIResourcesData>(mirror->Writes()[0].json).gold, 251);
  EXPECT_EQ(SaveJson::Read<UIResourcesData>(mirror->Writes()[1].json).gold, 271);
  EXPECT_FLOAT_EQ(SaveJson::Read<UIResourcesData>(mirror->Writes()[1].json).hp, 60) << "health is kept";
}

TEST_F(ResourcesUIManagerTest, AGainAddsToTheStoredGoldNotToTheShownCount) {
  ResourcesUIManager* counters = StartWithGold(250);
  // From here the store holds 100 and the counter still 250. The gain of 5 is added to each
  // separately, giving 105 and 255.
  DataManager::Instance()->SaveDataUIResources(100, -1, -1, -1);  // spent elsewhere, counter not yet set
  counters->UpDateResourcesItem(Item::Gold, 5, 0);
  EXPECT_EQ(StoredGold(), 105);
  EXPECT_EQ(Counter(), 255);
}

TEST_F(ResourcesUIManagerTest, GoldStopsAtTheIntMaximum) {
  // Two below the limit, so a gain of 5 would overflow by 3; the second gain then starts at the
  // limit itself.
  ResourcesUIManager* counters = StartWithGold(kIntMax - 2);
  counters->UpDateResourcesItem(Item::Gold, 5, 0);
  EXPECT_EQ(Counter(), kIntMax);
  EXPECT_EQ(StoredGold(), kIntMax);
  counters->UpDateResourcesItem(Item::Gold, kIntMax, 0);
  EXPECT_EQ(Counter(), kIntMax);
  EXPECT_EQ(StoredGold(), kIntMax);
  EXPECT_EQ(Label(), std::to_string(kIntMax));
}

TEST_F(ResourcesUIManagerTest, WithoutAStoreTheCounterCountsAndOneErrorIsLogged) {
  // Created before the scene loads, so an error logged during loading or starting counts too.
  LogCapture log;
  // The record is still planted, but no store is there to read it, so the counter begins at 0 and
  // not 250.
  ResourcesUIManager* counters = StartWithGold(250, false);
  ASSERT_NE(counters, nullptr);
  for (int frame = 0; frame < 10; ++frame) {
    counters->UpDateResourcesItem(Item::Gold, 1, 0);  // a pickup every frame
    Step(1);
  }
  EXPECT_EQ(Counter(), 10) << "the authored 0 plus the gains";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Together with the count above, this shows that the single error is the one about the store.
  EXPECT_EQ(log.Count("no save store in this scene"), 1);
}

// Stands in for a caller that needs the counters every frame.
class CounterCaller : public Behaviour {
 public:
  int skipped = 0;
  void Update() override {
    // The second argument names the work given up and ends up in the logged message.
    if (!counters_.Get(*this, "showing the bars")) ++skipped;
  }

 private:
  // Kept as a member, so the same lookup serves every frame; the text is the service's name in the
  // message.
  ServiceLookup<ResourcesUIManager> counters_{"counter service"};
};

TEST_F(ResourcesUIManagerTest, ACallerWithoutTheCounterServiceSkipsEachFrameAndLogsOnce) {
  // The type must be registered before the load, as the scene names it by this string.
  TypeRegistry::Instance().Register<CounterCaller>("CounterCaller");
  LogCapture log;
  LoadSceneJson(R"({"objects":[{"id":1,"name":"Hero","components":[{"type":"CounterCaller"}]}]})", "Level");
  Step(30);
  // All 30 frames are skipped although only one error is logged, so the silence after the first is
  // not a service found.
  EXPECT_EQ(FindObjectOfType<CounterCaller>()->skipped, 30);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("CounterCaller on 'Hero': no counter service in this scene; showing the bars skipped"));
}

}  // namespace
}  // namespace game::test
