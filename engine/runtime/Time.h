#pragma once
#include <cstdint>

namespace engine {

// Frame timing, written by the frame loop and read by everybody.
struct Time {
  static inline float deltaTime = 0;          // game time of this frame (scaled)
  static inline float unscaledDeltaTime = 0;  // real time of this frame
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline double time = 0;                  // game seconds since start
  static inline double unscaledTime = 0;          // real seconds of frames since start
  static inline double realtimeSinceStartup = 0;  // real seconds since start, time in the background left out
  static inline double fixedTime = 0;
  static inline int64_t frameCount = 0;
  static inline bool inFixedStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace engine
