#pragma once
// Mission scene groups; each carries the integer of its level scene in TypeResourcesScenes. Saves and authored
// data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesSceneDuty : std::int32_t {
  No_Scene = 0,
  Valley = 20,
  Castle = 25,
  Forest = 30,
  Cave = 50,
  Swamp = 60,
};

}  // namespace game
