// The New-Year event on the shipped _Sample through touches, with the UTC
// clock fixed: the dates either side of each limit, the gift taken once, the
// mission's adverts and play time (one advert watched through the real offer
// and advert screen), the claim of its pet and what later visits see.
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/DataManager.h"
#include "core/save/GiftfFestival.h"
#include "core/save/SaveJson.h"
#include "core/save/UIItemData.h"
#include "engine/ads/AdvertScreen.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "meta/ads/Advertisement.h"
#include "meta/ads/UIAdvertisement.h"
#include "meta/missions/NewYearDuty.h"
#include "meta/missions/NewYearGift.h"
#include "meta/panels/UIChest.h"
#include "meta/panels/UIChestCell.h"
#include "meta/panels/UIChestPet.h"
#include "play/pets/PetManager.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
using Gift = TypeResourcesGift;
using Progress = std::vector<std::int32_t>;

void FixUtc(const char* iso) { Application::FixUtc(iso ? Application::ParseUtc(iso) : std::nullopt); }

class NewYearTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    network_ = std::make_shared<StandInAdNetwork>(true);
    AdNetwork::Use(network_);
  }

  // Hidden objects too.
  static NewYearDuty& Duty() { return *FindObjectOfType<NewYearDuty>(true); }
  static GameObject& EventObject() { return *Duty().gameObject(); }
  static GameObject& EventPart(const std::string& path) { return *EventObject().transform()->Find(path)->gameObject(); }
  static GameObject& Gate() { return *Duty().gate; }
  static NewYearGift& GiftPanel() { return *Ui("NewYearGift").GetComponent<NewYearGift>(); }
  static bool Claimable() { return Duty().getGift->interactable; }
  static int Gold() { return DataManager::Instance()->uIResourcesData.gold; }
  // The slot's entries of a kind, as stored.
  static std::vector<GiftfFestival::GiftfFestivalInfor> Stored(Gift kind, const std::string& key = "Key_Gift0") {
    std::vector<GiftfFestival::GiftfFestivalInfor> out;
    for (const auto& e : SaveJson::Read<GiftfFestival>(ServicesTest::Stored(key)).listGift)
      if (e.typeResourcesGift == kind) out.push_back(e);
    return out;
  }
  static Progress DutyProgress() {
    auto entries = Stored(Gift::Duty_1_NewYear2025);
    return entries.empty() ? Progress{} : entries.front().process;
  }

  // Slot "0" with the gold, an event entry when given, past the first-play
  // guide; then _Sample until the hero rests.
  void StartWith(int gold, std::optional<Progress> progress, bool finished = false) {
    PlantSlot([&](DataManager& s) {
      s.SaveDataUIResources(gold, -1, -1, -1);
      if (progress) {
        s.SaveNewDuty(Gift::Duty_1_NewYear2025, {0, 0}, false);  // a new entry starts as [0, 0]
        s.SaveNewDuty(Gift::Duty_1_NewYear2025, *progress, finished);
      }
      s.EndStart();
    });
    StartSample();
  }
  // Holds the left button until the hero stands in the event's area.
  void WalkIntoTheEvent() {
    const Vector2 left = ScreenPointOf("MoveButtons/Left");
    Touch(1, TouchPhase::Began, left);
    for (int i = 0; i < 300 && HeroAt().x > -6.2f; ++i) Step(1);
    Touch(1, TouchPhase::Ended, left);
    WaitUntilHeroRests();
  }
  void WatchOneAdvert() {
    TapUi("Adverts/Offer");
    TapUi("Adverts/OfferPanel/Box/Watch");
    Step(60);
    ASSERT_NE(network_->Screen(), nullptr) << "no advert a second after the confirmation";
    Step(300);
    AdvertScreen* screen = network_->Screen();
    ASSERT_NE(screen, nullptr);
    TapOn(*screen->transform()->Find("Close")->gameObject());
    ASSERT_EQ(network_->Screen(), nullptr);
  }
  // Steps real time; `WaitRealSeconds` counts the fixed clock's frames.
  void StepRealSeconds(float seconds) { Step(static_cast<int>(seconds * 60) + 1); }

  std::shared_ptr<StandInAdNetwork> network_;
};

