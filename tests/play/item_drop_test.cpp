// Drops in the shipped _Sample: the pickup delay, the rest, the lifetime, a
// touch turning into a flight that credits on arrival, and a collector that
// vanishes mid-flight; the credit of each kind; the loot table's draws; the
// mission reports with and without a mission service; bad authored input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Layers.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Random.h"
#include "play/items/IDutyService.h"
#include "play/items/ItemManager.h"
#include "play/items/ItemReward.h"
#include "play/items/ItemTrigger.h"
#include "play/items/ProcessDuty.h"
#include "play/player/PlayerInfor.h"
#include "play/world/Lighting.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Phase = TouchPhase;

// Lets the wait limits below be written as seconds times frames.
constexpr int kFramesPerSecond = 60;

// Shared helpers for throwing a drop, finding the object the pool handed out and following it
// until it is credited. They reach the pool and the store through their singletons, so a scene
// must be loaded before any of them is called.
class DropTest : public PlayTest {
 protected:
  static ItemManager& Pool() { return *ItemManager::Instance(); }
  static std::vector<Ref<GameObject>>& Made(int index) {
    // Pool records run parallel to the table's list of kinds, so one index serves both. The bounds
    // check of at() stops an index outside the records with an exception.
    return Pool().objectsOld.at(static_cast<size_t>(index)).allGameObject;
  }
  static int Gold() { return DataManager::Instance()->UIResourcesData().gold; }
  // Throws one drop of `type` at `at` and returns it.
  static GameObject* Throw(TypeResourcesItem type, Vector3 at) {
    const auto& kinds = Pool().typeResourcesItems;
    const int index = static_cast<int>(std::find(kinds.begin(), kinds.end(), type) - kinds.begin());
    // The pool reuses inactive objects, so a new drop can't be recognised by the list growing. The
    // drops active beforehand are remembered, and the one that is active afterwards but not among
    // them is the new one. Null means that the pool activated nothing.
    std::set<GameObject*> before;
    for (const Ref<GameObject>& d : Made(index))
      if (d->activeSelf()) before.insert(d.get());
    Pool().SpawnItem(type, at, 1);
    for (const Ref<GameObject>& d : Made(index))
      if (d->activeSelf() && !before.count(d.get())) return d.get();
    return nullptr;
  }
  static ItemTrigger& Life(GameObject* drop) { return *drop->GetComponent<ItemTrigger>(); }
  static float Reach(GameObject* drop) {
    const Vector3 d = drop->transform()->position(), h = HeroAt();
    // Distance in the plane only; depth plays no part in the reach.
    return Vector2{d.x - h.x, d.y - h.y}.Magnitude();
  }
  // Steps until the drop has gone back to the pool, checking at every frame
  // of the flight that nothing is credited early. The credit is the frame it goes.
  void FlyHome(GameObject* drop, int goldBefore) {
    // The wait ends after 300 frames at the latest. Gold is checked before each step, so the step
    // that deactivates the drop may credit it, and that credit is checked after the loop.
    for (int i = 0; i < 5 * kFramesPerSecond && drop->activeSelf(); ++i) {
      ASSERT_EQ(Gold(), goldBefore) << "nothing credited while it flies";
      Step(1);
    }
    ASSERT_FALSE(drop->activeSelf()) << "the drop reached the hero";
    EXPECT_EQ(Gold(), goldBefore + 1);
    // A pooled drop is only deactivated, so its position can still be read and shows where the
    // flight ended.
    EXPECT_LT(Reach(drop), ItemTrigger::kCreditReach) << "credited only once within reach";
  }
};

TEST_F(DropTest, ADropUnderTheHeroIsCollectableOnlyAfterItsDelay) {
  StartSample();
  const int gold = Gold();
  Pool().force = {0, 0};  // dropped in place, so it lands against the hero
  GameObject* drop = Throw(TypeResourcesItem::Gold, HeroAt());
  ASSERT_NE(drop, nullptr);
  ItemTrigger& life = Life(drop);
  // It lies against the hero from the start, yet the pickup trigger stays off for 1.5 s.
  for (int frame = 0; frame < 88; ++frame) {
    // 88 frames are about 1.47 s, just short of the delay. The four frames after the loop bring
    // the total to 92, about 1.53 s, just past it.
    Step(1);
    ASSERT_FALSE(life.collider2d_trigger->enabled()) << "frame " << frame;
    ASSERT_FALSE(life.collecting()) << "frame " << frame;
  }
  Step(4);
  // Lying against the hero, the drop may already have arrived within these few frames, so being
  // back in the pool counts as well. FlyHome then skips its loop and checks only the credit.
  EXPECT_TRUE(life.collecting() || !drop->activeSelf()) << "the trigger came on under the hero";
  FlyHome(drop, gold);
  // Gold() reads the live store, whereas this reads the stored record, so a credit that was never
  // written would fail here.
  EXPECT_EQ(StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources).gold, gold + 1) << "and saved";
}

