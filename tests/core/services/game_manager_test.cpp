// The scene-flow hub at scene start: where the player is placed from the
// saved records, where the sequence stops in scenes without a store or a
// fade image, and the connectivity watch with its overlay.
#include <gtest/gtest.h>

#include <functional>

#include "core/services/GameManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "tests/core/services/HubScene.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

// Records planted before StartHub are what the hub finds at scene start, so a test plants first
// and starts second. The lookups below search the scene anew on each call, which keeps them right
// after a scene has been unloaded and started again.
class GameManagerTest : public ServicesTest {
 protected:
  // HubRecorder is registered before the load because scene JSON names its component types as
  // text. The single frame stepped here is the one in which the hub starts, places the player and
  // makes its first connectivity poll, so callers can check the outcome at once.
  GameManager* StartHub(const HubScene& s = {}) {
    TypeRegistry::Instance().Register<HubRecorder>("HubRecorder");
    LoadSceneJson(HubSceneJson(s), "Level");
    Step(1);  // the scene starts
    return GameManager::Instance();
  }
  // Finds the object by name and not through the hub, so it also works in scenes where the hub has
  // no player set.
  static GameObject& Player() { return *GameObject::Find("Player"); }
  static Vector3 PlayerPosition() { return Player().transform()->position(); }
  static float PlayerFacing() { return Player().transform()->localScale().x; }
  static Color PlayerColor() { return Player().GetComponent<SpriteRenderer>()->color; }
  // Goes through the transform of Canvas, and so reaches the overlay while it is inactive too, as
  // the checks for a hidden overlay need.
  static GameObject& Overlay() { return *GameObject::Find("Canvas")->transform()->Find("Loading")->gameObject(); }
};

// ---- placing the player ----

struct Records {
  // The checkpoint differs from the authored player, which stands at (0.5, 0.25) with scale x of
  // 1, in both place and facing. A placement that was skipped therefore cannot pass for one that
  // ran.
  game::PositionPlayer position{Scene::Valley, {12, 3}, -1};
  game::TelePost telePost;
  // The default records already hold entries for Valley and Cave with both of their sides, but
  // none for Empty. Several rows below lean on those defaults.
  game::LoadSceneData loadScene;
};

// One row of the table: plant changes a default set of records before they are stored, and
// position and facing are what the player must have after the first frame.
struct Placement {
  const char* what;
  Scene scene;
  std::function<void(Records&)> plant;
  Vector3 position;
  float facing;
};

// Returns the first entry of the scene, the same one the hub goes by, as a reference so that a row
// can change it in place.
LoadSceneData::SceneInfor& EntryOf(LoadSceneData& data, Scene scene) {
  for (auto& e : data.sceneInfor)
    if (e.typeResourcesScenes == scene) return e;
  // A row that asks for a scene without an entry fails its test here and does not go on with a
  // wrong one.
  throw std::logic_error("no entry");
}

