#pragma once
// One pet of the table: its inventory item and its object template (in the
// pet service, the instance made from that template).
#include "core/foundation/TypeResourcesItemData.h"
#include "engine/scene/GameObject.h"

namespace game {
using namespace engine;

struct TypePet {
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<GameObject> pet;

  void Fields(FieldSet& f);
};

// Whether an inventory item is one of the pets.
bool IsPetItem(TypeResourcesItemData item);

}  // namespace game