TEST_F(DropTest, ARestingDropThawsWhenTheHeroWalksIntoItAndFliesToHim) {
  StartSample();
  // Leaves the hero's walk to the drop undisturbed by the spikes.
  TakeAwaySpikes();
  const int gold = Gold();
  GameObject* drop = Throw(TypeResourcesItem::Gold, {-2, -2.4f, 0});
  ASSERT_NE(drop, nullptr);
  ItemTrigger& life = Life(drop);
  // A fully frozen body is the sign that the drop has come to rest; the wait for it is limited to
  // three seconds.
  for (int i = 0; i < 3 * kFramesPerSecond && life.rigidbody2d->constraints() != RigidbodyConstraints2D::FreezeAll; ++i)
    Step(1);
  ASSERT_EQ(life.rigidbody2d->constraints(), RigidbodyConstraints2D::FreezeAll) << "it came to rest";
  Step(kFramesPerSecond);  // the pickup trigger is on by now

  const Vector2 right = ScreenPointOf("MoveButtons/Right");
  // The finger stays down until the pickup begins and is lifted before the assertion, so the hero
  // doesn't keep running during the flight.
  Touch(0, Phase::Began, right);
  for (int i = 0; i < 3 * kFramesPerSecond && !life.collecting(); ++i) Step(1);
  Touch(0, Phase::Ended, right);
  ASSERT_TRUE(life.collecting()) << "the hero touched it";
  // A body frozen on all axes could not fly, so the pickup has to release its position. With both
  // colliders off, the flight neither bumps into the world nor starts a second pickup.
  EXPECT_EQ(life.rigidbody2d->constraints(), RigidbodyConstraints2D::FreezeRotation) << "thawed";
  EXPECT_FALSE(life.collider2d->enabled());
  EXPECT_FALSE(life.collider2d_trigger->enabled());
  EXPECT_EQ(life.player.get(), Hub().gameObject()) << "the touching collider's object collects";
  FlyHome(drop, gold);
}

TEST_F(DropTest, AnUntouchedDropGoesBackToThePoolAtTheEndOfItsLifetimeAndIsReused) {
  StartSample();
  const int gold = Gold();
  GameObject* drop = Throw(TypeResourcesItem::Gold, {30, -2.4f, 0});  // far from the hero
  ASSERT_NE(drop, nullptr);
  // The lifetime is read from the drop itself, so the test follows the authored value. The two
  // waits bracket it: 0.1 s before the end the drop is still out, and 0.05 s after it the drop is
  // gone.
  const float lifetime = Life(drop).timeOff;
  StepSeconds(lifetime - 0.1f);
  EXPECT_TRUE(drop->activeSelf()) << "resting, but its lifetime is not over";
  EXPECT_EQ(Life(drop).rigidbody2d->constraints(), RigidbodyConstraints2D::FreezeAll);
  StepSeconds(0.15f);
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_EQ(Gold(), gold);

  // The next throw takes the same object, reset to a fresh throw.
  GameObject* again = Throw(TypeResourcesItem::Gold, {30, -2.4f, 0});
  EXPECT_EQ(again, drop);
  // Still a single object in the gold record: the second throw made no new one.
  EXPECT_EQ(Made(0).size(), 1u);
  // Everything the first life changed must be undone. The body was left fully frozen and would
  // hang in the air, and the pickup trigger must be off again so that the delay starts over.
  EXPECT_EQ(Life(again).rigidbody2d->constraints(), RigidbodyConstraints2D::FreezeRotation);
  EXPECT_TRUE(Life(again).collider2d->enabled());
  EXPECT_FALSE(Life(again).collider2d_trigger->enabled());
}

