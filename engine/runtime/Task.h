#pragma once
// Results of slow work. A Task ends done (with its value), faulted (with the
// error) or cancelled; continuations always run on the main thread. Slow work
// runs on a small worker pool through `RunAsync`.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

enum class TaskStatus { Pending, Done, Faulted, Cancelled };

template <typename T = void>
class Task {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State {
    std::mutex mutex;
    std::atomic<TaskStatus> status{TaskStatus::Pending};
    std::optional<Stored> value;
    std::string error;
    std::vector<std::function<void()>> continuations;
  };

 public:
  Task() : s_(std::make_shared<State>()) {}

  TaskStatus Status() const { return s_->status.load(); }
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Done; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }
  const std::string& Error() const { return s_->error; }
  // The value of a task that ended done; the stored default otherwise.
  const Stored& Result() const {
    static const Stored none{};
    return s_->value ? *s_->value : none;
  }

  // Runs `fn(task)` on the main thread once the task has ended (next frame
  // at the earliest when it has ended already), if `owner` still lives then.
  void ContinueWith(const Object* owner, std::function<void(const Task&)> fn) const {
    if (!owner) {
      ReportNoOwner("Task::ContinueWith");
      return;
    }
    Task self = *this;
    auto run = [self, alive = Ref<const Object>(owner), fn = std::move(fn)] {
      if (alive) fn(self);
    };
    {
      std::lock_guard lock(s_->mutex);
      if (Status() == TaskStatus::Pending) {
        s_->continuations.push_back(std::move(run));
        return;
      }
    }
    MainThread::Post(std::move(run));
  }

  // Completion, from any thread. The first completion wins.
  bool SetResult(Stored v = Stored{}) { return Finish(TaskStatus::Done, std::move(v), {}); }
  bool SetError(std::string e) { return Finish(TaskStatus::Faulted, std::nullopt, std::move(e)); }
  bool SetCanceled() { return Finish(TaskStatus::Cancelled, std::nullopt, {}); }

  static Task FromResult(Stored v = Stored{}) {
    Task t;
    t.SetResult(std::move(v));
    return t;
  }
  static Task FromError(std::string e) {
    Task t;
    t.SetError(std::move(e));
    return t;
  }

  // Awaiting a task from a routine waits until it has ended, and gives the
  // task itself (a copy: the awaited one is often a temporary).
  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto s = s_;
    detail::WaitAwaiter w{WaitKind::Until, 0, [s] { return s->status.load() != TaskStatus::Pending; }};
    w.await_suspend(h);
  }
  Task await_resume() const noexcept { return *this; }

 private:
  // The continuations are queued before the end shows, so whoever sees the
  // task ended finds them on the main-thread queue already.
  bool Finish(TaskStatus st, std::optional<Stored> v, std::string e) {
    std::lock_guard lock(s_->mutex);
    if (Status() != TaskStatus::Pending) return false;
    s_->value = std::move(v);
    s_->error = std::move(e);
    for (auto& c : s_->continuations) MainThread::Post(std::move(c));
    s_->continuations.clear();
    s_->status = st;
    return true;
  }
  std::shared_ptr<State> s_;
};

// A small pool of worker threads for slow work (files, network); its jobs
// are background work, held between frames under the fixed clock
// (BackgroundWork).
class WorkerPool {
 public:
  static WorkerPool& Instance();
  explicit WorkerPool(int threads);
  ~WorkerPool();
  void Post(std::function<void()> job);
  void WaitIdle();  // blocks until every queued job has run

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  int busy_ = 0;
  bool stop_ = false;
};

// Runs fn on the worker pool; its return value (or exception) ends the task.
template <typename F>
auto RunAsync(F fn) -> Task<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  Task<R> task;
  WorkerPool::Instance().Post([task, fn = std::move(fn)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        task.SetResult();
      } else {
        task.SetResult(fn());
      }
    } catch (const std::exception& e) {
      task.SetError(e.what());
    } catch (...) {
      task.SetError("unknown error");
    }
  });
  return task;
}

}  // namespace engine
