/*
 * Sells items against goldData, a working copy of the saved gold. UpdateItem reads the copy from
 * the store and refreshes the cells, Check compares a price with it, and ExecuteItem subtracts the
 * price and writes the result back. ExecuteItem does not test the price itself, so a caller must
 * have had true from Check first. The store's shop event triggers the same UpdateItem between
 * Start and OnDestroy.
 */
#include "meta/panels/UIShop.h"

#include <stdexcept>

#include "core/save/DataManager.h"
#include "core/services/DescriptionManager.h"
#include "core/services/GameManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/panels/UIShopItem.h"

namespace game {

void UIShop::Fields(FieldSet& f) {
  ABUIItemManager::Fields(f);
  f("goldData", goldData);
}

void UIShop::Methods(MethodSet& m) {
  ABUIItemManager::Methods(m);
  m("ActiveUIGameObjectShop", &UIShop::ActiveUIGameObjectShop);
}

void UIShop::Start() {
  DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("UIShop on '{}': no save store; gold earned elsewhere is not seen", gameObject()->name);
    return;
  }
  shopToken_ = store->actionShop.Subscribe(this, [this] { UpdateItem(); });
  // Remembers the store that issued the token, so OnDestroy unsubscribes from that one and does
  // nothing if it is gone.
  subscribed_ = store;
}

void UIShop::OnEnable() { UpdateItem(); }

void UIShop::OnDestroy() {
  if (DataManager* store = subscribed_.get()) store->actionShop.Unsubscribe(shopToken_);
}

void UIShop::UpdateItem() {
  DataManager* store = DataManager::Instance();
  // A hidden shop skips the refresh; OnEnable catches up when it is shown again.
  if (!Shown() || !store) return;
  goldData = store->uIResourcesData.gold;
  for (ListElementItem& tab : listElementItems)
    for (const Ref<IUIItem>& cell : tab.iUIItems)
      if (auto* item = dynamic_cast<UIShopItem*>(cell.get())) item->Refresh();
}

bool UIShop::Check(float n) {
  // An exact match is enough: a price of 50 passes with 50 gold.
  if (n <= static_cast<float>(goldData)) return true;
  if (DescriptionManager* toasts = DescriptionManager::Instance())
    toasts->SpawnDescription(TypeResourcesDescription::NotEnoughGold);
  return false;
}

void UIShop::ExecuteItem(TypeResourcesUIItem typeResources, TypeResourcesItemData typeResourcesItemData, int gold,
                         int count) {
  // With 100 gold and a price of 30, goldData becomes 70, and that value goes to both the save and
  // the gold counter below.
  goldData -= gold;
  PlayClickBuy();
  if (DescriptionManager* toasts = DescriptionManager::Instance())
    toasts->SpawnDescription(TypeResourcesDescription::SuccessDescription);
  DataManager* store = DataManager::Instance();
  if (store) store->SaveDataUIResources(goldData, -1, -1, -1);
  if (ResourcesUIManager* counters = ResourcesUIManager::Instance())
    counters->SetResourcesItem(TypeResourcesItem::Gold, goldData, 0);
  if (store) {
    store->SaveDataUIItem(typeResources, typeResourcesItemData, count, true);
    store->InvokeActionChest(typeResources);
  }
  // Runs after the item is saved, so price colours and once-owned cells are judged on the state
  // after the purchase.
  UpdateItem();
}

bool UIShop::Check(TypeResourcesItemData) {
  throw std::logic_error("UIShop::Check(TypeResourcesItemData): the shop refuses no use");
}

void UIShop::ActiveUIGameObjectShop(bool active) {
  gameObject()->SetActive(active);
  DisableNode();
  PlayClick();
  if (GameManager* hub = GameManager::Instance()) hub->InvokeUIGameObject();
  // Opening stops scaled game time; closing sets the scale to 1 rather than to a remembered value.
  Time::timeScale = active ? 0.0f : 1.0f;
}

bool UIShop::OffSale(TypeResourcesItemData item) const {
  // Tabs without a table are skipped, and one table that withholds the item is enough.
  for (const ListElementItem& tab : listElementItems)
    if (tab.sOShopManager && tab.sOShopManager->OffSale(item)) return true;
  return false;
}

}  // namespace game