// The mission runs through March 2025, the gift through January 2025, both
// in earlier years too; outside its dates each is hidden and writes nothing.
TEST_F(NewYearTest, EachPieceRunsThroughItsLastMonthAndOutsideItIsHiddenAndWritesNothing) {
  const struct {
    const char* utc;
    bool duty, gift;
  } rows[] = {
      {"2024-06-01T00:00:00Z", true, true},   {"2025-01-31T23:59:59Z", true, true},
      {"2025-02-01T00:00:00Z", true, false},  {"2025-03-31T23:59:59Z", true, false},
      {"2025-04-01T00:00:00Z", false, false}, {"2026-01-15T12:00:00Z", false, false},
      {nullptr, false, false},  // the machine's own clock, long past both ends
  };
  for (const auto& row : rows) {
    const std::string where = row.utc ? row.utc : "the machine's clock";
    FixUtc(row.utc);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample")) << where;
    Step(2);
    EXPECT_EQ(EventObject().activeSelf(), row.duty) << where;
    EXPECT_FALSE(Gate().activeSelf()) << where << ": no claim yet, and after the end it stays hidden";
    EXPECT_EQ(Ui("NewYearGift/GiftButton").activeSelf(), row.gift) << where;
    const auto stored = SaveJson::Read<GiftfFestival>(ServicesTest::Stored("Key_GiftKey_Slot")).listGift;
    if (row.duty) {
      ASSERT_EQ(stored.size(), 1u) << where;
      EXPECT_EQ(stored[0].process, (Progress{0, NewYearDuty::kCreditSeconds})) << where << ": the first credit at once";
    } else {
      EXPECT_TRUE(stored.empty()) << where;
    }
    Plant("Key_GiftKey_Slot", SaveJson::Write(GiftfFestival{}));  // the next row starts afresh
  }
}

// Gold 100, [2, 890]: the gift (125 gold, taken once); the panel opened from
// the prompt with the claim off, closed; one advert through the offer (145
// gold, [3, 900], both marks); the claim pays Pet_8, which the bag equips;
// the same save after the event's end sees nothing of it.
TEST_F(NewYearTest, AGiftAnAdvertAndPlayTimeEarnThePetWhichTheBagEquips) {
  FixUtc("2025-01-15T12:00:00Z");
  StartWith(100, Progress{2, 890});
  EXPECT_EQ(DutyProgress(), (Progress{2, 895})) << "five seconds at once";

  TapUi("NewYearGift/GiftButton");
  ASSERT_TRUE(Ui("NewYearGift/GiftPanel").activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  TapUi("NewYearGift/GiftPanel/Box/Take");
  EXPECT_EQ(Gold(), 125);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(Ui("NewYearGift/GiftButton").activeSelf());
  EXPECT_FALSE(Ui("NewYearGift/GiftPanel").activeSelf());
  const auto gifts = Stored(Gift::Gift_1_NewYear2025);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_TRUE(gifts[0].finish);

  EXPECT_FALSE(EventPart("Prompt").activeSelf());
  WalkIntoTheEvent();
  ASSERT_TRUE(EventPart("Prompt").activeSelf()) << "the hero stands in the area";
  TapOn(EventPart("Prompt/Button"));
  ASSERT_TRUE(EventPart("Panel").activeSelf());
  EXPECT_FALSE(EventPart("Prompt").activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(Claimable());
  TapOn(EventPart("Panel/Window/Close"));
  EXPECT_FALSE(EventPart("Panel").activeSelf());
  EXPECT_TRUE(EventPart("Prompt").activeSelf());
  EXPECT_EQ(Time::timeScale, 1);

  WatchOneAdvert();
  EXPECT_EQ(Gold(), 145);
  EXPECT_TRUE(UIAdvertisement::Instance()->Available());
  GameObject& adsMark = EventPart("Panel/Window/GoalAdverts/Box/Mark");
  GameObject& timeMark = EventPart("Panel/Window/GoalTime/Box/Mark");
  for (int i = 0; i < 6 * 60 && !timeMark.activeSelf(); ++i) Step(1);
  EXPECT_EQ(DutyProgress(), (Progress{3, 900}));
  EXPECT_TRUE(adsMark.activeSelf());
  EXPECT_TRUE(timeMark.activeSelf());
  EXPECT_TRUE(Claimable());

  TapOn(EventPart("Prompt/Button"));
  const int fireworks = StartsOf("NewYearFireworks");
  TapOn(EventPart("Panel/Window/Claim"));
  EXPECT_EQ(Toasts().back(), Localized("Toast_Success"));
  const auto items = SaveJson::Read<UIItemData>(ServicesTest::Stored("Key_Item0"));
  ASSERT_NE(UIChestCell::Held(items, TypeResourcesUIItem::Pet, TypeResourcesItemData::Pet_8), nullptr);
  EXPECT_EQ(UIChestCell::Held(items, TypeResourcesUIItem::Pet, TypeResourcesItemData::Pet_8)->count, 1);
  ASSERT_EQ(Stored(Gift::Duty_1_NewYear2025).size(), 1u);
  EXPECT_TRUE(Stored(Gift::Duty_1_NewYear2025)[0].finish);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(EventObject().activeSelf());
  EXPECT_TRUE(Gate().activeSelf());
  EXPECT_EQ(StartsOf("NewYearFireworks"), fireworks + 1);
  Step(2);
  EXPECT_EQ(Duty().newyear->GetComponent<Animator>()->currentStateName(), "Active");

  TapUi("MetaHud/BagButton");
  TapUi("BagPanel/Window/TabPet");
  UIChest& bag = *Ui("BagPanel").GetComponent<UIChest>();
  UIChestPet* cell = nullptr;
  for (const Ref<IUIItem>& c : bag.listElementItems.at(2).iUIItems)
    if (auto* pet = dynamic_cast<UIChestPet*>(c.get()); pet && pet->typeResourcesItemData == TypeResourcesItemData::Pet_8)
      cell = pet;
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->gameObject()->activeInHierarchy());
  TapOn(*cell->imageButton->gameObject());
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.typeResourcesItemDataPet, TypeResourcesItemData::Pet_8);
  EXPECT_TRUE(PetManager::Instance()->petCurrent);

  // A later visit before the end sees the arch only; after the end, nothing.
  for (const char* utc : {"2025-02-10T08:00:00Z", "2025-04-01T00:00:00Z"}) {
    FixUtc(utc);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
    Step(2);
    EXPECT_FALSE(EventObject().activeSelf()) << utc;
    EXPECT_EQ(Gate().activeSelf(), std::string(utc).starts_with("2025-02")) << utc;
    EXPECT_FALSE(Ui("NewYearGift/GiftButton").activeSelf()) << utc;
  }
}

