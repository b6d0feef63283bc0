// Time, fixed steps, routines, tasks, events, the random source and the
// application switches.
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "engine/runtime/Application.h"
#include "engine/runtime/BackgroundWork.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Task.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// These tests step frames by hand and compare what ran with exact lists and counts. The Runtime
// fixture puts one Counter on a host object; routines are started on it, and continuations are
// tied to it, to the host or to an object of a later scene. They write into a log that is read
// after stepping. Jobs run on worker threads, so a test first waits for the pool to go idle and
// then steps the frame that delivers the results. The tests of events, random numbers and hung
// jobs need no host and do without the fixture.
class Counter : public Behaviour {
 public:
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

class Runtime : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Loaded before the host is made, because loading a scene replaces the active one together
    // with its objects.
    LoadSceneJson(R"({"objects": []})");
    host = GameObject::Create("Host");
    b = host->AddComponent<Counter>();
  }
  // The scene owns both the host and its component, so these plain pointers must not be used once
  // the host is destroyed or another scene is loaded.
  GameObject* host = nullptr;
  Counter* b = nullptr;
  std::vector<std::string> log;
};

TEST_F(Runtime, FixedStepsFollowGameTimeAtMostFivePerFrame) {
  Step(60);  // one second of 1/60 s frames holds 50 steps of 0.02 s
  EXPECT_EQ(b->fixed, 50);
  EXPECT_NEAR(Time::time, 1.0, 1e-6);
  b->fixed = 0;
  Engine::Get().Frame(1.0f);  // a slow frame never spirals
  // At 0.02 s a step, this one-second frame would hold 50 fixed steps; the cap lets five through.
  EXPECT_EQ(b->fixed, 5);
  b->fixed = 0;
  // Game time stops, so no fixed step comes due, while the unscaled delta goes on reporting the
  // frame's real length.
  Time::timeScale = 0;
  Step(30);
  EXPECT_EQ(b->fixed, 0);
  EXPECT_NEAR(Time::deltaTime, 0, 1e-9);
  EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 60, 1e-6);
}

// Waits once after each of its three numbers, so the whole run takes three times `seconds`. `name`
// is taken by value because the coroutine keeps its own copy across waits; a reference to a
// temporary would dangle. `log` is a reference and must outlive the routine.
Routine Ticker(std::vector<std::string>& log, std::string name, float seconds, bool real) {
  for (int i = 0; i < 3; ++i) {
    log.push_back(name + std::to_string(i));
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
  }
  log.push_back(name + "done");
}

TEST_F(Runtime, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
  b->StartRoutine(Ticker(log, "g", 0.1f, false));
  b->StartRoutine(Ticker(log, "r", 0.1f, true));
  EXPECT_EQ(log, (std::vector<std::string>{"g0", "r0"}));  // runs at once up to its first wait
  Time::timeScale = 0;
  // Enough real time for three waits of 0.1 s, while the game ticker stays in its first wait.
  StepSeconds(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"g0", "r0", "r1", "r2", "rdone"}));
  Time::timeScale = 1;
  // Three game waits need 0.3 s; the rest leaves room for waits that can end only on a frame.
  StepSeconds(0.35f);
  EXPECT_EQ(log.back(), "gdone");
}

Routine Nested(std::vector<std::string>& log) {
  log.push_back("outer");
  // Awaiting a routine runs it to its end before this one goes on, so "in0" to "indone" all come
  // before "after".
  co_await Ticker(log, "in", 0.05f, false);
  co_await NextFrame();
  log.push_back("after");
  bool flag = false;
  co_await WaitFixed();
  log.push_back("fixed");
  (void)flag;
}

TEST_F(Runtime, RoutinesNestAndWaitForFramesAndFixedSteps) {
  b->StartRoutine(Nested(log));
  StepSeconds(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "in0", "in1", "in2", "indone", "after", "fixed"}));
}

