#pragma once
// Particle effects. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TyResourcesEffect : std::int32_t {
  No_Effect = 0,
  Gold = 10,
  HP = 13,
  Mana = 15,
  Light = 17,
  RecoverHP = 20,
  RecoverMana = 30,
  IncreaseDamage = 33,
  Stone = 35,
  SkillExplosion_4 = 40,
  Hit = 50,
  SkillExplosion_1 = 60,
  Skill_2 = 70,
  SkillExplosion_3 = 80,
  SkillPet = 90,
};

}  // namespace game
