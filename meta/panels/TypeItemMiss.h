#pragma once
// One rule of a tab: the inventory item that restores a world item; items
// ruled HP or Mana are refused while the player is full of it.
#include "core/foundation/TypeResourcesItem.h"
#include "core/foundation/TypeResourcesItemData.h"

namespace engine {
class FieldSet;
}

namespace game {
using engine::FieldSet;

struct TypeItemMiss {
  TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;

  void Fields(FieldSet& f);
};

}  // namespace game