const Placement kPlacements[] = {
    {"checkpoint, with its facing", Scene::Valley, [](Records&) {}, {12, 3, 0}, -1},
    {"checkpoint facing right", Scene::Valley, [](Records& r) { r.position.direction = 1; }, {12, 3, 0}, 1},
    {"start side faces right", Scene::Valley,
     [](Records& r) { EntryOf(r.loadScene, Scene::Valley) = {true, true, Scene::Valley, {-7, -1.9f}, {259.5f, 6.3f}}; },
     {-7, -1.9f, 0}, 1},
    {"end side faces left", Scene::Valley,
     [](Records& r) {
       // Turned to the right on purpose: the expected facing of -1 can then come from the end side
       // alone and not from the checkpoint.
       r.position.direction = 1;
       // With load set and start left false the end side is taken, hence (259.5, 6.3) from the
       // default entry.
       EntryOf(r.loadScene, Scene::Valley).load = true;
     },
     {259.5f, 6.3f, 0}, -1},
    {"the cave's end side faces right", Scene::Cave, [](Records& r) { EntryOf(r.loadScene, Scene::Cave).load = true; },
     {4.6f, 26.7f, 0}, 1},
    {"a start side in the cave faces right too", Scene::Cave,
     [](Records& r) {
       auto& e = EntryOf(r.loadScene, Scene::Cave);
       // The stored direction stays -1, so the expected facing of 1 shows that the cave overrides
       // it on the start side as well.
       e.load = e.start = true;
     },
     {-3.8f, 7.2f, 0}, 1},
    {"only the first entry of the scene counts", Scene::Valley,
     [](Records& r) { r.loadScene.sceneInfor.push_back({true, true, Scene::Valley, {40, 40}, {50, 50}}); }, {12, 3, 0},
     -1},
    {"a scene without an entry takes the checkpoint", Scene::Empty,
     [](Records& r) { r.position.position = {-2, 1}; }, {-2, 1, 0}, -1},
    {"teleport arrival: the last post of this scene wins", Scene::Valley,
     [](Records& r) {
       r.telePost.move = true;
       // Two posts of Valley with one of Castle between them: (1, 2) would mean the first match
       // was taken, (9, 9) that the scene was ignored. The facing remains the stored -1, since an
       // arrival changes the place and not the direction.
       r.telePost.telePostElements = {{Scene::Valley, {1, 2}, 1}, {Scene::Castle, {9, 9}, 1}, {Scene::Valley, {5, 6}, 1}};
       EntryOf(r.loadScene, Scene::Valley).load = true;  // skipped by an arrival
     },
     {5, 6, 0}, -1},
    {"teleport arrival without a post here keeps the authored place", Scene::Valley,
     [](Records& r) { r.telePost.move = true; }, {0.5f, 0.25f, 0}, -1},
};

class PlacementTest : public GameManagerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, PlacesThePlayerFromTheSavedRecords) {
  const Placement& p = GetParam();
  Records r;
  p.plant(r);
  // All three records are planted in each case, so the hub has to choose between them by its own
  // order: arrival, then scene entry, then checkpoint.
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, r.position);
  PlantRecord(TypeResourcesKey::Key_TelePost, r.telePost);
  PlantRecord(TypeResourcesKey::Key_LoadScene, r.loadScene);
  LogCapture log;
  GameManager* hub = StartHub({.scene = p.scene});
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_NEAR(PlayerPosition().x, p.position.x, 1e-4f);
  EXPECT_NEAR(PlayerPosition().y, p.position.y, 1e-4f);
  EXPECT_EQ(PlayerPosition().z, 0);
  // The facing is carried by the sign of scale x, and the other two axes must stay 1.
  EXPECT_EQ(Player().transform()->localScale(), (Vector3{p.facing, 1, 1}));

  DataManager* store = DataManager::Instance();
  const bool arrival = r.telePost.move;
  // The move flag is cleared, in memory and stored; an entry that placed the player is cleared too.
  EXPECT_FALSE(store->telePost.move);
  // Checked in storage as well, because a flag left there would make the next start an arrival
  // again.
  EXPECT_FALSE(StoredRecord<game::TelePost>(TypeResourcesKey::Key_TelePost).move);
  if (!arrival) {
    auto stored = StoredRecord<game::LoadSceneData>(TypeResourcesKey::Key_LoadScene);
    for (auto& e : stored.sceneInfor)
      if (e.typeResourcesScenes == p.scene) {
        EXPECT_FALSE(e.load);
        EXPECT_FALSE(e.start);
        // Stops at the first entry of the scene. In the case with a second Valley entry, that one
        // keeps its flags set and would fail these checks.
        break;
      }
    EXPECT_EQ(PlayerColor(), (Color{1, 1, 1, 1})) << "the fade-in shows the player opaque";
  } else {
    // Both sides are looked up under Valley, which holds because the arrival rows all start in
    // that scene.
    EXPECT_EQ(EntryOf(store->loadSceneData, Scene::Valley).load, EntryOf(r.loadScene, Scene::Valley).load)
        << "an arrival leaves the scene entry alone";
  }
}

