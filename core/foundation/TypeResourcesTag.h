#pragma once
// Object tags: the value name is the tag compared with a contact's object. Saves and authored data hold the
// integer values, so none of them may change.
#include <cstdint>
#include <string_view>

#include "core/foundation/EnumList.h"

namespace game {

#define GAME_TYPE_RESOURCES_TAG(X) \
  X(No_Tag, 0) \
  X(Untagged, 5) \
  X(Player, 10) \
  X(Skill, 11) \
  X(Enemy, 20) \
  X(Respawn, 30)

enum class TypeResourcesTag : std::int32_t { GAME_TYPE_RESOURCES_TAG(GAME_ENUM_VALUE) };

// The value's name exactly as declared ("" for a value without one).
std::string_view ToString(TypeResourcesTag value);

}  // namespace game
