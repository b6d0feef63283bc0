/*
 * Runs queued jobs on a fixed set of threads that share one queue guarded by one mutex. Post wakes
 * a worker, and Loop pops a job and runs it with the lock released.
 */
#include "engine/runtime/Task.h"

#include "engine/runtime/BackgroundWork.h"

namespace engine {

WorkerPool& WorkerPool::Instance() {
  static WorkerPool pool(4);
  return pool;
}

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(BackgroundWork::Track(std::move(job)));
  }
  cv_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Stopping drains the queue first: a worker leaves only once no job is left.
      if (stop_ && jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop, so WaitIdle cannot mistake a running job for idle.
      ++busy_;
    }
    job();
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

}  // namespace engine
