// The checkpoint, the teleport posts and the boss gate of a small arena,
// with the real hero, prompts touched through the real input layer and a
// stand-in boss: which prompt shows, what a touch saves, the map's cancel
// and departure reaching only the post that opened it, the door sequence
// step by step and the gate's exit once the boss is beaten.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/save/BossData.h"
#include "core/save/TelePost.h"
#include "core/save/UIItemData.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "play/pets/PetManager.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/pets/PetMove.h"
#include "play/world/CheckPoint.h"
#include "play/world/Gate.h"
#include "play/world/GateMove.h"
#include "play/world/IGateBoss.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

constexpr float kFloorY = -2.2f;  // the hero's height standing on the arena floor

// Notes what the gate asks of its boss.
class StandInBoss : public Behaviour, public IGateBoss {
 public:
  Gate* gate = nullptr;
  int placed = 0;
  Vector3 placedAt;
  double enabledAt = -1;
  void SetGate(Gate* g) override { gate = g; }
  void SetPositionDefault() override {
    ++placed;
    placedAt = transform()->position();
  }
  void OnEnable() override { enabledAt = Time::time; }
};

class WorldObjectsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    TypeRegistry::Instance().Register<StandInBoss>("StandInBoss");
  }
  // Loads the arena; `beforeStart` runs before the scene's first frame.
  void StartArena(int stones = 0, const std::function<void()>& beforeStart = {}) {
    if (stones > 0) {
      game::UIItemData items;
      items.AddItem(TypeResourcesUIItem::Other, TypeResourcesItemData::ItemStone, stones);
      PlantRecord(TypeResourcesKey::Key_Item, items);
    }
    ASSERT_NE(LoadFixtureScene("play/scenes/World_Objects.scene.json"), nullptr);
    if (beforeStart) beforeStart();
    WaitOutFadeIn();
    WaitUntilHeroRests();
  }
  // Puts the hero at `x` on the floor and lets the contacts and the camera settle.
  void PlaceHero(float x) {
    Hub().rigid->SetPosition({x, kFloorY});
    Step(40);
  }
  // A tap of the button under `prompt`, through the real input layer.
  void Tap(const GameObject& prompt) {
    const Vector2 at = prompt.transform()->Find("Button")->gameObject()->GetComponent<RectTransform>()->ScreenPosition();
    Touch(0, TouchPhase::Began, at);
    Step(1);
    Touch(0, TouchPhase::Ended, at);
    Step(1);
  }
  void TapScreen(const std::string& name) {
    const Vector2 at = GameObject::Find(name)->GetComponent<RectTransform>()->ScreenPosition();
    Touch(0, TouchPhase::Began, at);
    Step(1);
    Touch(0, TouchPhase::Ended, at);
    Step(1);
  }
  static Gate& TheGate() { return *FindObjectOfType<Gate>(true); }
  static StandInBoss& Boss() { return *FindObjectOfType<StandInBoss>(true); }
  static CheckPoint& TheCheckPoint() { return *FindObjectOfType<CheckPoint>(true); }
  static std::vector<GateMove*> Posts() { return FindObjectsOfType<GateMove>(true); }
  static float DoorY() { return TheGate().rigidbody2d->transform()->position().y; }
  static float FadeAlpha() { return GameManager::Instance()->imageUI->color.a; }
  static int StonesStored() {
    for (const auto& tab : StoredRecord<game::UIItemData>(TypeResourcesKey::Key_Item).listItemDatas)
      if (tab.typeResourcesUIItem == TypeResourcesUIItem::Other)
        for (const auto& e : tab.elementTypeResourcesItemData)
          if (e.typeResourcesItemData == TypeResourcesItemData::ItemStone) return e.count;
    return 0;
  }
  void StepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit && !done(); ++i) Step(1);
    ASSERT_TRUE(done());
  }
};

// ---- the checkpoint ----

