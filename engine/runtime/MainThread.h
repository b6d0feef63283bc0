#pragma once
// Work handed to the main thread from anywhere; the frame loop runs it at the
// start of every frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> fn);
  static int Drain();  // runs what is queued now; returns how many ran
  static bool IsMainThread();
  static void BindToCurrentThread();
};

}  // namespace engine
