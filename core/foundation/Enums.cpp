/*
 * Turns enumeration values into their declared names. Each ToString builds a constant table from
 * the X list that also declares its enumeration, and NameIn scans that table, so a value added to
 * a list needs no change here.
 */
#include "core/foundation/Enums.h"

#include <cstddef>

namespace game {
namespace {

template <typename E>
struct EnumName {
  E value;
  std::string_view name;
};

template <typename E, std::size_t N>
constexpr std::string_view NameIn(const EnumName<E> (&table)[N], E value) {
  for (const EnumName<E>& e : table)
    if (e.value == value) return e.name;
  return {};
}

}  // namespace

// The # keeps the spelling, so X(Key_Slot, 5) becomes the pair of value Key_Slot and text
// "Key_Slot".
#define GAME_ENUM_NAME(name, value) {name, #name},

std::string_view ToString(TypeResourcesKey value) {
  using enum TypeResourcesKey;
  static constexpr EnumName<TypeResourcesKey> kNames[] = {GAME_TYPE_RESOURCES_KEY(GAME_ENUM_NAME)};
  return NameIn(kNames, value);
}

std::string_view ToString(TypeResourcesScenes value) {
  using enum TypeResourcesScenes;
  static constexpr EnumName<TypeResourcesScenes> kNames[] = {GAME_TYPE_RESOURCES_SCENES(GAME_ENUM_NAME)};
  return NameIn(kNames, value);
}

std::string_view ToString(TypeResourcesTag value) {
  using enum TypeResourcesTag;
  static constexpr EnumName<TypeResourcesTag> kNames[] = {GAME_TYPE_RESOURCES_TAG(GAME_ENUM_NAME)};
  return NameIn(kNames, value);
}

#undef GAME_ENUM_NAME

}  // namespace game
