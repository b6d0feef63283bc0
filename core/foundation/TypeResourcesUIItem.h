#pragma once
// Inventory tabs. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesUIItem : std::int32_t {
  No_UI = 0,
  Item = 10,
  Skill = 20,
  Pet = 25,
  Other = 30,
};

}  // namespace game
