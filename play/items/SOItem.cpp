/*
 * Binds an item's kind and drop template to named fields.
 */
#include "play/items/SOItem.h"

#include "engine/data/FieldSet.h"

namespace game {

void SOItem::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("itemTemplate", itemTemplate);
}

}  // namespace game
