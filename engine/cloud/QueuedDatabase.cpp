/*
 * Runs posted jobs one after another on a worker thread that each SerialQueue owns. Get, Set and
 * Remove go through Issue, which queues a closure around a task and hands that task back at once;
 * the worker ends it later with a result or an error. mutex_ guards the job list and both flags,
 * cv_ wakes the worker, and idle_ wakes those waiting for the queue to drain.
 */
#include "engine/cloud/QueuedDatabase.h"

#include <exception>

#include "engine/runtime/Application.h"
#include "engine/runtime/BackgroundWork.h"

namespace engine::cloud {

// thread_ is declared last in the class, so the mutex, conditions, list and flags exist before
// Loop starts to use them.
SerialQueue::SerialQueue() : thread_([this] { Loop(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialQueue::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(BackgroundWork::Track(std::move(job)));
  }
  cv_.notify_one();
}

void SerialQueue::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialQueue::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop, or WaitIdle could see an empty list while this job has
      // yet to run.
      busy_ = true;
    }
    // Runs with the mutex released, so Post stays possible meanwhile, even from the job. A job
    // must not call WaitIdle: busy_ stays true until the job returns.
    job();
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

template <typename T>
Task<T> QueuedDatabase::Issue(DataRequest request) {
  Task<T> task;
  // Read on the main thread, where the flag is set.
  const bool offline = Application::InternetReachability() == NetworkReachability::NotReachable;
  queue_.Post([this, task, request = std::move(request), offline]() mutable {
    if (offline) {
      task.SetError("the network is unreachable");
      return;
    }
    try {
      DataSnapshot answer = Run(request);
      if constexpr (std::is_void_v<T>) task.SetResult();
      else task.SetResult(std::move(answer));
    } catch (const std::exception& e) {
      task.SetError(e.what());
    } catch (...) {
      task.SetError("unknown failure");
    }
  });
  return task;
}

Task<DataSnapshot> QueuedDatabase::Get(DataRequest request) { return Issue<DataSnapshot>(std::move(request)); }
Task<> QueuedDatabase::Set(DataRequest request) { return Issue<void>(std::move(request)); }
Task<> QueuedDatabase::Remove(DataRequest request) { return Issue<void>(std::move(request)); }
void QueuedDatabase::Finish() { queue_.WaitIdle(); }
void QueuedDatabase::StopQueue() { queue_.WaitIdle(); }

}  // namespace engine::cloud
