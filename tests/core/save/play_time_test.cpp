// Play time: counted once per real second, saved every 5 to 10 real seconds
// and on leaving, never while it is 0, carried across scene loads, stopped at
// the top of its range, and standing still while the window is down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "tests/core/save/DataManagerFixture.h"
#include "tests/support/FakeClock.h"

namespace game::test {
namespace {

using namespace engine;

constexpr const char* kTimeKey = "Key_TimePlayGameKey_Slot";

class PlayTimeTest : public DataManagerTest {
 protected:
  // A store in a fresh scene, mirrored into a database in memory.
  DataManager* Start(const std::string& name = "Level") {
    store = StartScene(true, name);
    db = Mirror(store);
    return store;
  }
  // The play-time texts sent to the cloud, in order.
  std::vector<std::string> MirroredTimes() const {
    std::vector<std::string> out;
    for (auto& w : db->Writes())
      if (w.path == NodePath(kTimeKey)) out.push_back(w.json);
    return out;
  }

  DataManager* store = nullptr;
  std::shared_ptr<engine::test::MemoryDatabase> db;
};

TEST_F(PlayTimeTest, CountsRealSecondsAlsoWhileTheGameIsPaused) {
  Start();
  Time::timeScale = 0;
  StepSeconds(3.05f);
  EXPECT_EQ(store->timePlayGame, 3);
  EXPECT_EQ(store->TimePlayGame(), 3);
}

TEST_F(PlayTimeTest, TheCountStopsAtTheTopOfItsRange) {
  Plant(kTimeKey, "9223372036854775806");
  Start();
  StepSeconds(3.05f);
  EXPECT_EQ(store->timePlayGame, INT64_MAX);
  store->SaveDataTimePlayGame();
  EXPECT_EQ(Stored(kTimeKey), "9223372036854775807");
}

TEST_F(PlayTimeTest, SaverWritesTheCountAtFreshIntervalsOfFiveToTenSeconds) {
  Start();
  std::vector<double> saves;
  std::vector<std::int64_t> counts;
  std::string last = Stored(kTimeKey);
  while (Time::realtimeSinceStartup < 80) {
    Step(1);
    std::string now = Stored(kTimeKey);
    if (now == last) continue;
    last = now;
    saves.push_back(Time::realtimeSinceStartup);
    counts.push_back(store->timePlayGame);
    EXPECT_EQ(now, std::to_string(store->timePlayGame));
  }
  ASSERT_GE(saves.size(), 8u);
  EXPECT_GE(saves[0], 5.0);
  std::set<long> gaps;
  for (size_t i = 1; i < saves.size(); ++i) {
    double gap = saves[i] - saves[i - 1];
    // The drawn wait plus the one frame after it.
    EXPECT_GE(gap, 5.0 - 1e-6) << i;
    EXPECT_LE(gap, 10.0 + 2.0 / 60) << i;
    gaps.insert(static_cast<long>(gap * 10));
  }
  EXPECT_GT(gaps.size(), 2u) << "every wait is drawn anew";
  EXPECT_EQ(MirroredTimes().back(), std::to_string(counts.back()));
}

// Frames of 11 real seconds, longer than the longest wait, while the game is
// held: the wait ends in the first frame after the start and the save comes
// in the frame after that.
TEST_F(PlayTimeTest, SaverWaitsInRealTimeThenOneMoreFrame) {
  constexpr float kFrame = DataManager::kPlayTimeSaveMax + 1;
  Start();
  Time::timeScale = 0;
  Step(1, kFrame);  // the store starts its routines
  ASSERT_EQ(Stored(kTimeKey), "0");
  Step(1, kFrame);
  EXPECT_EQ(Stored(kTimeKey), "0") << "the wait is over, the frame after it is still to come";
  Step(1, kFrame);
  EXPECT_EQ(Stored(kTimeKey), std::to_string(store->timePlayGame));
  EXPECT_GT(store->timePlayGame, 0);
}

TEST_F(PlayTimeTest, LeavingSavesOnceAndComingBackSavesNothing) {
  struct Case {
    const char* what;
    void (*leave)();
    size_t writes;
  };
  const Case cases[] = {
      {"to the background", [] { Engine::Get().SendApplicationPause(true); }, 1},
      {"back from the background", [] { Engine::Get().SendApplicationPause(false); }, 0},
      {"quit", [] { Engine::Get().SendApplicationQuit(); }, 1},
      {"scene unloaded", [] { SceneManager::UnloadAll(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences::DeleteAll();
    Start();
    StepSeconds(2.05f);  // before the first regular save
    ASSERT_EQ(store->timePlayGame, 2);
    c.leave();
    EXPECT_EQ(MirroredTimes().size(), c.writes);
    if (c.writes) {
      EXPECT_EQ(MirroredTimes().back(), "2");
      EXPECT_EQ(Stored(kTimeKey), "2");
    }
    SceneManager::UnloadAll();
  }
}

TEST_F(PlayTimeTest, NothingIsSavedWhileTheCountIsZero) {
  Start();
  Step(10);
  ASSERT_EQ(store->timePlayGame, 0);
  Engine::Get().SendApplicationPause(true);
  Engine::Get().SendApplicationQuit();
  store->SaveDataTimePlayGame();
  SceneManager::UnloadAll();
  EXPECT_TRUE(MirroredTimes().empty());
}

TEST_F(PlayTimeTest, InactiveMenuStoreNeitherCountsNorSaves) {
  store = StartScene(false);
  db = Mirror(store);
  store->LoadAllData();
  store->timePlayGame = 40;
  StepSeconds(12);
  EXPECT_EQ(store->timePlayGame, 40);
  SceneManager::UnloadAll();
  EXPECT_TRUE(MirroredTimes().empty());
}

// The person at the desk: once told to, minimises the window, brings it back
// 30 s later and then quits. While the game waits in the background, the
// time passes there.
class Player : public EngineSystem {
 public:
  static constexpr double kAway = 30;
  explicit Player(engine::test::FakeClock& clock) : clock_(clock) {}
  void OnInput() override {  // before the input layer reads the window
    if (!goAway || restored_) {
      if (restored_) Application::Quit();
      return;
    }
    if (minimisedAt_ < 0) {
      minimisedAt_ = clock_.now;
      Push(SDL_WINDOWEVENT_MINIMIZED);
    } else if (clock_.now >= minimisedAt_ + kAway) {
      Restore();
    }
  }
  void OnWaitInBackground(double) override {
    clock_.now = std::max(clock_.now, minimisedAt_ + kAway);
    if (!restored_) Restore();
  }
  bool goAway = false;

 private:
  void Restore() {
    Push(SDL_WINDOWEVENT_RESTORED);
    restored_ = true;
  }
  static void Push(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  engine::test::FakeClock& clock_;
  double minimisedAt_ = -1;
  bool restored_ = false;
};

// The runner's frame loop on a clock of the test's own, with the real input
// layer reading a window on SDL's dummy video driver.
class PlayTimeInTheBackgroundTest : public PlayTimeTest {
 protected:
  void SetUp() override {
    PlayTimeTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("play time", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Engine::Get().Reset();  // only the person and the window's input
    auto p = std::make_unique<Player>(clock);
    player = p.get();
    Engine::Get().AddSystem(std::move(p));
    Engine::Get().AddSystem(std::make_unique<InputSystem>(true, std::vector<TimedInputEvent>{}, nullptr));
  }
  void TearDown() override {
    PlayTimeTest::TearDown();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  engine::test::FakeClock clock;
  Player* player = nullptr;
  SDL_Window* window = nullptr;
};

TEST_F(PlayTimeInTheBackgroundTest, ThirtySecondsMinimisedAddAtMostOneSecond) {
  Start();
  FrameLoop loop(clock, false);
  loop.Run(5 * 60);
  const std::int64_t before = store->timePlayGame;
  const std::int64_t framesBefore = Time::frameCount;
  ASSERT_GE(before, 4);
  player->goAway = true;
  loop.Run(-1);  // until the player quits, a frame after coming back
  EXPECT_GE(clock.now, 5 + Player::kAway);
  EXPECT_LE(store->timePlayGame - before, 1);
  EXPECT_LE(Time::frameCount - framesBefore, 3) << "no frame runs while the window is down";
  EXPECT_GE(std::stoll(Stored(kTimeKey)), before) << "going away saved the count";
}

}  // namespace
}  // namespace game::test