TEST_F(DropTest, ACollectorDestroyedInFlightSendsTheDropBackUncredited) {
  StartSample();
  const int gold = Gold();
  // A stand-in hero collider on the far ground, just inside the pickup trigger's reach.
  GameObject* collector = GameObject::Create("Collector");
  collector->tag = "Player";
  collector->layer = Layers::NameToLayer("Player");
  // The box is 0.5 wide, so its near edge lies at 30.35, only 0.35 from the centre of a drop at
  // 30.
  collector->transform()->SetPosition({30.6f, -2.45f, 0});
  // A kinematic body doesn't fall, so the collector stays where the test puts it.
  collector->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  collector->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  Pool().force = {0, 0};  // dropped in place, so it lands beside the collector
  GameObject* drop = Throw(TypeResourcesItem::Gold, {30, -2.45f, 0});
  ASSERT_NE(drop, nullptr);
  // Three seconds leave ample room for the 1.5 s pickup delay.
  for (int i = 0; i < 3 * kFramesPerSecond && !Life(drop).collecting(); ++i) Step(1);
  ASSERT_TRUE(Life(drop).collecting());
  // From 0.6 away the drop could arrive and be credited before the collector is destroyed. Five
  // units keep it in the air for the five frames that follow.
  collector->transform()->SetPosition({35, -2.45f, 0});  // the collector walks off; the drop follows
  Step(5);
  ASSERT_TRUE(drop->activeSelf()) << "still on its way";
  ASSERT_EQ(Gold(), gold);
  Destroy(collector);
  // A few frames for the destruction to take effect and for the drop to notice that its target is
  // gone.
  Step(3);
  EXPECT_FALSE(drop->activeSelf()) << "back in the pool";
  EXPECT_EQ(Gold(), gold) << "uncredited";
  GameObject* again = Throw(TypeResourcesItem::Gold, {30, -2.45f, 0});
  EXPECT_EQ(again, drop);
  EXPECT_FALSE(Life(again).collecting());
  // A collector left over from the earlier flight must not carry into the next throw.
  EXPECT_EQ(Life(again).player.get(), nullptr);
}

TEST_F(DropTest, EachKindCredits) {
  // Planted ahead of the scene start, with the same health and mana that each case below begins
  // from.
  UIResourcesData planted = GuideSeen();
  planted.hp = 50;
  planted.mana = 40;
  PlantRecord(TypeResourcesKey::Key_Resources, planted);
  StartSample();
  Lighting& meter = *Lighting::Instance();
  // Each case starts the meter at 4 and one adds 2. These bounds make sure that neither 4 nor 6 is
  // clamped, so only the case meant to hit the cap does.
  ASSERT_LT(meter.lightMin, 4.0f);
  ASSERT_GT(meter.lightMax, 6.0f);
  const float top = meter.lightMax;
  // The gold column is the expected gain, while health, mana and light are the expected values
  // afterwards: a count of 10 health on 50 gives 60. The light case of 50 would reach 54 and must
  // stop at the meter's top.
  const struct {
    const char* what;
    TypeResourcesItem type;
    int count;
    int gold;
    float health, mana, light;
  } kCredits[] = {
      {"a coin", TypeResourcesItem::Gold, 1, 1, 50, 40, 4},
      {"a coin whose count is 5 is still one coin", TypeResourcesItem::Gold, 5, 1, 50, 40, 4},
      {"health", TypeResourcesItem::HP, 10, 0, 60, 40, 4},
      {"mana", TypeResourcesItem::Mana, 15, 0, 50, 55, 4},
      {"light", TypeResourcesItem::Light, 2, 0, 50, 40, 6},
      {"light above the meter's top is capped", TypeResourcesItem::Light, 50, 0, 50, 40, top},
      {"a material credits nothing itself", TypeResourcesItem::Meat, 3, 0, 50, 40, 4},
  };
  PlayerInfor& infor = *Hub().playerInfor;
  for (const auto& c : kCredits) {
    // Resetting the meters makes the cases independent of each other. Gold keeps adding up in the
    // store, so it is compared with a fresh reading instead.
    infor.health = 50;
    infor.mana = 40;
    meter.currentLight = 4;
    const int gold = Gold();
    const int sounds = StartsOf("Item");
    // Calls the credit directly, without a throw or a flight, so the delay and the reach play no
    // part here.
    Pool().GetItem(c.type, TyResourcesEffect::Gold, c.count, HeroAt());
    EXPECT_EQ(Gold(), gold + c.gold) << c.what;
    EXPECT_FLOAT_EQ(infor.health, c.health) << c.what;
    EXPECT_FLOAT_EQ(infor.mana, c.mana) << c.what;
    EXPECT_FLOAT_EQ(meter.currentLight, c.light) << c.what;
    EXPECT_EQ(StartsOf("Item"), sounds + 1) << c.what << ": the item sound";
    // Without this pause the next case's sound could be swallowed and its count would not rise.
    StepSeconds(0.2f);  // past the sound's cooldown
  }
}