struct SavedPlace {
  const char* what;
  Scene scene;
  Vector2 position;
  bool prompt;
};

const SavedPlace kSavedPlaces[] = {
    {"a fresh slot's checkpoint is elsewhere", Scene::_Sample, {-4, -2.2f}, true},
    {"this checkpoint saved shows no prompt", Scene::Swamp, {-2, -2.7f}, false},
    {"the same x and y in another scene shows it", Scene::_Sample, {-2, -2.7f}, true},
    {"a hair's breadth away shows it", Scene::Swamp, {-2, -2.699f}, true},
};

TEST_F(WorldObjectsTest, TheCheckpointPromptsUnlessItIsTheSavedPlace) {
  for (const SavedPlace& row : kSavedPlaces) {
    SCOPED_TRACE(row.what);
    game::PositionPlayer saved;
    saved.typeResourcesScenes = row.scene;
    saved.position = row.position;
    PlantRecord(TypeResourcesKey::Key_PositionPlayer, saved);
    StartArena();
    GameObject& prompt = *TheCheckPoint().UIGameObject;
    PlaceHero(-6);  // the continue may have put the hero at the checkpoint itself
    EXPECT_FALSE(prompt.activeSelf());
    PlaceHero(-2);
    EXPECT_EQ(prompt.activeSelf(), row.prompt);
    PlaceHero(-6);
    EXPECT_FALSE(prompt.activeSelf()) << "hidden when the hero leaves";
  }
}

TEST_F(WorldObjectsTest, TouchingSaveStoresThisSceneThePlaceAndTheFacing) {
  StartArena();
  GameObject& prompt = *TheCheckPoint().UIGameObject;
  PlaceHero(-2);
  Hub().direction->transform()->SetLocalScale({-1, 1, 1});
  ASSERT_TRUE(prompt.activeSelf());
  const int sounds = StartsOf("SavaData");
  Tap(prompt);
  const auto stored = StoredRecord<game::PositionPlayer>(TypeResourcesKey::Key_PositionPlayer);
  EXPECT_EQ(stored.typeResourcesScenes, Scene::Swamp);
  EXPECT_EQ(stored.position, (Vector2{-2, -2.7f}));
  EXPECT_EQ(stored.direction, -1);
  EXPECT_EQ(StartsOf("SavaData"), sounds + 1);
  EXPECT_FALSE(prompt.activeSelf());

  // Back again, the saved checkpoint does not prompt; its button does nothing hidden.
  PlaceHero(-6);
  PlaceHero(-2);
  EXPECT_FALSE(prompt.activeSelf());
  TheCheckPoint().SaveDataPosition();
  EXPECT_EQ(StartsOf("SavaData"), sounds + 1);
}

// ---- the teleport posts ----

TEST_F(WorldObjectsTest, APostRecordsItselfOpensTheMapAndOnlyItComesBackOnCancel) {
  StartArena();
  std::vector<GateMove*> posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  GateMove& first = *posts[0];
  GateMove& second = *posts[1];
  GameObject& map = *GameManager::Instance()->teleGameObject.telePostGameObject;
  PlaceHero(first.transform()->position().x);
  ASSERT_TRUE(first.UIGameObject->activeSelf());
  EXPECT_FALSE(second.UIGameObject->activeSelf());

  const int clicks = StartsOf("Click");
  Tap(*first.UIGameObject);
  EXPECT_EQ(StartsOf("Click"), clicks + 1);
  EXPECT_TRUE(map.activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(Hub().enabled());
  EXPECT_FALSE(first.UIGameObject->activeSelf());
  EXPECT_EQ(GameManager::Instance()->GetIDTelePost(), first.gameObject()->GetInstanceID());
  const auto stored = StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost);
  ASSERT_EQ(stored.telePostElements.size(), 2u);
  EXPECT_EQ(stored.telePostElements[1].typeResourcesScenes, Scene::Swamp);
  EXPECT_EQ(stored.telePostElements[1].position, (Vector2{1, -2.7f}));

  // Without control the post's button does nothing.
  first.Move();
  EXPECT_EQ(StartsOf("Click"), clicks + 1);

  TapScreen("Close");
  EXPECT_FALSE(map.activeSelf());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(Hub().enabled());
  EXPECT_TRUE(first.UIGameObject->activeSelf()) << "the post that opened the map prompts again";
  EXPECT_FALSE(second.UIGameObject->activeSelf());
}

