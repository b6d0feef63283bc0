/*
 * Hides a once-owned shop cell when the saved inventory holds its item, taking the item's identity
 * from the UIShopItem on the same object.
 */
#include "meta/panels/UIShopItemBought.h"

#include "core/save/DataManager.h"
#include "meta/panels/UIChestCell.h"
#include "meta/panels/UIShopItem.h"

namespace game {

void UIShopItemBought::HideWhenHeld() {
  DataManager* store = DataManager::Instance();
  UIShopItem* cell = GetComponent<UIShopItem>();
  if (store && cell && UIChestCell::Held(store->uIItemData, cell->typeResourcesUIItem, cell->typeResourcesItemData))
    gameObject()->SetActive(false);
}

}  // namespace game
