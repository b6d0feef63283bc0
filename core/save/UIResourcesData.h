#pragma once
// The player's resources in one slot, stored under Key_Resources + slot.
#include <cstdint>

#include "core/foundation/TypeResourcesItemData.h"

namespace game {

struct UIResourcesData {
  bool start = true;  // the first-play guide is still to be shown
  std::int32_t gold = 100;
  float hp = 100;
  float mana = 100;
  float damage = 1;
  TypeResourcesItemData typeResourcesItemDataPet = TypeResourcesItemData::No_Item;  // equipped pet
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::Skill_1;     // equipped skill

  template <typename F>
  void Fields(F& f) {
    f("start", start);
    f("gold", gold);
    f("hp", hp);
    f("mana", mana);
    f("damage", damage);
    f("typeResourcesItemDataPet", typeResourcesItemDataPet);
    f("typeResourcesItemData", typeResourcesItemData);
  }
};

}  // namespace game
