#pragma once
// Missions. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesDuty : std::int32_t {
  No_Duty = 0,
  Duty_Collection_ItemHP = 10,
  Duty_Collection_ItemMana = 20,
  Duty_Collection_Meat = 30,
  Duty_Collection_String = 40,
  Duty_Collection_Stone = 110,
  Duty_Collection_Skull = 120,
  Duty_Destroy_The_Boss_Castle = 130,
  Duty_Collection_Leather = 210,
  Duty_Destroy_The_Boss_Forest = 220,
  Duty_Collection_Eye = 310,
  Duty_Collection_Bone = 320,
  Duty_Destroy_The_Boss_Swamp = 330,
  Duty_Collection_Jewel = 410,
  Duty_Destroy_The_Boss_Cave = 420,
};

}  // namespace game