// Cases are named by index, since test names may not hold the spaces and commas of the what texts.
INSTANTIATE_TEST_SUITE_P(Ways, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(GameManagerTest, ThePlayersHubLoadsItsResourcesOnceBetweenTheFacingAndThePlacement) {
  Records r;  // the checkpoint at (12, 3), facing left
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, r.position);
  StartHub();
  // Further frames give a second call the chance to show up in the count.
  Step(30);
  HubRecorder* hub = Player().GetComponent<HubRecorder>();
  EXPECT_EQ(hub->calls, 1);
  EXPECT_EQ(hub->facingAtCall, -1) << "after the stored facing is set";
  // (0.5, 0.25) is the authored place. Together with the facing of -1 it fixes the order: facing,
  // resources, then position.
  EXPECT_EQ(hub->positionAtCall, (Vector3{0.5f, 0.25f, 0})) << "before the player is placed";
}

TEST_F(GameManagerTest, APlayerWithoutAHubIsPlacedWithOneErrorLine) {
  Records r;
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, r.position);
  LogCapture log;
  StartHub({.playerHub = false});
  Step(30);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("the player Player has no hub, so its resources are not loaded"));
  EXPECT_NEAR(PlayerPosition().x, 12, 1e-4f);
  EXPECT_EQ(PlayerColor(), (Color{1, 1, 1, 1})) << "and the scene still fades in";
}

TEST_F(GameManagerTest, AfterASceneEntryTheNextStartTakesTheCheckpoint) {
  Records r;
  // Both flags are set, so the first start uses the start side at (-7, -1.9) and clears the entry
  // in the stored record.
  EntryOf(r.loadScene, Scene::Valley) = {true, true, Scene::Valley, {-7, -1.9f}, {259.5f, 6.3f}};
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, r.position);
  PlantRecord(TypeResourcesKey::Key_LoadScene, r.loadScene);
  StartHub();
  EXPECT_NEAR(PlayerPosition().x, -7, 1e-4f);
  // Unloading drops the scene but not the save, so the second start reads what the first one
  // wrote: an entry with load cleared, which leaves the checkpoint at x 12.
  SceneManager::UnloadAll();
  StartHub();  // after a death, or at the next launch
  EXPECT_NEAR(PlayerPosition().x, 12, 1e-4f);
  EXPECT_EQ(PlayerFacing(), -1);
}

// ---- where the sequence stops ----

struct Stop {
  const char* what;
  HubScene scene;
};
const Stop kStops[] = {
    {"no store", {.store = false}},
    {"the menus' inactive store", {.storeActive = false}},
    {"no fade image", {.image = false}},
};

