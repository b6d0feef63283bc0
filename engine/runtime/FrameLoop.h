#pragma once
// The runner's frame loop. Frames are paced to the target frame rate and
// each lasts the real time it took (a stall counts as kMaxFrameSeconds at
// most), or exactly 1/60 s with a fixed clock. While the application is in
// the background (a minimised or hidden window) no frame runs: the loop
// waits for the window's events instead, burning no processor time, and the
// time spent waiting counts for nothing, so play time and every timer stand
// still until the window comes back. With a fixed clock the loop runs in
// lockstep with the game's background work (BackgroundWork): what a frame
// sets going runs once it has ended, and the next frame starts once all of
// it has answered, so every answer lands on the same frame on any machine.
#include <cstdint>

#include "engine/runtime/Application.h"

namespace engine {

// The real time the loop paces its frames by; tests put in one of their own.
class RealClock {
 public:
  virtual ~RealClock() = default;
  virtual double Now() = 0;  // seconds on a steady clock
  virtual void SleepUntil(double seconds) = 0;
  static RealClock& Steady();  // the machine's own
};

class FrameLoop {
 public:
  static constexpr float kFixedFrameSeconds = 1.0f / 60;
  static constexpr float kMaxFrameSeconds = 0.25f;
  // A wait in the background looks again this often at a quit asked for
  // from outside the window (a signal, say).
  static constexpr double kBackgroundWaitSeconds = 0.25;
  // With a fixed clock, the longest wait between two frames for background
  // work: far above any request's own time-out, so only a hung one meets it.
  static constexpr double kMaxSettleSeconds = 60;

  FrameLoop(RealClock& clock, bool fixedClock) : clock_(clock), fixedClock_(fixedClock) {}

  // Runs frames until a quit is asked for, `stop` answers true (it is asked
  // after every frame and during waits in the background), or `frames`
  // frames ran (-1: no limit).
  void Run(int64_t frames, bool (*stop)() = nullptr);

 private:
  float NextFrameSeconds();
  // False when a quit ended the wait.
  bool WaitWhileInBackground();
  bool Stopping() const { return Application::IsQuitRequested() || (stop_ && stop_()); }

  RealClock& clock_;
  bool fixedClock_;
  bool (*stop_)() = nullptr;
  double last_ = 0;  // when the last frame began
};

}  // namespace engine
