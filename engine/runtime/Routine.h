#pragma once
// Timed routines: C++20 coroutines resumed by the frame loop.
//
//   Routine Door::Open() {
//     while (angle < 90) { angle += 5; co_await WaitSeconds(0.05f); }
//   }
//   StartRoutine(Open());
//
// A routine runs at once up to its first wait. It can wait for the next
// frame, game seconds (standing still at time scale 0), real seconds, a
// condition, the next fixed step, a Task, or another routine
// (`co_await Other();`). One made and never started does nothing, so
// dropping one (`door.Open();`) does not build.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct Life;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, Fixed };

struct RoutineState {
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed when its wait is over
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;
  std::function<bool()> condition;
  bool finished = false;
  bool stopped = false;
  bool running = false;
  const void* owner = nullptr;
  std::shared_ptr<Life> ownerLife;
  std::coroutine_handle<> root;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation && !p.state->stopped) return p.continuation;
        if (!p.continuation) p.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine from another runs it as a nested step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> handle() const { return h_; }
  std::coroutine_handle<promise_type> Release() {
    auto h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// A handle to a started routine; empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  explicit operator bool() const { return !state_.expired(); }
  bool IsRunning() const;
  std::weak_ptr<RoutineState> state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {WaitKind::GameSeconds, seconds, nullptr}; }
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, nullptr}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::WaitAwaiter WaitFixed() { return {WaitKind::Fixed, 0, nullptr}; }

// Runs every routine of the process. The frame loop resumes them after
// `Update` and after each fixed step; nothing here is thread-safe.
class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  RoutineHandle Start(Routine routine, const void* owner, std::shared_ptr<Life> ownerLife);
  void Stop(const RoutineHandle& handle);
  void StopAll(const void* owner);
  void ResumeFrame();  // everything but fixed-step waits
  void ResumeFixed();
  void Clear();
  size_t Count() const { return routines_.size(); }

 private:
  void Resume(RoutineState& s);
  void Sweep();
  std::vector<std::shared_ptr<RoutineState>> routines_;
  int depth_ = 0;
};

}  // namespace engine