TEST_F(WorldObjectsTest, ADepartureShowsTheEffectOfThePostThatOpenedTheMapOnly) {
  StartArena();
  std::vector<GateMove*> posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  GateMove& second = *posts[1];
  PlaceHero(second.transform()->position().x);
  Tap(*second.UIGameObject);
  ASSERT_EQ(Time::timeScale, 0);
  GameManager::Instance()->MoveByTelePost(Scene::Valley);
  EXPECT_FALSE(posts[0]->GameObjectEffect->activeSelf());
  EXPECT_TRUE(second.GameObjectEffect->activeSelf());
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(WorldObjectsTest, APostInASceneWithoutAMapIsRecordedAndLeavesControlAndTime) {
  StartArena();
  GameManager::Instance()->teleGameObject.telePostGameObject = nullptr;
  GateMove& post = *Posts()[0];
  PlaceHero(post.transform()->position().x);
  LogCapture log;
  Tap(*post.UIGameObject);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no teleport map"));
  const auto stored = StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost);
  ASSERT_EQ(stored.telePostElements.size(), 2u);
  EXPECT_EQ(stored.telePostElements[1].position, (Vector2{1, -2.7f}));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(Hub().enabled());
  EXPECT_TRUE(post.UIGameObject->activeSelf());
}

// ---- the boss gate ----

struct Stones {
  int held;
  bool open;             // the open prompt shows
  const char* counter;   // the counter prompt's text, when it shows
};

const Stones kStones[] = {{0, false, "0/3"}, {2, false, "2/3"}, {3, true, ""}, {4, true, ""}};

TEST_F(WorldObjectsTest, TheGateCountsTheStonesHeldWhenTheHeroComes) {
  for (const Stones& row : kStones) {
    SCOPED_TRACE(row.held);
    StartArena(row.held);
    Gate& gate = TheGate();
    EXPECT_EQ(Boss().gate, &gate) << "the gate writes itself into its boss";
    PlaceHero(7);
    EXPECT_EQ(gate.UICanvas->activeSelf(), row.open);
    EXPECT_EQ(gate.UICanvasOff->activeSelf(), !row.open);
    if (!row.open) {
      EXPECT_EQ(gate.textCountStone->text, row.counter);
    }
    PlaceHero(2);
    EXPECT_FALSE(gate.UICanvas->activeSelf());
    EXPECT_FALSE(gate.UICanvasOff->activeSelf());
  }
}

struct Fade {
  float speedDissolve;
  int up;
  int down;
};

class GateSequenceTest : public WorldObjectsTest, public ::testing::WithParamInterface<Fade> {};

