#include "engine/runtime/BackgroundWork.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// At namespace scope, so they outlive the worker threads of function-local
// pools and queues that still run their last jobs at exit.
std::mutex gMutex;
std::condition_variable gChanged;
int gInFlight = 0;
bool gLockstep = false;
bool gSettling = false;  // between frames in lockstep: held jobs may start

// One job in flight for as long as it lives.
class Ticket {
 public:
  Ticket() {
    std::lock_guard lock(gMutex);
    ++gInFlight;
  }
  ~Ticket() {
    {
      std::lock_guard lock(gMutex);
      --gInFlight;
    }
    gChanged.notify_all();
  }
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
};

void AwaitTurn() {
  std::unique_lock lock(gMutex);
  gChanged.wait(lock, [] { return !gLockstep || gSettling; });
}

}  // namespace

std::function<void()> BackgroundWork::Track(std::function<void()> job) {
  return [ticket = std::make_shared<Ticket>(), job = std::move(job)]() mutable {
    AwaitTurn();
    job();
    ticket.reset();  // only once the job's answer is out
  };
}

int BackgroundWork::InFlight() {
  std::lock_guard lock(gMutex);
  return gInFlight;
}

BackgroundWork::Lockstep::Lockstep(bool on) : on_(on) {
  if (!on_) return;
  std::lock_guard lock(gMutex);
  gLockstep = true;
}

BackgroundWork::Lockstep::~Lockstep() {
  if (!on_) return;
  {
    std::lock_guard lock(gMutex);
    gLockstep = false;
  }
  gChanged.notify_all();
}

bool BackgroundWork::Settle(double seconds) {
  std::unique_lock lock(gMutex);
  gSettling = true;
  gChanged.notify_all();
  const bool idle = gChanged.wait_for(lock, std::chrono::duration<double>(seconds), [] { return gInFlight == 0; });
  gSettling = false;
  const int left = gInFlight;
  lock.unlock();
  if (!idle)
    Log::Error("{} background job(s) still running after {} s; the next frame starts without their answers", left,
               seconds);
  return idle;
}

}  // namespace engine
