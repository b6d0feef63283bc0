// The stand-in advert network under the engine's fixed clock: loads answer on
// a worker after their delay, on the frame that delay ends; a shown advert
// suspends the game, takes every touch, pays at the end of its countdown and
// pays nothing when closed earlier.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdvertScreen.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/cloud/CloudServices.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Counts what the game does each frame, and the pause notifications.
class Heartbeat : public Behaviour {
 public:
  int updates = 0, fixedSteps = 0, routineTicks = 0, clicks = 0;
  std::vector<bool> pauses;
  void Methods(MethodSet& m) override { m("Click", &Heartbeat::Click); }
  void Click() { ++clicks; }
  void Start() override { StartRoutine(Tick()); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

 private:
  Routine Tick() {
    while (true) {
      ++routineTicks;
      co_await NextFrame();
    }
  }
};

// A game canvas with a full-screen button bound to Heartbeat.Click.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Game", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
    {"type": "Heartbeat"}],
   "children": [
    {"id": 2, "name": "Button", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Button", "targetGraphic": 2, "onClick": [{"target": 1, "method": "Click"}]}]}]}]})";

struct Answer {
  std::shared_ptr<RewardedAd> ad;
  std::string error;
  std::thread::id thread;
  int64_t frame = -1;  // the frame whose queue ran it
};

class StandInTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Frames are stepped by hand here, without the runner's lockstep.
    AdNetwork::Use(std::make_shared<StandInAdNetwork>(true));
    TypeRegistry::Instance().Register<Heartbeat>("Heartbeat");
    ASSERT_NE(LoadSceneJson(kScene), nullptr);
    Step(2);
  }
  void TearDown() override {
    CloudServices::Shutdown();
    EngineTest::TearDown();
  }
  static Heartbeat& Game() { return *GameObject::Find("Game")->GetComponent<Heartbeat>(); }
  static StandInAdNetwork& Network() { return dynamic_cast<StandInAdNetwork&>(AdNetwork::Default()); }

  void UseSettings(const std::string& json) {
    std::string file = saveDir + "/services.json";
    std::ofstream(file) << json;
    ASSERT_TRUE(CloudServices::Configure(file));
  }
  // Requests an advert; the answer is handed to the main thread as the game does.
  std::shared_ptr<Answer> Load() {
    auto answer = std::make_shared<Answer>();
    AdRequest request;
    request.AddKeyword("Gameplayer");
    AdNetwork::Default().LoadRewarded(StandInAdNetwork::kTestRewardedId, request,
                                      [answer](std::shared_ptr<RewardedAd> ad, const std::string& error) {
                                        answer->thread = std::this_thread::get_id();
                                        MainThread::Post([answer, ad, error] {
                                          answer->ad = ad;
                                          answer->error = error;
                                          answer->frame = Time::frameCount;
                                        });
                                      });
    return answer;
  }
  std::shared_ptr<RewardedAd> Loaded() {
    auto answer = Load();
    Step(60);
    EXPECT_TRUE(answer->ad) << answer->error;
    return answer->ad;
  }
  static void Tap(Vector2 at) {
    Input::InjectPointer(3, TouchPhase::Began, at);
    Engine::Get().Frame(1.0f / 60);
    Input::InjectPointer(3, TouchPhase::Ended, at);
    Engine::Get().Frame(1.0f / 60);
  }
  static Vector2 CloseControl() {
    AdvertScreen* screen = Network().Screen();
    return screen->transform()->Find("Close")->gameObject()->GetComponent<RectTransform>()->ScreenPosition();
  }
};

// The load answers on a worker, in the frame the one-second delay ends.
TEST_F(StandInTest, ALoadAnswersOnAWorkerOnTheFrameItsDelayEnds) {
  struct Case {
    const char* what;
    std::string settings;
    bool online;
    std::string error;
  } cases[] = {
      {"filled", R"({"advertLoadSeconds": 1})", true, ""},
      {"unfilled", R"({"advertLoadSeconds": 1, "advertFill": false})", true, StandInAdNetwork::kNoFill},
      {"offline", R"({"advertLoadSeconds": 1})", false, StandInAdNetwork::kOffline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSettings(c.settings);
    Application::SetInternetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : NetworkReachability::NotReachable);
    const int64_t asked = Time::frameCount;
    auto answer = Load();
    Step(59);
    EXPECT_EQ(answer->frame, -1) << "answered before its second was out";
    Step(1);
    EXPECT_EQ(answer->frame, asked + 60);
    EXPECT_NE(answer->thread, std::this_thread::get_id()) << "the network called back on the main thread";
    EXPECT_EQ(answer->error, c.error);
    EXPECT_EQ(answer->ad != nullptr, c.error.empty());
  }
}

