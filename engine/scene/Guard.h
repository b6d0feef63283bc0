#pragma once
// A failure inside one component's callback is logged and the frame goes on:
// no single object's fault stops the game.
#include <exception>

namespace engine {

class Component;

void ReportCallbackFailure(const Component& c, const char* step, const char* what);

template <typename F>
void RunGuarded(const Component& c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportCallbackFailure(c, step, e.what());
  } catch (...) {
    ReportCallbackFailure(c, step, "unknown error");
  }
}

}  // namespace engine
