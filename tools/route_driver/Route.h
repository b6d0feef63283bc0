#pragma once
// A route: where a run starts and the steps the driver plays in order. The
// file format is described in README.md beside this file.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/FieldSet.h"

namespace route {

// What the save folder holds before the run: a chosen slot, a slot past its
// first-play guide (which would otherwise take the control a few seconds
// in), and store keys with their plain text.
struct Plant {
  std::string slot;  // "0", "1" or "2"; empty keeps the game's placeholder slot
  bool guideSeen = false;
  std::vector<std::pair<std::string, std::string>> store;  // key name (per-slot keys without the slot), text
  bool given = false;  // the route says what to plant; without it the folder stays empty, as on a new device
  void Fields(engine::FieldSet& f);
};

struct Start {
  std::string scene;  // a scene of the build list, or a scene file (relative to the route file); empty: the loader
  int64_t seed = 1;
  Plant plant;
  void Fields(engine::FieldSet& f);
};

enum class Action { Goto, Jump, Strike, Dash, Skill, Tap, Type, Wait, Until, Hold };

struct Step {
  // The frames a step may take unless it says otherwise: 30 s of play.
  static constexpr int kDefaultBudgetFrames = 1800;

  Action action = Action::Wait;
  std::vector<float> to;            // goto: x, or x and y
  float tolerance = 0.3f;           // goto: how near counts as there, units
  std::vector<float> jumpAt;        // goto: x positions where the hero jumps on the way
  int count = 1;                    // jump, dash, skill: presses
  std::string name;                 // strike: target; tap: UI object; hold: control; until: scene; type: text
  std::vector<float> range{0.3f, 1.5f};  // strike: nearest and farthest horizontal distance to hit from
  bool ifShown = false;             // strike: done at once when the name shows nothing (a drop, a crawler)
  float seconds = 0;                // wait
  int frames = 0;                   // hold
  int budget = kDefaultBudgetFrames;

  // A short description for messages: "strike Enemy_Goblin".
  std::string Describe() const;
};

struct Route {
  std::string file;  // where it was read from
  Start start;
  std::vector<Step> steps;
  // The start scene as the runner's --scene takes it.
  std::string SceneArgument() const;
};

// The route in `path`; on a fault nothing, with every error in `errors`.
std::optional<Route> LoadRoute(const std::string& path, engine::LoadErrors& errors);

// The controls a hold step may name.
inline constexpr const char* kControlNames[] = {"left", "right", "jump", "attack", "dash", "skill"};

}  // namespace route