// A light drop collected where no light meter stands: its sound and effect,
// nothing else, no complaint, and the drop goes back to its pool.
TEST_F(DropTest, ALightDropWithoutAMeterCreditsNothingAndIsStillCollected) {
  StartSample();
  Destroy(Lighting::Instance()->gameObject());
  // The destroyed meter needs a frame to go; the check after it makes sure that the drop really
  // meets a scene without one.
  Step(1);
  ASSERT_EQ(Lighting::Instance(), nullptr);
  const int sounds = StartsOf("Item");
  Pool().force = {0, 0};  // dropped in place, so it lands against the hero
  GameObject* drop = Throw(TypeResourcesItem::Light, HeroAt());
  ASSERT_NE(drop, nullptr);
  // Opened after the throw, so it judges the pickup, the flight and the credit.
  LogCapture log;
  // Covers the pickup delay and the short flight; four seconds is only the upper limit.
  for (int i = 0; i < 4 * kFramesPerSecond && drop->activeSelf(); ++i) Step(1);
  EXPECT_FALSE(drop->activeSelf()) << "collected";
  EXPECT_EQ(StartsOf("Item"), sounds + 1) << "the item sound";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "no meter is no fault";
}

TEST_F(DropTest, TheLootTableDrawsItsCountsAndEveryDropItsOwnSlant) {
  StartSample();
  GameObject* owner = GameObject::Create("Bat");
  ItemReward& reward = *owner->AddComponent<ItemReward>();
  // The pair is the authored range, while least and most are the bounds expected of the drops
  // thrown. For (0, 1) both are 1, so a throw never comes out empty.
  const struct {
    const char* what;
    Vector2 count;
    int least, most;
  } kEntries[] = {
      {"(0, 1) throws one", {0, 1}, 1, 1},
      {"(3, 3) throws three", {3, 3}, 3, 3},
      {"(2, 4) throws two to four", {2, 4}, 2, 4},
  };
  // The upward push is the same for every drop; only the sideways part is drawn.
  const float up = Pool().force.y;
  for (const auto& e : kEntries) {
    reward.lists = {{TypeResourcesItem::Gold, e.count}};
    std::set<int> seen;
    std::set<float> slants;
    // Enough throws for each count to turn up: if the three counts of (2, 4) are equally likely, a
    // given one is missed in all 30 with a chance of (2/3)^30, about 5 in a million.
    for (int throwing = 0; throwing < 30; ++throwing) {
      reward.GetItem({30, -1, 0});
      int thrown = 0;
      for (const Ref<GameObject>& d : Made(0)) {
        if (!d->activeSelf()) continue;
        ++thrown;
        // No step runs between the throw and this line, so the push is still waiting on the body.
        // A physics step would use it up and clear it.
        const Vector2 push = d->GetComponent<Rigidbody2D>()->totalForce();
        EXPECT_FLOAT_EQ(push.y, up) << e.what;
        // The slant goes either way, by at most half of the upward push.
        EXPECT_LE(std::abs(push.x), 0.5f * up) << e.what;
        slants.insert(push.x);
        // Put back by hand, so the next throw reuses the object and its count starts from no
        // active drops.
        d->SetActive(false);
      }
      seen.insert(thrown);
    }
    // The set is sorted, so its first and last elements are the smallest and largest counts. The
    // size check then rules out gaps: (2, 4) must yield exactly three different counts.
    EXPECT_EQ(*seen.begin(), e.least) << e.what;
    EXPECT_EQ(*seen.rbegin(), e.most) << e.what;
    EXPECT_EQ(static_cast<int>(seen.size()), e.most - e.least + 1) << e.what << ": every count comes up";
    EXPECT_GT(slants.size(), 10u) << e.what << ": each drop draws its own slant";
  }
}

