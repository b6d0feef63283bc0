/*
 * Runs engine frames one after another until a quit, a stop answer or the frame limit ends the
 * loop. Each pass first sits out any time in the background, then under a fixed clock lets
 * background work settle, and only then asks for the frame's length. The last_ field ties these
 * steps together: it is set before the first frame, moved on by the pacing and set again after a
 * wait.
 */
#include "engine/runtime/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/runtime/Application.h"
#include "engine/runtime/BackgroundWork.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

class SteadyClock : public RealClock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntil(double seconds) override {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds))));
  }
};

}  // namespace

RealClock& RealClock::Steady() {
  static SteadyClock clock;
  return clock;
}

void FrameLoop::Run(int64_t frames, bool (*stop)()) {
  stop_ = stop;
  last_ = clock_.Now();
  BackgroundWork::Lockstep lockstep(fixedClock_);
  for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
    if (Application::IsInBackground() && !WaitWhileInBackground()) break;
    if (fixedClock_) BackgroundWork::Settle(kMaxSettleSeconds);
    Engine::Get().Frame(NextFrameSeconds());
    if (Stopping()) break;
  }
}

float FrameLoop::NextFrameSeconds() {
  if (fixedClock_) return kFixedFrameSeconds;
  // Pace to the target frame rate; the window backend may also wait for vsync.
  const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
  clock_.SleepUntil(last_ + 1.0 / fps);
  const double now = clock_.Now();
  // A stall of 2 s makes a frame of 0.25 s. last_ still takes the true time, so the excess is
  // dropped instead of being carried into later frames.
  const float seconds = std::min(static_cast<float>(now - last_), kMaxFrameSeconds);
  last_ = now;
  return seconds;
}

bool FrameLoop::WaitWhileInBackground() {
  while (Application::IsInBackground() && !Stopping()) {
    for (auto& system : Engine::Get().systems()) {
      // Looked at before each system, because one system's wait may bring the window back and the
      // next would then block for nothing.
      if (!Application::IsInBackground() || Stopping()) break;
      system->OnWaitInBackground(kBackgroundWaitSeconds);
    }
  }
  last_ = clock_.Now();  // the time away is no frame's time
  return !Stopping();
}

}  // namespace engine
