#pragma once
// Scenes: the value name is the name a scene is loaded by. Saves and authored data hold the integer values, so
// none of them may change.
#include <cstdint>
#include <string_view>

#include "core/foundation/EnumList.h"

namespace game {

#define GAME_TYPE_RESOURCES_SCENES(X) \
  X(No_Scene, 0) \
  X(Empty, 1) \
  X(Lobby, 5) \
  X(_Sample, 10) \
  X(Valley, 20) \
  X(Castle, 25) \
  X(Forest, 30) \
  X(Cave, 50) \
  X(Swamp, 60) \
  X(LastSence, 70)

enum class TypeResourcesScenes : std::int32_t { GAME_TYPE_RESOURCES_SCENES(GAME_ENUM_VALUE) };

// The value's name exactly as declared ("" for a value without one).
std::string_view ToString(TypeResourcesScenes value);

}  // namespace game
