#pragma once
// The scene's return scheduler. Two seconds of game time after the scene
// starts, and then every second, it reads the slot's play time once and, for
// every pair of the current scene's stone record that is due
// (1 < time < now), tells the listeners the id and deletes the pair. Pairs
// of time 1 or less (opened chests, taken pickups, enemies gone for good)
// never come back.
#include <cstdint>

#include "core/foundation/Singleton.h"
#include "engine/runtime/Event.h"

namespace game {
using namespace engine;

class SpawnManager : public Singleton<SpawnManager> {
 public:
  static constexpr float kFirstPassSeconds = 2;  // game seconds after the scene starts
  static constexpr float kPassSeconds = 1;       // game seconds between passes

  Event<int> idAction;  // the return broadcast: the id of an object whose time has come

  void Start() override;

  // Whether a pair's time has come at play time `now`.
  static bool IsDue(std::int64_t time, std::int64_t now) { return 1 < time && time < now; }

 private:
  Routine Scan();
  void Pass();
};

}  // namespace game
