/*
 * Binds one pet entry's item and object to their data keys, and tells pet items from the rest of
 * the inventory by a fixed list.
 */
#include "play/pets/TypePet.h"

#include "engine/data/FieldSet.h"

namespace game {

void TypePet::Fields(FieldSet& f) {
  f("typeResourcesItemData", typeResourcesItemData);
  f("pet", pet);
}

bool IsPetItem(TypeResourcesItemData item) {
  switch (item) {
    case TypeResourcesItemData::Pet_1:
    case TypeResourcesItemData::Pet_2:
    case TypeResourcesItemData::Pet_3:
    case TypeResourcesItemData::Pet_4:
    case TypeResourcesItemData::Pet_5:
    case TypeResourcesItemData::Pet_6:
    case TypeResourcesItemData::Pet_7:
    case TypeResourcesItemData::Pet_8:
      return true;
    // No_Item lands here too, and so does a new pet item until it gets a case above.
    default:
      return false;
  }
}

}  // namespace game
