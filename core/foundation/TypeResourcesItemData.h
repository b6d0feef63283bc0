#pragma once
// Inventory entries, the equipped skill and pet. ItemStone keeps 50 although it sits among the 400 group. Saves
// and authored data hold the integer values, so none of them may change.
#include <cstdint>

namespace game {

enum class TypeResourcesItemData : std::int32_t {
  No_Item = 0,
  ItemHPSmall = 10,
  ItemHPLarge = 20,
  ItemManaSmall = 30,
  ItemManaLarge = 40,
  ItemDamageSmall = 43,
  ItemDamageLarge = 45,
  Skill_1 = 100,
  Skill_2 = 110,
  Skill_3 = 120,
  Skill_4 = 130,
  Skill_5 = 140,
  Pet_1 = 210,
  Pet_2 = 220,
  Pet_3 = 230,
  Pet_4 = 240,
  Pet_5 = 250,
  Pet_6 = 260,
  Pet_7 = 270,
  Pet_8 = 280,
  ItemHP = 400,
  ItemMana = 410,
  ItemGold = 420,
  ItemStone = 50,
  ItemMeat = 430,
  ItemString = 440,
  ItemSkull = 450,
  ItemLeather = 460,
  ItemEye = 470,
  ItemBone = 480,
  ItemJewel = 490,
};

}  // namespace game