// The claim asks for the whole advert goal wherever it is checked: one
// advert and the time goal leave it off; a watched advert past the goal
// changes nothing; the counter opens it only with every advert watched.
TEST_F(NewYearTest, TheClaimOpensOnlyWithEveryAdvertAndTheWholePlayTime) {
  FixUtc("2025-03-31T23:00:00Z");
  StartWith(100, Progress{0, 900});
  EXPECT_EQ(DutyProgress(), (Progress{0, 900})) << "the time goal is met: no counter";
  EXPECT_TRUE(EventPart("Panel/Window/GoalTime/Box/Mark").activeSelf());
  engine::Event<>& watched = Advertisement::Instance()->watchADS;
  watched.Invoke();
  EXPECT_EQ(DutyProgress(), (Progress{1, 900}));
  EXPECT_FALSE(Claimable()) << "one advert of three";
  watched.Invoke();
  watched.Invoke();
  EXPECT_TRUE(Claimable());
  EXPECT_TRUE(EventPart("Panel/Window/GoalAdverts/Box/Mark").activeSelf());
  watched.Invoke();
  EXPECT_EQ(DutyProgress(), (Progress{3, 900})) << "no counting past the goal";

  // The counter, in real time, while the event's own panel pauses the game.
  const struct {
    Progress start;
    bool claimable;
  } rows[] = {{{1, 890}, false}, {{3, 890}, true}};
  for (const auto& row : rows) {
    StartWith(100, row.start);
    EXPECT_EQ(DutyProgress()[1], 895);
    Duty().ActivePanel(true);
    ASSERT_EQ(Time::timeScale, 0);
    StepRealSeconds(NewYearDuty::kCreditSeconds);
    EXPECT_EQ(DutyProgress(), (Progress{row.start[0], 900}));
    EXPECT_EQ(Claimable(), row.claimable) << row.start[0] << " adverts";
    EXPECT_TRUE(EventPart("Panel/Window/GoalTime/Box/Mark").activeSelf());
    StepRealSeconds(2 * NewYearDuty::kCreditSeconds);
    EXPECT_EQ(DutyProgress()[1], 900) << "the counter ends at the goal";
  }
}

