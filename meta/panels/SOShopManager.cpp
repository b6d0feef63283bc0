/*
 * Binds a tab's table and answers two questions about an item by linear search: which entry it
 * has, and whether it is withheld from sale.
 */
#include "meta/panels/SOShopManager.h"

#include <algorithm>

#include "engine/data/FieldSet.h"

namespace game {

void SOShopManager::Fields(FieldSet& f) {
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("sOShopItems", sOShopItems);
  f("typeItemMissAll", typeItemMissAll);
  f("typeResourcesItemDatas", typeResourcesItemDatas);
}

// Empty references are passed over, so a gap in the list does not end the search.
SOShopItem* SOShopManager::EntryOf(TypeResourcesItemData item) const {
  for (const Ref<SOShopItem>& entry : sOShopItems)
    if (entry && entry->typeResourcesItemData == item) return entry.get();
  return nullptr;
}

bool SOShopManager::OffSale(TypeResourcesItemData item) const {
  return std::find(typeResourcesItemDatas.begin(), typeResourcesItemDatas.end(), item) !=
         typeResourcesItemDatas.end();
}

}  // namespace game