class StopTest : public GameManagerTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(StopTest, SceneWithoutStoreOrFadeImageIsNotPlacedButWatched) {
  // A checkpoint is stored although it must not be used: without it, an unwanted placement would
  // be harder to tell from none.
  PlantRecord(TypeResourcesKey::Key_PositionPlayer, Records{}.position);
  // Set before the start, because the first poll runs in the very frame that StartHub steps.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  LogCapture log;
  GameManager* hub = StartHub(GetParam().scene);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(PlayerPosition(), (Vector3{0.5f, 0.25f, 0}));
  EXPECT_EQ(PlayerFacing(), 1);
  // The player starts out transparent and the fade-in makes it opaque, so an alpha of 0 shows that
  // the sequence stopped before the fade.
  EXPECT_EQ(PlayerColor().a, 0);
  // The watch runs all the same.
  EXPECT_TRUE(Overlay().activeSelf());
  EXPECT_FALSE(hub->Internet);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StopTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(GameManagerTest, MissingPlayerSkipsThePlacementWithOneError) {
  LogCapture log;
  GameManager* hub = StartHub({.player = false});
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no player is set"));
  // The player object is still in the scene; it is the hub's reference to it that is unset.
  EXPECT_EQ(PlayerPosition(), (Vector3{0.5f, 0.25f, 0}));
  Step(30);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// ---- the connectivity watch ----

TEST_F(GameManagerTest, OverlayFollowsReachabilityEvery034RealSecondsAlsoWhilePaused) {
  // Frames of 1/1024 s: 0.34 s is 348.16 of them, so each poll after the first is due in the 349th frame.
  constexpr float kDt = 1.0f / 1024;
  // The cast cuts 348.16 to 348 frames, or about 0.3398 s, just short of the interval.
  const int justBefore = static_cast<int>(0.34 * 1024);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  GameManager* hub = StartHub();
  EXPECT_TRUE(Overlay().activeSelf()) << "the first poll runs as the scene starts";
  EXPECT_FALSE(hub->Internet);

  Time::timeScale = 0;  // a panel holds the game
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  Step(justBefore, kDt);
  EXPECT_TRUE(Overlay().activeSelf()) << "nothing changes between polls";
  Step(1, kDt);
  EXPECT_FALSE(Overlay().activeSelf());
  EXPECT_TRUE(hub->Internet);

  Application::SetInternetReachability(NetworkReachability::NotReachable);
  // The wait begins anew at each poll, with no surplus carried over: the polls fall in frames 349
  // and 698. Counted from a fixed beginning, the second would be due at 696.32 and show one frame
  // too early here.
  Step(justBefore, kDt);
  EXPECT_FALSE(Overlay().activeSelf());
  Step(1, kDt);
  EXPECT_TRUE(Overlay().activeSelf());
  EXPECT_FALSE(hub->Internet);
}

// Authored online with the watch held, no poll writes it: only the start's own clearing shows.
TEST_F(GameManagerTest, StartClearsTheLastPollBeforeTheWatchBegins) {
  GameManager* hub = StartHub({.hubFields = R"(,"AllowActiveLoading":false,"Internet":true)"});
  EXPECT_FALSE(hub->Internet);
  EXPECT_FALSE(Overlay().activeSelf()) << "the held watch leaves the overlay alone";
}

TEST_F(GameManagerTest, ActiveLoadingFalseShowsTheOverlayAndHoldsTheWatch) {
  GameManager* hub = StartHub();
  ASSERT_FALSE(Overlay().activeSelf());
  ASSERT_TRUE(hub->Internet);

  hub->ActiveLoading(false);
  EXPECT_FALSE(hub->AllowActiveLoading);
  EXPECT_TRUE(Overlay().activeSelf()) << "false means the overlay covers the screen";
  // Two seconds span five poll intervals, so a watch that was not held would have hidden the
  // overlay by now.
  StepSeconds(2);
  EXPECT_TRUE(Overlay().activeSelf()) << "online, yet the held watch leaves it shown";
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  StepSeconds(1);
  EXPECT_TRUE(hub->Internet) << "a held poll changes nothing";

  hub->ActiveLoading(true);
  EXPECT_TRUE(hub->AllowActiveLoading);
  EXPECT_FALSE(Overlay().activeSelf()) << "true hides it at once";
  // One whole interval plus a small margin, so that a poll falls due within the stepped time
  // wherever the watch stands in its wait.
  StepSeconds(GameManager::kInternetPollSeconds + 0.02f);
  EXPECT_TRUE(Overlay().activeSelf()) << "still offline: the next poll shows it again";
}

TEST_F(GameManagerTest, DisablingTheHubEndsItsWatch) {
  GameManager* hub = StartHub();
  hub->SetEnabled(false);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  StepSeconds(2);
  // Still the answer of the first poll, made while online; five more intervals have passed without
  // a new one.
  EXPECT_TRUE(hub->Internet);
  EXPECT_FALSE(Overlay().activeSelf());
}

}  // namespace
}  // namespace game::test