// A mission service standing in for the meta layer's: answers `answer`.
class FakeMissions : public Behaviour, public IDutyService {
 public:
  // Answers that nothing was taken unless the scene's JSON sets another value through Fields.
  int answer = IDutyService::kNotTaken;
  int asked = 0;
  void Fields(FieldSet& f) override { f("answer", answer); }
  int ProcessDuty(TypeResourcesDuty, int) override {
    ++asked;
    return answer;
  }
};

int HeldInOther(TypeResourcesItemData item) {
  // Looks only in the Other tab and returns the first matching entry's count, or 0 if the tab or
  // the entry doesn't exist.
  for (const auto& tab : DataManager::Instance()->UIItemData().listItemDatas)
    if (tab.typeResourcesUIItem == TypeResourcesUIItem::Other)
      for (const auto& e : tab.elementTypeResourcesItemData)
        if (e.typeResourcesItemData == item) return e.count;
  return 0;
}

// Builds small scenes around a single ProcessDuty hook. Only the reported entry and the mission
// service vary between them.
class DutyTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The scene text names the component by this string, so it must be registered before
    // LoadReport parses a scene with a mission service.
    TypeRegistry::Instance().Register<FakeMissions>("FakeMissions");
  }
  // The store, the pool and a hook reporting one entry; with a mission service answering `answer`, or none.
  void LoadReport(const std::string& dutyIn, const char* answer) {
    // The fragment brings its own leading comma, so it can be appended to the object list as it
    // is; without a service it is empty and the list stays valid JSON.
    std::string missions =
        answer ? std::string(R"(,{"id":3,"name":"Missions","components":[{"type":"FakeMissions","answer":)") + answer +
                     "}]}"
               : "";
    ASSERT_NE(LoadSceneJson(R"({"objects":[
      {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
      {"template":"ItemManager","id":2},
      {"id":4,"name":"Hook","components":[{"type":"ProcessDuty","dutyIns":[)" + dutyIn + "]}]}" + missions + "]}",
                            "Level"),
              nullptr);
  }
};

