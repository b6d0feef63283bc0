#pragma once
// Collectable world items and on-screen counters. Saves and authored data hold the integer values, so none of
// them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesItem : std::int32_t {
  No_Item = 0,
  Gold = 10,
  HP = 20,
  Mana = 30,
  Damage = 40,
  Stone = 50,
  Light = 60,
  Meat = 100,
  String = 110,
  Skull = 120,
  Leather = 130,
  Eye = 140,
  Bone = 150,
};

}  // namespace game