// Pressed twice, the claim pays one pet and the gift 25 gold; a taken gift
// and a claimed pet stay gone at the next start, the arch shown.
TEST_F(NewYearTest, TheGiftAndThePetArePaidOncePerSlot) {
  FixUtc("2025-01-02T00:00:00Z");
  StartWith(100, Progress{3, 900});
  ASSERT_TRUE(Claimable());
  Duty().GetRewardPet();
  Duty().GetRewardPet();
  const auto items = SaveJson::Read<UIItemData>(ServicesTest::Stored("Key_Item0"));
  EXPECT_EQ(UIChestCell::Held(items, TypeResourcesUIItem::Pet, TypeResourcesItemData::Pet_8)->count, 1);
  GiftPanel().GetGift();
  GiftPanel().GetGift();
  EXPECT_EQ(Gold(), 125);
  EXPECT_EQ(Stored(Gift::Gift_1_NewYear2025).size(), 1u);

  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  Step(2);
  EXPECT_FALSE(EventObject().activeSelf());
  EXPECT_TRUE(Gate().activeSelf());
  EXPECT_FALSE(Ui("NewYearGift/GiftButton").activeSelf());
  EXPECT_FALSE(Ui("NewYearGift/GiftPanel").activeSelf());
}

// A progress list shorter than two values is never read past its end: the
// start and the counter leave it, a watched advert counts into it.
TEST_F(NewYearTest, AShortProgressListCountsMissingValuesAsNothing) {
  FixUtc("2025-01-15T12:00:00Z");
  const struct {
    Progress start, afterAdvert;
  } rows[] = {{{}, {}}, {{2}, {3}}};
  for (const auto& row : rows) {
    StartWith(100, row.start);
    StepRealSeconds(NewYearDuty::kCreditSeconds);
    EXPECT_EQ(DutyProgress(), row.start) << "the counter skips it";
    Advertisement::Instance()->watchADS.Invoke();
    EXPECT_EQ(DutyProgress(), row.afterAdvert);
    EXPECT_FALSE(Claimable());
    EXPECT_FALSE(EventPart("Panel/Window/GoalTime/Box/Mark").activeSelf());
  }
}

class NewYearSceneTest : public MetaTest {};

// Without an advert service the event logs one error and its counter still
// runs; a control with an authored call is a load error, since the event
// wires its controls itself.
TEST_F(NewYearSceneTest, NoAdvertServiceIsOneErrorAndAuthoredCallsOnItsControlsAreLoadErrors) {
  FixUtc("2025-01-15T12:00:00Z");
  const auto scene = [](const std::string& promptCalls) {
    return R"({"objects":[
      {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
      {"id":2,"name":"Event","components":[{"type":"RectTransform"},{"type":"Canvas"},{"type":"NewYearDuty","panel":3,"onPanel":[4],"getGift":5,
        "typeResourcesGift":20}],"children":[
        {"id":3,"name":"Panel","active":false},
        {"id":4,"name":"Open","components":[{"type":"RectTransform"},{"type":"Button")" +
           promptCalls + R"(}]},
        {"id":5,"name":"Claim","components":[{"type":"RectTransform"},{"type":"Button"}]}]}]})";
  };
  {
    LogCapture log;
    ASSERT_NE(LoadSceneJson(scene(""), "NoAdverts"), nullptr);
    Step(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count("no advert service"), 1);
  }
  StepSeconds(NewYearDuty::kCreditSeconds + 0.1f);
  const auto entries = SaveJson::Read<GiftfFestival>(Stored("Key_GiftKey_Slot")).listGift;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].process, (Progress{0, 2 * NewYearDuty::kCreditSeconds}));

  LogCapture log;
  EXPECT_EQ(LoadSceneJson(scene(R"(,"onClick":[{"target":2,"method":"ActivePanel","bool":true}])"), "Bound"), nullptr);
  EXPECT_EQ(log.Count("'Open' has authored calls; the event wires its controls itself"), 1);
}

}  // namespace
}  // namespace game::test