TEST_F(Runtime, AFailingOrSelfStoppingRoutineEndsAloneAndTheFrameGoesOn) {
  // Captures of a coroutine lambda live in the lambda object, not in the coroutine's frame. These
  // lambdas are therefore named locals that still exist while frames are stepped; a temporary one
  // would leave its captures dangling after the first wait.
  auto failing = [&]() -> Routine {
    log.push_back("inner");
    co_await NextFrame();
    throw std::runtime_error("inner broke");
  };
  auto outer = [&]() -> Routine {
    co_await failing();
    log.push_back("outer after");  // never: the failure ends the whole chain
  };
  int asked = 0;
  auto waiting = [&]() -> Routine {
    // The first time it is asked it answers false and the routine waits; the second time it
    // throws. The final count of 2 shows that it is not asked again.
    co_await WaitUntil([&]() -> bool {
      if (++asked == 2) throw std::runtime_error("condition broke");
      return false;
    });
    log.push_back("waiting after");
  };
  // Declared ahead of the lambda that captures it and filled in by StartRoutine below. The routine
  // reads it only after its first wait, when it has been set.
  RoutineHandle self;
  auto stopsItself = [&]() -> Routine {
    co_await NextFrame();
    b->StopRoutine(self);
    log.push_back("stopped, runs to its next wait");
    co_await NextFrame();
    log.push_back("never");
  };
  int ticks = 0;
  auto steady = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  LogCapture cap;
  RoutineHandle h1 = b->StartRoutine(outer());
  RoutineHandle h2 = b->StartRoutine(waiting());
  self = b->StartRoutine(stopsItself());
  b->StartRoutine(steady());
  Step(4);
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_FALSE(h2.IsRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "stopped, runs to its next wait"}));
  EXPECT_TRUE(cap.Contains("routine failed: inner broke"));
  EXPECT_TRUE(cap.Contains("routine failed: condition broke"));
  // One tick on starting and one in each of four frames: the failures beside it cost this routine
  // nothing.
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(asked, 2);
}

TEST_F(Runtime, DisablingKeepsRoutinesDeactivatingOrStoppingEndsThem) {
  int ticks = 0;
  auto loop = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  b->StartRoutine(loop());
  b->SetEnabled(false);
  // One tick came on starting, and three frames bring the count to 4.
  Step(3);
  EXPECT_EQ(ticks, 4);  // still running while disabled
  host->SetActive(false);
  Step(3);
  EXPECT_EQ(ticks, 4);
  // Does not revive the ended loop; if it did, the count of 7 further down would come out higher.
  host->SetActive(true);

  // Starting on an inactive object is refused with an error.
  host->SetActive(false);
  LogCapture cap;
  // Not even the part before the first wait runs, so no tick is added here.
  RoutineHandle refused = b->StartRoutine(loop());
  EXPECT_FALSE(refused);
  EXPECT_TRUE(cap.Contains("inactive"));
  host->SetActive(true);

  // A disabled behaviour of an active object can start one.
  RoutineHandle h = b->StartRoutine(loop());
  EXPECT_TRUE(h.IsRunning());
  Step(2);
  b->StopRoutine(h);
  Step(2);
  // From 4, starting adds one and two frames add two; the two frames after the stop add nothing.
  EXPECT_EQ(ticks, 7);
  b->StartRoutine(loop());
  b->StartRoutine(loop());
  b->StopAllRoutines();
  Step(2);
  // Each of the two starts ticked once straight away, 7 + 2 = 9, and both loops were ended before
  // a frame could add more.
  EXPECT_EQ(ticks, 9);
  Destroy(host);
  Step();
}

TEST_F(Runtime, RoutineWaitsForConditionsAndTasks) {
  bool open = false;
  Task<int> task;
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return open; });
    log.push_back("open");
    const Task<int>& t = co_await task;
    log.push_back("task " + std::to_string(t.Result()));
  };
  b->StartRoutine(r());
  Step(3);
  EXPECT_TRUE(log.empty());
  open = true;
  Step();
  // The thread's copy of the task shares its state with the one being awaited, so the result gets
  // across. Joining makes sure it is set before the next frame.
  std::thread([task]() mutable { task.SetResult(42); }).join();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"open", "task 42"}));
}

// `const auto& t = co_await SomeTask();` keeps the result it names: the awaited
// task is a temporary that ends with the statement.
TEST_F(Runtime, AwaitingATemporaryTaskGivesAResultThatOutlivesIt) {
  // A returned value has its life extended by the const reference it is bound to; a returned
  // reference would get no such extension.
  static_assert(!std::is_reference_v<decltype(std::declval<Task<int>&>().await_resume())>);
  // Too long for the in-object buffer of the common std::string implementations, so the text lives
  // on the heap and a dangling result would read freed memory.
  const std::string word(64, 'w');
  auto r = [&]() -> Routine {
    const auto& now = co_await Task<std::string>::FromResult(word);
    log.push_back(now.Result());
    const auto& later = co_await RunAsync([&] { return word + "!"; });
    log.push_back(later.Result());
  };
  b->StartRoutine(r());
  // Takes thread timing out of the test, so that a single frame has to be enough.
  WorkerPool::Instance().WaitIdle();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{word, word + "!"}));
}

