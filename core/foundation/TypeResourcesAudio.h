#pragma once
// Sounds. Saves and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesAudio : std::int32_t {
  No_Audio = 0,
  Attack = 10,
  Attack_Effect = 15,
  Jump = 20,
  DoubleJump = 25,
  Skill = 40,
  Dash = 50,
  Hurt = 55,
  Death = 58,
  Item = 60,
  Recover = 63,
  Destroy = 65,
  Click = 70,
  ClickBuy = 75,
  ImpactHit = 80,
  Teleport = 90,
  SavaData = 100,
  Light = 110,
  Sword = 120,
  OpenBook = 130,
  CloseBook = 140,
  Door = 150,
  Audio_Skill_1 = 200,
  Audio_Skill_1_Impact = 210,
  Audio_Skill_3 = 230,
  Audio_Skill_3_Impact = 240,
  Audio_Skill_5 = 250,
  Audio_Skill_5_Impact = 260,
  Audio_Pet_Skill_Impact = 270,
};

}  // namespace game
