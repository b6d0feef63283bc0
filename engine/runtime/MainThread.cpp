/*
 * Queues functions from any thread under a lock and runs them, in posting order, on the thread
 * that calls Drain.
 */
#include "engine/runtime/MainThread.h"

namespace engine {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(fn));
}

int MainThread::Drain() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(gMutex);
    // Swapped out so the functions run unlocked: one that posts again does not deadlock, and its
    // work waits for the next drain.
    now.swap(gQueue);
  }
  for (auto& f : now) f();
  return static_cast<int>(now.size());
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThread::BindToCurrentThread() { gMain = std::this_thread::get_id(); }

}  // namespace engine