TEST_F(Runtime, TasksEndOnceAndContinueOnTheMainThread) {
  auto done = RunAsync([] { return 7; });
  auto faulted = RunAsync([]() -> int { throw std::runtime_error("disk gone"); });
  Task<> cancelled;
  cancelled.SetCanceled();
  EXPECT_FALSE(cancelled.SetResult());  // the first completion wins
  // Both jobs have ended before anything is attached, so this covers late attaching: even then
  // nothing may run inside ContinueWith itself.
  WorkerPool::Instance().WaitIdle();
  std::vector<std::string> seen;
  bool onMain = true;
  done.ContinueWith(host, [&](const Task<int>& t) {
    onMain = onMain && MainThread::IsMainThread();
    seen.push_back("done " + std::to_string(t.Result()));
  });
  faulted.ContinueWith(host, [&](const Task<int>& t) { seen.push_back("faulted " + t.Error()); });
  cancelled.ContinueWith(host, [&](const Task<>& t) { seen.push_back(t.IsCanceled() ? "cancelled" : "?"); });
  EXPECT_TRUE(seen.empty());  // continuations wait for the main thread's turn
  Step();
  // One frame delivers all three, in the order they were attached.
  EXPECT_EQ(seen, (std::vector<std::string>{"done 7", "faulted disk gone", "cancelled"}));
  EXPECT_TRUE(onMain);
}

// A continuation belongs to its owner: one whose owner left with the old scene
// is dropped, whether the task ends later or had ended already.
TEST_F(Runtime, ContinuationsOfAnOwnerThatIsGoneAreDropped) {
  Task<int> pending;
  Task<int> done = Task<int>::FromResult(5);
  // One task is still open and the other has ended, but both continuations are still undelivered
  // when the scene is replaced.
  for (Task<int>* t : {&pending, &done}) {
    t->ContinueWith(b, [this](const Task<int>& r) {
      b->fixed = r.Result();  // would write into a destroyed behaviour
      log.push_back("old scene");
    });
  }
  // Destroys b along with the old scene, so the test must not touch it from here on.
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Next"}]})", "Next"), nullptr);
  // Same task, living owner: the drop applies to a single continuation, not to the task.
  pending.ContinueWith(GameObject::Find("Next"), [&](const Task<int>& r) {
    log.push_back("next " + std::to_string(r.Result()));
  });
  pending.SetResult(7);
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"next 7"});

  LogCapture capture;
  done.ContinueWith(nullptr, [&](const Task<int>&) { log.push_back("no owner"); });
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"next 7"});
  EXPECT_TRUE(capture.Contains("Task::ContinueWith: no owner"));
}

// A handler belongs to its owner: once that is destroyed the handler is
// dropped, also from a call already under way.
// A job that never answers holds no fixed-clock run for ever: the wait
// between two frames gives up after its bound and says so, and a later wait
// finds the job done once it has answered.
TEST(BackgroundWorkTest, AWaitBetweenFramesGivesUpOnAHungJobAndSaysSo) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LogCapture log;
  BackgroundWork::Lockstep lockstep(true);
  // Blocks until the promise is set, so the test alone decides when the job ends.
  Task<> hung = RunAsync([released] { released.wait(); });
  EXPECT_FALSE(BackgroundWork::Settle(0.05));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("1 background job(s) still running after 0.05 s")) << "the wait's bound is in the log";
  // Giving up does not forget the job: it stays counted until it answers, which lets the later
  // wait settle it.
  EXPECT_EQ(BackgroundWork::InFlight(), 1);
  release.set_value();
  EXPECT_TRUE(BackgroundWork::Settle(FrameLoop::kMaxSettleSeconds));
  EXPECT_TRUE(hung.IsCompletedSuccessfully());
  EXPECT_EQ(BackgroundWork::InFlight(), 0);
}