// The fade to black rises while `a` < 1 and the fade back falls while
// `a` > 0, from the value the rise left it at.
TEST_P(GateSequenceTest, TheDoorSequenceCarriesTheHeroInAndTheBossDeathOpensTheExit) {
  const Fade fade = GetParam();
  StartArena(4, [&] { GameManager::Instance()->speedDissolve = fade.speedDissolve; });
  Gate& gate = TheGate();
  StandInBoss& boss = Boss();
  const float doorDown = DoorY();
  PetManager::Instance()->UpdatePet(TypeResourcesItemData::Pet_1);
  PlaceHero(7);
  const int lights = StartsOf("Light");
  Tap(*gate.UICanvas);
  EXPECT_TRUE(gate.open);
  EXPECT_FALSE(gate.UICanvas->activeSelf());
  EXPECT_FALSE(Hub().enabled());
  EXPECT_EQ(GameManager::Instance()->imageUI->color, (Color{1, 1, 1, 0}));
  gate.OpenDoor();  // a second touch while opening does nothing
  EXPECT_TRUE(GameManager::Instance()->ImagePanel());

  // Torches one by one, then the door rises to its height.
  StepUntil([&] { return StartsOf("Light") == lights + 4; });
  for (const Ref<GameObject>& torch : gate.positions) EXPECT_TRUE(torch->activeSelf());
  StepUntil([&] { return DoorY() > doorDown + 0.1f; });
  for (const Ref<GameObject>& torch : gate.positions) EXPECT_FALSE(torch->activeSelf());
  StepUntil([&] { return FadeAlpha() > 0; });
  EXPECT_NEAR(DoorY(), gate.positionYTarget, 1e-5f);

  int up = 0;
  for (float last = 0; !boss.gameObject()->activeSelf(); Step(1)) {
    up += FadeAlpha() > last;
    last = FadeAlpha();
  }
  EXPECT_EQ(up, fade.up);
  EXPECT_EQ(FadeAlpha(), 1);
  // In the dark: the hero inside facing the arena, the boss further along, the door down.
  EXPECT_NEAR(HeroAt().x, 10, 1e-4f);
  EXPECT_NEAR(HeroAt().y, kFloorY, 1e-4f);
  EXPECT_EQ(Facing(), 1);
  EXPECT_EQ(boss.placed, 1);
  EXPECT_NEAR(boss.placedAt.x, 15, 1e-4f);
  EXPECT_NEAR(DoorY(), doorDown, 1e-5f);
  EXPECT_FALSE(boss.enabled());
  const PetMove& pet = *PetManager::Instance()->petCurrent->GetComponent<PetMove>();
  EXPECT_EQ(pet.transform()->position(), pet.FollowSpot()) << "the pet snapped beside the hero";

  int down = 0;
  for (float last = FadeAlpha(); GameManager::Instance()->ImagePanel(); Step(1)) {
    down += FadeAlpha() < last;
    last = FadeAlpha();
  }
  EXPECT_EQ(down, fade.down);
  EXPECT_TRUE(boss.enabled()) << "the boss comes in once the fade is over";
  EXPECT_GE(boss.enabledAt, 0);
  EXPECT_FALSE(Hub().enabled()) << "the boss's own entry gives the control back";

  // The boss dies: the stones go, the boss is recorded, the exit rises.
  gate.SpawnAudioEnemyDeath();
  gate.ExistDoor();
  gate.ExistDoor();  // once only
  EXPECT_EQ(StonesStored(), 1);
  EXPECT_EQ(StoredRecord<game::BossData>(TypeResourcesKey::Key_BossData).typeResourcesScenes,
            (std::vector<Scene>{Scene::Swamp}));
  StepSeconds(4.9f);
  EXPECT_NEAR(DoorY(), doorDown, 1e-5f) << "the exit waits 5 s";
  StepSeconds(3);
  EXPECT_NEAR(DoorY(), gate.positionYTarget, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GateSequenceTest, ::testing::Values(Fade{1, 20, 20}, Fade{2, 10, 11}),
                         [](const auto& info) { return "Speed" + std::to_string(static_cast<int>(info.param.speedDissolve)); });

// The props move as they stand: the checkpoint's crystal and the posts'
// runes pulse, the lit torches flicker, and the door rattles on its winch
// while it rises and rests closed once it stands, shown by sprite only.
TEST_F(WorldObjectsTest, TheDoorRattlesWhileItRisesAndTheCrystalRunesAndFlamesPulse) {
  StartArena(3);
  Gate& gate = TheGate();
  const auto shown = [](const GameObject& go) { return go.GetComponent<SpriteRenderer>()->sprite->assetName; };
  const auto sprites = [&](const GameObject& go, int frames) {
    std::set<std::string> seen;
    for (int i = 0; i < frames; ++i, Step(1)) seen.insert(shown(go));
    return seen;
  };
  EXPECT_EQ(sprites(*TheCheckPoint().gameObject(), 90),
            (std::set<std::string>{"CheckPoint", "CheckPoint_Glow", "CheckPoint_Glint"}));
  EXPECT_EQ(sprites(*Posts().at(0)->gameObject(), 90),
            (std::set<std::string>{"TelePost_Dim", "TelePost", "TelePost_Bright"}));
  const GameObject& door = *gate.rigidbody2d->gameObject();
  EXPECT_EQ(shown(door), "Gate_Door");

  const float doorDown = DoorY();
  PlaceHero(7);
  Tap(*gate.UICanvas);
  StepUntil([&] { return gate.positions.at(3)->activeSelf(); });
  EXPECT_EQ(sprites(*gate.positions.at(0), 30), (std::set<std::string>{"Gate_Flame", "Gate_Flame_1", "Gate_Flame_2"}));
  StepUntil([&] { return DoorY() > doorDown + 0.1f; });
  std::set<std::string> rising;
  for (; gate.rigidbody2d->velocity().y > 0; Step(1)) rising.insert(shown(door));
  EXPECT_EQ(rising, (std::set<std::string>{"Gate_Door_Opening_1", "Gate_Door_Opening_2"}));
  EXPECT_NEAR(DoorY(), gate.positionYTarget, 0.05f);
  Step(2);
  EXPECT_EQ(shown(door), "Gate_Door") << "the door at rest";
}

// Stones are paid only when the boss dies: a hero killed in the fight
// keeps them for the next try, and the boss stays unbeaten.
TEST_F(WorldObjectsTest, AHeroKilledInTheFightKeepsTheStonesAndLeavesTheBossUnbeaten) {
  StartArena(3);
  Gate& gate = TheGate();
  PlaceHero(7);
  Tap(*gate.UICanvas);
  StepUntil([&] { return Boss().enabled() && !GameManager::Instance()->ImagePanel(); });
  Hub().GetComponent<DamageReceiverOfPlayer>()->GetDamage(1000, false, Hub().transform()->position());
  StepSeconds(3);
  ASSERT_TRUE(Hub().GetComponent<DamageReceiverOfPlayer>()->Death());
  EXPECT_EQ(StonesStored(), 3);
  EXPECT_TRUE(StoredRecord<game::BossData>(TypeResourcesKey::Key_BossData).typeResourcesScenes.empty());
}

TEST_F(WorldObjectsTest, ARecordedBossLeavesTheGateRaisedWithoutPrompts) {
  game::BossData beaten;
  beaten.Add(Scene::Swamp);
  PlantRecord(TypeResourcesKey::Key_BossData, beaten);
  StartArena(3);
  Gate& gate = TheGate();
  EXPECT_TRUE(gate.open);
  EXPECT_NEAR(DoorY(), gate.positionYTarget, 1e-5f);
  PlaceHero(7);
  EXPECT_FALSE(gate.UICanvas->activeSelf());
  EXPECT_FALSE(gate.UICanvasOff->activeSelf());
  StepSeconds(3);
  EXPECT_FALSE(Boss().gameObject()->activeSelf());
}

TEST_F(WorldObjectsTest, AGateWithoutABossSaysSoOnceAndNeverOpens) {
  LogCapture log;
  StartArena(3, [] { FindObjectOfType<Gate>(true)->boss = nullptr; });
  EXPECT_EQ(log.Count("never opens"), 1);
  Gate& gate = TheGate();
  PlaceHero(7);
  EXPECT_FALSE(gate.UICanvas->activeSelf());
  gate.OpenDoor();
  EXPECT_FALSE(gate.open);
  EXPECT_TRUE(Hub().enabled());
}

}  // namespace
}  // namespace game::test
