#pragma once
// A real-time clock for the frame loop that moves only when the loop sleeps
// or the test moves it.
#include "engine/runtime/FrameLoop.h"

namespace engine::test {

class FakeClock : public RealClock {
 public:
  double Now() override { return now; }
  void SleepUntil(double seconds) override {
    if (seconds > now) now = seconds;
  }
  double now = 0;
};

}  // namespace engine::test
