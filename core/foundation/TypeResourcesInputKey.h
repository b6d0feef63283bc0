#pragma once
// Bindable actions. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesInputKey : std::int32_t {
  No_Input = 0,
  Move_left = 10,
  Move_right = 20,
  Jump = 30,
  Dash = 40,
  Attack = 50,
  Skill = 60,
  Setting = 70,
  Controller = 80,
  Bag = 90,
  Duty = 100,
  NPC = 110,
};

}  // namespace game