TEST_F(DutyTest, AReportStoresWhatTheMissionsTook) {
  // A stone is stored as one whatever its count and the answer: 3 reported, still 1 held. Meat is
  // stored in the amount the missions took, here 2, and not at all when there is no service, none
  // took it, or the duty is 0. With duty 0 even an answer of 2 stores nothing.
  const struct {
    const char* what;
    const char* dutyIn;
    const char* answer;  // the service's answer, or no service
    TypeResourcesItemData item;
    int held;
    const char* info;  // the info line naming the duty, or none
  } kReports[] = {
      {"a stone without a mission service", R"({"count":3,"typeResourcesUIItem":30,"typeResourcesItemData":50,"typeResourcesDuty":110})",
       nullptr, TypeResourcesItemData::ItemStone, 1, "duty 110 is taken by no mission"},
      {"a stone a mission took", R"({"count":3,"typeResourcesUIItem":30,"typeResourcesItemData":50,"typeResourcesDuty":110})", "3",
       TypeResourcesItemData::ItemStone, 1, nullptr},
      {"a stone reported with no duty", R"({"count":3,"typeResourcesUIItem":30,"typeResourcesItemData":50,"typeResourcesDuty":0})",
       nullptr, TypeResourcesItemData::ItemStone, 1, nullptr},
      {"meat without a mission service", R"({"count":2,"typeResourcesUIItem":30,"typeResourcesItemData":430,"typeResourcesDuty":30})",
       nullptr, TypeResourcesItemData::ItemMeat, 0, "duty 30 is taken by no mission"},
      {"meat no mission took", R"({"count":2,"typeResourcesUIItem":30,"typeResourcesItemData":430,"typeResourcesDuty":30})", "-2",
       TypeResourcesItemData::ItemMeat, 0, nullptr},
      {"meat a mission took", R"({"count":2,"typeResourcesUIItem":30,"typeResourcesItemData":430,"typeResourcesDuty":30})", "2",
       TypeResourcesItemData::ItemMeat, 2, nullptr},
      {"meat reported with no duty", R"({"count":2,"typeResourcesUIItem":30,"typeResourcesItemData":430,"typeResourcesDuty":0})",
       "2", TypeResourcesItemData::ItemMeat, 0, nullptr},
  };
  for (const auto& r : kReports) {
    LoadReport(r.dutyIn, r.answer);
    // Items saved by an earlier case may still be held, so the change is compared rather than the
    // total.
    const int before = HeldInOther(r.item);
    LogCapture log;
    GameObject::Find("Hook")->GetComponent<ProcessDuty>()->Execute();
    EXPECT_EQ(HeldInOther(r.item) - before, r.held) << r.what;
    // The line must come exactly once, and only where a real duty was reported without a service.
    // A missing service is information, not an error.
    EXPECT_EQ(log.Count("No mission service in this scene"), r.info ? 1 : 0) << r.what;
    if (r.info) {
      EXPECT_EQ(log.Count(r.info), 1) << r.what;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << r.what;
    // Clears the scene, so the next case's store, pool and hook don't stand beside the old ones.
    SceneManager::UnloadAll();
  }
}

TEST_F(DutyTest, ClosingAMissionTakesItsItemsBackButNeverStones) {
  LoadReport(R"({"count":1,"typeResourcesUIItem":30,"typeResourcesItemData":50,"typeResourcesDuty":0})", "4");
  DataManager& store = *DataManager::Instance();
  // Both items start with at least the 3 that are taken back, so the difference lies in the kind
  // alone: meat goes from 5 to 2, while stones stay at 3 instead of dropping to 0.
  store.SaveDataUIItem(TypeResourcesUIItem::Other, TypeResourcesItemData::ItemStone, 3, true);
  store.SaveDataUIItem(TypeResourcesUIItem::Other, TypeResourcesItemData::ItemMeat, 5, true);
  ItemManager::Instance()->FinishDuty(TypeResourcesUIItem::Other, 3, TypeResourcesItemData::ItemStone);
  ItemManager::Instance()->FinishDuty(TypeResourcesUIItem::Other, 3, TypeResourcesItemData::ItemMeat);
  EXPECT_EQ(HeldInOther(TypeResourcesItemData::ItemStone), 3);
  EXPECT_EQ(HeldInOther(TypeResourcesItemData::ItemMeat), 2);
}

TEST_F(DutyTest, BadItemDataIsALoadErrorNamingTheObject) {
  // Each message is the start of the expected error, given as object, component and field. Entries
  // are counted from zero, so the second loot entry, with 4 above 2, is entry 1.
  const struct {
    const char* what;
    const char* object;
    const char* message;
  } kFaults[] = {
      {"templates authored on the pool",
       R"({"id":1,"name":"Drops","components":[{"type":"ItemManager","sOItemManager":"SOItemManager","objects":["Drop_Gold","Drop_HP"]}]})",
       "Drops.ItemManager.objects: holds authored templates ('Drop_Gold', 'Drop_HP')"},
      {"pool records authored on the pool",
       R"({"id":1,"name":"Drops","components":[{"type":"ItemManager","sOItemManager":"SOItemManager","objectsOld":[{"allGameObject":[]}]}]})",
       "Drops.ItemManager.objectsOld: holds 1 authored pool records"},
      {"a pool without its table", R"({"id":1,"name":"Drops","components":[{"type":"ItemManager"}]})",
       "Drops.ItemManager.sOItemManager: names no SOItemManager"},
      {"a loot entry whose least is above its most",
       R"({"id":1,"name":"Bat","components":[{"type":"ItemReward","lists":[{"typeResourcesItem":10,"count":[1,2]},{"typeResourcesItem":20,"count":[4,2]}]}]})",
       "Bat.ItemReward.lists: entry 1 has count.x 4"},
      {"a drop whose pickup collider is solid",
       R"({"id":1,"name":"Coin","components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D"},{"type":"ItemTrigger","collider2d":1,"collider2d_trigger":1,"rigidbody2d":1}]})",
       "Coin.ItemTrigger.collider2d_trigger: is solid"},
  };
  for (const auto& f : kFaults) {
    // A new capture for each case, opened before the load because the faults are reported during
    // it.
    LogCapture log;
    LoadSceneJson(std::string(R"({"objects":[)") + f.object + "]}", "Level");
    EXPECT_TRUE(log.Contains(f.message)) << f.what;
    // Exactly one error: a fault must not set off further complaints that would bury the message
    // naming the cause.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << f.what;
    SceneManager::UnloadAll();
  }
}

}  // namespace
}  // namespace game::test