TEST_F(StandInTest, AnEmptyUnitIdIsRefusedAtOnce) {
  EXPECT_THROW(AdNetwork::Default().LoadRewarded("", AdRequest{}, nullptr), std::invalid_argument);
}

// While the advert shows, only it runs: the game's updates, routines and
// physics steps stand still, the queue drains, the pause goes out once each way.
TEST_F(StandInTest, ShowingSuspendsTheGameUntilTheScreenIsClosed) {
  UseSettings(R"({"advertLoadSeconds": 1, "advertSeconds": 5})");
  auto ad = Loaded();
  std::atomic<int> rewards = 0;
  std::thread::id rewardThread;
  ad->Show([&](const AdReward&) {
    rewardThread = std::this_thread::get_id();
    ++rewards;
  });
  ASSERT_NE(Network().Screen(), nullptr);
  EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";
  Heartbeat& game = Game();
  EXPECT_EQ(game.pauses, std::vector<bool>{true});
  const int updates = game.updates, fixed = game.fixedSteps, ticks = game.routineTicks;
  const double gameTime = Time::time;
  bool drained = false;
  MainThread::Post([&] { drained = true; });

  Step(299);
  EXPECT_TRUE(drained);
  EXPECT_EQ(rewards, 0) << "paid before the countdown's end";
  EXPECT_EQ(Network().Screen()->countdown->text, "1");
  Step(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_NE(rewardThread, std::this_thread::get_id());
  EXPECT_FALSE(Network().Screen()->countdown->gameObject()->activeSelf());
  EXPECT_TRUE(Network().Screen()->earned->activeSelf());
  EXPECT_EQ(game.updates, updates);
  EXPECT_EQ(game.fixedSteps, fixed);
  EXPECT_EQ(game.routineTicks, ticks);
  EXPECT_DOUBLE_EQ(Time::time, gameTime);

  Tap(CloseControl());
  EXPECT_EQ(Network().Screen(), nullptr);
  EXPECT_EQ(game.pauses, (std::vector<bool>{true, false}));
  Step(1);
  EXPECT_GT(game.updates, updates);
  EXPECT_GT(game.routineTicks, ticks);
  EXPECT_EQ(rewards, 1);
}

// Touches reach the advert alone; closing it early pays nothing, ever.
TEST_F(StandInTest, TheScreenTakesEveryTouchAndAnEarlyCloseLeavesTheRewardUnpaid) {
  UseSettings(R"({"advertLoadSeconds": 0.5, "advertSeconds": 5})");
  auto ad = Loaded();
  int rewards = 0;
  ad->Show([&](const AdReward&) { ++rewards; });
  Tap({200, 200});  // on the game's button, under the advert
  EXPECT_EQ(Game().clicks, 0);
  Step(120);
  Tap(CloseControl());
  EXPECT_EQ(Network().Screen(), nullptr);
  Step(600);
  EXPECT_EQ(rewards, 0);
  Tap({200, 200});
  EXPECT_EQ(Game().clicks, 1) << "the game's controls work again once the advert is closed";
}

// A destroyed advert cannot be shown; destroying the one on screen closes it unpaid.
TEST_F(StandInTest, DestroyingTheAdvertOnScreenClosesItUnpaid) {
  auto ad = Loaded();
  int rewards = 0;
  ad->Show([&](const AdReward&) { ++rewards; });
  Step(10);
  ad->Destroy();
  EXPECT_EQ(Network().Screen(), nullptr);
  EXPECT_FALSE(Engine::Get().suspended());
  Step(600);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ad->CanShowAd());
}

}  // namespace
}  // namespace engine::test