TEST(Events, HandlersOfADestroyedOwnerAreDropped) {
  // Bare objects will do as owners, and resetting their pointers destroys them at once, without a
  // frame.
  Object stays;
  auto goes = std::make_unique<Object>();
  auto later = std::make_unique<Object>();
  Event<int> e;
  Predicate<int> p;
  std::vector<std::string> calls;
  e.Subscribe(&stays, [&](int v) {
    calls.push_back("stays " + std::to_string(v));
    later.reset();  // its handler, next in line, is skipped
  });
  e.Subscribe(goes.get(), [&](int v) { calls.push_back("goes " + std::to_string(v)); });
  e.Subscribe(later.get(), [&](int v) { calls.push_back("later " + std::to_string(v)); });
  p.Subscribe(goes.get(), [&](int) { return true; });
  // This owner dies before the call and `later` dies during it, which leaves one handler to count.
  goes.reset();
  e.Invoke(1);
  EXPECT_EQ(calls, std::vector<std::string>{"stays 1"});
  EXPECT_EQ(e.Count(), 1u);
  EXPECT_FALSE(p.HasSubscribers());
  // Its one handler would have answered true, so false shows that it was not asked.
  EXPECT_FALSE(p.InvokeUntilTrue(1));

  LogCapture capture;
  // A refused subscription gives token 0.
  EXPECT_EQ(e.Subscribe(nullptr, [&](int) { calls.push_back("no owner"); }), 0u);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stays 1", "stays 2"}));
  EXPECT_TRUE(capture.Contains("Event::Subscribe: no owner"));
}

TEST(Events, InvokeInOrderUnsubscribeByTokenEvenFromInsideACall) {
  Object owner;
  Event<int> e;
  std::vector<std::string> calls;
  // The first handler captures this by reference and reads it when called, by which time it holds
  // the token of "b".
  EventToken second = 0;
  EventToken first = e.Subscribe(&owner, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.Unsubscribe(second);  // a later handler removed during the call is skipped
  });
  second = e.Subscribe(&owner, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Subscribe(&owner, [&](int v) { calls.push_back("c" + std::to_string(v)); });
  e.Invoke(1);
  e.Unsubscribe(first);
  e.Invoke(2);
  // The first call runs "a", which removes "b" before its turn, then "c"; with "a" removed too,
  // the second call reaches "c" alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "c2"}));
  EXPECT_TRUE(e.HasSubscribers());

  Predicate<int> p;
  int asked = 0;
  p.Subscribe(&owner, [&](int v) { ++asked; return v > 5; });
  p.Subscribe(&owner, [&](int) { ++asked; return true; });
  p.Subscribe(&owner, [&](int) { ++asked; return true; });
  // 9 satisfies the first handler, so the asking stops there. With 1 it says no, the second says
  // yes and the third is left out: 1 + 2 = 3.
  EXPECT_TRUE(p.InvokeUntilTrue(9));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(p.InvokeUntilTrue(1));
  EXPECT_EQ(asked, 3);
}

TEST(RandomSource, SeededRangesHoldTheirBounds) {
  Random::InitState(5);
  float a = Random::Range(2.0f, 3.0f);
  Random::InitState(5);
  EXPECT_EQ(Random::Range(2.0f, 3.0f), a);  // same seed, same draws
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(5.0f, 10.0f);
    ASSERT_GE(f, 5.0f);
    // The float range may reach its maximum, unlike RangeMaxExclusive.
    ASSERT_LE(f, 10.0f);
    ints.insert(Random::RangeMaxExclusive(0, 3));
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));  // the maximum never comes out
  // A range with equal ends gives back that number.
  EXPECT_EQ(Random::RangeMaxExclusive(4, 4), 4);
}

TEST_F(Runtime, DeviceIdIsKeptInTheSaveDirectoryAndClockCanBeFixed) {
  Application::SetSaveDirectory(saveDir + "/dev");
  std::string id = Application::DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  Application::SetSaveDirectory(saveDir + "/dev");  // forgets the cached id
  // With the cached copy gone, an equal id has to come from what was kept in the directory.
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
  Application::SetDeviceUniqueIdentifier("phone-2");
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), "phone-2");

  auto t = Application::ParseUtc("2025-01-31T23:59:59Z");
  ASSERT_TRUE(t);
  // The year begins at 1735689600; 31 days of 86400 s, less one second, lead to this number.
  // Reading the text as local time would shift it by the zone's offset.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(*t), 1738367999);
  // Text that is no timestamp gives an empty result.
  EXPECT_FALSE(Application::ParseUtc("yesterday"));
  Application::FixUtc(t);
  // The fixed clock stands still, so the comparison can be exact.
  EXPECT_EQ(Application::UtcNow(), *t);
}

}  // namespace
}  // namespace engine::test
