// The runner's frame loop on a clock of the test's own: paced frames, and
// none while the window is down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/cloud/DatabaseReference.h"
#include "engine/cloud/EmbeddedDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Task.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeClock.h"

namespace engine {
namespace {

// Runs the test's own step at each frame's input step and each wait in the background.
class Probe : public EngineSystem {
 public:
  std::function<void()> onFrame, onDraw, onWait;
  std::vector<float> frames;  // each frame's real seconds
  int waits = 0;
  void OnInput() override {
    frames.push_back(Time::unscaledDeltaTime);
    if (onFrame) onFrame();
  }
  void OnDraw() override {
    if (onDraw) onDraw();
  }
  void OnWaitInBackground(double) override {
    ++waits;
    if (onWait) onWait();
  }
};

class FrameLoopTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("loop test", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Engine::Get().Reset();
    auto p = std::make_unique<Probe>();
    probe = p.get();
    Engine::Get().AddSystem(std::move(p));
    Engine::Get().AddSystem(std::make_unique<InputSystem>(true, std::vector<TimedInputEvent>{}, nullptr));
    LoadSceneJson(R"({"objects": []})");
  }
  void TearDown() override {
    Application::SetTargetFrameRate(60);
    EngineTest::TearDown();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // An event that means nothing to the game, so the window's wait returns at once.
  static void PushOther() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }

  test::FakeClock clock;
  Probe* probe = nullptr;
  SDL_Window* window = nullptr;
};

TEST_F(FrameLoopTest, FramesLastTheRealTimeTheyTookAndAStallCountsAsAQuarterSecond) {
  Application::SetTargetFrameRate(50);
  probe->onFrame = [&] {
    if (probe->frames.size() == 2) clock.now += 5;  // a stall in the second frame
  };
  FrameLoop(clock, false).Run(3);
  ASSERT_EQ(probe->frames.size(), 3u);
  EXPECT_FLOAT_EQ(probe->frames[0], 0.02f);
  EXPECT_FLOAT_EQ(probe->frames[2], FrameLoop::kMaxFrameSeconds);
  EXPECT_NEAR(clock.now, 5.04, 1e-9);

  probe->frames.clear();
  FrameLoop(clock, true).Run(2);
  EXPECT_EQ(probe->frames, (std::vector<float>{FrameLoop::kFixedFrameSeconds, FrameLoop::kFixedFrameSeconds}));
  EXPECT_NEAR(clock.now, 5.04 + 5, 1e-9) << "a fixed clock runs as fast as it can";
}

TEST_F(FrameLoopTest, NoFrameRunsWhileTheWindowIsDownAndAQuitThenEndsTheWait) {
  struct Case {
    const char* what;
    Uint8 down, up;
  };
  const Case cases[] = {
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {"minimised, back maximised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
      {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe->frames.clear();
    probe->waits = 0;
    probe->onFrame = [&] {
      if (probe->frames.size() == 1) PushWindowEvent(c.down);
    };
    // Ten minutes pass in each wait, and other events come; then the window comes back.
    probe->onWait = [&] {
      clock.now += 600;
      if (probe->waits == 3) {
        PushWindowEvent(c.up);
      } else {
        PushOther();
      }
    };
    FrameLoop(clock, false).Run(3);
    EXPECT_EQ(probe->waits, 3);
    EXPECT_FALSE(Application::IsInBackground());
    ASSERT_EQ(probe->frames.size(), 3u) << "the frames left after coming back";
    EXPECT_FLOAT_EQ(probe->frames[1], 1.0f / 60) << "the time away is no frame's time";
  }

  // A quit asked for while waiting (a signal, say) ends the loop with no further frame.
  probe->frames.clear();
  probe->onFrame = [&] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); };
  probe->onWait = [] { Application::Quit(); };
  FrameLoop(clock, false).Run(-1);
  EXPECT_EQ(probe->frames.size(), 1u);
}

// Whether `done` holds within a guard that only keeps a broken build from hanging.
bool Eventually(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

const char* Said(TaskStatus s) { return s == TaskStatus::Pending ? "pending" : s == TaskStatus::Done ? "done" : "failed"; }

// With a fixed clock the loop runs in lockstep with the background work the
// game sets going: what a frame issues (a read on a database's own thread, a
// slow job on the worker pool) answers by the start of the next frame however
// long it takes, never within its own frame; and what the last frame issued
// still runs once the loop is over.
TEST_F(FrameLoopTest, WithAFixedClockBackgroundWorkAnswersOnTheNextFrameWhateverItTakes) {
  auto db = std::make_shared<cloud::EmbeddedDatabase>(saveDir, 5000);
  Task<int> slow, last;
  Task<DataSnapshot> read;
  std::vector<std::string> seen;
  auto see = [&](const char* when) { seen.push_back(std::string(when) + Said(slow.Status()) + " " + Said(read.Status())); };
  probe->onFrame = [&] {
    if (probe->frames.size() == 1) {
      slow = RunAsync([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 7;
      });
      read = db->RootReference().Child("players").GetValueAsync();
    } else if (probe->frames.size() == 2) {
      see("next frame: ");
      last = RunAsync([] { return 8; });
    }
  };
  probe->onDraw = [&] {
    if (probe->frames.size() == 1) see("own frame: ");
  };
  FrameLoop(clock, true).Run(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"own frame: pending pending", "next frame: done done"}));
  EXPECT_EQ(slow.Result(), 7);
  EXPECT_TRUE(Eventually([&] { return last.IsCompleted(); })) << "the last frame's job runs once the loop is over";
}

// Paced frames neither hold background work nor wait for it: a job runs at once.
TEST_F(FrameLoopTest, PacedFramesLeaveBackgroundWorkAlone) {
  Task<int> job;
  bool answeredInItsFrame = false;
  probe->onFrame = [&] {
    if (probe->frames.size() != 1) return;
    job = RunAsync([] { return 7; });
    answeredInItsFrame = Eventually([&] { return job.IsCompleted(); });
  };
  FrameLoop(clock, false).Run(2);
  EXPECT_TRUE(answeredInItsFrame);
}

}  // namespace
}  // namespace engine
